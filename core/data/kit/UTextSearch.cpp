/*
 * Builds a search's filter and its sort order from the same trimmed and cut text, so both judge
 * the typed input alike when given the same maxLength.
 */
#include "UTextSearch.h"

#include <QStringList>

QString SearchText(const QString &typed, int maxLength)
{
    // Trimming comes first, so leading blanks do not use up maxLength.
    return typed.trimmed().left(maxLength);
}

QString SearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                        int maxLength, TBinds &binds)
{
    const QString text = SearchText(typed, maxLength);
    if (text.isEmpty())
        return QString();
    // Escaped and wrapped, the pattern holds at most twice the text and the
    // two wildcards: what the cast of the parameter holds.
    const int patternLength = 2 * maxLength + 2;
    const QVariant plain = Bind::ContainsPattern(text);
    // Upper-casing can lengthen a text (ß becomes SS); the second cut keeps the pattern within
    // patternLength.
    const QVariant upper = Bind::ContainsPattern(text.toUpper().left(maxLength));
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i) {
        // Numbering restarts at P1 on each call, so binds must not already hold these names.
        const QString name = QStringLiteral("P%1").arg(i + 1);
        terms << QStringLiteral("%1 LIKE CAST(:%2 AS VARCHAR(%3)) ESCAPE '\\'")
                     .arg(QLatin1String(columns[i].Expression), name)
                     .arg(patternLength);
        binds.append({name, columns[i].Upper ? upper : plain});
    }
    return QStringLiteral(" %1 ( %2 ) ").arg(keyword, terms.join(QStringLiteral(" OR ")));
}

QString SearchOrder(const QString &column, const QString &typed, int maxLength)
{
    // Blanks do not count: "a " is one character and keeps the plain column.
    return SearchText(typed, maxLength).size() > 1 ? QStringLiteral(" ORDER BY %1 || '' ASC ").arg(column)
                                                   : QStringLiteral(" ORDER BY %1 ASC ").arg(column);
}
