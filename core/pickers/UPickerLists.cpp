/*
 * Supplies the picker windows with their rows and turns the chosen row into output values. A
 * TPickerSetup, built by one of the functions in the second half, carries the queries, sort
 * fields, display formats and outputs as data and lambdas, and TPickerList runs it without knowing
 * which picker it serves. Open or Search fills the master set, RefreshDetail reads the lines that
 * belong to its current row, and WriteChoice copies that row into the block. The queries hold the
 * data module by reference, so it must outlive every list made from such a setup.
 */
#include "UPickerLists.h"

#include "UGloResourceString.h"
#include "UMoney.h"
#include "UReadScope.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QPrinterInfo>

namespace {

// Brings a field to the type its slot promises, so a null field still gives a typed value: 0 for
// Integer, an empty text for Text, false for Boolean. TextTrailing cuts only the blanks at the
// end, which keeps an indented first line.
QVariant slotValue(const QVariant &value, TSlotKind kind)
{
    switch (kind) {
    case TSlotKind::Integer:
        return QVariant(value.toInt());
    case TSlotKind::Text:
        return QVariant(value.toString().trimmed());
    case TSlotKind::TextTrailing:
        return QVariant(WithoutTrailingBlanks(value.toString()));
    case TSlotKind::DateTime:
        return QVariant(value.toDateTime());
    case TSlotKind::Boolean:
        return QVariant(value.toBool());
    }
    return QVariant();
}

// Slots count from 1 and are clamped to the block: 0 would mean val1 and 9 would mean val8, so a
// wrong number never reads past the array.
QVariant &slotOf(TjzqParam &param, int slot)
{
    QVariant *values[] = {&param.val1, &param.val2, &param.val3, &param.val4,
                         &param.val5, &param.val6, &param.val7, &param.val8};
    return *values[qBound(1, slot, 8) - 1];
}

// Query rows bring names and values but no column types, so the first value that is not null
// decides: null, null, 5 gives the type of 5. A column with no such value, or an empty result,
// counts as text.
QMetaType::Type typeOf(const QVector<QVector<QVariant>> &rows, int column)
{
    for (const QVector<QVariant> &row : rows)
        if (column < row.size() && !row[column].isNull())
            return QMetaType::Type(row[column].typeId());
    return QMetaType::QString;
}

// --- how the grids show values --------------------------------------------

TMemField check(const QString &name)
{
    // False and null look the same in the grid: both give an empty cell.
    return {name, QMetaType::Bool, {}, [](const QVariant &v) { return v.toBool() ? QStringLiteral("✔") : QString(); }};
}

TMemField dateTime(const QString &name, const QString &format)
{
    return {name, QMetaType::QDateTime, format, {}};
}

// A null price shows as an empty cell and not as a zero amount. The format is captured by value
// because the lambda lives on in the setup after this call.
TMemField money(const QString &name, const QString &format)
{
    return {name, QMetaType::Double, {}, [format](const QVariant &v) {
                return v.isNull() ? QString() : FormatMoney(Money::fromVariant(v), format);
            }};
}

QVector<TMemField> orderLineFormats(bool delistedColumn)
{
    QVector<TMemField> formats = {check(QStringLiteral("SHIFOUZIBEI")), money(QStringLiteral("DANJIA_K2"), QStringLiteral("#0.00"))};
    if (delistedColumn)
        formats << check(QStringLiteral("ISLOCKED"));
    return formats;
}

// Semicolons separate the sort fields, the most significant first, so lines that share FENLEI and
// FENZUDADANHAO stand together, ordered by ZUNEIPAIXUHAO.
const QString kOrderLineIndex = QStringLiteral("FENLEI;FENZUDADANHAO;ZUNEIPAIXUHAO");

// The age text of the birth date in a row at a date in the row (today when
// no field is named).
std::function<QVector<QVariant>(const TQueryRows &, int)> ageAt(const QString &atField)
{
    // Gives one value per row, which matches the single NIANLING field the setups name as
    // computed. With a date field named, an order from 2020 for a patient born in 2000 shows the
    // age of 2020, whatever today's date is. The rows must contain CSRQ.
    return [atField](const TQueryRows &rows, int row) {
        const QDate birth = rows.Value(row, QStringLiteral("CSRQ")).toDateTime().date();
        const QDate at = atField.isEmpty() ? QDate::currentDate() : rows.Value(row, atField).toDateTime().date();
        return QVector<QVariant>{TjzqFunPack::jzqConvertBirthdayToAgeByDate(birth, at)};
    };
}

const QString kAgeField = QStringLiteral("NIANLING");

} // namespace

// ---------------------------------------------------------------------------
// TPickerList

TPickerList::TPickerList(TPickerSetup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup)) {}

// Fills either data set, master or detail. Field definitions and row values are built side by side
// and have to agree in order: first the query's columns, then the computed ones.
void TPickerList::load(TMemDataSet &dataSet, const TQueryRows &rows, const QVector<TMemField> &formats,
                       const QVector<QString> &computed, const QString &index)
{
    QVector<TMemField> fields;
    for (int i = 0; i < rows.Fields.size(); ++i)
        fields << TMemField{rows.Fields[i], typeOf(rows.Rows, i)};
    for (const QString &name : computed)
        fields << TMemField{name};
    // A format replaces the whole field definition, its type included, so a flag that arrives as a
    // number becomes a Bool field with a tick. Formats for fields the query did not return are
    // ignored; of two formats with the same name the later one wins.
    for (TMemField &f : fields)
        for (const TMemField &format : formats)
            if (format.Name == f.Name)
                f = format;

    QVector<QVector<QVariant>> values;
    values.reserve(rows.Rows.size());
    for (int row = 0; row < rows.Rows.size(); ++row) {
        QVector<QVariant> v = rows.Rows[row];
        // Detail lists pass no computed names, so the master's computeRow is not run on detail
        // rows, which may lack the fields it reads. Its results must be in the order of the
        // computed names.
        if (!computed.isEmpty() && m_setup.computeRow)
            v += m_setup.computeRow(rows, row);
        values << v;
    }
    dataSet.Close();
    dataSet.SetFields(fields);
    // The list arrives, is ordered and stands on its first row before anyone
    // hears of a current row: the detail list is read once per change.
    dataSet.DisableControls();
    dataSet.AppendRecords(values);
    if (!index.isEmpty())
        dataSet.SetIndexFieldNames(index);
    dataSet.Open();
    // Row 0 becomes current after sorting, so it is the first row in display order; an empty list
    // stands on -1.
    dataSet.SetRecNo(dataSet.RecordCount() > 0 ? 0 : -1);
    dataSet.EnableControls();
}

// The list is closed before the query runs, so an error leaves it closed and not showing old rows.
// Setups without an opening query start with a search for an empty text.
void TPickerList::Open()
{
    m_master.Close();
    const TQueryRows rows = m_setup.opening ? m_setup.opening() : m_setup.search(QString());
    load(m_master, rows, m_setup.formats, m_setup.computedFields, m_setup.index);
}

// The query is evaluated after Close and before load, so an error leaves the list closed here too.
// An emptied search box comes through here as well and runs search, not the opening query.
void TPickerList::Search(const QString &typed)
{
    m_master.Close();
    load(m_master, m_setup.search(typed), m_setup.formats, m_setup.computedFields, m_setup.index);
}

// Gives a null value for a closed or empty list, for no current row and for an unknown field, so
// callers need no test of their own.
QVariant TPickerList::CurrentValue(const QString &field) const
{
    const int f = m_master.FindField(field);
    if (!HasRows() || f < 0 || m_master.RecNo() < 0)
        return QVariant();
    return m_master.Value(m_master.RecNo(), f);
}

// Checks for a row before it touches the block. Only the slots named in outputs are written; the
// others keep the caller's values.
bool TPickerList::WriteChoice(TjzqParam &param) const
{
    if (!HasRows() || m_master.RecNo() < 0)
        return false;
    for (const TPickerOutput &o : m_setup.outputs)
        slotOf(param, o.slot) = slotValue(CurrentValue(o.field), o.kind);
    return true;
}

// Old lines and hint are cleared first, so an empty master list or a failed read leaves nothing of
// the previous row behind. DetailRefreshed is sent for an empty master list too, but not after an
// error.
void TPickerList::RefreshDetail()
{
    if (!m_setup.detail)
        return;
    const TPickerDetailSetup &d = *m_setup.detail;
    m_detail.Close();
    m_hint.clear();
    if (HasRows()) {
        // The key is read as 64 bits, and from the master's current row, so the master has to
        // stand on its new row before this runs.
        const qint64 key = CurrentValue(d.keyField).toLongLong();
        // The lines and their delisted count are read from one state of the
        // database, so the hint always counts the lines shown.
        std::optional<TReadScope> read;
        // The scope has to last until the end of this block, because both the load and the count
        // below belong inside it.
        if (m_setup.dm)
            read.emplace(*m_setup.dm);
        load(m_detail, d.load(key), d.formats, {}, d.index);
        // Without a count function the number is 0 and the hint stays empty. With 2 delisted
        // lines, the 2 is put into the hint text.
        const int delisted = d.countDelisted ? d.countDelisted(key) : 0;
        if (delisted > 0)
            m_hint = FormatText(_ucsvt_DanJuXiaJiaXiangMuShuLiang, {delisted});
    }
    emit DetailRefreshed();
}

// ---------------------------------------------------------------------------
// The pickers

TPickerSetup PatientPickerSetup(TMyDataModule &dm, bool sealedToo)
{
    // The recent patients are the opening list and the search takes over once text is typed. The
    // index applies to both, so recent patients are also ordered by AAC003 and not by their last
    // visit.
    TPickerSetup s;
    s.dm = &dm;
    s.opening = [&dm, sealedToo] { return dm.ReadRecentPatientPicks(sealedToo); };
    s.search = [&dm, sealedToo](const QString &t) { return dm.SearchPatientPicks(sealedToo, t); };
    s.index = QStringLiteral("AAC003");
    s.formats = {check(QStringLiteral("HUIYUANZHUANGTAI")), check(QStringLiteral("ISLOCKED")),
                 dateTime(QStringLiteral("ZUIJINJIUZHENSHIJIAN"), QStringLiteral("yyyy-MM-dd"))};
    s.computedFields = {kAgeField};
    // No field is named, so the age is the one at today's date.
    s.computeRow = ageAt(QString());
    s.outputs = {{1, QStringLiteral("AAC001"), TSlotKind::Integer},
                 {2, QStringLiteral("AAC003"), TSlotKind::Text},
                 {3, QStringLiteral("CSRQ"), TSlotKind::DateTime},
                 {4, QStringLiteral("XB"), TSlotKind::Text}};
    return s;
}

TPickerSetup ItemPickerSetup(TMyDataModule &dm, bool delistedToo, const QString &lb3mdlb)
{
    TPickerSetup s;
    s.dm = &dm;
    // The options are captured by value, because the lambda runs again on every change of the
    // search text, long after this function has returned.
    s.search = [&dm, delistedToo, lb3mdlb](const QString &t) { return dm.SearchItemPicks(delistedToo, lb3mdlb, t); };
    s.index = QStringLiteral("MC");
    s.formats = {money(QStringLiteral("DJ_SJ"), QStringLiteral("#0.000")), check(QStringLiteral("ISLOCKED")),
                 check(QStringLiteral("YPSFCFY")), check(QStringLiteral("YPSFJY"))};
    s.outputs = {{1, QStringLiteral("MLSN"), TSlotKind::Integer},
                 {2, QStringLiteral("MC"), TSlotKind::Text},
                 {3, QStringLiteral("GG"), TSlotKind::Text},
                 {4, QStringLiteral("DW"), TSlotKind::Text},
                 {5, QStringLiteral("LB_3MDLB"), TSlotKind::Text}};
    return s;
}

TPickerSetup SupplierPickerSetup(TMyDataModule &dm)
{
    // A plain list: no opening query, so it starts with the search for an empty text, and no
    // formats, so the fields keep the types found in the data.
    TPickerSetup s;
    s.dm = &dm;
    s.search = [&dm](const QString &t) { return dm.SearchSupplierPicks(t); };
    s.index = QStringLiteral("MINGCHENG");
    s.outputs = {{1, QStringLiteral("GONGHUOSHANGSN"), TSlotKind::Integer},
                 {2, QStringLiteral("MINGCHENG"), TSlotKind::Text}};
    return s;
}

TPickerSetup ProvenPrescriptionPickerSetup(TMyDataModule &dm, const TmyUserSecurityData &usd)
{
    // Only the number is copied, so the security data need not outlive the setup.
    const int usersn = usd.UserSN;
    TPickerSetup s;
    s.dm = &dm;
    s.search = [&dm, usersn](const QString &t) { return dm.SearchProvenPrescriptionPicks(usersn, t); };
    s.index = QStringLiteral("ZIDINGFENLEI;MINGCHENG");
    s.outputs = {{1, QStringLiteral("LIUSHUISN"), TSlotKind::Integer},
                 {2, QStringLiteral("MINGCHENG"), TSlotKind::Text},
                 {3, QStringLiteral("YONGFA"), TSlotKind::Text},
                 {4, QStringLiteral("USERSN"), TSlotKind::Integer}};
    // The key field is also output 1, so the lines shown belong to the very record that a pick
    // returns. The index is empty, which leaves the lines in the order the query gives them.
    s.detail = TPickerDetailSetup{QStringLiteral("LIUSHUISN"),
                                 [&dm](qint64 key) { return dm.ReadProvenPrescriptionPickLines(key); },
                                 [&dm](qint64 key) { return dm.CountDelistedProvenPrescriptionLines(key); },
                                 QString(),
                                 {check(QStringLiteral("ISLOCKED"))}};
    return s;
}

TPickerSetup CollectedOrderPickerSetup(TMyDataModule &dm, const TmyUserSecurityData &usd)
{
    const int usersn = usd.UserSN;
    TPickerSetup s;
    s.dm = &dm;
    s.search = [&dm, usersn](const QString &t) { return dm.SearchCollectedOrderPicks(usersn, t); };
    s.index = QStringLiteral("ZIDINGFENLEI;MINGCHENG");
    s.outputs = {{1, QStringLiteral("YIZHUJILUSN"), TSlotKind::Integer},
                 {2, QStringLiteral("MINGCHENG"), TSlotKind::Text},
                 {3, QStringLiteral("ZIDINGFENLEI"), TSlotKind::Text},
                 {4, QStringLiteral("USERSN"), TSlotKind::Integer}};
    // Here the lines are sorted, and ISLOCKED gets a tick so the user sees which lines the hint
    // counts.
    s.detail = TPickerDetailSetup{QStringLiteral("YIZHUJILUSN"),
                                 [&dm](qint64 key) { return dm.ReadCollectedOrderPickLines(key); },
                                 [&dm](qint64 key) { return dm.CountDelistedCollectedOrderLines(key); },
                                 kOrderLineIndex, orderLineFormats(true)};
    return s;
}

// The master list has no index, so orders stay in the order the query returns them. Patient and
// charge filter are fixed when the setup is made; only the search text varies between queries.
TPickerSetup OrderPickerSetup(TMyDataModule &dm, qint64 bingrensn, bool unchargedOnly)
{
    TPickerSetup s;
    s.dm = &dm;
    s.search = [&dm, bingrensn, unchargedOnly](const QString &t) {
        return dm.SearchOrderPicks(bingrensn, unchargedOnly, t);
    };
    s.formats = {dateTime(QStringLiteral("YIZHUSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
                 check(QStringLiteral("SHOUFEIBIAOZHI"))};
    s.computedFields = {kAgeField};
    // The age is taken at the time of the order, so an old order keeps the age the patient had
    // then.
    s.computeRow = ageAt(QStringLiteral("YIZHUSHIJIAN"));
    s.outputs = {{1, QStringLiteral("YIZHUJILUSN"), TSlotKind::Integer},
                 {2, QStringLiteral("YIZHUZHESN"), TSlotKind::Integer},
                 {3, QStringLiteral("BINGRENSN"), TSlotKind::Integer},
                 {4, QStringLiteral("YIZHUSHIJIAN"), TSlotKind::DateTime}};
    s.detail = TPickerDetailSetup{QStringLiteral("YIZHUJILUSN"),
                                 [&dm](qint64 key) { return dm.ReadOrderPickLines(key); },
                                 [&dm](qint64 key) { return dm.CountDelistedOrderLines(key); },
                                 kOrderLineIndex, orderLineFormats(false)};
    return s;
}

TPickerSetup RecordTemplatePickerSetup(TMyDataModule &dm, const TmyUserSecurityData &usd, bool shifouzhongyi)
{
    const int usersn = usd.UserSN;
    TPickerSetup s;
    s.dm = &dm;
    s.search = [&dm, usersn, shifouzhongyi](const QString &t) {
        return dm.SearchRecordTemplatePicks(usersn, shifouzhongyi, t);
    };
    s.index = QStringLiteral("ZIDINGFENLEI;MINGCHENG");
    s.formats = {check(QStringLiteral("GONGXIANG")),
                 TMemField{QStringLiteral("SHIFOUZHONGYI"), QMetaType::Bool, {}, [](const QVariant &v) {
                               // A null flag also reads as false and so shows the second text.
                               return v.toBool() ? QStringLiteral("中医") : QStringLiteral("西医");
                           }}};
    s.outputs = {{1, QStringLiteral("LIUSHUISN"), TSlotKind::Integer},
                 {2, QStringLiteral("USERSN"), TSlotKind::Integer},
                 {3, QStringLiteral("MINGCHENG"), TSlotKind::Text}};
    return s;
}

// No index is set, so the opening list and the search results both keep the order of their
// queries. The code is returned as text, not as a number.
TPickerSetup IcdCodePickerSetup(TMyDataModule &dm)
{
    TPickerSetup s;
    s.dm = &dm;
    s.opening = [&dm] { return dm.ReadIcdCodePicks(); };
    s.search = [&dm](const QString &t) { return dm.SearchIcdCodePicks(t); };
    s.outputs = {{1, QStringLiteral("ICD10BIANMA"), TSlotKind::Text}, {2, QStringLiteral("MINGCHENG"), TSlotKind::Text}};
    return s;
}

TPickerSetup RecordPickerSetup(TMyDataModule &dm, const TjzqParam &filters)
{
    TPickerSetup s;
    s.dm = &dm;
    // The filters stay in the caller's block and are read at every query.
    s.search = [&dm, &filters](const QString &t) {
        return dm.SearchRecordPicks(filters.val1.toLongLong(), filters.val2.toLongLong(), t);
    };
    s.formats = {dateTime(QStringLiteral("MENZHENSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm"))};
    s.computedFields = {kAgeField};
    s.computeRow = ageAt(QStringLiteral("MENZHENSHIJIAN"));
    s.outputs = {{1, QStringLiteral("MENZHENJILUSN"), TSlotKind::Integer},
                 {2, QStringLiteral("AAC001"), TSlotKind::Integer},
                 {3, QStringLiteral("SHUXIEZHESN"), TSlotKind::Integer},
                 {4, QStringLiteral("MENZHENSHIJIAN"), TSlotKind::DateTime},
                 {5, QStringLiteral("ZHUSHU"), TSlotKind::Text},
                 {6, QStringLiteral("MENZHENZHENDUAN"), TSlotKind::TextTrailing},
                 {7, QStringLiteral("SHIFOUZHONGYI"), TSlotKind::Boolean},
                 {8, QStringLiteral("BINGSHI"), TSlotKind::TextTrailing}};
    return s;
}

// The typed text is ignored: the list depends on the category alone. No outputs are named, so
// WriteChoice changes no slot for this list. The printer names are copied into the formatter, so
// the cells are judged by the printers known when the setup was made.
TPickerSetup PrintTemplateListSetup(TMyDataModule &dm, const QString &fenlei, const QStringList &printers)
{
    TPickerSetup s;
    s.dm = &dm;
    s.search = [&dm, fenlei](const QString &) { return dm.ReadPrintTemplatesOfCategory(fenlei); };
    s.index = QStringLiteral("MUBANMINGCHENG");
    s.formats = {TMemField{QStringLiteral("SHIFOUNEIZHI"), QMetaType::Bool, {},
                           [](const QVariant &v) { return v.toBool() ? QStringLiteral("是") : QStringLiteral("否"); }},
                 TMemField{QStringLiteral("ZHIDINGDAYINJI"), QMetaType::QString, {},
                           [printers](const QVariant &v) { return PrinterCellText(v.toString(), printers); }}};
    return s;
}

// The comparison uses the trimmed name and is case-sensitive, so "Office " matches an installed
// "Office" while "office" does not. A match shows the text as stored, an empty name an empty cell,
// and any other name the message built around it.
QString PrinterCellText(const QString &stored, const QStringList &installedPrinters)
{
    const QString name = stored.trimmed();
    if (name.isEmpty())
        return QString();
    if (installedPrinters.contains(name, Qt::CaseSensitive))
        return stored;
    return FormatText(_ucsvDaYinMuBan_ZhiDingDaYinJiWuXiao_ShiYongMoRen, {stored});
}

QStringList InstalledPrinterNames()
{
    QStringList names;
    for (const QString &n : QPrinterInfo::availablePrinterNames())
        names << n.trimmed();
    return names;
}
