/*
 * Holds the SQL of the clinic queries and the classes that run them for a period. Each Run follows
 * the same order: Reset, add the conditions, SetPeriod, Open. Conditions() extends the end of a
 * statement, while Place() fills a named mark such as !TIAOJIAN1 in the middle. Several results
 * are then sorted in memory by a time column. The two Lines methods stand apart: they read the
 * lines of one order sheet by its number, without a period.
 */
#include "UClinicQueryData.h"

#include "URowReader.h"
#include "USqlKit.h"

#include <algorithm>
#include <limits>

namespace {

// The user table is joined twice, once for the writer and once for the countersigner. Left joins
// keep a record whose patient or user is not found. The text ends inside the WHERE clause so that
// further " AND ..." parts can follow.
constexpr char kOutpatientLog[] =
    "SELECT C.USERNAME AS SHUXIEZHE, D.USERNAME AS SHENQIANZHE, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, "
    "B.PROFESSIONAL, B.WORKPLACE, B.LXDH, A.MENZHENJILUSN, A.SHUXIEZHESN, A.FABINGSHIJIAN, A.MENZHENSHIJIAN, "
    "A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, A.ZHUSHU, A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, "
    "A.MENZHENZHENDUAN, A.MENZHENCHULI, A.TIWEN, A.MENZHENYIZHU, A.SHIFOUZHONGYI, A.ICDBIANMA "
    "FROM G_MR_A1 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "LEFT JOIN G_AE01_A1 D ON A.SHENQIANZHESN = D.USERSN "
    "WHERE NOT A.SHIFOUDAIBAN AND A.MENZHENSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// BH is put together from date, time-of-day part, priority and queue number. The date parts are
// not padded and no dash follows the day: 5 March 2024 with part "X", priority 1 and number 7
// gives "2024-3-5X-1-7". The period tests JIEZHENSHIJIAN, so registrations where it is null do not
// appear.
constexpr char kReceivedRegistrations[] =
    "SELECT A.DANJUHAO, A.YUYUESHIJIAN, A.YUYUEYISHENGSN, A.YUYUEBEIZHU, A.DAYINCISHU, A.ZUIHOUDAYINSHIJIAN, "
    "A.YUYUEKESHISN, A.BINGRENSN, A.JIUZHENSHUNXUHAO, A.JIUZHENYOUXIANJIBIE, A.YINGSHOUJINE, A.CAOZUOSHIJIAN, "
    "A.JIUZHENSHIJIANDUAN, B.AAC003, B.XB, C.USERNAME AS YUYUEYISHENGXINGMING, D.DEPTNAME AS YUYUEKESHIMINGCHENG, "
    "E.MC, A.JIEZHENYISHENGSN, A.JIEZHENSHIJIAN, F.USERNAME AS JIEZHENYISHENGXINGMING, "
    "EXTRACT(YEAR FROM A.YUYUESHIJIAN) || '-' || EXTRACT(MONTH FROM A.YUYUESHIJIAN) || '-' || "
    "EXTRACT(DAY FROM A.YUYUESHIJIAN) || A.JIUZHENSHIJIANDUAN || '-' || A.JIUZHENYOUXIANJIBIE || '-' || "
    "A.JIUZHENSHUNXUHAO AS BH "
    "FROM G_GUAHAO_A2 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 "
    "LEFT JOIN G_AE01_A1 C ON A.YUYUEYISHENGSN = C.USERSN LEFT JOIN G_AE02_A1 D ON A.YUYUEKESHISN = D.DEPTSN "
    "LEFT JOIN G_3MMX E ON A.SHOUFEIXIANGMU_3MLSN = E.MLSN LEFT JOIN G_AE01_A1 F ON A.JIEZHENYISHENGSN = F.USERSN "
    "WHERE NOT A.SHIFOUTUIHAO AND A.JIEZHENSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// Counts and sums per doctor number first and joins the name afterwards. Two doctors with the same
// name therefore stay two rows, and a number without a user still keeps its totals.
constexpr char kReceivedByDoctor[] =
    "SELECT A.JIEZHENYISHENGSN, A.JIEZHENRENCI, A.GUAHAOFEIZONGJINE, B.USERNAME FROM "
    "(SELECT JIEZHENYISHENGSN, COUNT(*) AS JIEZHENRENCI, SUM(YINGSHOUJINE) AS GUAHAOFEIZONGJINE FROM G_GUAHAO_A2 "
    "WHERE NOT SHIFOUTUIHAO AND JIEZHENSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2 GROUP BY JIEZHENYISHENGSN) A "
    "LEFT JOIN G_AE01_A1 B ON A.JIEZHENYISHENGSN = B.USERSN";

// The period applies to the time of deletion, not of the visit: an old visit deleted within the
// period is listed, and a recent one deleted after it is not.
constexpr char kDeletedOutpatientLog[] =
    "SELECT C.USERNAME, D.USERNAME AS CHEXIAOZHEMINGCHENG, B.AAC002, B.AAC003, B.XB, B.CSRQ, B.LXDZ_TXDZ, "
    "A.MENZHENJILUSN, A.SHUXIEZHESN, A.MENZHENSHIJIAN, A.BINGRENSN, A.MENZHENLEIXING, A.CHUZHENFUZHEN, A.ZHUSHU, "
    "A.BINGSHI, A.TIGEJIANCHA, A.FUZHUJIANCHA, A.MENZHENZHENDUAN, A.MENZHENCHULI, A.TIWEN, A.MENZHENYIZHU, "
    "A.SHIFOUZHONGYI, A.CHEXIAOSHIJIAN, A.CHEXIAOZHESN, A.CHEXIAOBEIZHUXINXI, A.ICDBIANMA "
    "FROM G_MR_A1T2 A LEFT JOIN G_JCXXB B ON A.BINGRENSN = B.AAC001 LEFT JOIN G_AE01_A1 C ON A.SHUXIEZHESN = C.USERSN "
    "LEFT JOIN G_AE01_A1 D ON A.CHEXIAOZHESN = D.USERSN "
    "WHERE A.CHEXIAOSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// As with the deleted visits, the period tests the time of revocation and not the time of the
// order.
constexpr char kRevokedOrders[] =
    "SELECT M.YIZHUSHIJIAN, M.YONGYAOYIZHU, M.LINCHUANGZHENDUAN, M.SHOUFEIBIAOZHI, M.YIZHUZHESN, M.YIZHUJILUSN, "
    "M.CHEXIAOSHIJIAN, M.CHEXIAOZHESN, M.CHEXIAOBEIZHUXINXI, M.ICDBIANMA, C.AAC001, C.AAC002, C.AAC003, C.XB, "
    "C.CSRQ, C.LXDZ_TXDZ, D.USERNAME, E.USERNAME AS CHEXIAOZHEMINGCHENG "
    "FROM G_YIZHU_A1T2 M LEFT JOIN G_JCXXB C ON M.BINGRENSN = C.AAC001 LEFT JOIN G_AE01_A1 D ON M.YIZHUZHESN = D.USERSN "
    "LEFT JOIN G_AE01_A1 E ON M.CHEXIAOZHESN = E.USERSN "
    "WHERE M.CHEXIAOSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// Reads the line table that belongs to the revoked sheets, G_YIZHU_A2T2; the lines of sheets in
// force are in G_YIZHU_A2. The sort keeps the lines of a group next to each other in their order
// within it.
const QString kRevokedOrderLines = QStringLiteral(
    "SELECT YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, "
    "YONGFA, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN "
    "FROM G_YIZHU_A2T2 WHERE YIZHUJILUSN = :SQLYIZHUJILUSN ORDER BY FENLEI, FENZUDADANHAO, ZUNEIPAIXUHAO");

constexpr char kOrderSheets[] =
    "SELECT N.JINE_K1, N.JINE_K2, M.YIZHUSHIJIAN, M.YONGYAOYIZHU, M.LINCHUANGZHENDUAN, M.SHOUFEIBIAOZHI, M.YIZHUZHESN, "
    "M.YIZHUJILUSN, M.ICDBIANMA, C.AAC001, C.AAC002, C.AAC003, C.XB, C.CSRQ, C.LXDZ_TXDZ, D.USERNAME "
    "FROM G_YIZHU_A1 M LEFT JOIN "
    "(SELECT A.YIZHUJILUSN, SUM(B.YONGLIANG * B.PINDU * B.TIANSHU * B.DANJIA_K1) AS JINE_K1, "
    "SUM(B.YONGLIANG * B.PINDU * B.TIANSHU * B.DANJIA_K2) AS JINE_K2 "
    "FROM G_YIZHU_A1 A INNER JOIN G_YIZHU_A2 B ON A.YIZHUJILUSN = B.YIZHUJILUSN "
    "WHERE NOT B.SHIFOUZIBEI AND NOT A.SHIFOUDAIBAN AND A.YIZHUSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2 !TIAOJIAN1 "
    "GROUP BY A.YIZHUJILUSN) N ON M.YIZHUJILUSN = N.YIZHUJILUSN "
    "LEFT JOIN G_JCXXB C ON M.BINGRENSN = C.AAC001 LEFT JOIN G_AE01_A1 D ON M.YIZHUZHESN = D.USERSN "
    "WHERE NOT M.SHIFOUDAIBAN AND M.YIZHUSHIJIAN BETWEEN :SQLDt3 AND :SQLDt4 !TIAOJIAN2";

const QString kOrderSheetLines = QStringLiteral(
    "SELECT YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, YONGFA, DANJIA_K2, "
    "FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :SQLYIZHUJILUSN "
    "ORDER BY FENLEI, FENZUDADANHAO, ZUNEIPAIXUHAO");

// Gives one row per order line. Lines marked SHIFOUZIBEI are included here with their flag, so the
// amounts of a sheet can add up to more than its total in kOrderSheets.
constexpr char kOrderLines[] =
    "SELECT M.YIZHUSHIJIAN, M.SHOUFEIBIAOZHI, M.YIZHUZHESN, M.YIZHUJILUSN, C.AAC001, C.AAC002, C.AAC003, C.XB, "
    "C.CSRQ, C.LXDZ_TXDZ, D.USERNAME, N.SHIFOUZIBEI, N.DW, N.MC, N.GG, N.YPSFJY, N.YBLB, N.YONGFA, "
    "N.YONGLIANG * N.PINDU * N.TIANSHU AS SL, N.YONGLIANG * N.PINDU * N.TIANSHU * N.DANJIA_K2 AS JINE_K2, "
    "N.YONGLIANG * N.PINDU * N.TIANSHU * N.DANJIA_K1 AS JINE_K1 "
    "FROM G_YIZHU_A1 M INNER JOIN G_YIZHU_A2 N ON M.YIZHUJILUSN = N.YIZHUJILUSN "
    "LEFT JOIN G_JCXXB C ON M.BINGRENSN = C.AAC001 LEFT JOIN G_AE01_A1 D ON M.YIZHUZHESN = D.USERSN "
    "WHERE NOT M.SHIFOUDAIBAN AND M.YIZHUSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// Grouped by item number alone; MAX picks one text where the lines of an item differ in name, unit
// or specification. PJJG averages the prices per line without weighing them by quantity: 1 piece
// at 10 and 9 pieces at 20 give 15, while HJJE / HJSL gives 19. KDCS counts lines, not sheets.
constexpr char kOrderItemSummary[] =
    "SELECT MAX(K.LB_3MDLB) AS LB_3MDLB, MAX(N.DW) AS DW, MAX(N.MC) AS MC, MAX(N.GG) AS GG, "
    "SUM(N.YONGLIANG * N.PINDU * N.TIANSHU) AS HJSL, SUM(N.YONGLIANG * N.PINDU * N.TIANSHU * N.DANJIA_K2) AS HJJE, "
    "AVG(N.DANJIA_K2) AS PJJG, COUNT(*) AS KDCS "
    "FROM G_YIZHU_A1 M INNER JOIN G_YIZHU_A2 N ON M.YIZHUJILUSN = N.YIZHUJILUSN LEFT JOIN G_3MMX K ON N.MLSN = K.MLSN "
    "WHERE NOT M.SHIFOUDAIBAN AND NOT N.SHIFOUZIBEI AND M.YIZHUSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2 !TIAOJIAN1 "
    "GROUP BY N.MLSN";

} // namespace

// Sorts small pairs of time and row index, then moves the rows into the new order, so the times
// are converted once and not in each comparison. Rows with equal times keep the order the database
// returned. An empty result passes through unchanged.
TQueryRows SortRowsByMoment(TQueryRows rows, const QString &field, bool latestFirst)
{
    // Precondition: the result contains the field, because the index is applied to each row as it
    // is.
    const int at = rows.FieldIndex(field);
    QVector<QPair<qint64, int>> keys;
    keys.reserve(rows.Rows.size());
    for (int r = 0; r < rows.Rows.size(); ++r) {
        const QDateTime moment = rows.Rows[r][at].toDateTime();
        // A missing time counts as the smallest possible value, so such rows come first in
        // ascending order and last when the latest come first.
        keys.append({moment.isValid() ? moment.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), r});
    }
    std::stable_sort(keys.begin(), keys.end(), [latestFirst](const QPair<qint64, int> &a, const QPair<qint64, int> &b) {
        return latestFirst ? a.first > b.first : a.first < b.first;
    });
    QVector<QVector<QVariant>> sorted;
    sorted.reserve(rows.Rows.size());
    // Each index occurs exactly once in the keys, so no row is moved from twice. The emptied rows
    // are replaced right after the loop.
    for (const auto &k : keys)
        sorted.append(std::move(rows.Rows[k.second]));
    rows.Rows = std::move(sorted);
    return rows;
}

TOutpatientLogQuery::TOutpatientLogQuery(TMyDataModule &dm) : TPeriodQuery(dm, kOutpatientLog) {}

// Combines the filters and returns the visits with the oldest first, whereas the other time-sorted
// queries here put the latest first.
TQueryRows TOutpatientLogQuery::Run(const TQueryPeriod &period, qint64 doctor, qint64 patient,
                                    const QString &visitType, TYesNoChoice countersign)
{
    Reset();
    Conditions().AndKey(" AND A.SHUXIEZHESN = ", doctor).AndKey(" AND A.BINGRENSN = ", patient);
    Conditions().AndValue(" AND A.MENZHENLEIXING = ", visitType);
    // A comparison with null is never true, so the "No" case has to name IS NULL beside <= 0. Its
    // parentheses are needed as well: without them the OR would let in rows outside the period. A
    // choice that is neither Yes nor No adds no condition.
    if (countersign == TYesNoChoice::Yes)
        Conditions().And(" AND A.SHENQIANZHESN >0 ");
    else if (countersign == TYesNoChoice::No)
        Conditions().And(" AND ( A.SHENQIANZHESN <=0 OR A.SHENQIANZHESN IS NULL ) ");
    SetPeriod(period);
    return SortRowsByMoment(Open(), QStringLiteral("MENZHENSHIJIAN"), false);
}

TReceivedRegistrationQuery::TReceivedRegistrationQuery(TMyDataModule &dm) : TPeriodQuery(dm, kReceivedRegistrations) {}

TQueryRows TReceivedRegistrationQuery::Run(const TQueryPeriod &period, qint64 patient, qint64 doctor)
{
    Reset();
    Conditions().AndKey(" AND A.BINGRENSN = ", patient).AndKey(" AND A.JIEZHENYISHENGSN = ", doctor);
    // Must remain the last addition, since no condition may follow ORDER BY. The database does the
    // sorting here, so the rows are returned as they come.
    Conditions().And(" ORDER BY A.DANJUHAO DESC ");
    SetPeriod(period);
    return Open();
}

TReceivedRegistrationStatistics::TReceivedRegistrationStatistics(TMyDataModule &dm) : TPeriodQuery(dm, kReceivedByDoctor)
{
}

// Takes no filter besides the period; the order of the doctors is left to the database.
TQueryRows TReceivedRegistrationStatistics::Run(const TQueryPeriod &period)
{
    Reset();
    SetPeriod(period);
    return Open();
}

TDeletedOutpatientLogQuery::TDeletedOutpatientLogQuery(TMyDataModule &dm) : TPeriodQuery(dm, kDeletedOutpatientLog) {}

// Lists the deletions with the latest first, by the same column that the period tests.
TQueryRows TDeletedOutpatientLogQuery::Run(const TQueryPeriod &period, qint64 deleter)
{
    Reset();
    Conditions().AndKey(" AND A.CHEXIAOZHESN = ", deleter);
    SetPeriod(period);
    return SortRowsByMoment(Open(), QStringLiteral("CHEXIAOSHIJIAN"), true);
}

TRevokedOrderQuery::TRevokedOrderQuery(TMyDataModule &dm) : TPeriodQuery(dm, kRevokedOrders) {}

TQueryRows TRevokedOrderQuery::Run(const TQueryPeriod &period, qint64 patient, qint64 revoker)
{
    Reset();
    Conditions().AndKey(" AND M.BINGRENSN = ", patient).AndKey(" AND M.CHEXIAOZHESN = ", revoker);
    SetPeriod(period);
    return SortRowsByMoment(Open(), QStringLiteral("CHEXIAOSHIJIAN"), true);
}

// Reads the lines of one revoked sheet through a separate query with a bound number, so it needs
// neither a period nor a preceding Run.
TQueryRows TRevokedOrderQuery::Lines(qint64 yizhujilusn)
{
    QSqlQuery q = SqlKit(DataModule()).OpenQuery(kRevokedOrderLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}

namespace {

// The conditions of an order query on the sheet (prefix M or A) and its
// lines (N), in the order the windows build them.
void addOrderConditions(TQueryConditions &to, const TOrderConditions &c, bool sub, bool withItem)
{
    // Inside the subquery of kOrderSheets the sheet is called A, and the aliases M and N of the
    // outer query are not visible there. This branch therefore returns early and leaves out the
    // item, whatever withItem says.
    if (sub) {
        to.AndKey(" AND A.BINGRENSN = ", c.Patient).AndKey(" AND A.YIZHUZHESN = ", c.Doctor);
        if (c.Charged == TYesNoChoice::Yes)
            to.And(" AND A.SHOUFEIBIAOZHI = True ");
        else if (c.Charged == TYesNoChoice::No)
            to.And(" AND A.SHOUFEIBIAOZHI = False ");
        return;
    }
    to.AndKey(" AND M.BINGRENSN = ", c.Patient).AndKey(" AND M.YIZHUZHESN = ", c.Doctor);
    // Only for statements where N is the line table. In kOrderSheets N is the subquery of totals,
    // which has no MLSN, and the condition would make the statement invalid.
    if (withItem)
        to.AndKey(" AND N.MLSN = ", c.Item);
    if (c.Charged == TYesNoChoice::Yes)
        to.And(" AND M.SHOUFEIBIAOZHI = True");
    else if (c.Charged == TYesNoChoice::No)
        to.And(" AND M.SHOUFEIBIAOZHI = False");
}

} // namespace

TOrderSheetQuery::TOrderSheetQuery(TMyDataModule &dm) : TPeriodQuery(dm, kOrderSheets) {}

// Passes the same conditions to both marks, once with prefix A and once with M. Were they to
// differ, a listed sheet could be left without its totals.
TQueryRows TOrderSheetQuery::Run(const TQueryPeriod &period, const TOrderConditions &c)
{
    Reset();
    addOrderConditions(Place("TIAOJIAN1"), c, true, false);
    addOrderConditions(Place("TIAOJIAN2"), c, false, false);
    SetPeriod(period);
    return SortRowsByMoment(Open(), QStringLiteral("YIZHUSHIJIAN"), true);
}

// Counterpart of TRevokedOrderQuery::Lines for sheets in force.
TQueryRows TOrderSheetQuery::Lines(qint64 yizhujilusn)
{
    QSqlQuery q = SqlKit(DataModule()).OpenQuery(kOrderSheetLines, {{QStringLiteral("SQLYIZHUJILUSN"), yizhujilusn}});
    return ReadQueryRows(q);
}

TOrderLineQuery::TOrderLineQuery(TMyDataModule &dm) : TPeriodQuery(dm, kOrderLines) {}

// The statement ends in its WHERE clause, so the conditions are simply appended. The item filter
// is allowed because N is the line table here.
TQueryRows TOrderLineQuery::Run(const TQueryPeriod &period, const TOrderConditions &c)
{
    Reset();
    addOrderConditions(Conditions(), c, false, true);
    SetPeriod(period);
    return SortRowsByMoment(Open(), QStringLiteral("YIZHUSHIJIAN"), true);
}

TOrderItemSummaryQuery::TOrderItemSummaryQuery(TMyDataModule &dm) : TPeriodQuery(dm, kOrderItemSummary) {}

// The conditions go to the mark in front of GROUP BY; appended at the end of this statement they
// would be a syntax error.
TQueryRows TOrderItemSummaryQuery::Run(const TQueryPeriod &period, const TOrderConditions &c)
{
    Reset();
    addOrderConditions(Place("TIAOJIAN1"), c, false, true);
    SetPeriod(period);
    TQueryRows rows = Open();
    const int lb = rows.FieldIndex(QStringLiteral("LB_3MDLB"));
    const int mc = rows.FieldIndex(QStringLiteral("MC"));
    // Sorts by class and then by name within it, both compared as text by character code. Items
    // without a catalogue entry have a null class, which reads as an empty text and puts them
    // first. As class numbers are compared as text, "10" would come before "2".
    std::stable_sort(rows.Rows.begin(), rows.Rows.end(), [lb, mc](const QVector<QVariant> &x, const QVector<QVariant> &y) {
        const int byClass = QString::compare(x[lb].toString(), y[lb].toString());
        return byClass != 0 ? byClass < 0 : x[mc].toString() < y[mc].toString();
    });
    return rows;
}
