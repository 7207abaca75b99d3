#pragma once
// The "contains" search of the pickers and list windows: a typed text is
// trimmed, cut to the length its search box takes, its wildcard characters
// escaped so that a typed "%" or "_" matches itself, and wrapped in
// wildcards; it is always bound, never written into the statement.

#include "UKitSeal.h"
#include "UWriteTransaction.h"

#include <QString>
#include <QVector>

// One searched column: its expression and whether it is compared with the
// upper-cased text (the expression then upper-cases the column itself, so
// that letter case never hides a row).
struct TSearchColumn {
    const char *Expression;
    bool Upper;
};

// The text as a search takes it: trimmed and cut to maxLength characters.
QString SearchText(const QString &typed, int maxLength);

// " KEYWORD ( col1 LIKE :P1 ESCAPE '\' OR … ) " for a text that is not empty
// once trimmed (KEYWORD is "AND" or "WHERE", as the statement needs), with
// the patterns appended to binds as P1, P2, …; nothing for an empty text.
QString SearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                        int maxLength, TBinds &binds);

// The order of a search's capped list by a name column that has an index.
// No text or one character matches rows by the thousand: walking the index
// meets the first of them at once. A longer text matches few, and the walk
// would visit nearly every row through the index; reading the table in
// storage order and sorting what matches takes half the time (measured on
// 100,000 patients). The name as an expression keeps the index out of the plan.
QString SearchOrder(const QString &column, const QString &typed, int maxLength);
