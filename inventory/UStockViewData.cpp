/*
 * Holds the SQL of the stock views and turns the results into rows ready to show. The current
 * stock, the expiry reminder and the low-stock list are each a single query that is reset, given
 * its conditions and values, opened and passed on as read. The purchase plan and the stock
 * movement open several queries inside one read transaction, index the grouped ones by MLSN and
 * join them in memory to a leading list, the candidates or the catalogue. The query objects live
 * as long as their owner, so each run resets a query before it adds conditions or binds values.
 */
#include "UStockViewData.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Inventory.h"
#include "USqlKit.h"
#include "UTextFormat.h"

#include <QHash>

namespace {

// --- current stock -----------------------------------------------------------
const TSqlText kCurrentStockDetail =
    "SELECT A.RUKUDANJUHAO, A.CAOZUOYUANSN, A.RUKUSHIJIAN, A.GONGHUOSHANGSN, A.RUKUDANLEIXING, "
    "B.MINGXIJILUSN, B.MLSN, B.MC, B.GG, B.DW, B.RUKUSHULIANG, B.SHENGYUSHULIANG, B.JJ, B.SJ, "
    "B.CHANPINPIHAO, B.SHENGCHANRIQI, B.YOUXIAORIQI, C.USERNAME AS RUKUZHE_MC, D.MINGCHENG AS GONGHUOSHANG_MC, "
    "E.LB_3MDLB, E.SCDWDZ, E.JX "
    "FROM G_KC_R1 A INNER JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "LEFT JOIN G_AE01_A1 C ON A.CAOZUOYUANSN = C.USERSN "
    "LEFT JOIN G_GONGHUOSHANG D ON A.GONGHUOSHANGSN = D.GONGHUOSHANGSN "
    "LEFT JOIN G_3MMX E ON B.MLSN = E.MLSN "
    "WHERE B.SHENGYUSHULIANG > 0";

// The supplier goes inside the grouping (!TIAOJIAN1): only that supplier's
// batches are summed, not the whole stock of the items it delivered.
const TSqlText kCurrentStockSummary =
    "SELECT TEMPLIB.MLSN, TEMPLIB.MC, TEMPLIB.GG, TEMPLIB.DW, TEMPLIB.SHENGYUSHULIANG, TEMPLIB.SHENGYUSHOUJIAJINE, "
    "B.LB_3MDLB, B.SCDWDZ, B.JX "
    "FROM (SELECT A.MLSN, MAX(A.MC) AS MC, MAX(A.GG) AS GG, MAX(A.DW) AS DW, "
    "SUM(A.SHENGYUSHULIANG) AS SHENGYUSHULIANG, SUM(A.SJ * A.SHENGYUSHULIANG) AS SHENGYUSHOUJIAJINE "
    "FROM G_KC_R2 A INNER JOIN G_KC_R1 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "WHERE A.SHENGYUSHULIANG > 0 !TIAOJIAN1 "
    "GROUP BY A.MLSN) TEMPLIB "
    "LEFT JOIN G_3MMX B ON TEMPLIB.MLSN = B.MLSN "
    "WHERE TRUE";

// --- reminders ----------------------------------------------------------------
const TSqlText kExpiryReminder =
    "SELECT A.RUKUDANJUHAO, A.CAOZUOYUANSN, A.RUKUSHIJIAN, A.GONGHUOSHANGSN, A.RUKUDANLEIXING, "
    "B.MINGXIJILUSN, B.MLSN, B.MC, B.GG, B.DW, B.RUKUSHULIANG, B.SHENGYUSHULIANG, B.JJ, B.SJ, "
    "B.CHANPINPIHAO, B.SHENGCHANRIQI, B.YOUXIAORIQI, D.MINGCHENG AS GONGHUOSHANG_MC, "
    "E.LB_3MDLB, E.SCDWDZ, E.JX, DATEDIFF(DAY FROM LOCALTIMESTAMP TO B.YOUXIAORIQI) AS SHENGYUTIANSHU "
    "FROM G_KC_R1 A INNER JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "LEFT JOIN G_GONGHUOSHANG D ON A.GONGHUOSHANGSN = D.GONGHUOSHANGSN "
    "LEFT JOIN G_3MMX E ON B.MLSN = E.MLSN "
    "WHERE B.SHENGYUSHULIANG > 0 AND DATEDIFF(DAY FROM LOCALTIMESTAMP TO B.YOUXIAORIQI) <= :SQLDays";

// The threshold YPSLBJ is inclusive: with a threshold of 10, a stock of 10 is listed and a stock
// of 11 is not. The test for a threshold above 0 keeps out items with none set, which at a stock
// of 0 would otherwise satisfy 0 >= 0.
const TSqlText kLowStock =
    "SELECT MLSN, LB_3MDLB, LBSN, MC, GG, DW, DJ_JJ, DJ_SJ, ISLOCKED, YBLB, YBJKBM, JSM, SCDWDZ, PZWH, "
    "YPCFYF1, YPCFYF2, YPSFCFY, YPSFJY, YPSLBJ, BZXX, KCSL, JX "
    "FROM G_3MMX "
    "WHERE ISLOCKED = FALSE AND YPSLBJ > 0 AND YPSLBJ >= KCSL "
    "AND LB_3MDLB IN (:SQLDLB_XIYAO, :SQLDLB_CAOYAO, :SQLDLB_CHENGYAO, :SQLDLB_WEICAI)";

// --- purchase plan --------------------------------------------------------------
// As the plan has always read its candidates: stock at or below the
// threshold, with no test that a threshold is set, so an item whose
// threshold is 0 and whose stock is 0 is planned when it moved.
const TSqlText kPlanCandidates =
    "SELECT M.MLSN, M.LB_3MDLB, M.MC, M.GG, M.DW, M.DJ_JJ, M.DJ_SJ, M.SCDWDZ, M.JX, M.YPSFJY, M.KCSL "
    "FROM G_3MMX M "
    "WHERE M.ISLOCKED = FALSE AND M.KCSL <= M.YPSLBJ AND M.LB_3MDLB IN (:SQL1, :SQL2, :SQL3, :SQL4) "
    "AND (M.MLSN IN (SELECT C2.MLSN FROM G_KC_C2 C2 INNER JOIN G_KC_C1 C1 ON C2.CHUKUDANJUHAO = C1.CHUKUDANJUHAO "
    "WHERE C1.HUAJIASHIJIAN >= :SQLDt1 AND C1.HUAJIASHIJIAN <= :SQLDt2) "
    "OR M.MLSN IN (SELECT R2.MLSN FROM G_KC_R2 R2 INNER JOIN G_KC_R1 R1 ON R2.RUKUDANJUHAO = R1.RUKUDANJUHAO "
    "WHERE R1.RUKUSHIJIAN >= :SQLDt3 AND R1.RUKUSHIJIAN <= :SQLDt4))";

// Sum and line count are fetched apart, not as an SQL average, so that AverageOf does the division
// and its rounding holds for the plan as it does for the movement. The sum is of prices per line,
// not weighted by quantity: lines at 2.00 and 3.00 give 5.00 over 2 lines.
const TSqlText kPlanStockIn =
    "SELECT R2.MLSN, MAX(R2.JJ) AS JJ_MAX, MIN(R2.JJ) AS JJ_MIN, SUM(R2.JJ) AS JJ_SUM, COUNT(*) AS JJ_LINES, "
    "SUM(R2.RUKUSHULIANG) AS HJSL "
    "FROM G_KC_R2 R2 INNER JOIN G_KC_R1 R1 ON R2.RUKUDANJUHAO = R1.RUKUDANJUHAO "
    "WHERE R1.RUKUSHIJIAN >= :SQLDt1 AND R1.RUKUSHIJIAN <= :SQLDt2 "
    "GROUP BY R2.MLSN";

// The total is named HJSL here and in the stock-in read alike. Build tells the two apart by the
// row set it reads from, not by the column name.
const TSqlText kPlanStockOut =
    "SELECT C2.MLSN, SUM(C2.SL) AS HJSL "
    "FROM G_KC_C2 C2 INNER JOIN G_KC_C1 C1 ON C2.CHUKUDANJUHAO = C1.CHUKUDANJUHAO "
    "WHERE C1.HUAJIASHIJIAN >= :SQLDt1 AND C1.HUAJIASHIJIAN <= :SQLDt2 "
    "GROUP BY C2.MLSN";

// --- stock movement ---------------------------------------------------------------
const TSqlText kMovementInPeriod =
    "SELECT B.MLSN, SUM(B.RUKUSHULIANG) AS R_SL, SUM(B.JJ) AS R_JJ_SUM, COUNT(*) AS R_LINES, "
    "SUM(B.RUKUSHULIANG * B.JJ) AS R_JINE "
    "FROM G_KC_R1 A INNER JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "WHERE A.RUKUSHIJIAN >= :SQLDt1 AND A.RUKUSHIJIAN <= :SQLDt2 "
    "GROUP BY B.MLSN";

// Everything received before the period, without a lower limit. The strict < meets the >= of the
// period read at the same moment, so a document stamped exactly at the start counts in the period
// and not in the opening quantity as well.
const TSqlText kMovementInBefore =
    "SELECT B.MLSN, SUM(B.RUKUSHULIANG) AS R_SL "
    "FROM G_KC_R1 A INNER JOIN G_KC_R2 B ON A.RUKUDANJUHAO = B.RUKUDANJUHAO "
    "WHERE A.RUKUSHIJIAN < :SQLDt "
    "GROUP BY B.MLSN";

// C_JINE multiplies quantity and price line by line, while C_SJ_SUM adds the bare prices. The
// average price shown times the quantity therefore need not equal the value: 10 at 1.00 and 30 at
// 2.00 average 1.50, yet the value is 70.00 and not 60.00.
const TSqlText kMovementOutPeriod =
    "SELECT B.MLSN, SUM(B.SL) AS C_SL, SUM(B.SJ) AS C_SJ_SUM, COUNT(*) AS C_LINES, SUM(B.SL * B.SJ) AS C_JINE "
    "FROM G_KC_C1 A INNER JOIN G_KC_C2 B ON A.CHUKUDANJUHAO = B.CHUKUDANJUHAO "
    "WHERE A.HUAJIASHIJIAN >= :SQLDt1 AND A.HUAJIASHIJIAN <= :SQLDt2 "
    "GROUP BY B.MLSN";

// The counterpart of kMovementInBefore. The two must use the same limit, as the opening quantity
// is the difference of their sums.
const TSqlText kMovementOutBefore =
    "SELECT B.MLSN, SUM(B.SL) AS C_SL "
    "FROM G_KC_C1 A INNER JOIN G_KC_C2 B ON A.CHUKUDANJUHAO = B.CHUKUDANJUHAO "
    "WHERE A.HUAJIASHIJIAN < :SQLDt "
    "GROUP BY B.MLSN";

// Decides which items the movement can show at all: a locked item is missing from the result even
// when its documents fall in the period.
const TSqlText kMovementCatalogue =
    "SELECT MLSN, MC, JX, GG, DW, YBLB, JSM, LB_3MDLB, SCDWDZ, YPSFCFY, YPSFJY, KCSL "
    "FROM G_3MMX WHERE ISLOCKED = FALSE";

// The rows of a grouped read by item.
QHash<qint64, QVector<QVariant>> byItem(const TQueryRows &rows)
{
    // Keyed by MLSN so that the join below costs one lookup per item and not a scan of the read. A
    // later row with the same key would replace the earlier one; the reads passed in are grouped
    // by MLSN, so each item has one row and nothing is lost.
    QHash<qint64, QVector<QVariant>> out;
    out.reserve(rows.Rows.size());
    const int mlsn = rows.FieldIndex(QStringLiteral("MLSN"));
    for (const QVector<QVariant> &row : rows.Rows)
        out.insert(row.value(mlsn).toLongLong(), row);
    return out;
}

// One column of a grouped row (an empty row: the item is not in that read).
struct TGroupedRow {
    // Only refers to the read and to a row inside an index, so both must outlive it. Build and Run
    // keep them in locals for the whole of their loops.
    const TQueryRows &Rows;
    const QVector<QVariant> *Row;
    QVariant Value(const char *column) const
    {
        // A missing row gives an invalid QVariant, which toLongLong turns into 0. That is how an
        // item without documents gets quantities and line counts of 0 with no special case in the
        // loops.
        return Row ? Row->value(Rows.FieldIndex(QString::fromLatin1(column))) : QVariant();
    }
    qint64 Int(const char *column) const { return Value(column).toLongLong(); }
    Money Amount(const char *column) const { return Money::fromVariant(Value(column)); }
};

// The pointer leads into the hash itself and would dangle if the hash were changed; the callers
// build their indexes as const for that reason alone to hold. Null means that the item is not in
// that read.
const QVector<QVariant> *find(const QHash<qint64, QVector<QVariant>> &rows, qint64 mlsn)
{
    const auto it = rows.constFind(mlsn);
    return it == rows.constEnd() ? nullptr : &it.value();
}

} // namespace

// Works on the raw integer of Money, so no floating point enters. Half the divisor is added before
// the division to round: a raw sum of 10001 over 2 lines gives (10001 + 1) / 2 = 5001, and 10 over
// 3 lines gives (10 + 1) / 3 = 3.
Money AverageOf(Money sum, qint64 lines)
{
    if (lines <= 0)
        return Money();
    const int64_t raw = sum.raw();
    // Rounds the magnitude and puts the sign back afterwards, because integer division cuts
    // towards zero. Adding the half straight to -10001 would give -10000 / 2 = -5000, where the
    // mirror image of the positive case is -5001.
    const int64_t magnitude = raw < 0 ? -raw : raw;
    const int64_t rounded = (magnitude + lines / 2) / lines;
    return Money::fromRaw(raw < 0 ? -rounded : rounded);
}

// ---------------------------------------------------------------------------
// current stock

TCurrentStockQueries::TCurrentStockQueries(TMyDataModule &dm)
    : m_detail(dm, kCurrentStockDetail), m_summary(dm, kCurrentStockSummary)
{
}

// The conditions follow the WHERE of the text, so each piece starts with AND. The class is tested
// on the left-joined G_3MMX: once a class is chosen, a batch whose item has no catalogue row drops
// out, though it shows when no class is chosen.
TQueryRows TCurrentStockQueries::Detail(const TStockConditions &c)
{
    m_detail.Reset();
    m_detail.Conditions()
        .AndKey(" AND B.MLSN = ", c.Item)
        .AndValue(" AND E.LB_3MDLB = ", c.StockClass)
        .AndKey(" AND A.GONGHUOSHANGSN = ", c.Supplier);
    return m_detail.Open();
}

// The alias B stands for two tables. Inside the grouping it is the stock-in document with its
// supplier, outside it is the catalogue row with the class, so each condition works only in its
// own place. With 10 left from one supplier and 5 from another, picking the first gives 10 and not
// 15.
TQueryRows TCurrentStockQueries::Summary(const TStockConditions &c)
{
    m_summary.Reset();
    m_summary.Place("TIAOJIAN1").AndKey(" AND B.GONGHUOSHANGSN = ", c.Supplier);
    m_summary.Conditions().AndKey(" AND TEMPLIB.MLSN = ", c.Item).AndValue(" AND B.LB_3MDLB = ", c.StockClass);
    return m_summary.Open();
}

// ---------------------------------------------------------------------------
// reminders

TExpiryReminderQuery::TExpiryReminderQuery(TMyDataModule &dm) : m_query(dm, kExpiryReminder) {}

// The limit is inclusive and has no lower end: 30 lists batches with 30 days left and also those
// long expired, and 0 still lists the ones that expire today. A batch without an expiry date gives
// a null day count, fails the comparison and is not listed.
TQueryRows TExpiryReminderQuery::Run(int days, qint64 item)
{
    m_query.Reset();
    m_query.Conditions().AndKey(" AND B.MLSN = ", item);
    m_query.Bind("SQLDays", days);
    return m_query.Open();
}

// The sign is turned for expired batches so that the text carries a positive number: 5 shows as
// 余5天, -3 as 过期3天 and 0 as 过期0天.
QString TExpiryReminderQuery::DaysText(int shengyutianshu)
{
    return shengyutianshu > 0 ? FormatText(_ucsvKuCunYouXiaoQiTiXing_ShengYu, {shengyutianshu})
                              : FormatText(_ucsvKuCunYouXiaoQiTiXing_YiGuoQi, {-shengyutianshu});
}

TLowStockQuery::TLowStockQuery(TMyDataModule &dm) : m_query(dm, kLowStock) {}

// The chosen class narrows the fixed list of four classes and does not replace it, so a class
// outside those four gives no rows.
TQueryRows TLowStockQuery::Run(qint64 item, const QString &stockClass)
{
    m_query.Reset();
    m_query.Conditions().AndKey(" AND MLSN = ", item).AndValue(" AND LB_3MDLB = ", stockClass);
    m_query.Bind("SQLDLB_XIYAO", _dbFieldValue_3MDLB_XiYao);
    m_query.Bind("SQLDLB_CAOYAO", _dbFieldValue_3MDLB_CaoYao);
    m_query.Bind("SQLDLB_CHENGYAO", _dbFieldValue_3MDLB_ChengYao);
    m_query.Bind("SQLDLB_WEICAI", _dbFieldValue_3MDLB_WeiCai);
    return m_query.Open();
}

// ---------------------------------------------------------------------------
// purchase plan

TQueryPeriod MonthsBack(const QDateTime &now, int months)
{
    // Goes back by hours and then drops the time of day. One month back from 31 March is 30 days,
    // so the period starts on 1 March. The cast comes before the multiplication because the
    // seconds of 829 months or more no longer fit in a 32-bit int.
    return {now.addSecs(-qint64(months) * 720 * 3600).date(), now.date()};
}

TPurchasePlanData::TPurchasePlanData(TMyDataModule &dm)
    : m_dm(dm), m_candidates(dm, kPlanCandidates), m_stockIn(dm, kPlanStockIn), m_stockOut(dm, kPlanStockOut)
{
}

// The candidates decide which rows the plan has; the two grouped reads only add figures to them.
// The activity months choose the items and the reference months choose the documents summed, and
// the two periods are independent.
TQueryRows TPurchasePlanData::Build(int activityMonths, int referenceMonths)
{
    // One state of the stock for the candidates and their figures.
    ReadTransaction read(m_dm);

    m_candidates.Reset();
    m_candidates.Bind("SQL1", _dbFieldValue_3MDLB_XiYao);
    m_candidates.Bind("SQL2", _dbFieldValue_3MDLB_CaoYao);
    m_candidates.Bind("SQL3", _dbFieldValue_3MDLB_ChengYao);
    m_candidates.Bind("SQL4", _dbFieldValue_3MDLB_WeiCai);
    m_candidates.SetPeriod(MonthsBack(m_dm.DBExecProc_GetDBServerDateTime(), activityMonths));
    const TQueryRows candidates = m_candidates.Open();

    // With 3 activity months and 1 reference month, an item last moved 60 days ago is still
    // planned, but its purchase prices and both totals are 0.
    const TQueryPeriod reference = MonthsBack(m_dm.DBExecProc_GetDBServerDateTime(), referenceMonths);
    m_stockIn.Reset();
    m_stockIn.SetPeriod(reference);
    const TQueryRows stockIn = m_stockIn.Open();
    m_stockOut.Reset();
    m_stockOut.SetPeriod(reference);
    const TQueryRows stockOut = m_stockOut.Open();

    const QHash<qint64, QVector<QVariant>> inByItem = byItem(stockIn);
    const QHash<qint64, QVector<QVariant>> outByItem = byItem(stockOut);
    TQueryRows plan;
    // The names pair with the values appended below by position only. A column added, removed or
    // moved here needs the same change in the append, or every later value lands under the wrong
    // name.
    plan.Fields = QStringList{QStringLiteral("MLSN"),          QStringLiteral("MC"),
                              QStringLiteral("GG"),            QStringLiteral("DW"),
                              QStringLiteral("LB_3MDLB"),      QStringLiteral("JX"),
                              QStringLiteral("SCDWDZ"),        QStringLiteral("YPSFJY"),
                              QStringLiteral("SHENGYUSHULIANG"), QStringLiteral("DJ_JJ"),
                              QStringLiteral("DJ_SJ"),         QStringLiteral("JJ_MAX"),
                              QStringLiteral("JJ_MIN"),        QStringLiteral("JJ_AVG"),
                              QStringLiteral("HEJIJINHUOLIANG"), QStringLiteral("HEJICHUKULIANG")};
    const auto field = [&candidates](const QVector<QVariant> &row, const char *name) {
        return row.value(candidates.FieldIndex(QString::fromLatin1(name)));
    };
    plan.Rows.reserve(candidates.Rows.size());
    for (const QVector<QVariant> &c : candidates.Rows) {
        const qint64 mlsn = field(c, "MLSN").toLongLong();
        const TGroupedRow in{stockIn, find(inByItem, mlsn)};
        const TGroupedRow out{stockOut, find(outByItem, mlsn)};
        // SHENGYUSHULIANG is filled from the catalogue's KCSL, the figure the candidate query
        // compares with the threshold, and not from a sum over batches. Texts are trimmed here, so
        // the windows get them without padding.
        plan.Rows.append({mlsn,
                          TrimBlanks(field(c, "MC").toString()),
                          TrimBlanks(field(c, "GG").toString()),
                          TrimBlanks(field(c, "DW").toString()),
                          TrimBlanks(field(c, "LB_3MDLB").toString()),
                          TrimBlanks(field(c, "JX").toString()),
                          TrimBlanks(field(c, "SCDWDZ").toString()),
                          field(c, "YPSFJY").toBool(),
                          field(c, "KCSL").toLongLong(),
                          QVariant::fromValue(Money::fromVariant(field(c, "DJ_JJ"))),
                          QVariant::fromValue(Money::fromVariant(field(c, "DJ_SJ"))),
                          QVariant::fromValue(in.Amount("JJ_MAX")),
                          QVariant::fromValue(in.Amount("JJ_MIN")),
                          QVariant::fromValue(AverageOf(in.Amount("JJ_SUM"), in.Int("JJ_LINES"))),
                          in.Int("HJSL"),
                          out.Int("HJSL")});
    }
    return plan;
}

// ---------------------------------------------------------------------------
// stock movement

TStockMovementData::TStockMovementData(TMyDataModule &dm)
    : m_dm(dm), m_inPeriod(dm, kMovementInPeriod), m_inBefore(dm, kMovementInBefore),
      m_outPeriod(dm, kMovementOutPeriod), m_outBefore(dm, kMovementOutBefore), m_catalogue(dm, kMovementCatalogue)
{
}

// Works from documents alone: what came in less what went out before the period is the opening
// quantity, and the period's own movement leads from there to the closing one. The catalogue leads
// the join, so rows come in the order it is read.
TQueryRows TStockMovementData::Run(const TQueryPeriod &period)
{
    // The opening quantity and the period's movement from one state of the
    // documents: a stock-out posted between two of the reads would
    // otherwise count in neither or in both.
    ReadTransaction read(m_dm);
    // The before reads end at midnight of the first day, the moment from which the period counts.
    // Another limit would leave documents out or count them twice.
    const QDateTime begin(period.Begin, QTime(0, 0));
    for (TPeriodQuery *q : {&m_inPeriod, &m_outPeriod}) {
        q->Reset();
        q->SetPeriod(period);
    }
    for (TPeriodQuery *q : {&m_inBefore, &m_outBefore}) {
        q->Reset();
        q->Bind("SQLDt", begin);
    }
    m_catalogue.Reset();
    const TQueryRows inPeriod = m_inPeriod.Open();
    const TQueryRows inBefore = m_inBefore.Open();
    const TQueryRows outPeriod = m_outPeriod.Open();
    const TQueryRows outBefore = m_outBefore.Open();
    const TQueryRows catalogue = m_catalogue.Open();

    const QHash<qint64, QVector<QVariant>> inPeriodBy = byItem(inPeriod), inBeforeBy = byItem(inBefore),
                                           outPeriodBy = byItem(outPeriod), outBeforeBy = byItem(outBefore);
    TQueryRows result;
    result.Fields = QStringList{
        QStringLiteral("MLSN"),        QStringLiteral("LB_3MDLB"),        QStringLiteral("MC"),
        QStringLiteral("GG"),          QStringLiteral("DW"),              QStringLiteral("YBLB"),
        QStringLiteral("JX"),          QStringLiteral("JSM"),             QStringLiteral("SCDWDZ"),
        QStringLiteral("YPSFJY"),      QStringLiteral("YPSFCFY"),         QStringLiteral("QICHU_SL"),
        QStringLiteral("QIJIAN_R_SL"), QStringLiteral("QIJIAN_R_JJ_AVG"), QStringLiteral("QIJIAN_R_JINE"),
        QStringLiteral("QIJIAN_C_SL"), QStringLiteral("QIJIAN_C_SJ_AVG"), QStringLiteral("QIJIAN_C_JINE"),
        QStringLiteral("QIMO_SL")};
    const auto field = [&catalogue](const QVector<QVariant> &row, const char *name) {
        return row.value(catalogue.FieldIndex(QString::fromLatin1(name)));
    };
    for (const QVector<QVariant> &item : catalogue.Rows) {
        const qint64 mlsn = field(item, "MLSN").toLongLong();
        const TGroupedRow rIn{inPeriod, find(inPeriodBy, mlsn)};
        const TGroupedRow rBefore{inBefore, find(inBeforeBy, mlsn)};
        const TGroupedRow cIn{outPeriod, find(outPeriodBy, mlsn)};
        const TGroupedRow cBefore{outBefore, find(outBeforeBy, mlsn)};
        const qint64 receivedBefore = rBefore.Int("R_SL"), issuedBefore = cBefore.Int("C_SL");
        // The test below compares the two earlier sums and not each with 0: an item that received
        // 50 and issued 50 before the period held nothing at its start, and is left out unless it
        // moved since.
        const qint64 received = rIn.Int("R_SL"), issued = cIn.Int("C_SL");
        // Nothing held at the start and nothing moved: not the period's business.
        if (receivedBefore == issuedBefore && received == 0 && issued == 0)
            continue;
        // Received 100 and issued 60 earlier gives an opening quantity of 40; with 20 received and
        // 15 issued in the period, the row closes at 40 + 20 - 15 = 45.
        const qint64 opening = receivedBefore - issuedBefore;
        result.Rows.append({mlsn,
                            TrimBlanks(field(item, "LB_3MDLB").toString()),
                            TrimBlanks(field(item, "MC").toString()),
                            TrimBlanks(field(item, "GG").toString()),
                            TrimBlanks(field(item, "DW").toString()),
                            TrimBlanks(field(item, "YBLB").toString()),
                            TrimBlanks(field(item, "JX").toString()),
                            TrimBlanks(field(item, "JSM").toString()),
                            TrimBlanks(field(item, "SCDWDZ").toString()),
                            field(item, "YPSFJY").toBool(),
                            field(item, "YPSFCFY").toBool(),
                            opening,
                            received,
                            QVariant::fromValue(AverageOf(rIn.Amount("R_JJ_SUM"), rIn.Int("R_LINES"))),
                            QVariant::fromValue(rIn.Amount("R_JINE")),
                            issued,
                            QVariant::fromValue(AverageOf(cIn.Amount("C_SJ_SUM"), cIn.Int("C_LINES"))),
                            QVariant::fromValue(cIn.Amount("C_JINE")),
                            opening + received - issued});
    }
    return result;
}
