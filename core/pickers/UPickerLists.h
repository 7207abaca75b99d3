#pragma once
// The widget-free side of the picker dialogs: what each picker lists, how
// its grid shows and orders the rows, what its detail list holds, and which
// values of the chosen row go into which slot of the parameter block.
//
// A TPickerList loads the rows a data operation hands over into an
// in-memory dataset (the grid's model) and keeps no query open behind it.

#include "UGloDefinition.h"
#include "UGridLink.h"
#include "UMainDataModule.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// How one value of the chosen row goes into a slot.
enum class TSlotKind {
    Integer,      // a 32-bit integer
    Text,         // a text with surrounding blanks removed
    TextTrailing, // a text with trailing blanks removed (leading ones stay)
    DateTime,
    Boolean,
};

struct TPickerOutput {
    int slot; // 1 to 8
    QString field;
    TSlotKind kind;
};

// The lines of the document in the current row of an order picker.
struct TPickerDetailSetup {
    QString keyField;                               // the master row's key
    std::function<TQueryRows(qint64 key)> load;     // the lines
    std::function<int(qint64 key)> countDelisted;   // lines whose item is delisted
    QString index;                                  // the lines' client order
    QVector<TMemField> formats;                     // display of some fields
};

struct TPickerSetup {
    // The data module the lists come from.
    TMyDataModule *dm = nullptr;
    // The list shown when the dialog opens; without one the dialog opens
    // with the search for an empty text.
    std::function<TQueryRows()> opening;
    // The list for a typed text (every change of the search box).
    std::function<TQueryRows(const QString &typed)> search;
    // The client order of the grid ("" keeps the statement's order).
    QString index;
    // Display of some fields (the name picks the field; the rest is taken).
    QVector<TMemField> formats;
    // Columns the grid computes from the row (ages), appended to each row.
    QVector<QString> computedFields;
    std::function<QVector<QVariant>(const TQueryRows &rows, int row)> computeRow;
    QVector<TPickerOutput> outputs;
    std::optional<TPickerDetailSetup> detail;
};

class TPickerList : public QObject
{
    Q_OBJECT
public:
    explicit TPickerList(TPickerSetup setup, QObject *parent = nullptr);

    // The opening list. Database errors raise; the list is then closed.
    void Open();
    // Closes the list, then loads the list for the text. Database errors
    // raise and leave the list closed.
    void Search(const QString &typed);

    bool IsOpen() const { return m_master.Active(); }
    bool HasRows() const { return IsOpen() && m_master.RecordCount() > 0; }
    TMemDataSet &Master() { return m_master; }
    const TMemDataSet &Master() const { return m_master; }
    // The value of a field in the current row (invalid without one).
    QVariant CurrentValue(const QString &field) const;

    // The pick: the outputs of the current row into their slots; False (the
    // block untouched) when the list is closed or empty.
    bool WriteChoice(TjzqParam &param) const;

    // Order pickers: the lines of the current row's document and the hint on
    // its delisted items. Reloaded by RefreshDetail (database errors raise;
    // a failing count leaves the lines as loaded).
    bool HasDetail() const { return m_setup.detail.has_value(); }
    TMemDataSet &Detail() { return m_detail; }
    QString DelistedHint() const { return m_hint; }
    void RefreshDetail();

signals:
    void DetailRefreshed();

private:
    void load(TMemDataSet &dataSet, const TQueryRows &rows, const QVector<TMemField> &formats,
              const QVector<QString> &computed, const QString &index);

    TPickerSetup m_setup;
    TMemDataSet m_master;
    TMemDataSet m_detail;
    QString m_hint;
};

// The picker of each kind, on the data module and the session (and the
// block, where a picker reads its filters from it at every query).
TPickerSetup PatientPickerSetup(TMyDataModule &dm, bool sealedToo);
TPickerSetup ItemPickerSetup(TMyDataModule &dm, bool delistedToo, const QString &lb3mdlb);
TPickerSetup SupplierPickerSetup(TMyDataModule &dm);
TPickerSetup ProvenPrescriptionPickerSetup(TMyDataModule &dm, const TmyUserSecurityData &usd);
TPickerSetup CollectedOrderPickerSetup(TMyDataModule &dm, const TmyUserSecurityData &usd);
TPickerSetup OrderPickerSetup(TMyDataModule &dm, qint64 bingrensn, bool unchargedOnly);
TPickerSetup RecordTemplatePickerSetup(TMyDataModule &dm, const TmyUserSecurityData &usd, bool shifouzhongyi);
TPickerSetup IcdCodePickerSetup(TMyDataModule &dm);
TPickerSetup RecordPickerSetup(TMyDataModule &dm, const TjzqParam &filters);
TPickerSetup PrintTemplateListSetup(TMyDataModule &dm, const QString &fenlei, const QStringList &printers);

// The printer column of the template chooser: empty for no printer, the
// stored name when the trimmed name is an installed printer (exact match),
// otherwise the notice that the default printer prints.
QString PrinterCellText(const QString &stored, const QStringList &installedPrinters);
// The installed printers, each trimmed, in the print system's order.
QStringList InstalledPrinterNames();
