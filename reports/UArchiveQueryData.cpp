/*
 * Reads patient archives for three lists: the sealed ones, those in use and the members of
 * families. Each method takes a constant SELECT that ends inside its WHERE clause, so further
 * tests can be appended with AND, and then opens it with the collected binds. Typed text reaches
 * the database only as a bound value, and blank text adds no test, which returns the whole list.
 */
#include "UArchiveQueryData.h"

#include "URowReader.h"
#include "USqlKit.h"
#include "UTextFormat.h"

namespace {

// G_AE01_A1 is joined twice, for the user who sealed the archive and the one who created it. The
// LEFT JOINs keep archives whose user is not found.
const QString kSealed = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.ISLOCKED, A.LOCKUSERSN, A.JSM, A.BM1, A.BM2, "
    "A.CREATEDATE, B.USERNAME AS FENGCUNZHE, C.USERNAME AS JIANDANGZHE "
    "FROM G_JCXXB A LEFT JOIN G_AE01_A1 B ON A.LOCKUSERSN = B.USERSN "
    "LEFT JOIN G_AE01_A1 C ON A.CREATEUSERSN = C.USERSN WHERE A.ISLOCKED = TRUE");

// IS DISTINCT FROM TRUE also keeps rows where ISLOCKED is NULL; a plain <> TRUE would drop them.
const QString kInUse = QStringLiteral(
    "SELECT AAC001, AAC002, AAC003, XB, CSRQ, LXDZ_TXDZ, JSM, BM1, BM2, CREATEDATE, LXDH, CARD_SBK, CARD_HYK, "
    "CARD_QT, PROFESSIONAL, WORKPLACE, CONTACTPERSON, CONTACTPERSONRELATION, CONTACTPERSONTEL, ALLERGYDRUG, "
    "PASTILLNESS, ZUIJINJIUZHENSHIJIAN, MINZU, SHENGAO, TIZHONG, ABOXUEXING, RHXUEXING "
    "FROM G_JCXXB WHERE ISLOCKED IS DISTINCT FROM TRUE");

const QString kFamily = QStringLiteral(
    "SELECT A.JIATINGSN, B.JIATINGBIANHAO, A.BINGRENSN, C.AAC002, C.AAC003, C.XB, C.CSRQ, C.LXDZ_TXDZ, C.JSM, "
    "C.BM1, C.BM2, C.LXDH "
    "FROM G_JT_A2 A INNER JOIN G_JT_A1 B ON A.JIATINGSN = B.JIATINGSN "
    "LEFT JOIN G_JCXXB C ON A.BINGRENSN = C.AAC001 WHERE C.AAC001 IS NOT NULL AND C.ISLOCKED IS DISTINCT FROM TRUE");

} // namespace

TArchiveQueryData::TArchiveQueryData(TMyDataModule &dm) : m_dm(dm) {}

TQueryRows TArchiveQueryData::SealedArchives(const QString &text)
{
    QString sql = kSealed;
    TBinds binds;
    const QString typed = TrimBlanks(text);
    if (!typed.isEmpty()) {
        QStringList tests;
        int n = 0;
        for (const char *column : {"A.AAC002", "A.AAC003", "A.CARD_SBK", "A.CARD_HYK", "A.BM1", "A.BM2"}) {
            // Numbers the binds P1 to P6, so the first test reads A.AAC002 LIKE :P1.
            const QString name = QStringLiteral("P%1").arg(++n);
            tests << QStringLiteral("%1 LIKE :%2 ESCAPE '\\'").arg(QLatin1String(column), name);
            binds << qMakePair(name, Bind::ContainsPattern(typed));
        }
        // Both sides are in upper case, so zs finds ZS. The name P7 is fixed and follows the six
        // columns above; a seventh column there would take the same name.
        tests << QStringLiteral("UPPER(A.JSM) LIKE :P7 ESCAPE '\\'");
        binds << qMakePair(QStringLiteral("P7"), Bind::ContainsPattern(typed.toUpper()));
        // Without the brackets the ORs would escape the ISLOCKED test and let unsealed archives
        // in.
        sql += QStringLiteral(" AND (") + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY A.AAC003");
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, binds);
    return ReadQueryRows(q);
}

TQueryRows TArchiveQueryData::ArchivesInUse(const QString &name)
{
    QString sql = kInUse;
    TBinds binds;
    const QString typed = TrimBlanks(name);
    if (!typed.isEmpty()) {
        sql += QStringLiteral(" AND AAC003 LIKE :P ESCAPE '\\'");
        binds << qMakePair(QStringLiteral("P"), Bind::ContainsPattern(typed));
    }
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, binds);
    return ReadQueryRows(q);
}

TQueryRows TArchiveQueryData::FamilyMembers(const QString &text)
{
    QString sql = kFamily;
    TBinds binds;
    const QString typed = TrimBlanks(text);
    if (!typed.isEmpty()) {
        // The family number must match whole: 12 does not find 123.
        sql += QStringLiteral(" AND (C.AAC003 LIKE :P ESCAPE '\\' OR B.JIATINGBIANHAO = :BIANHAO)");
        binds << qMakePair(QStringLiteral("P"), Bind::ContainsPattern(typed))
              << qMakePair(QStringLiteral("BIANHAO"), QVariant(typed));
    }
    // Keeps the members of one family together, even where two families share a number.
    sql += QStringLiteral(" ORDER BY B.JIATINGBIANHAO, B.JIATINGSN");
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, binds);
    return ReadQueryRows(q);
}
