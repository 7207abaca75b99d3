/*
 * Runs the period statements over the charge tables and returns their rows sorted. Each query
 * class hands its statement to the base class when it is built; a Run then resets, adds the
 * conditions of this call, sets the period, opens and sorts. The period statements carry no ORDER
 * BY and are ordered in memory, while the lines of one document and the operator list are ordered
 * by the database. The two summaries take their conditions at named marks, because the text goes
 * on with a GROUP BY after them.
 */
#include "UChargeQueryData.h"

#include "URowReader.h"
#include "USqlKit.h"

#include <algorithm>

namespace {

// The columns of a document list, live or revoked (A the header, B the
// doctor, C the cashier, D the department).
#define CHARGE_DOCUMENT_COLUMNS \
    "SELECT A.SHOUFEIDANJUHAO, A.SHOUFEISHIJIAN, A.BINGRENSN, A.XM, A.XB, A.FUKUAN_A1, A.FUKUAN_A2, A.XJ_A1K2, " \
    "A.XJ_A2K2, A.SHOUFEIFANGSHI, A.YAOPINCAILIAOCHUKU, A.MENZHENZHENDUAN, A.ICDBIANMA, " \
    "CAST(A.XJ_A2K2 - (A.XJ_A2K3 + A.XJ_A2K4) AS DECIMAL(18,3)) AS GERENQIANFEIJINE, " \
    "CAST(A.XJ_A1K2 + A.XJ_A2K2 AS DECIMAL(18,3)) AS ZJE, " \
    "CAST(A.XJ_A1K1 - A.XJ_A1K2 + A.XJ_A2K1 - A.XJ_A2K2 AS DECIMAL(18,3)) AS YHJE, " \
    "B.USERNAME AS YISHENGMINGCHENG, C.USERNAME AS SHOUFEIYUANMINGCHENG, D.DEPTNAME"

// The text ends inside the WHERE clause, so conditions that begin with " AND " can follow it. The
// left joins keep a document whose doctor, cashier or department has no row. Example for the
// computed columns: list shares of 60 and 40 charged as 50 and 30 give ZJE 80 and YHJE 20; with 20
// and 5 in XJ_A2K3 and XJ_A2K4, GERENQIANFEIJINE is 30 - 25 = 5.
constexpr char kDocuments[] =
    CHARGE_DOCUMENT_COLUMNS " "
    "FROM G_AE23_A1 A LEFT JOIN G_AE01_A1 B ON A.YISHENGSN = B.USERSN "
    "LEFT JOIN G_AE01_A1 C ON A.SHOUFEIYUANSN = C.USERSN LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN "
    "WHERE A.SHOUFEISHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// The period applies to the revocation time, not the charge time: a document charged in one month
// and revoked in the next is found under the next. G_AE01_A1 is joined three times, for doctor,
// cashier and revoker.
constexpr char kRevokedDocuments[] =
    CHARGE_DOCUMENT_COLUMNS ", "
    "A.CHEXIAOSHIJIAN, A.CHEXIAOZHESN, A.CHEXIAOBEIZHUXINXI, E.USERNAME AS CHEXIAOZHEMINGCHNEG "
    "FROM G_AE23_A1T2 A LEFT JOIN G_AE01_A1 B ON A.YISHENGSN = B.USERSN "
    "LEFT JOIN G_AE01_A1 C ON A.SHOUFEIYUANSN = C.USERSN LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN "
    "LEFT JOIN G_AE01_A1 E ON A.CHEXIAOZHESN = E.USERSN "
    "WHERE A.CHEXIAOSHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

const QString kRevokedLines = QStringLiteral(
    "SELECT MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K2, CAST(DJ_K2 * SL AS DECIMAL(18,3)) AS XJJE "
    "FROM G_AE23_A2T2 WHERE SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO ORDER BY MINGXIJILUSN");

// The class comes from the catalogue through a left join, so a line whose item is no longer there
// is still listed, with a null class.
const QString kDocumentLines = QStringLiteral(
    "SELECT A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.SL, A.DJ_K2, CAST(A.DJ_K2 * A.SL AS DECIMAL(18,3)) AS XJJE, "
    "B.LB_3MDLB FROM G_AE23_A2 A LEFT JOIN G_3MMX B ON A.MLSN = B.MLSN "
    "WHERE A.SHOUFEIDANJUHAO = :SQLSHOUFEIDANJUHAO ORDER BY A.MINGXIJILUSN");

// The inner join gives one row per line and repeats the document's columns on each. A line with
// list price 12.5, charged price 10 and SL 3 gives YHJE 7.5 and XJJE 30.
constexpr char kLines[] =
    "SELECT A.SHOUFEIDANJUHAO, A.SHOUFEISHIJIAN, A.BINGRENSN, A.XM, A.XB, A.FUKUAN_A1, A.FUKUAN_A2, "
    "A.SHOUFEIFANGSHI, A.YAOPINCAILIAOCHUKU, B.MLSN, B.MC, B.GG, B.DW, B.SL, B.DJ_K2, "
    "CAST((B.DJ_K1 - B.DJ_K2) * B.SL AS DECIMAL(18,3)) AS YHJE, CAST(B.DJ_K2 * B.SL AS DECIMAL(18,3)) AS XJJE, "
    "C.USERNAME AS YISHENGMINGCHENG, D.USERNAME AS SHOUFEIYUANMINGCHENG, E.DEPTNAME, F.LB_3MDLB "
    "FROM G_AE23_A1 A INNER JOIN G_AE23_A2 B ON A.SHOUFEIDANJUHAO = B.SHOUFEIDANJUHAO "
    "LEFT JOIN G_AE01_A1 C ON A.YISHENGSN = C.USERSN LEFT JOIN G_AE01_A1 D ON A.SHOUFEIYUANSN = D.USERSN "
    "LEFT JOIN G_AE02_A1 E ON A.KESHISN = E.DEPTSN LEFT JOIN G_3MMX F ON B.MLSN = F.MLSN "
    "WHERE A.SHOUFEISHIJIAN BETWEEN :SQLDt1 AND :SQLDt2";

// Grouping is by MLSN alone, so an item stays one row even when its name or unit differs between
// lines; MAX then picks one of the texts. PJSJ does not weigh quantities: 1 unit at 10 and 9 units
// at 5 give PJSJ 7.5, while HJJE is 55.
constexpr char kItemSummary[] =
    "SELECT MAX(C.LB_3MDLB) AS LB_3MDLB, B.MLSN, MAX(B.MC) AS MC, MAX(B.GG) AS GG, MAX(B.DW) AS DW, "
    "CAST(SUM(B.SL) AS BIGINT) AS SL, CAST(AVG(B.DJ_K2) AS DECIMAL(18,3)) AS PJSJ, "
    "CAST(SUM(B.DJ_K2 * B.SL) AS DECIMAL(18,3)) AS HJJE, COUNT(*) AS KDCS "
    "FROM G_AE23_A1 A INNER JOIN G_AE23_A2 B ON A.SHOUFEIDANJUHAO = B.SHOUFEIDANJUHAO "
    "LEFT JOIN G_3MMX C ON B.MLSN = C.MLSN "
    "WHERE A.SHOUFEISHIJIAN BETWEEN :SQLDt1 AND :SQLDt2 !TIAOJIAN1 !TIAOJIAN2 !TIAOJIAN3 GROUP BY B.MLSN";

constexpr char kClassSummary[] =
    "SELECT C.LB_3MDLB, CAST(SUM(B.DJ_K2 * B.SL) AS DECIMAL(18,3)) AS HJJE "
    "FROM G_AE23_A1 A INNER JOIN G_AE23_A2 B ON A.SHOUFEIDANJUHAO = B.SHOUFEIDANJUHAO "
    "LEFT JOIN G_3MMX C ON B.MLSN = C.MLSN "
    "WHERE A.SHOUFEISHIJIAN BETWEEN :SQLDt1 AND :SQLDt2 !TIAOJIAN1 !TIAOJIAN2 GROUP BY C.LB_3MDLB";

// IS DISTINCT FROM TRUE also keeps operators whose ISLOCKED is null, which a plain NOT would drop.
// Without the COALESCE, a missing department would turn the whole MC_A0 null.
const QString kOperators = QStringLiteral(
    "SELECT A.USERSN, A.USERNAME, A.DEPTSN, A.USERSEX, B.DEPTNAME, "
    "TRIM(A.USERNAME) || '  [' || COALESCE(TRIM(B.DEPTNAME), '') || ']' AS MC_A0 "
    "FROM G_AE01_A1 A LEFT JOIN G_AE02_A1 B ON A.DEPTSN = B.DEPTSN WHERE A.ISLOCKED IS DISTINCT FROM TRUE "
    "ORDER BY B.DEPTNAME, A.USERNAME");

// The rows by the given text fields, each ascending, in the order given; a
// stable sort, so rows equal in all of them keep the database's order.
TQueryRows sortByTexts(TQueryRows rows, std::initializer_list<const char *> fields)
{
    // Names are resolved to positions once, before sorting; each must be a column of the result,
    // since the comparison goes by position alone.
    QVector<int> at;
    for (const char *f : fields)
        at << rows.FieldIndex(QLatin1String(f));
    std::stable_sort(rows.Rows.begin(), rows.Rows.end(), [&at](const QVector<QVariant> &x, const QVector<QVariant> &y) {
        for (int i : at) {
            const QVariant &a = x[i], &b = y[i];
            int c;
            // A text or a null on either side makes the pair compare as text, so a null class
            // counts as empty and comes first. Otherwise whole numbers are compared, which puts
            // item 9 before item 10, where text order would not. That suits keys, not amounts with
            // decimals.
            if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString || a.isNull() || b.isNull())
                c = QString::compare(a.toString(), b.toString());
            else
                c = a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
            if (c != 0)
                return c < 0;
        }
        // Rows equal in all fields must answer false both ways, as the sort requires a strict
        // ordering.
        return false;
    });
    return rows;
}

// Newest first by the moment in the field.
TQueryRows newestFirst(TQueryRows rows, const QString &field = QStringLiteral("SHOUFEISHIJIAN"))
{
    const int at = rows.FieldIndex(field);
    // The strict comparison leaves documents of the same moment in the order the database gave
    // them.
    std::stable_sort(rows.Rows.begin(), rows.Rows.end(), [at](const QVector<QVariant> &x, const QVector<QVariant> &y) {
        return x[at].toDateTime() > y[at].toDateTime();
    });
    return rows;
}

} // namespace

TChargeDocumentQuery::TChargeDocumentQuery(TMyDataModule &dm) : TPeriodQuery(dm, kDocuments) {}

TQueryRows TChargeDocumentQuery::Run(const TQueryPeriod &period, const TChargeConditions &c)
{
    // Starts from the bare statement, so that conditions of an earlier Run on the same object do
    // not narrow this one.
    Reset();
    Conditions()
        .AndKey(" AND A.BINGRENSN = ", c.Patient)
        .AndValue(" AND A.YAOPINCAILIAOCHUKU = ", c.StockOut)
        .AndKey(" AND A.SHOUFEIYUANSN = ", c.Cashier)
        .AndKey(" AND A.YISHENGSN = ", c.Doctor)
        .AndValue(" AND A.FUKUAN_A2 = ", c.PersonalPay)
        .AndValue(" AND A.FUKUAN_A1 = ", c.ThirdParty);
    SetPeriod(period);
    return newestFirst(Open());
}

// The lines of one document by the statement given.
static TQueryRows documentLines(TMyDataModule &dm, const QString &sql, qint64 shoufeidanjuhao)
{
    TBinds binds;
    // Both line statements, live and revoked, use this placeholder name, which lets them share the
    // function.
    binds << qMakePair(QStringLiteral("SQLSHOUFEIDANJUHAO"), QVariant(shoufeidanjuhao));
    QSqlQuery q = SqlKit(dm).OpenQuery(sql, binds);
    return ReadQueryRows(q);
}

TQueryRows TChargeDocumentQuery::Lines(qint64 shoufeidanjuhao)
{
    // Runs its own statement beside the period query, so the conditions and period set by Run play
    // no part.
    return documentLines(DataModule(), kDocumentLines, shoufeidanjuhao);
}

TRevokedChargeDocumentQuery::TRevokedChargeDocumentQuery(TMyDataModule &dm) : TPeriodQuery(dm, kRevokedDocuments) {}

TQueryRows TRevokedChargeDocumentQuery::Run(const TQueryPeriod &period, qint64 patient, qint64 cashier, qint64 revoker)
{
    Reset();
    Conditions()
        .AndKey(" AND A.BINGRENSN = ", patient)
        .AndKey(" AND A.SHOUFEIYUANSN = ", cashier)
        .AndKey(" AND A.CHEXIAOZHESN = ", revoker);
    SetPeriod(period);
    // Sorts by the column the period filters on; the default field would order by the time of
    // charging instead.
    return newestFirst(Open(), QStringLiteral("CHEXIAOSHIJIAN"));
}

TQueryRows TRevokedChargeDocumentQuery::Lines(qint64 shoufeidanjuhao)
{
    // Reads the history table of lines, G_AE23_A2T2, not the live table that the other class
    // reads.
    return documentLines(DataModule(), kRevokedLines, shoufeidanjuhao);
}

TChargeLineQuery::TChargeLineQuery(TMyDataModule &dm) : TPeriodQuery(dm, kLines) {}

TQueryRows TChargeLineQuery::Run(const TQueryPeriod &period, const TChargeConditions &c)
{
    Reset();
    // The item condition works on the line, not the document: of a document with three lines, only
    // those with the picked item are returned.
    Conditions()
        .AndKey(" AND A.BINGRENSN = ", c.Patient)
        .AndKey(" AND A.SHOUFEIYUANSN = ", c.Cashier)
        .AndKey(" AND A.YISHENGSN = ", c.Doctor)
        .AndKey(" AND B.MLSN = ", c.Item);
    SetPeriod(period);
    return sortByTexts(Open(), {"LB_3MDLB", "MLSN", "SHOUFEIFANGSHI"});
}

TChargeItemSummaryQuery::TChargeItemSummaryQuery(TMyDataModule &dm) : TPeriodQuery(dm, kItemSummary) {}

TQueryRows TChargeItemSummaryQuery::Run(const TQueryPeriod &period, const TChargeConditions &c)
{
    Reset();
    // Each Place call fills the mark of that name in the statement, ahead of its GROUP BY. A
    // further condition needs a mark there and a call here. The patient in the conditions is not
    // applied to this summary.
    Place("TIAOJIAN1").AndKey(" AND A.SHOUFEIYUANSN = ", c.Cashier);
    Place("TIAOJIAN2").AndKey(" AND A.YISHENGSN = ", c.Doctor);
    Place("TIAOJIAN3").AndKey(" AND B.MLSN = ", c.Item);
    SetPeriod(period);
    return sortByTexts(Open(), {"LB_3MDLB", "MC"});
}

TChargeClassSummaryQuery::TChargeClassSummaryQuery(TMyDataModule &dm) : TPeriodQuery(dm, kClassSummary) {}

TQueryRows TChargeClassSummaryQuery::Run(const TQueryPeriod &period, const TChargeConditions &c)
{
    Reset();
    // Only cashier and doctor narrow the class sums; a patient or an item set in the conditions
    // has no effect here.
    Place("TIAOJIAN1").AndKey(" AND A.SHOUFEIYUANSN = ", c.Cashier);
    Place("TIAOJIAN2").AndKey(" AND A.YISHENGSN = ", c.Doctor);
    SetPeriod(period);
    return sortByTexts(Open(), {"LB_3MDLB"});
}

TQueryRows ChargeQueryOperators(TMyDataModule &dm)
{
    QSqlQuery q = SqlKit(dm).OpenQuery(kOperators);
    return ReadQueryRows(q);
}
