// How a typed text becomes a patient list. The aid holds, for every position
// of every searched field, the five characters from there on, upper-cased.
// The rows starting with the text's first five characters (upper-cased) name
// every patient the text can match. Two ways answer from there:
// - few rows (a rare text: a name, a number, most codes): those patients are
//   read by their key, checked with the full condition, sorted by name;
// - many rows (a digit, a common letter or surname): so many patients match
//   that walking the name index and checking each patient meets the first
//   ones of the list within a few hundred rows.
// Which way is decided by counting the aid's rows up to a limit, which the
// index answers at once. Both ways check the same full condition, so the
// list is exactly the plain "contains" over the seven fields.

#include "UPatientSearchData.h"

#include "UMainDataModule.h"
#include "UReadTransaction.h"
#include "URowReader.h"
#include "UPickerSearch.h"
#include "USqlKit.h"

namespace {

// The aid's texts are cut to this many characters.
constexpr int kAidTextLength = 5;

const QString kColumns = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.ISLOCKED, A.JSM, A.BM1, A.BM2, A.CARD_HYK, "
    "A.LXDH, A.ZUIJINJIUZHENSHIJIAN, COALESCE(B.HUIYUANZHUANGTAI, FALSE) AS HUIYUANZHUANGTAI ");
const QString kArchive = QStringLiteral("FROM G_JCXXB A LEFT JOIN G_JCXXB_A3 B ON B.AAC001 = A.AAC001 ");
const QString kCandidates = QStringLiteral(
    "FROM (SELECT DISTINCT S.AAC001 FROM G_JCXXB_SOUSUO S WHERE S.HOUZHUI STARTING WITH UPPER(CAST(:AIDKEY AS "
    "VARCHAR(5)))) C INNER JOIN G_JCXXB A ON A.AAC001 = C.AAC001 LEFT JOIN G_JCXXB_A3 B ON B.AAC001 = A.AAC001 ");
const QString kCountAidRows = QStringLiteral(
    "SELECT COUNT(*) AS N FROM (SELECT FIRST %1 S.AAC001 FROM G_JCXXB_SOUSUO S WHERE S.HOUZHUI STARTING WITH "
    "UPPER(CAST(:AIDKEY AS VARCHAR(5))))");

QString sealedFilter(bool sealedToo)
{
    return sealedToo ? QStringLiteral("WHERE TRUE ") : QStringLiteral("WHERE (A.ISLOCKED IS NOT TRUE) ");
}

// The seven searched fields: the search code whatever the letter case, the
// others as typed.
QString searchCondition(const QString &text, TBinds &binds)
{
    return PickerSearchCondition(QStringLiteral("AND"),
                           {{"A.AAC002", false},
                            {"A.AAC003", false},
                            {"A.CARD_SBK", false},
                            {"A.CARD_HYK", false},
                            {"A.BM1", false},
                            {"A.BM2", false},
                            {"UPPER(A.JSM)", true}},
                           text, binds);
}

// The start of the text the aid is looked up by. A typed text never starts
// with a blank; one that ends the cut text is left out, since the aid's texts
// compare without their trailing blanks.
QString aidKey(const QString &text)
{
    QString key = text.left(kAidTextLength);
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

} // namespace

PatientSearchData::PatientSearchData(TMyDataModule &dm, int walkFromRows)
    : m_kit(SqlKit(dm)), m_walkFromRows(walkFromRows)
{
}

TQueryRows PatientSearchData::SearchPatients(const QString &typed, bool sealedToo, int cap)
{
    const QString text = PickerSearchText(typed);
    const QString fetch = QStringLiteral("FETCH FIRST %1 ROWS ONLY").arg(qMax(cap, 0));
    ReadTransaction read(m_kit.DataModule());
    TBinds binds;
    const QString condition = searchCondition(text, binds);
    bool walk = text.isEmpty();
    if (!walk) {
        const TBinds key{{QStringLiteral("AIDKEY"), aidKey(text)}};
        {
            QSqlQuery count = read.Query(kCountAidRows.arg(m_walkFromRows + 1), key);
            TRowReader row(count);
            walk = row.Next() && row.Int("N") > m_walkFromRows;
        }
        if (!walk) {
            binds.append(key.first());
            // The name as an expression: the few candidates are sorted, not
            // found again through the name index.
            QSqlQuery q = read.Query(kColumns + kCandidates + sealedFilter(sealedToo) + condition
                                         + QStringLiteral("ORDER BY A.AAC003 || '' ASC ") + fetch,
                                     binds);
            return ReadQueryRows(q);
        }
    }
    QSqlQuery q = read.Query(kColumns + kArchive + sealedFilter(sealedToo) + condition
                                 + QStringLiteral("ORDER BY A.AAC003 ASC ") + fetch,
                             binds);
    return ReadQueryRows(q);
}

TQueryRows PatientSearchData::RecentPatients(bool sealedToo)
{
    QSqlQuery q = m_kit.OpenQuery(kColumns + kArchive + sealedFilter(sealedToo)
                                  + QStringLiteral("ORDER BY A.ZUIJINJIUZHENSHIJIAN DESC FETCH FIRST 100 ROWS ONLY"));
    return ReadQueryRows(q);
}
