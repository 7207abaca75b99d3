#pragma once
// What every print frame shares. A print frame is a hidden child of the
// window that prints its document: it fills its in-memory tables from the
// document, publishes them on the report datasets F_A, F_B and F_C under
// fixed aliases, takes the template of its category and previews or prints
// it (workstation settings 30 and 31), or opens the designer on an empty
// copy of the same data.
//
// The aliases are the contract between the program and every template the
// clinic has stored: each frame declares its tables once (a TPrintContract:
// fields in the order of the alias list, each with its alias), and the
// machinery here builds the tables, the alias lines "FIELD=别名" and the
// bindings from that declaration. A new frame gives its contract, its data
// step and, where its document names sample values, its design sample:
//
//     bool TFrame_PRN_X::DaYinX(TmyUserSecurityData *usd, int key)
//     {
//         return RunPrint(usd, [&] {
//             const auto row = MyDataModule->ReadX(key);
//             if (!row)
//                 return false;              // no document: False, no message
//             FR_MT_A.SetValue(QStringLiteral("MC"), TrimBlanks(row->MC));
//             return true;
//         });
//     }
//     bool TFrame_PRN_X::SheJiX(TmyUserSecurityData *usd) { return RunDesign(usd); }

#include "UReportData.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>

class Money;
class QBuffer;
class TjzqParam;
class TmyUserSecurityData;

// A field of a print table and the alias templates address it by.
struct TPrintField {
    QString Name; // as declared, mixed case kept
    TReportFieldKind Kind = TReportFieldKind::String;
    int Size = 20;         // characters of a text field (declared only: values are never cut)
    QString DisplayFormat; // e.g. "#0.00", "yyyy-MM-dd"
    QString Alias;         // empty: the field is not published
    // The field as its alias line spells it, where the stored templates know
    // it in another letter case than the declaration (empty: Name). The
    // engine matches the two without regard to case.
    QString AliasSpelling;
};

// One table of a document as templates see it.
struct TPrintTable {
    QString DataSet;             // "F_A", "F_B" or "F_C"
    QVector<TPrintField> Fields; // in the order of the alias list
    // The alias lines "FIELD=别名" in order.
    QStringList AliasLines() const;
    QVector<TReportField> ReportFields() const;
};

// What a frame publishes: its template category and its tables, F_A first.
struct TPrintContract {
    QString FrameClass;
    QString Category;
    QVector<TPrintTable> Tables;
    const TPrintTable *Table(const QString &dataSet) const;
};

// Field declarations as the contracts write them.
namespace PrintField {
TPrintField Text(const QString &name, int size, const QString &alias);
TPrintField Integer(const QString &name, const QString &alias);
TPrintField LargeInt(const QString &name, const QString &alias);
TPrintField Date(const QString &name, const QString &format, const QString &alias);
TPrintField DateTime(const QString &name, const QString &format, const QString &alias);
TPrintField Currency(const QString &name, const QString &format, const QString &alias);
TPrintField Decimal(const QString &name, const QString &format, const QString &alias);
TPrintField Boolean(const QString &name, const QString &alias);
TPrintField Picture(const QString &name, const QString &alias);
// The same field published under another spelling of its name.
TPrintField SpelledAs(TPrintField field, const QString &aliasSpelling);

// The header fields the documents share.
TPrintField JIGOUMINGCHENG();
TPrintField JIGOUDIANHUA();
TPrintField JIGOUDIZHI();
TPrintField JIGOUERWEIMA_FUWU();
TPrintField JIGOUERWEIMA_WEIXINZHIFU();
TPrintField JIGOUERWEIMA_ZHIFUBAOZHIFU();
TPrintField JIGOUERWEIMA_QITAZHIFU();
TPrintField DAYINRIQI(const QString &format = QStringLiteral("yyyy-MM-dd"));
TPrintField BINGRENNIANLING(int size = 20);
} // namespace PrintField

// Sets a field of the table's first record when the table declares it: the
// fillers several documents share set what each of them has.
void SetDeclared(TReportTable &table, const QString &fieldName, const QVariant &value);

// Values as the documents put them into their tables.
// A date-time not on file prints empty (never as a made-up day).
QVariant PrintDateTime(const QDateTime &value);
QVariant PrintDate(const QDate &value);
QVariant PrintMoney(const Money &value);
// The age at a moment as the documents print it: empty without a birth date
// or when the birth date lies after that moment.
QString PrintAge(const QDateTime &birth, const QDateTime &at);

class TPrintFrame : public QWidget
{
    Q_OBJECT
public:
    ~TPrintFrame() override;

    const TPrintContract &Contract() const { return m_contract; }

    // The document's tables; those it does not have stay without fields.
    TReportTable FR_MT_A, FR_MT_B, FR_MT_C;
    TReportTable &Table(const QString &dataSet);

    // How a frame takes its template: the template picker's protocol. The
    // answer 1 means chosen: the stream holds the template's bytes and val1
    // of the block the name of the printer it is bound to ('' = the default
    // printer); any other answer means no template.
    using TTemplateChooser = std::function<int(TmyUserSecurityData *usd, const QString &fenlei, QBuffer &ms,
                                               bool bShiYongShouXuan, TjzqParam *param)>;
    // Replaces the chooser (tests, and the picker dialog); an empty one
    // restores the built-in choice.
    static void SetTemplateChooser(TTemplateChooser chooser);
    // The built-in choice: the category's one preferred template, without a
    // dialog; 2 when the category has none or several.
    static int PreferredTemplate(TmyUserSecurityData *usd, const QString &fenlei, QBuffer &ms, bool bShiYongShouXuan,
                                 TjzqParam *param);

protected:
    TPrintFrame(QWidget *parent, const TPrintContract &contract);

    // The print operation: builds the tables (the header record with the
    // institution fields and the pictures the document declares), runs the
    // document's data step, sets the print date when the document has one,
    // binds the tables, takes the template and previews or prints. False
    // when the data step finds no document, when no template is chosen or
    // when the engine fails (after its message). Database errors of the data
    // step reach the caller.
    bool RunPrint(TmyUserSecurityData *usd, const std::function<bool()> &dataStep);
    // The design operation: one empty record in every table, the
    // institution's name and the document's sample values, then the
    // designer on the category's template. Nothing is stored.
    bool RunDesign(TmyUserSecurityData *usd, const std::function<void()> &sampleStep = {});

private:
    void createTables(bool oneRecordEach);
    void fillHeader(TmyUserSecurityData *usd, bool designing);
    // Binds the frame's tables with their alias lists; a dataset the frame
    // does not use is unbound, so a template that names it fails with the
    // engine's message instead of printing rows of an earlier document.
    void SheZhiFRZiDuanBieMing();
    bool takeTemplate(TmyUserSecurityData *usd, QBuffer &ms, QString &printerName);
    QWidget *hostWindow();

    TPrintContract m_contract;
};
