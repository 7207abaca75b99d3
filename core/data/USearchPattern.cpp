/*
 * Turns what a user typed into an SQL condition that looks for it anywhere in a list of columns.
 * The text is trimmed and cut, its LIKE wildcards are escaped, and one OR term per column is
 * built. The patterns go into the caller's binds under the names the terms use, so both must reach
 * the same statement.
 */
#include "USearchPattern.h"

#include "UMainDataModule_Pickers.h"

#include <QStringList>

namespace {

// The search text escaped and wrapped: at most twice the text plus the two
// wildcards, which is what the cast of the parameter holds.
constexpr int kPatternLength = 2 * kPickerSearchTextMax + 2;

QString escapedForLike(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

QString SearchText(const QString &typed)
{
    return typed.trimmed().left(kPickerSearchTextMax);
}

QString SearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                        TBinds &binds)
{
    const QString text = SearchText(typed);
    if (text.isEmpty())
        return QString();
    const QString plain = QStringLiteral("%") + escapedForLike(text) + QStringLiteral("%");
    // Upper-casing can lengthen a text ("ß" becomes "SS"), so the result is cut again to stay
    // within the cast's length.
    const QString upper =
        QStringLiteral("%") + escapedForLike(text.toUpper().left(kPickerSearchTextMax)) + QStringLiteral("%");
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i) {
        const QString name = QStringLiteral("P%1").arg(i + 1);
        terms << QStringLiteral("%1 LIKE CAST(:%2 AS VARCHAR(%3)) ESCAPE '\\'")
                     .arg(QLatin1String(columns[i].expression), name)
                     .arg(kPatternLength);
        binds.append({name, columns[i].upper ? upper : plain});
    }
    return QStringLiteral(" %1 ( %2 ) ").arg(keyword, terms.join(QStringLiteral(" OR ")));
}
