/*
 * Prints or designs one document whose tables and fields are declared in a contract. RunPrint
 * builds the in-memory tables, fills the header, lets a callback read the document's data, binds
 * the tables to the report datasets, obtains a template and hands it to the report module;
 * RunDesign goes the same way with sample data. The datasets belong to the report module and are
 * shared between frames, so a run rebinds them and the destructor releases those still pointing at
 * its tables. Header fields that a contract does not declare are skipped silently.
 */
#include "UPrintFrame.h"

#include "UFRDataModule.h"
#include "UGloDefinition.h"
#include "UMainDataModule.h"
#include "UMoney.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QBuffer>

// --- contracts ---------------------------------------------------------------

QStringList TPrintTable::AliasLines() const
{
    // Yields lines such as JIGOUMINGCHENG=机构名称. A field without an alias gets no line, and a set
    // AliasSpelling replaces the name on the left.
    QStringList lines;
    for (const TPrintField &f : Fields)
        if (!f.Alias.isEmpty())
            lines << (f.AliasSpelling.isEmpty() ? f.Name : f.AliasSpelling) + QLatin1Char('=') + f.Alias;
    return lines;
}

QVector<TReportField> TPrintTable::ReportFields() const
{
    QVector<TReportField> fields;
    fields.reserve(Fields.size());
    for (const TPrintField &f : Fields)
        fields.append({f.Name, f.Kind, f.Size, f.DisplayFormat});
    return fields;
}

// Null is a normal answer: SheZhiFRZiDuanBieMing unbinds the dataset when it gets one.
const TPrintTable *TPrintContract::Table(const QString &dataSet) const
{
    for (const TPrintTable &t : Tables)
        if (t.DataSet == dataSet)
            return &t;
    return nullptr;
}

namespace PrintField {

namespace {
TPrintField field(const QString &name, TReportFieldKind kind, int size, const QString &format, const QString &alias)
{
    return {name, kind, size, format, alias, QString()};
}
} // namespace

TPrintField Text(const QString &name, int size, const QString &alias)
{
    return field(name, TReportFieldKind::String, size, QString(), alias);
}
TPrintField Integer(const QString &name, const QString &alias)
{
    return field(name, TReportFieldKind::Integer, 0, QString(), alias);
}
TPrintField LargeInt(const QString &name, const QString &alias)
{
    return field(name, TReportFieldKind::LargeInt, 0, QString(), alias);
}
TPrintField Date(const QString &name, const QString &format, const QString &alias)
{
    return field(name, TReportFieldKind::Date, 0, format, alias);
}
TPrintField DateTime(const QString &name, const QString &format, const QString &alias)
{
    return field(name, TReportFieldKind::DateTime, 0, format, alias);
}
TPrintField Currency(const QString &name, const QString &format, const QString &alias)
{
    return field(name, TReportFieldKind::Currency, 0, format, alias);
}
TPrintField Decimal(const QString &name, const QString &format, const QString &alias)
{
    return field(name, TReportFieldKind::Decimal, 0, format, alias);
}
TPrintField Boolean(const QString &name, const QString &alias)
{
    return field(name, TReportFieldKind::Boolean, 0, QString(), alias);
}
TPrintField Picture(const QString &name, const QString &alias)
{
    return field(name, TReportFieldKind::Blob, 0, QString(), alias);
}

// Changes only the name in the alias line; the table column keeps Name, so values are still set
// under that.
TPrintField SpelledAs(TPrintField field, const QString &aliasSpelling)
{
    field.AliasSpelling = aliasSpelling;
    return field;
}

TPrintField JIGOUMINGCHENG() { return Text(QStringLiteral("JIGOUMINGCHENG"), 50, QStringLiteral("机构名称")); }
TPrintField JIGOUDIANHUA() { return Text(QStringLiteral("JIGOUDIANHUA"), 50, QStringLiteral("机构电话")); }
TPrintField JIGOUDIZHI() { return Text(QStringLiteral("JIGOUDIZHI"), 50, QStringLiteral("机构地址")); }
TPrintField JIGOUERWEIMA_FUWU()
{
    return Picture(QStringLiteral("JIGOUERWEIMA_FUWU"), QStringLiteral("机构咨询服务二维码图片"));
}
TPrintField JIGOUERWEIMA_WEIXINZHIFU()
{
    return Picture(QStringLiteral("JIGOUERWEIMA_WEIXINZHIFU"), QStringLiteral("微信支付二维码图片"));
}
TPrintField JIGOUERWEIMA_ZHIFUBAOZHIFU()
{
    return Picture(QStringLiteral("JIGOUERWEIMA_ZHIFUBAOZHIFU"), QStringLiteral("支付宝支付二维码图片"));
}
TPrintField JIGOUERWEIMA_QITAZHIFU()
{
    return Picture(QStringLiteral("JIGOUERWEIMA_QITAZHIFU"), QStringLiteral("其他支付二维码图片"));
}
TPrintField DAYINRIQI(const QString &format)
{
    return DateTime(QStringLiteral("DAYINRIQI"), format, QStringLiteral("打印日期"));
}
TPrintField BINGRENNIANLING(int size)
{
    return Text(QStringLiteral("BINGRENNIANLING"), size, QStringLiteral("病人年龄"));
}

} // namespace PrintField

// Writes to the first record only, and does nothing when the table is empty or lacks the field.
// This lets one header routine serve contracts that declare different fields.
void SetDeclared(TReportTable &table, const QString &fieldName, const QVariant &value)
{
    if (table.RowCount() > 0 && table.FieldIndex(fieldName) >= 0)
        table.SetValue(0, fieldName, value);
}

QVariant PrintDateTime(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

QVariant PrintDate(const QDate &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

QVariant PrintMoney(const Money &value)
{
    return QVariant::fromValue(value);
}

// The check compares times while the age uses dates only: a birth at 15:00 seen from 10:00 of the
// same day gives the empty text.
QString PrintAge(const QDateTime &birth, const QDateTime &at)
{
    if (!birth.isValid() || !at.isValid() || birth > at)
        return QString();
    return TjzqFunPack::jzqConvertBirthdayToAgeByDate(birth.date(), at.date());
}

// --- the frame ---------------------------------------------------------------

namespace {

// One chooser serves all frames. Being local to a function, it is constructed on first use,
// whatever the order in which static objects are initialised.
TPrintFrame::TTemplateChooser &templateChooser()
{
    static TPrintFrame::TTemplateChooser chooser;
    return chooser;
}

// The picture fields of the header and the stored picture each shows.
struct PictureField {
    const char *field;
    TRulePicture picture;
};
const PictureField kPictureFields[] = {
    {"JIGOUERWEIMA_FUWU", TRulePicture::FuWu},
    {"JIGOUERWEIMA_WEIXINZHIFU", TRulePicture::WeiXin},
    {"JIGOUERWEIMA_ZHIFUBAOZHIFU", TRulePicture::ZhiFuBao},
    {"JIGOUERWEIMA_QITAZHIFU", TRulePicture::QiTa},
};

} // namespace

TPrintFrame::TPrintFrame(QWidget *parent, const TPrintContract &contract) : QWidget(parent), m_contract(contract)
{
    // Drops the first letter and appends 1: TFrame_X becomes Frame_X1.
    setObjectName(contract.FrameClass.mid(1) + QLatin1Char('1'));
    hide();
    createTables(false);
}

TPrintFrame::~TPrintFrame()
{
    // The report datasets outlive every frame: none may keep pointing at the
    // tables of a frame that is gone.
    if (!FRDataModule)
        return;
    // A dataset that was since bound to another frame's tables is left alone, as that frame may
    // still need it.
    for (TReportDataSet *ds : {&FRDataModule->F_A, &FRDataModule->F_B, &FRDataModule->F_C})
        if (ds->DataSet() == &FR_MT_A || ds->DataSet() == &FR_MT_B || ds->DataSet() == &FR_MT_C) {
            ds->SetDataSet(nullptr);
            ds->FieldAliases.clear();
        }
}

// Any name other than F_B and F_C gives FR_MT_A, without an error.
TReportTable &TPrintFrame::Table(const QString &dataSet)
{
    if (dataSet == QLatin1String("F_B"))
        return FR_MT_B;
    if (dataSet == QLatin1String("F_C"))
        return FR_MT_C;
    return FR_MT_A;
}

// Takes effect for every frame at once; an empty chooser brings back PreferredTemplate.
void TPrintFrame::SetTemplateChooser(TTemplateChooser chooser)
{
    templateChooser() = std::move(chooser);
}

// Returns 1 with the template open in ms, or 2 with ms untouched when there is none. takeTemplate
// goes on only with 1.
int TPrintFrame::PreferredTemplate(TmyUserSecurityData *, const QString &fenlei, QBuffer &ms, bool, TjzqParam *param)
{
    const std::optional<TPreferredPrintTemplate> chosen = MyDataModule->ReadPreferredPrintTemplate(fenlei);
    if (!chosen)
        return 2;
    // QBuffer ignores setData while it is open, so it is closed first.
    ms.close();
    ms.setData(chosen->MUBANNEIRONG);
    ms.open(QIODevice::ReadOnly);
    if (param)
        param->val1 = TrimBlanks(chosen->ZHIDINGDAYINJI);
    return 1;
}

// FR_MT_A gets its record here because the header is written to row 0. The other tables are left
// for the data step of a print to fill, and get a record only for a design.
void TPrintFrame::createTables(bool oneRecordEach)
{
    for (const TPrintTable &t : m_contract.Tables) {
        TReportTable &table = Table(t.DataSet);
        table.CreateDataSet(t.ReportFields());
        if (oneRecordEach || &table == &FR_MT_A)
            table.Append();
    }
}

void TPrintFrame::fillHeader(TmyUserSecurityData *usd, bool designing)
{
    const _TXiTongGuiZeCanShuRecord rules = usd ? usd->XiTongGuiZeCanShuRec : _TXiTongGuiZeCanShuRecord();
    auto set = [this](const char *field, const QVariant &value) { SetDeclared(FR_MT_A, QLatin1String(field), value); };
    set("JIGOUMINGCHENG", TrimBlanks(rules.GLO_JIGOUMINGCHENG));
    // A design gets the institution's name alone; the phone, the address and the pictures stay
    // unset.
    if (designing)
        return;
    set("JIGOUDIANHUA", TrimBlanks(rules.GLO_JIGOUDIANHUA));
    set("JIGOUDIZHI", TrimBlanks(rules.GLO_JIGOUDIZHI));
    // Looks for a declared picture field first, so that a document without one costs no read of
    // the pictures.
    bool wantsPictures = false;
    for (const PictureField &p : kPictureFields)
        wantsPictures = wantsPictures || FR_MT_A.FieldIndex(QLatin1String(p.field)) >= 0;
    if (!wantsPictures)
        return;
    // A picture not stored leaves its field NULL; the document still prints.
    const TRulePictures pictures = MyDataModule->ReadRulePictures();
    for (const PictureField &p : kPictureFields)
        if (!pictures[p.picture].isNull())
            set(p.field, pictures[p.picture]);
}

// Uses FRDataModule unchecked, so callers test it beforehand. A dataset the contract does not name
// is unbound and loses its aliases; otherwise it would keep those of the frame that ran before.
void TPrintFrame::SheZhiFRZiDuanBieMing()
{
    for (TReportDataSet *ds : {&FRDataModule->F_A, &FRDataModule->F_B, &FRDataModule->F_C}) {
        const TPrintTable *t = m_contract.Table(ds->UserName);
        ds->SetDataSet(t ? &Table(ds->UserName) : nullptr);
        ds->FieldAliases = t ? t->AliasLines() : QStringList();
    }
}

bool TPrintFrame::takeTemplate(TmyUserSecurityData *usd, QBuffer &ms, QString &printerName)
{
    TjzqParam param;
    const TTemplateChooser &chooser = templateChooser();
    const int result = chooser ? chooser(usd, m_contract.Category, ms, true, &param)
                               : PreferredTemplate(usd, m_contract.Category, ms, true, &param);
    if (result != 1)
        return false;
    printerName = param.val1.toString();
    // A chooser may leave the buffer closed, or positioned at its end after writing; the template
    // has to be read from the start.
    if (!ms.isOpen())
        ms.open(QIODevice::ReadOnly);
    ms.seek(0);
    return true;
}

QWidget *TPrintFrame::hostWindow()
{
    // For a widget without a parent, window() returns the widget itself, here a hidden one, so
    // null is given instead.
    return parentWidget() ? window() : nullptr;
}

// The order of steps matters: the header is filled before dataStep, which can therefore overwrite
// its fields, and the tables are bound once they are filled. False comes back when dataStep
// declines, when no template is obtained, or from the report module itself.
bool TPrintFrame::RunPrint(TmyUserSecurityData *usd, const std::function<bool()> &dataStep)
{
    if (!FRDataModule)
        throw EPardexaError(QStringLiteral("TPrintFrame: no report module"));
    createTables(false);
    {
        // The document is read as one consistent state, and the reading is
        // over before any dialog or preview opens.
        TReadScope read(*MyDataModule);
        fillHeader(usd, false);
        if (!dataStep())
            return false;
        // Set after the data step, so the database server's time replaces anything written there.
        // The server is asked only if the field is declared.
        if (FR_MT_A.FieldIndex(QStringLiteral("DAYINRIQI")) >= 0)
            FR_MT_A.SetValue(0, QStringLiteral("DAYINRIQI"),
                             PrintDateTime(MyDataModule->DBExecProc_GetDBServerDateTime()));
    }
    SheZhiFRZiDuanBieMing();
    QBuffer ms;
    QString printerName;
    if (!takeTemplate(usd, ms, printerName))
        return false;
    const _TXiTongGuiZeCanShuRecord rules = usd ? usd->XiTongGuiZeCanShuRec : _TXiTongGuiZeCanShuRecord();
    return FRDataModule->ShowOrPrintReport(ms, printerName, rules.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE,
                                           rules.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN, hostWindow());
}

bool TPrintFrame::RunDesign(TmyUserSecurityData *usd, const std::function<void()> &sampleStep)
{
    if (!FRDataModule)
        throw EPardexaError(QStringLiteral("TPrintFrame: no report module"));
    // One record in each declared table gives sampleStep a row to write its values to.
    createTables(true);
    fillHeader(usd, true);
    if (sampleStep)
        sampleStep();
    SheZhiFRZiDuanBieMing();
    QBuffer ms;
    QString printerName;
    if (!takeTemplate(usd, ms, printerName))
        return false;
    return FRDataModule->DesignReport(ms, hostWindow());
}
