#pragma once
// Splits an SQL script file into the statements the console runs one by one,
// the way isql reads a script: statements end with the terminator (";" until
// a SET TERM changes it), which counts only outside string literals, quoted
// names and comments; SET TERM itself is obeyed, not run; COMMIT commits what
// the script did so far.

#include <QString>
#include <QVector>

struct TScriptStep {
    enum Kind { Statement, Commit };
    Kind kind = Statement;
    QString text; // the statement as written, leading comments removed
    int line = 0; // where it starts in the script (1-based)
};

QVector<TScriptStep> SplitSqlScript(const QString &script);
