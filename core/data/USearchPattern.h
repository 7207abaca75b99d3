#pragma once
// The "contains" search of the pickers and search boxes: the typed text as
// it is searched (trimmed, cut to the box's length), and the condition that
// finds it in a list of columns with every typed character matching itself
// ('%', '_' and the escape character included). Data code only.

#include "UKitSeal.h"
#include "UWriteTransaction.h"

#include <QString>
#include <QVector>

// The search text as the pickers use it: trimmed and cut to the box's length.
QString SearchText(const QString &typed);

// One searched column: its expression and whether it is compared with the
// upper-cased text (the expression then upper-cases the column too).
struct TSearchColumn {
    const char *expression;
    bool upper;
};

// " KEYWORD ( col1 LIKE :P1 ESCAPE '\' OR … ) " for a non-empty text, its
// patterns bound as P1, P2, …; nothing for an empty text.
QString SearchCondition(const QString &keyword, const QVector<TSearchColumn> &columns, const QString &typed,
                        TBinds &binds);
