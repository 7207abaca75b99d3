#include "UVisitPatientData.h"

#include "USqlKit.h"

#include <QSqlQuery>

namespace {

// A sealed archive is never listed; an archive whose seal flag was never set
// counts as open. The archives are chosen first and only the ones listed
// have their membership looked up.
const QString kList = QStringLiteral(
    "SELECT P.AAC001, P.AAC002, P.AAC003, P.XB, P.CSRQ, P.LXDZ_TXDZ, P.JSM, P.BM1, P.BM2, P.CARD_HYK, "
    "P.ZUIJINJIUZHENSHIJIAN, COALESCE(B.HUIYUANZHUANGTAI, FALSE) AS HUIYUANZHUANGTAI FROM ("
    "SELECT FIRST %1 A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.JSM, A.BM1, A.BM2, A.CARD_HYK, "
    "A.ZUIJINJIUZHENSHIJIAN FROM G_JCXXB A WHERE COALESCE(A.ISLOCKED, FALSE) = FALSE %2 ORDER BY %3) P "
    "LEFT JOIN G_JCXXB_A3 B ON P.AAC001 = B.AAC001 ORDER BY %4");

// The typed text is found anywhere in the five columns as typed, and in the
// pinyin initials in capitals. Each pattern is cast to the length it can
// reach (the escaped text and its two wildcards), so that a text longer than
// a column does not overflow the column's own type.
const QString kSearchCondition = QStringLiteral(
    "AND (A.AAC003 LIKE CAST(:P AS VARCHAR(%1)) ESCAPE '\\' OR A.CARD_HYK LIKE CAST(:P AS VARCHAR(%1)) ESCAPE '\\' "
    "OR A.BM1 LIKE CAST(:P AS VARCHAR(%1)) ESCAPE '\\' OR A.LXDZ_TXDZ LIKE CAST(:P AS VARCHAR(%1)) ESCAPE '\\' "
    "OR A.LXDH LIKE CAST(:P AS VARCHAR(%1)) ESCAPE '\\' OR UPPER(A.JSM) LIKE CAST(:PU AS VARCHAR(%1)) ESCAPE '\\')")
                                     .arg(2 * kVisitPatientSearchTextMax + 2);

// The order of a search by name. One character matches archives by the
// thousand: walking the name index meets the first 300 of them at once. A
// longer text matches few, and that walk would visit nearly every archive
// through the index; reading the table in storage order and sorting what
// matches is about twice as fast (100,000 archives). The name as an
// expression keeps the index out of the plan.
QString searchOrder(const QString &text)
{
    return text.size() > 1 ? QStringLiteral("A.AAC003 || '' ASC") : QStringLiteral("A.AAC003 ASC");
}

const QString kFamilyOf = QStringLiteral("SELECT JIATINGSN FROM G_JCXXB WHERE AAC001 = :AAC001");

QVector<TVisitPatientRow> readRows(QSqlQuery &q)
{
    QVector<TVisitPatientRow> rows;
    TRowReader row(q);
    while (row.Next()) {
        TVisitPatientRow r;
        r.AAC001 = row.Int64("AAC001");
        r.AAC002 = row.Trimmed("AAC002");
        r.AAC003 = row.Trimmed("AAC003");
        r.XB = row.Trimmed("XB");
        r.CSRQ = row.DateTime("CSRQ");
        r.LXDZ_TXDZ = row.Trimmed("LXDZ_TXDZ");
        r.JSM = row.Trimmed("JSM");
        r.BM1 = row.Trimmed("BM1");
        r.BM2 = row.Trimmed("BM2");
        r.CARD_HYK = row.Trimmed("CARD_HYK");
        r.ZUIJINJIUZHENSHIJIAN = row.DateTime("ZUIJINJIUZHENSHIJIAN");
        r.HUIYUANZHUANGTAI = row.Bool("HUIYUANZHUANGTAI");
        rows.append(r);
    }
    return rows;
}

} // namespace

QVector<TVisitPatientRow> TVisitPatientData::ReadRecentPatients(int limit)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kList.arg(qMax(limit, 0))
                                             .arg(QString(), QStringLiteral("A.ZUIJINJIUZHENSHIJIAN DESC"),
                                                  QStringLiteral("P.ZUIJINJIUZHENSHIJIAN DESC")));
    return readRows(q);
}

QVector<TVisitPatientRow> TVisitPatientData::SearchPatients(const QString &typed)
{
    const QString text = typed.trimmed().left(kVisitPatientSearchTextMax);
    if (text.isEmpty())
        return ReadRecentPatients(kVisitPatientListSearch);
    QSqlQuery q = SqlKit(m_dm).OpenQuery(
        kList.arg(kVisitPatientListSearch).arg(kSearchCondition, searchOrder(text), QStringLiteral("P.AAC003 ASC")),
        {{QStringLiteral("P"), Bind::ContainsPattern(text)}, {QStringLiteral("PU"), Bind::ContainsPattern(text.toUpper())}});
    return readRows(q);
}

qint64 TVisitPatientData::ReadFamilyOf(qint64 aac001)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(kFamilyOf, {{QStringLiteral("AAC001"), aac001}});
    TRowReader row(q);
    if (!row.Next() || row.IsNull("JIATINGSN"))
        return -1;
    const qint64 family = row.Int64("JIATINGSN");
    return family >= 1 ? family : -1;
}
