// What the order-writing frame reads: the rows of an order, of an earlier
// order or of a collected whole order; the order's header and backlog
// state; the lines of a template it inserts; the patient's records of today
// and of the past; the menu of common order items.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"
#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

// The sheet's rows, from an order or a collected whole order. The four
// sources differ only in these fixed pieces; nothing typed ever enters the
// text, the source's number is bound.
struct SheetStatementPieces {
    // Takes the place after FROM under the alias A, so whichever table is named must have every A
    // column of the statement, YIZHUJILUSN included.
    const char *table;     // order lines or collected lines
    // Fills column 0. With the new-id expression, each run of the statement draws sequence numbers
    // for its rows, even if the sheet is never saved.
    const char *lineId;    // the stored line id or a new one
    // Two columns, DANJIA_K1 before DANJIA_K2, read at positions 19 and 20.
    const char *prices;    // the recorded prices or today's list price
    // Two columns, YPSFJY before YBLB, read at positions 17 and 18.
    const char *flags;     // the stored flags or today's catalogue's
    // Appended directly after the bound order number, so it is either empty or starts with a blank
    // and AND.
    const char *condition; // every line, or only those whose item is listed
};

// The arguments go in by placeholder number (%1 id, %2 flags, %3 prices, %4 table, %5 condition),
// which is not the order of the struct's fields. There is no ORDER BY, so a caller must not rely
// on the order of the rows.
QString sheetStatement(const SheetStatementPieces &p)
{
    // The line's columns in the order OrderLineFromQuery reads them, then
    // the sheet's own.
    return QStringLiteral(
               "SELECT %1, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, "
               "A.YONGFA, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, "
               "A.ZHENGDANLEIXINGSN, %2, %3, A.YIZHUJILUSN, B.LB_3MDLB, B.YPCFYF1 AS QT_YONGFA1, "
               "B.YPCFYF2 AS QT_YONGFA2 FROM %4 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
               "WHERE A.YIZHUJILUSN = :SQLYIZHUJILUSN%5")
        .arg(QLatin1String(p.lineId), QLatin1String(p.flags), QLatin1String(p.prices), QLatin1String(p.table),
             QLatin1String(p.condition));
}

const char *const kOrderLines = "G_YIZHU_A2";
const char *const kCollectedLines = "G_GERENDINGZHI_A4_B2";
const char *const kStoredLineId = "A.MINGXIJILUSN";
// The alias keeps the column's name the same as for a stored id. The numbers come from SEQ_KB02,
// the sequence that NewOrderLineId and the cloned lines also draw on.
const char *const kNewLineId = "CAST(NEXT VALUE FOR SEQ_KB02 AS INTEGER) AS MINGXIJILUSN";
const char *const kRecordedPrices = "A.DANJIA_K1, A.DANJIA_K2";
// The one list price fills both price columns, so whatever difference the old order recorded
// between K1 and K2 is gone.
const char *const kLatestPrices = "B.DJ_SJ AS DANJIA_K1, B.DJ_SJ AS DANJIA_K2";
const char *const kStoredFlags = "A.YPSFJY, A.YBLB";
// Taken from the left-joined catalogue, so these would be null for an item that is missing there;
// they are used only together with kListedLines, which drops such lines.
const char *const kCatalogueFlags = "B.YPSFJY, B.YBLB";
const char *const kEveryLine = "";
// A delisted item, or one no longer in the catalogue, is not taken over.
const char *const kListedLines = " AND (NOT B.ISLOCKED)";

// All four statements are built on the first call and kept, so the returned reference stays valid.
// With kListedLines a missing catalogue row makes ISLOCKED null, the condition is then not true,
// and the left join acts like an inner one. The order's own statement has no such condition and
// keeps lines whose item is gone.
const QString &sheetStatementFor(TOrderSheetSource source)
{
    static const QString own = sheetStatement({kOrderLines, kStoredLineId, kRecordedPrices, kStoredFlags, kEveryLine});
    static const QString latest = sheetStatement({kOrderLines, kNewLineId, kLatestPrices, kCatalogueFlags, kListedLines});
    // Differs from the latest-price statement in the price columns alone; the flags still come
    // from today's catalogue.
    static const QString recorded =
        sheetStatement({kOrderLines, kNewLineId, kRecordedPrices, kCatalogueFlags, kListedLines});
    static const QString collected =
        sheetStatement({kCollectedLines, kNewLineId, kLatestPrices, kCatalogueFlags, kListedLines});
    // The last source leaves the switch and shares the final return, so every path returns a
    // statement. A source added to the enum without a case of its own would read collected lines.
    switch (source) {
    case TOrderSheetSource::OwnOrder:
        return own;
    case TOrderSheetSource::EarlierOrderLatestPrice:
        return latest;
    case TOrderSheetSource::EarlierOrderRecordedPrice:
        return recorded;
    case TOrderSheetSource::CollectedOrder:
        break;
    }
    return collected;
}

const QString kReadHeader = QStringLiteral(
    "SELECT ICDBIANMA, YONGYAOYIZHU, YONGYAOLEIXING, LINCHUANGZHENDUAN, YIZHUSHIJIAN, SHOUFEIBIAOZHI "
    "FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// Matched on the number and the kind together, so items of another kind under the same number are
// not counted. There is no condition on an item's state.
const QString kCountBacklogItems = QStringLiteral(
    "SELECT COUNT(*) AS SL FROM G_DAIBAN_A1 WHERE GUANLIANDANJUHAO = :GUANLIANDANJUHAO AND LEIXING = :LEIXING");

// The test on C.ISLOCKED also drops lines with no catalogue row, despite the left join. The
// template's header columns repeat on every line. Lines with equal ZUNEIPAIXUHAO follow their id:
// (2, id 7), (1, id 9), (1, id 4) come out as ids 4, 9, 7.
const QString kTemplateLines = QStringLiteral(
    "SELECT C.LB_3MDLB, C.DJ_SJ, C.YPSFJY, C.YBLB, C.YPCFYF1, C.YPCFYF2, B.LIUSHUISN, B.YONGFA, B.YIZHUFENLEI, "
    "A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.YONGLIANG, A.ZUNEIPAIXUHAO, A.CAOYAOPAOZHI "
    "FROM G_GERENDINGZHI_A2_B2 A INNER JOIN G_GERENDINGZHI_A2_B1 B ON A.LIUSHUISN = B.LIUSHUISN "
    "LEFT JOIN G_3MMX C ON A.MLSN = C.MLSN WHERE (NOT C.ISLOCKED) AND A.LIUSHUISN = :LIUSHUISN "
    "ORDER BY A.ZUNEIPAIXUHAO ASC, A.MINGXIJILUSN ASC");

// Today by the database server's clock; the latest record of the day wins.
const QString kTodayRecordDiagnosis = QStringLiteral(
    "SELECT A.ICDBIANMA, A.MENZHENZHENDUAN FROM G_MR_A1 A WHERE A.BINGRENSN = :BINGRENSN "
    "AND CAST(A.MENZHENSHIJIAN AS DATE) = CAST(LOCALTIMESTAMP AS DATE) "
    "ORDER BY A.MENZHENJILUSN DESC FETCH FIRST 1 ROWS ONLY");

// Built during static initialization. The column list comes from a function with a local static,
// so it is ready whatever order the files are initialized in. Its columns carry the prefix A,
// which ties G_MR_A1 to that alias here.
const QString kPatientRecords = QStringLiteral(
    "SELECT %1, B.USERNAME AS SHUXIEZHE FROM G_MR_A1 A LEFT JOIN G_AE01_A1 B ON A.SHUXIEZHESN = B.USERSN "
    "WHERE A.BINGRENSN = :BINGRENSN ORDER BY A.MENZHENSHIJIAN DESC, A.MENZHENJILUSN DESC")
                                      .arg(PatientRecordColumns());

// The menu text is cut to its 132 characters rather than refused; a missing
// part leaves it empty.
const QString kCommonItemMenu = QStringLiteral(
    "SELECT A.LIUSHUISN, A.ZIDINGFENLEI, A.MINGCHENG, A.YIZHUFENLEI, "
    "SUBSTRING(A.MINGCHENG || '[' || B.YONGLIANG || B.DW || ']-- (' || A.YONGFA || ')' FROM 1 FOR 132) AS XIANSHIMC "
    "FROM G_GERENDINGZHI_A2_B1 A INNER JOIN G_GERENDINGZHI_A2_B2 B ON A.LIUSHUISN = B.LIUSHUISN "
    "WHERE A.SHIFOUZHONGYAO = FALSE AND (A.GONGXIANG OR A.USERSN = :SQLUSERSN) "
    "ORDER BY A.YIZHUFENLEI ASC, A.ZIDINGFENLEI ASC, A.MINGCHENG ASC");

// Null turns into an empty string. Blanks are kept, since nothing is trimmed here.
QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The default of -1 is the same "no number" value that the row structs start with.
qint64 number(const QVariant &v, qint64 whenNull = -1)
{
    return v.isNull() ? whenNull : v.toLongLong();
}

} // namespace

// Rows are read by position and must match sheetStatement. A number with no lines gives an empty
// vector, which looks the same as an order whose items have all been delisted.
QVector<TOrderSheetRow> TMyDataModule::ReadOrderSheetRows(TOrderSheetSource source, qint64 id)
{
    QVector<TOrderSheetRow> rows;
    QSqlQuery q = Kit().OpenQuery(sheetStatementFor(source), {{QStringLiteral("SQLYIZHUJILUSN"), id}});
    while (FetchNext(q)) {
        TOrderSheetRow r;
        // Assigning through the base reference fills only the order line's own part;
        // QT_FENLEIXIANSHISHUNXU stays 0 and SHIFOUTEJIA stays false.
        static_cast<_YiZhuMingXiRec &>(r) = OrderLineFromQuery(q);
        // The line takes columns 0 to 20 (17 fixed, 2 flags, 2 prices), so the sheet's own start
        // at 21. For an earlier or collected order this is the source's number, not that of the
        // order being written.
        r.YIZHUJILUSN = number(q.value(21));
        r.LB_3MDLB = text(q.value(22));
        r.QT_YONGFA1 = text(q.value(23));
        r.QT_YONGFA2 = text(q.value(24));
        rows.append(r);
    }
    q.finish();
    return rows;
}

// An unknown order number gives nullopt, which callers can tell from a header with empty fields.
std::optional<TOrderSheetHeader> TMyDataModule::ReadOrderSheetHeader(qint64 yizhujilusn)
{
    QSqlQuery q = Kit().OpenQuery(kReadHeader, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    if (!FetchNext(q))
        return std::nullopt;
    TOrderSheetHeader h;
    h.ICDBIANMA = text(q.value(0));
    h.YONGYAOYIZHU = text(q.value(1));
    h.YONGYAOLEIXING = text(q.value(2));
    h.LINCHUANGZHENDUAN = text(q.value(3));
    // A null time becomes an invalid QDateTime.
    h.YIZHUSHIJIAN = q.value(4).toDateTime();
    h.SHOUFEIBIAOZHI = q.value(5).toBool();
    q.finish();
    return h;
}

int TMyDataModule::CountOrderBacklogItems(qint64 yizhujilusn)
{
    return Kit().DBExecProc_LookupSingleton(kCountBacklogItems,
                                      {{QStringLiteral("GUANLIANDANJUHAO"), yizhujilusn},
                                       {QStringLiteral("LEIXING"), _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu}},
                                      QStringLiteral("INTEGER"))
        .toInt();
}

QVector<TOrderTemplateLine> TMyDataModule::ReadOrderTemplateLines(qint64 liushuisn)
{
    QVector<TOrderTemplateLine> lines;
    QSqlQuery q = Kit().OpenQuery(kTemplateLines, {{QStringLiteral("LIUSHUISN"), liushuisn}});
    while (FetchNext(q)) {
        TOrderTemplateLine l;
        l.LB_3MDLB = text(q.value(0));
        l.DJ_SJ = Money::fromVariant(q.value(1));
        l.YPSFJY = q.value(2).toBool();
        l.YBLB = text(q.value(3));
        l.YPCFYF1 = text(q.value(4));
        l.YPCFYF2 = text(q.value(5));
        l.LIUSHUISN = number(q.value(6));
        l.YONGFA = text(q.value(7));
        l.YIZHUFENLEI = text(q.value(8));
        l.MINGXIJILUSN = number(q.value(9));
        l.MLSN = number(q.value(10));
        l.MC = text(q.value(11));
        l.GG = text(q.value(12));
        l.DW = text(q.value(13));
        // A null quantity reads as 0, unlike the numbers around it, which become -1.
        l.YONGLIANG = q.value(14).toInt();
        l.ZUNEIPAIXUHAO = number(q.value(15));
        l.CAOYAOPAOZHI = text(q.value(16));
        lines.append(l);
    }
    q.finish();
    return lines;
}

// Returns nullopt when the patient has no record dated today. With several, the highest
// MENZHENJILUSN is taken, not the latest time of day.
std::optional<TRecordDiagnosis> TMyDataModule::ReadTodayRecordDiagnosis(qint64 bingrensn)
{
    QSqlQuery q = Kit().OpenQuery(kTodayRecordDiagnosis, {{QStringLiteral("BINGRENSN"), bingrensn}});
    if (!FetchNext(q))
        return std::nullopt;
    // The struct takes the diagnosis text first and the ICD code second, the reverse of the
    // selected columns.
    TRecordDiagnosis d{text(q.value(1)), text(q.value(0))};
    q.finish();
    return d;
}

// Newest record first. Columns are found by name, so the shared list can be reordered without
// touching this loop.
QVector<TPatientRecordRow> TMyDataModule::ReadPatientRecords(qint64 bingrensn)
{
    QVector<TPatientRecordRow> rows;
    QSqlQuery q = Kit().OpenQuery(kPatientRecords, {{QStringLiteral("BINGRENSN"), bingrensn}});
    TRowReader row(q);
    while (row.Next()) {
        TPatientRecordRow r;
        ReadPatientRecordColumns(row, r);
        r.SHUXIEZHE = row.Text("SHUXIEZHE");
        rows.append(r);
    }
    return rows;
}

// The join yields one entry per item line, so an item with two lines appears twice under the same
// LIUSHUISN, each time with that line's quantity and unit.
QVector<TCommonItemMenuRow> TMyDataModule::ReadCommonItemMenu(int usersn)
{
    QVector<TCommonItemMenuRow> rows;
    QSqlQuery q = Kit().OpenQuery(kCommonItemMenu, {{QStringLiteral("SQLUSERSN"), usersn}});
    while (FetchNext(q))
        rows.append({number(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3)), text(q.value(4))});
    q.finish();
    return rows;
}

// Goes together with ReadPatientRecordColumns: a column added to one must be added to the other. A
// statement using this list must give G_MR_A1 the alias A.
const QString &PatientRecordColumns()
{
    static const QString columns = QStringLiteral(
        "A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, "
        "A.FABINGSHIJIAN, A.ZHILIAOXIAOGUO, A.ZHUSHU, A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, A.MENZHENZHENDUAN, "
        "A.MENZHENCHULI, A.TIWEN, A.XUEYA1, A.XUEYA2, A.XUETANG, A.TIZHONG, A.MENZHENYIZHU, A.SHUXIESHIJIAN, "
        "A.SHENQIANZHESN, A.SHENQIANSHIJIAN, A.SHIFOUDAIBAN, A.SHIFOUZHONGYI, A.BIANZHENGFENXI, A.R_GUID, A.ICDBIANMA");
    return columns;
}

// Fills the fields of the shared columns only. SHUXIEZHE comes from a join of the statement
// itself, so the caller sets it.
void ReadPatientRecordColumns(TRowReader &row, TPatientRecordRow &r)
{
    // -1.0 stands for a value that was not recorded, which keeps it apart from a recorded 0.
    const auto measured = [&row](const char *column) {
        return row.IsNull(column) ? -1.0 : row.Money(column).toDouble();
    };
    const auto key = [&row](const char *column) { return row.IsNull(column) ? qint64(-1) : row.Int64(column); };
    r.MENZHENJILUSN = key("MENZHENJILUSN");
    r.SHUXIEZHESN = key("SHUXIEZHESN");
    r.MENZHENSHIJIAN = row.DateTime("MENZHENSHIJIAN");
    r.BINGRENSN = key("BINGRENSN");
    r.MENZHENLEIXING = row.Text("MENZHENLEIXING");
    r.CHUZHENFUZHEN = row.Text("CHUZHENFUZHEN");
    r.FABINGSHIJIAN = row.DateTime("FABINGSHIJIAN");
    r.ZHILIAOXIAOGUO = row.Text("ZHILIAOXIAOGUO");
    r.ZHUSHU = row.Text("ZHUSHU");
    r.BINGSHI = row.Text("BINGSHI");
    r.TIGEJIANCHA = row.Text("TIGEJIANCHA");
    r.FUZHUJIANCHA = row.Text("FUZHUJIANCHA");
    r.MENZHENZHENDUAN = row.Text("MENZHENZHENDUAN");
    r.MENZHENCHULI = row.Text("MENZHENCHULI");
    r.TIWEN = measured("TIWEN");
    r.XUEYA1 = measured("XUEYA1");
    r.XUEYA2 = measured("XUEYA2");
    r.XUETANG = measured("XUETANG");
    r.TIZHONG = measured("TIZHONG");
    r.MENZHENYIZHU = row.Text("MENZHENYIZHU");
    r.SHUXIESHIJIAN = row.DateTime("SHUXIESHIJIAN");
    r.SHENQIANZHESN = key("SHENQIANZHESN");
    r.SHENQIANSHIJIAN = row.DateTime("SHENQIANSHIJIAN");
    r.SHIFOUDAIBAN = row.Bool("SHIFOUDAIBAN");
    r.SHIFOUZHONGYI = row.Bool("SHIFOUZHONGYI");
    r.BIANZHENGFENXI = row.Text("BIANZHENGFENXI");
    r.R_GUID = row.Text("R_GUID");
    r.ICDBIANMA = row.Text("ICDBIANMA");
}
