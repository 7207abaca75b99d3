/*
 * Builds and runs the member list's two reads. Members starts from a fixed join that already
 * leaves out sealed persons, adds the search tests, the order and the row limit as text, and hands
 * the typed text over only as bound values. TypesInUse runs a fixed statement and copies its rows
 * into number and name pairs. Neither method keeps anything between calls except the reference to
 * the data module.
 */
#include "UMemberListData.h"

#include "URowReader.h"
#include "USqlKit.h"
#include "UTextFormat.h"

namespace {

const QString kMembers = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.JSM, A.BM1, A.BM2, A.LXDH, A.CARD_HYK, "
    "B.HUIYUANZHUANGTAI, B.DENGJISHIJIAN, B.DENGJIRENSN, B.HUIYUANLEIXINGHAO, B.DANGQIANJIFEN, "
    "B.DANGQIANJIFENKAISHISHIJIAN, B.BEIZHUXINXI, B.SHANGCILEIJIJIFEN, C.USERNAME AS DENGJIRENXINGMING, "
    "D.HUIYUANLEIXINGMINGCHENG "
    "FROM G_JCXXB_A3 B LEFT JOIN G_JCXXB_A3C1 D ON B.HUIYUANLEIXINGHAO = D.HUIYUANLEIXINGHAO "
    "LEFT JOIN G_JCXXB A ON B.AAC001 = A.AAC001 "
    "LEFT JOIN G_AE01_A1 C ON B.DENGJIRENSN = C.USERSN "
    // A membership whose person row is missing is not listed, no more than
    // a sealed person's; a person never sealed (no mark at all) is.
    "WHERE A.AAC001 IS NOT NULL AND A.ISLOCKED IS DISTINCT FROM TRUE");

const QString kTypesInUse = QStringLiteral(
    "SELECT HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG FROM G_JCXXB_A3C1 WHERE SHIYONGBIAOZHI = TRUE "
    "ORDER BY HUIYUANLEIXINGHAO");

} // namespace

TMemberListData::TMemberListData(TMyDataModule &dm) : m_dm(dm) {}

TQueryRows TMemberListData::Members(const QString &text, int limit)
{
    QString sql = kMembers;
    TBinds binds;
    const QString typed = TrimBlanks(text);
    if (!typed.isEmpty()) {
        QStringList tests;
        int n = 0;
        // The six columns take :P1 to :P6 and the search code below takes :P7, so a column added
        // here must move that fixed name on.
        for (const char *column : {"A.AAC002", "A.AAC003", "A.CARD_SBK", "A.CARD_HYK", "A.BM1", "A.BM2"}) {
            const QString name = QStringLiteral("P%1").arg(++n);
            tests << QStringLiteral("%1 LIKE :%2 ESCAPE '\\'").arg(QLatin1String(column), name);
            binds << qMakePair(name, Bind::ContainsPattern(typed));
        }
        // Only this test ignores case: both sides are put in upper case, so "zs" finds "ZS".
        tests << QStringLiteral("UPPER(A.JSM) LIKE :P7 ESCAPE '\\'");
        binds << qMakePair(QStringLiteral("P7"), Bind::ContainsPattern(typed.toUpper()));
        // The brackets keep the OR tests together; without them the sealed-person condition would
        // bind to the first test alone.
        sql += QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY B.HUIYUANZHUANGTAI DESC, B.AAC001");
    // The limit follows the ORDER BY, so it keeps the first rows of the sorted list.
    if (limit > 0)
        sql += QStringLiteral(" FETCH FIRST %1 ROWS ONLY").arg(limit);
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, binds);
    return ReadQueryRows(q);
}

QVector<TMemberTypeChoice> TMemberListData::TypesInUse()
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kTypesInUse);
    TRowReader row(q);
    QVector<TMemberTypeChoice> types;
    while (row.Next())
        types.push_back({row.Trimmed("HUIYUANLEIXINGHAO"), row.Trimmed("HUIYUANLEIXINGMINGCHENG")});
    return types;
}
