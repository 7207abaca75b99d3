/*
 * Turns text typed into a picker into a bound LIKE condition over several columns, and a matching
 * sort clause.
 */
#include "UPickerSearch.h"

#include "UMainDataModule_Pickers.h"

#include <QStringList>

namespace {

// The escaped text wrapped in wildcards is at most twice the text plus the
// two wildcards: the cast of the parameter holds that much.
constexpr int kPatternLength = 2 * kPickerSearchTextMax + 2;

} // namespace

QString PickerSearchText(const QString &typed)
{
    // Trimming first keeps leading blanks from using up the length limit.
    return typed.trimmed().left(kPickerSearchTextMax);
}

QString PickerSearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                              TBinds &binds)
{
    const QString text = PickerSearchText(typed);
    // Blank input adds neither a condition nor binds.
    if (text.isEmpty())
        return QString();
    const QVariant plain = Bind::ContainsPattern(text);
    // Cut again because upper-casing can lengthen a text (ß becomes SS) beyond what the cast
    // holds.
    const QVariant upper = Bind::ContainsPattern(text.toUpper().left(kPickerSearchTextMax));
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i) {
        // Names restart at P1 on each call, so two conditions in one statement would clash.
        const QString name = QStringLiteral("P%1").arg(i + 1);
        terms << QStringLiteral("%1 LIKE CAST(:%2 AS VARCHAR(%3)) ESCAPE '\\'")
                     .arg(QLatin1String(columns[i].Expression), name)
                     .arg(kPatternLength);
        binds.append({name, columns[i].Upper ? upper : plain});
    }
    return QStringLiteral(" %1 ( %2 ) ").arg(keyword, terms.join(QStringLiteral(" OR ")));
}

QString PickerSearchOrder(const QString &column, const QString &typed)
{
    // Appending '' makes the sort key an expression, so Firebird cannot walk the column's index
    // for the order; texts of up to one character keep the plain column.
    return PickerSearchText(typed).size() > 1 ? QStringLiteral(" ORDER BY %1 || '' ASC ").arg(column)
                                              : QStringLiteral(" ORDER BY %1 ASC ").arg(column);
}
