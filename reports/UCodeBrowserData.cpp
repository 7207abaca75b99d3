/*
 * Reads the disease and operation code tables into row sets. Both reads start from the
 * dictionary's own SELECT and append their clauses to it, so a column added there reaches the
 * opening list and the search alike.
 */
#include "UCodeBrowserData.h"

#include "URowReader.h"
#include "USqlKit.h"
#include "UTextFormat.h"

namespace {

const QString kDisease =
    QStringLiteral("SELECT ICD10BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, YBJKBM, SHIFOUXITONGGUANLI FROM G_AC04_A1");
const QString kOperation =
    QStringLiteral("SELECT BIANMA, MINGCHENG, PINYIN, MINGXIJILUSN, YBJKBM, SHIFOUXITONGGUANLI FROM G_AC04_A2");

const QString &selectOf(TCodeDictionary d)
{
    return d == TCodeDictionary::Disease ? kDisease : kOperation;
}

QString codeColumn(TCodeDictionary d)
{
    return d == TCodeDictionary::Disease ? QStringLiteral("ICD10BIANMA") : QStringLiteral("BIANMA");
}

} // namespace

TCodeBrowserData::TCodeBrowserData(TMyDataModule &dm) : m_dm(dm) {}

TQueryRows TCodeBrowserData::FirstEntries(TCodeDictionary dictionary)
{
    QSqlQuery q = SqlKit(m_dm).OpenQuery(selectOf(dictionary) + QStringLiteral(" FETCH FIRST 200 ROWS ONLY"));
    return ReadQueryRows(q);
}

TQueryRows TCodeBrowserData::Search(TCodeDictionary dictionary, const QString &text)
{
    QString sql = selectOf(dictionary);
    TBinds binds;
    const QString typed = TrimBlanks(text);
    if (!typed.isEmpty()) {
        // The ORs need no brackets while they form the whole WHERE; a condition added with AND
        // would bind to the last one alone.
        sql += QStringLiteral(" WHERE MINGCHENG LIKE :P1 ESCAPE '\\' OR PINYIN LIKE :P2 ESCAPE '\\'"
                              " OR %1 LIKE :P3 ESCAPE '\\'")
                   .arg(codeColumn(dictionary));
        // One pattern serves the three placeholders, each bound under its own name.
        const QVariant pattern = Bind::ContainsPattern(typed);
        binds << qMakePair(QStringLiteral("P1"), pattern) << qMakePair(QStringLiteral("P2"), pattern)
              << qMakePair(QStringLiteral("P3"), pattern);
    }
    // The limit cuts after the sort: of 450 matches, the 300 first by MINGCHENG remain.
    sql += QStringLiteral(" ORDER BY MINGCHENG ASC FETCH FIRST 300 ROWS ONLY");
    QSqlQuery q = SqlKit(m_dm).OpenQuery(sql, binds);
    return ReadQueryRows(q);
}
