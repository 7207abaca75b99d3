#pragma once
// The apps send the SQL the bridge runs. Before any of it reaches the
// database it passes this gate: one statement (no ';' outside literals and
// comments), not longer than the cap, and of the kind the method is for:
// SELECT or WITH where a method reads, INSERT, UPDATE or DELETE where it
// changes rows. Everything else (EXECUTE BLOCK, procedures, DDL, SET,
// transaction control, GRANT, ...) is refused, and the method answers as it
// does when the database refuses a statement.

#include <QString>
#include <QStringList>

enum class TStatementUse {
    Read,   // the lookups and GetDataBySQL
    Change, // SQLExec and the batches
};

// Characters of one statement.
inline constexpr int kMaxStatementLength = 64 * 1024;

struct TStatementCheck {
    bool Allowed = false;
    QString Refusal;          // why not, for the log
    QString Keyword;          // the leading keyword, upper-case
    QStringList Parameters;   // ":NAME" parameters, upper-case, in order of first use
    // The statement as it goes to the database: the text as given, with its
    // parameters' names in upper case (the apps' parameter names are not
    // case-sensitive, the binding is).
    QString Text;
    // Every name the statement uses (keywords, tables, columns, aliases):
    // unquoted ones upper-case, quoted ones as quoted.
    QStringList Names;
    // Whether a '*' stands anywhere but in "(*)": a select list that takes
    // every column of a table (or a product, which is counted the same).
    bool SelectsAll = false;
    // The statement with every literal and number replaced by '?', comments
    // dropped and blanks collapsed, cut to a length for the log: what was
    // asked, without the values it carried.
    QString Shape;
};

TStatementCheck CheckStatement(const QString &sql, TStatementUse use);
