/*
 * Reads the charge documents of one patient or one family over a span of days with a single
 * statement. The statement is a template: its two gaps take the scope condition and the arrears
 * filter, while the period and the scope number are bound as parameters. The three derived amounts
 * are computed in the SELECT, so the loop only copies columns, and the rows keep the statement's
 * order.
 */
#include "UPersonalAccountData.h"

#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// The period runs from the first day's start up to the start of the day
// after the last: a charge in the last day's final instant counts.
const QString kDocuments = QStringLiteral(
    "SELECT A.SHOUFEIDANJUHAO, A.SHOUFEISHIJIAN, A.BINGRENSN, A.XM, A.XB, "
    "A.XJ_A2K2 - (A.XJ_A2K3 + A.XJ_A2K4) AS GERENQIANFEIJINE, A.XJ_A1K2 + A.XJ_A2K2 AS ZJE, "
    "A.XJ_A1K1 - A.XJ_A1K2 + A.XJ_A2K1 - A.XJ_A2K2 AS YHJE, A.FUKUAN_A1, A.FUKUAN_A2, A.XJ_A1K2, A.XJ_A2K2, "
    "A.SHOUFEIFANGSHI, A.YAOPINCAILIAOCHUKU, B.USERNAME AS YISHENGMINGCHENG, C.USERNAME AS SHOUFEIYUANMINGCHENG, "
    "D.DEPTNAME FROM G_AE23_A1 A JOIN G_JCXXB E ON A.BINGRENSN = E.AAC001 "
    "LEFT JOIN G_AE01_A1 B ON A.YISHENGSN = B.USERSN LEFT JOIN G_AE01_A1 C ON A.SHOUFEIYUANSN = C.USERSN "
    "LEFT JOIN G_AE02_A1 D ON A.KESHISN = D.DEPTSN "
    "WHERE A.SHOUFEISHIJIAN >= :SQLDT1 AND A.SHOUFEISHIJIAN < :SQLDT2 AND %1 AND %2 "
    "ORDER BY A.SHOUFEISHIJIAN DESC, A.SHOUFEIDANJUHAO DESC");
// Both scopes test the joined archive row E and share the parameter :SCOPE, so exactly one of them
// goes into the statement.
const QString kOwnScope = QStringLiteral("E.AAC001 = :SCOPE");
const QString kFamilyScope = QStringLiteral("E.JIATINGSN = :SCOPE");
// The same difference as GERENQIANFEIJINE: 100 due with 60 and 30 covered leaves 10 and is listed.
// A null amount makes the test unknown and drops the document.
const QString kArrearsOnly = QStringLiteral("(A.XJ_A2K2 - A.XJ_A2K3 - A.XJ_A2K4 > 0)");

} // namespace

QVector<TChargeDocumentRow> TPersonalAccountData::ReadDocuments(const TPersonalAccountQuery &query)
{
    const bool family = query.family >= 1;
    // Without the arrears filter the gap takes TRUE, which keeps the AND chain valid and excludes
    // nothing.
    const QString sql =
        kDocuments.arg(family ? kFamilyScope : kOwnScope, query.arrearsOnly ? kArrearsOnly : QStringLiteral("TRUE"));
    // The last day is moved on by one to match the open upper end: 1 to 3 March binds 1 March
    // 00:00 and 4 March 00:00.
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, {{QStringLiteral("SQLDT1"), QDateTime(query.from, QTime(0, 0))},
                                               {QStringLiteral("SQLDT2"), QDateTime(query.to.addDays(1), QTime(0, 0))},
                                               {QStringLiteral("SCOPE"), int(family ? query.family : query.bingrensn)}});
    QVector<TChargeDocumentRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TChargeDocumentRow r;
        r.SHOUFEIDANJUHAO = row.Int64("SHOUFEIDANJUHAO");
        r.SHOUFEISHIJIAN = row.DateTime("SHOUFEISHIJIAN");
        r.BINGRENSN = row.Int64("BINGRENSN");
        r.XM = row.Trimmed("XM");
        r.XB = row.Trimmed("XB");
        r.GERENQIANFEIJINE = row.Money("GERENQIANFEIJINE");
        r.ZJE = row.Money("ZJE");
        r.YHJE = row.Money("YHJE");
        r.FUKUAN_A1 = row.Trimmed("FUKUAN_A1");
        r.FUKUAN_A2 = row.Trimmed("FUKUAN_A2");
        r.XJ_A1K2 = row.Money("XJ_A1K2");
        r.XJ_A2K2 = row.Money("XJ_A2K2");
        r.SHOUFEIFANGSHI = row.Trimmed("SHOUFEIFANGSHI");
        r.YAOPINCAILIAOCHUKU = row.Trimmed("YAOPINCAILIAOCHUKU");
        r.YISHENGMINGCHENG = row.Trimmed("YISHENGMINGCHENG");
        r.SHOUFEIYUANMINGCHENG = row.Trimmed("SHOUFEIYUANMINGCHENG");
        r.DEPTNAME = row.Trimmed("DEPTNAME");
        rows.append(r);
    }
    return rows;
}
