#pragma once
// The search of the picker lists, shared by every subject that offers one:
// the typed text is trimmed, cut to the length the search box takes
// (kPickerSearchTextMax), bound as a parameter with its wildcard characters
// escaped, so that a typed "%" or "_" matches only itself, and wrapped in
// wildcards. A column searched with the upper-cased text is upper-cased
// itself, so that letter case never hides a row.

#include "UKitSeal.h"
#include "UWriteTransaction.h"

#include <QString>
#include <QVector>

// One searched column: its expression and whether it is compared with the
// upper-cased text (the expression then upper-cases the column too, e.g.
// "UPPER(A.JSM)").
struct TSearchColumn {
    const char *Expression;
    bool Upper;
};

// The search text as the pickers use it: trimmed and cut to the box's length.
QString PickerSearchText(const QString &typed);

// " KEYWORD ( col1 LIKE :P1 ESCAPE '\' OR … ) " for a non-empty text, with
// the patterns appended to binds as P1, P2, …; nothing for an empty text.
QString PickerSearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                              TBinds &binds);

// The order of a search's capped list by a name column that has an index.
// No text or one character matches rows by the thousand: walking the index
// meets the first of them at once. A longer text matches few, and the walk
// would visit nearly every row through the index; reading the table in
// storage order and sorting what matches takes half the time (measured on
// 100,000 patients). The name as an expression keeps the index out of the plan.
QString PickerSearchOrder(const QString &column, const QString &typed);
