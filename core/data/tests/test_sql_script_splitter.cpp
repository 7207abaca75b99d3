// How the maintenance console cuts a script file into the statements it runs.
#include "USqlScriptSplitter.h"

#include <gtest/gtest.h>

namespace {

// Each step as "S:text" or "C" (commit), "@line" appended.
QStringList steps(const QString &script)
{
    // One string per step lets a single comparison check kind, text, line, count and order
    // together. A commit shows only its line, as "C@2", so its text takes no part in the
    // comparison.
    QStringList out;
    for (const TScriptStep &s : SplitSqlScript(script))
        out << (s.kind == TScriptStep::Commit ? QStringLiteral("C") : QStringLiteral("S:") + s.text)
                + QStringLiteral("@%1").arg(s.line);
    return out;
}

} // namespace

TEST(SqlScriptSplitter, TableOfScripts)
{
    const struct {
        const char *what;
        QString script;
        QStringList expected;
    } cases[] = {
        {"two statements", QStringLiteral("INSERT INTO A VALUES (1);\nINSERT INTO A VALUES (2);\n"),
         {QStringLiteral("S:INSERT INTO A VALUES (1)@1"), QStringLiteral("S:INSERT INTO A VALUES (2)@2")}},
        {"the last statement needs no terminator", QStringLiteral("SELECT 1 FROM RDB$DATABASE"),
         {QStringLiteral("S:SELECT 1 FROM RDB$DATABASE@1")}},
        {"semicolons inside string literals",
         QStringLiteral("INSERT INTO A VALUES ('a;b', 'it''s; fine');"),
         {QStringLiteral("S:INSERT INTO A VALUES ('a;b', 'it''s; fine')@1")}},
        {"semicolons inside quoted names", QStringLiteral("CREATE TABLE \"A;B\" (\"X\"\";\" INT);"),
         {QStringLiteral("S:CREATE TABLE \"A;B\" (\"X\"\";\" INT)@1")}},
        {"semicolons inside q-strings", QStringLiteral("SELECT q'{a;'b}' FROM RDB$DATABASE;"),
         {QStringLiteral("S:SELECT q'{a;'b}' FROM RDB$DATABASE@1")}},
        {"line comments before and inside",
         QStringLiteral("-- first; not a statement\nUPDATE A SET X = 1 -- why; here\n WHERE Y = 2;"),
         {QStringLiteral("S:UPDATE A SET X = 1 -- why; here\n WHERE Y = 2@2")}},
        {"block comments over lines",
         QStringLiteral("/* header;\n  more; */\nDELETE FROM A /* ; */ WHERE X = 1;\n/* trailing; */"),
         {QStringLiteral("S:DELETE FROM A /* ; */ WHERE X = 1@3")}},
        {"an empty statement and blanks are skipped", QStringLiteral(" ;\n\n ; SELECT 1 FROM RDB$DATABASE ;  \n"),
         {QStringLiteral("S:SELECT 1 FROM RDB$DATABASE@3")}},
        {"commit with and without work",
         QStringLiteral("INSERT INTO A VALUES (1);\ncommit;\nINSERT INTO A VALUES (2);\nCOMMIT WORK;"),
         {QStringLiteral("S:INSERT INTO A VALUES (1)@1"), QStringLiteral("C@2"),
          QStringLiteral("S:INSERT INTO A VALUES (2)@3"), QStringLiteral("C@4")}},
        {"a column named commit is no commit", QStringLiteral("UPDATE A SET COMMIT_NO = 1;"),
         {QStringLiteral("S:UPDATE A SET COMMIT_NO = 1@1")}},
        {"set term around a procedure",
         QStringLiteral("SET TERM ^ ;\n"
                        "CREATE PROCEDURE P AS\nDECLARE X INT;\nBEGIN\n  X = 1; -- inner;\nEND^\n"
                        "SET TERM ; ^\n"
                        "EXECUTE PROCEDURE P;"),
         {QStringLiteral("S:CREATE PROCEDURE P AS\nDECLARE X INT;\nBEGIN\n  X = 1; -- inner;\nEND@2"),
          QStringLiteral("S:EXECUTE PROCEDURE P@8")}},
        {"set term to a longer terminator, lower case",
         QStringLiteral("set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset term ; !!\nCOMMIT;"),
         {QStringLiteral("S:EXECUTE BLOCK AS BEGIN END@2"), QStringLiteral("C@4")}},
        {"an unterminated string runs to the end", QStringLiteral("INSERT INTO A VALUES ('open;\n"),
         {QStringLiteral("S:INSERT INTO A VALUES ('open;@1")}},
        {"a byte-order mark is no statement", QString(QChar(0xFEFF)) + QStringLiteral("SELECT 1 FROM RDB$DATABASE;"),
         {QStringLiteral("S:SELECT 1 FROM RDB$DATABASE@1")}},
        {"Chinese text stays as written", QStringLiteral("INSERT INTO A VALUES ('张三；李四');"),
         {QStringLiteral("S:INSERT INTO A VALUES ('张三；李四')@1")}},
        {"nothing but comments", QStringLiteral("-- a\n/* b */\n"), {}},
    };
    // EXPECT_EQ lets the remaining scripts run after a mismatch, and the row's name tells which
    // one failed. An empty expected list fails on a surplus step, which the comments-only row
    // relies on.
    for (const auto &c : cases)
        EXPECT_EQ(steps(c.script), c.expected) << c.what;
}
