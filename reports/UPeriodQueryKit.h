#pragma once
// The controls and habits every query, statistics and register-query window
// shares, so that their periods, picks, filters, totals and exports agree:
//
// - the two date edits of a period with their preset menu (今日 ... 上年);
// - the read-only pick edit with its "选择" button, whose Tag holds the
//   picked key (-1: the condition is off), and the picks that fill it;
// - the choice lists: a vocabulary after "(全部)", the yes/no list, the
//   doctor list; and the doctor popup;
// - the result: a grid over the rows fetched whole, the filter over them
//   (LIKE on the window's field), the total line walked in one pass, the
//   export through the window's one chooser, and sorting by a column title;
// - the collapsible condition panel and the title banner.
//
// A window composes the pieces it needs; its own Part gives their names.
// The statements are its data library's (TPeriodQuery); nothing here holds
// one.

#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UPeriodQuery.h"
#include "UTypedPicks.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;
class TExportPopup;


// --- the workstation clock ------------------------------------------------------
namespace QueryKit {
// The workstation's clock, as the presets, the opening dates and the ages
// read it.
QDateTime WorkstationNow();
// Test seam: the clock the kit reads from now on (none: the real one).
void SetWorkstationClock(std::function<QDateTime()> clock);
} // namespace QueryKit

// --- the period -------------------------------------------------------------------
// A date edit of a period: "yyyy-MM-dd", a calendar to choose from, today
// by the workstation clock.
QDateEdit *MakeDateEdit(QWidget *parent, const QString &name);
// The period the two edits show.
TQueryPeriod PeriodOf(const QDateEdit *dt1, const QDateEdit *dt2);

// The period presets: the context menu of both date edits of a tab. A heading
// entry "快捷选择一个时间段", then eleven entries whose Tag selects the
// period by the workstation clock; choosing one sets both edits and runs
// nothing. The heading is inert unless the window's Part makes it set today.
class TPeriodPresetMenu : public QMenu
{
    Q_OBJECT
public:
    TPeriodPresetMenu(QWidget *parent, const QString &name, QDateEdit *dt1, QDateEdit *dt2,
                      bool headingSetsToday = false);

    QAction *Heading;
    // The entry of a preset (Tag 0 to 10).
    QAction *Entry(int tag) const;
    // What choosing the entry of that Tag does.
    void Preset(int tag);

    // The captions of the eleven presets, by Tag.
    static const QStringList &Captions();

private:
    QPointer<QDateEdit> m_dt1;
    QPointer<QDateEdit> m_dt2;
};

// --- picked keys -------------------------------------------------------------------
// A picked entity as a condition holds it: the key (Tag; -1 when nothing is
// picked) and the name shown. Only a key above 0 is a condition.
struct TPickedKey {
    qint64 Tag = -1;
    QString Text;
    bool IsSet() const { return Tag > 0; }
};

// The read-only edit of a picked entity, with its "选择" button inside at
// the right. It starts at its reset text ("(全部)" or "(无)") with Tag -1.
class TPickEdit : public QLineEdit
{
    Q_OBJECT
public:
    TPickEdit(QWidget *parent, const QString &name, const QString &buttonName,
              const QString &resetText = _dbFieldValue_SuoYou_DummyForQueryAll,
              const QString &buttonText = QStringLiteral("选择"));

    QPushButton *Button() const { return m_button; }
    const TPickedKey &Picked() const { return m_picked; }
    qint64 Tag() const { return m_picked.Tag; }
    void SetPicked(qint64 key, const QString &text);
    // Back to the reset text, Tag -1: the condition is off.
    void Reset();

signals:
    void PickChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_button;
    QString m_resetText;
    TPickedKey m_picked;
};

// The picks of the query windows. Each resets the edit first, so a cancelled
// pick leaves the condition off, also when a value was picked before.
// The patient picker without sealed archives.
void PickPatient(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit);
// The item picker: all classes, no delisted items. Answers the choice so
// that a window can check it further (and reset the edit when it refuses).
std::optional<TItemChoice> PickItem(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit);
void PickSupplier(TmyUserSecurityData *usd, TPickEdit *edit);

// --- choice lists ------------------------------------------------------------------
// "(全部)" followed by the values, item 0 chosen: a vocabulary condition.
void FillChoiceList(QComboBox *box, const QStringList &values);
// The chosen value; empty for "(全部)".
QString ChosenValue(const QComboBox *box);
// "(全部)", "是", "否": a yes/no condition.
void FillYesNoList(QComboBox *box);
// The doctor list: "(全部)" with Tag -1, then MC_A0 (trimmed) of each doctor
// row with its USERSN as Tag; item 0 chosen.
void FillDoctorList(QComboBox *box, const TQueryRows &doctors);
// The chosen item's Tag; -1 for "(全部)".
qint64 ChosenKey(const QComboBox *box);
// Chooses item 0 without running the list's change handler.
void ResetChoiceQuietly(QComboBox *box);

// The doctor or operator pick through a popup: "选择" reads the doctor list
// again and rebuilds the entries of the submenu; a doctor's entry puts its
// text and USERSN into the edit; the first entry sets the edit back to
// "(全部)" and -1.
class TDoctorPopup : public QObject
{
    Q_OBJECT
public:
    TDoctorPopup(TPickEdit *edit, const QString &menuName, const QString &noneText, const QString &listName,
                 const QString &listText, std::function<TQueryRows()> readDoctors);

    QMenu *Menu;
    QAction *NoneEntry;   // "不指定医生"
    QMenu *DoctorList;    // "指定一个医生"
    // What the "选择" button does: rebuild and pop up under the edit.
    void Popup();
    // The rebuild alone (the popup's content as it would be shown).
    void Rebuild();

private:
    QPointer<TPickEdit> m_edit;
    std::function<TQueryRows()> m_read;
};

// --- the result ----------------------------------------------------------------------
// The result filter on the rows fetched: a LIKE test with "%" before and after
// the trimmed text on the window's fields, one of which may be compared with
// the upper-cased text (a search code). It hides rows only; a new run clears
// it while the box keeps its text, and the next change applies it again.
class TResultFilter : public QObject
{
    Q_OBJECT
public:
    struct Field {
        QString Name;
        bool UpperCased = false; // compared with the text upper-cased
    };
    TResultFilter(QLineEdit *edit, TMemDataSet *dataSet, const QVector<Field> &fields,
                  Qt::CaseSensitivity cs = Qt::CaseSensitive);

    // Applies the box's text (the text-changed handler).
    void Apply();
    // Clears the filter expression, keeping the box's text.
    void Clear();
    // The filter as an expression on the result ("MC LIKE '%text%'", quotes
    // doubled); empty while it is off.
    const QString &Expression() const { return m_expression; }

private:
    QPointer<QLineEdit> m_edit;
    QPointer<TMemDataSet> m_dataSet;
    QVector<Field> m_fields;
    Qt::CaseSensitivity m_cs;
    QString m_expression;
};

// Visits every row of the result once, from the first, with the grid's
// updates suspended, and returns to the row that was current.
void WalkRows(TMemDataSet &dataSet, const std::function<void(int row)> &visit);

// A birth-date column shown as an age: at the row's own event time (the field
// named eventField) where the window has one, otherwise at today.
TMemField AgeField(const QString &name, const QString &eventField = QString());

// The names of a result's controls, as the window's Part gives them.
struct TQueryResultNames {
    QString Grid;
    QString DataSet;      // the query's name (FDQuery_MingXi)
    QString Filter = {};       // Edit_JieGuoZhongJianSuo; empty: none
    QString Total = {};        // Label_ZongJi; empty: none
    QString ExportButton = {}; // CornerButton_ExportToXls; empty: none
};

// One result of a window: the grid bound to the rows fetched whole, its
// filter box, its total label and its export button, with the grid's title
// clicks sorting the rows.
class TQueryResult : public QObject
{
    Q_OBJECT
public:
    TQueryResult(QWidget *window, const TQueryResultNames &names, const QVector<TMemField> &fields,
                 const QVector<TLinkGridColumn> &columns, const QString &indexFieldNames = QString());

    QTableView *Grid;
    TLinkGridToDataSource *Link;
    TMemDataSet *DataSet;
    QLineEdit *FilterEdit = nullptr;     // with its prompt and clear button
    TResultFilter *Filter = nullptr;
    QLabel *TotalLabel = nullptr;        // "总计:" until the first run
    QPushButton *ExportButton = nullptr; // "导出Excel表"

    // The filter on these fields (none until set).
    void SetFilterFields(const QVector<TResultFilter::Field> &fields, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // What the export button opens: the window's one chooser.
    void SetExport(TExportPopup *popup, TmyUserSecurityData *usd);

    // A run: the result closed, its filter expression cleared, the rows
    // loaded in the result's order, the first row current.
    void Show(const TQueryRows &rows);
    // The same for rows the window built itself, in the dataset's fields.
    void ShowRecords(QVector<QVector<QVariant>> records);
    void Close();
    bool IsOpen() const;
    int RecordCount() const;

private:
    TExportPopup *m_popup = nullptr;
    TmyUserSecurityData *m_usd = nullptr;
    QString m_index;
};

// --- looks ---------------------------------------------------------------------------
// The collapsible panel of the condition inputs ("查询组合条件").
class TExpander : public QWidget
{
    Q_OBJECT
public:
    TExpander(QWidget *parent, const QString &name, const QString &caption);
    QWidget *Content() const { return m_content; }
    bool IsExpanded() const;
    void SetExpanded(bool expanded);

private:
    QToolButton *m_header;
    QWidget *m_content;
};

// Lays a result out in a window's column: the grid taking the room, under it
// the filter box, the total line and, at the right, the export button.
void LayOutResult(QBoxLayout *column, TQueryResult *result);
// Adds an input to a row of conditions after its caption.
void AddCaptioned(QBoxLayout *row, const QString &caption, QWidget *input);

// The big title of a window above its content.
QLabel *MakeTitleBanner(QWidget *parent, const QString &text);
// A button of the window's bar, named, that is no default button.
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = QString());
