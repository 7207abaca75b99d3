// The gate every statement of the apps passes before it reaches the
// database: one statement of the kind the method is for, nothing else.
#include "UStatementGate.h"

#include <gtest/gtest.h>

namespace {
using U = TStatementUse;
}

// Runs each text through CheckStatement with the use it is meant for. The verdict depends on both:
// SELECT 1 FROM RDB$DATABASE passes as Read and is refused as Change.
TEST(StatementGate, AllowsOneStatementOfTheMethodsKind)
{
    // A semicolon inside a literal, a quoted name, a comment or q'{...}' does not count, but a
    // bare one refuses the text even with nothing after it, as in DELETE FROM T;. In q'[a]';' the
    // literal ends at ]', which leaves the semicolon outside. The first word after leading blanks
    // and comments decides the kind, so WITH reads, UPDATE OR INSERT changes, and an opening
    // bracket is neither.
    const struct {
        const char *sql;
        U use;
        bool allowed;
    } cases[] = {
        // What the lookups and GetDataBySQL may run.
        {"SELECT COUNT(*) FROM G_AM01", U::Read, true},
        {"  select a from t where b = 'x;y' -- trailing; comment", U::Read, true},
        {"/* lead; */ WITH q AS (SELECT 1 FROM RDB$DATABASE) SELECT * FROM q", U::Read, true},
        {"SELECT \"A;B\" FROM \"T\"\"X\"", U::Read, true},
        {"SELECT q'{it's; fine}' FROM RDB$DATABASE", U::Read, true},
        {"SELECT 'it''s' FROM RDB$DATABASE", U::Read, true},
        {"SELECT 1 FROM RDB$DATABASE", U::Change, false},
        {"INSERT INTO G_AM01_A2 (X) VALUES (1)", U::Read, false},
        // What SQLExec and the batches may run.
        {"INSERT INTO T (A) VALUES (:SQLPA1)", U::Change, true},
        {"update t set a = 1", U::Change, true},
        {"DELETE FROM T WHERE A = 1", U::Change, true},
        {"UPDATE OR INSERT INTO T (A) VALUES (1) MATCHING (A)", U::Change, true},
        // More than one statement.
        {"SELECT 1 FROM RDB$DATABASE; DELETE FROM G_AE01_A1", U::Read, false},
        {"DELETE FROM T;", U::Change, false},
        {"UPDATE T SET A = 'x'; DROP TABLE T", U::Change, false},
        {"SELECT q'[a]';' FROM T", U::Read, false},
        // Everything else.
        {"EXECUTE BLOCK AS BEGIN DELETE FROM T; END", U::Change, false},
        {"EXECUTE BLOCK AS BEGIN END", U::Read, false},
        {"EXECUTE PROCEDURE PROCE01", U::Change, false},
        {"DROP TABLE G_AE01_A1", U::Change, false},
        {"CREATE TABLE X (A INTEGER)", U::Change, false},
        {"ALTER TABLE T ADD B INTEGER", U::Change, false},
        {"RECREATE TABLE T (A INTEGER)", U::Change, false},
        {"SET TRANSACTION READ WRITE", U::Change, false},
        {"SET GENERATOR SEQ_KB02 TO 0", U::Change, false},
        {"COMMIT", U::Change, false},
        {"ROLLBACK", U::Change, false},
        {"GRANT ALL ON T TO PUBLIC", U::Change, false},
        {"MERGE INTO T USING S ON T.A = S.A WHEN MATCHED THEN DELETE", U::Change, false},
        {"(SELECT 1 FROM RDB$DATABASE)", U::Read, false},
        {"", U::Read, false},
        {"   -- only a comment", U::Read, false},
        // Unfinished texts.
        {"SELECT 'open FROM T", U::Read, false},
        {"SELECT 1 /* open", U::Read, false},
        {"SELECT \"open FROM T", U::Read, false},
        {"SELECT q'{open' FROM T", U::Read, false},
    };
    for (const auto &c : cases) {
        const TStatementCheck check = CheckStatement(QString::fromUtf8(c.sql), c.use);
        EXPECT_EQ(check.Allowed, c.allowed) << c.sql << " -> " << check.Refusal.toStdString();
        // A refusal must carry its reason; the expectation above prints it beside the statement
        // when a verdict is wrong.
        if (!c.allowed) {
            EXPECT_FALSE(check.Refusal.isEmpty()) << c.sql;
        }
    }
}

// Both texts are well formed and differ only in length, so the limit alone decides between them.
TEST(StatementGate, LongStatementsAreRefused)
{
    const QString body = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 1");
    QString sql = body;
    // Each addition is 8 characters long. The loop ends when another would pass the limit, so the
    // text is then at most 7 characters short of kMaxStatementLength and must still be allowed.
    while (sql.size() + 8 <= kMaxStatementLength)
        sql += QStringLiteral(" AND 1=1");
    EXPECT_TRUE(CheckStatement(sql, U::Read).Allowed);
    // With fewer than 8 characters of room left, this one addition takes the text over the limit.
    sql += QStringLiteral(" AND 1=1");
    EXPECT_FALSE(CheckStatement(sql, U::Read).Allowed);
}

TEST(StatementGate, ListsParametersAndShapesWithoutValues)
{
    // One parameter is written in two cases and used twice, and there is a text, a number and a
    // comment, so a single statement shows how each of them is treated.
    const TStatementCheck check = CheckStatement(
        QStringLiteral("UPDATE G_AM01 SET A = :sqlpa1, B = 'secret name', C = 42 /* note */ WHERE D = :SQLPA2 AND E = :SQLPA1"),
        U::Change);
    ASSERT_TRUE(check.Allowed);
    EXPECT_EQ(check.Keyword, QStringLiteral("UPDATE"));
    // Names come back in upper case and once each: :sqlpa1 and :SQLPA1 are the same parameter.
    EXPECT_EQ(check.Parameters, QStringList({QStringLiteral("SQLPA1"), QStringLiteral("SQLPA2")}));
    EXPECT_EQ(check.Shape, QStringLiteral("UPDATE G_AM01 SET A = :SQLPA1, B = ?, C = ? WHERE D = :SQLPA2 AND E = :SQLPA1"));
    EXPECT_FALSE(check.Shape.contains(QStringLiteral("secret")));
    // A colon inside a literal or an array slice is no parameter.
    EXPECT_TRUE(CheckStatement(QStringLiteral("SELECT ':X', A[1:2] FROM T"), U::Read).Parameters.isEmpty());

    // The text grows to 1105 characters, yet its shape may have no more than 201.
    QString longSql = QStringLiteral("SELECT ");
    for (int i = 0; i < 100; ++i)
        longSql += QStringLiteral("COLUMN_%1, ").arg(i);
    longSql += QStringLiteral("X FROM T");
    EXPECT_LE(CheckStatement(longSql, U::Read).Shape.size(), 201);
}

TEST(StatementGate, NamesTheWordsItUsesAndEveryStarOutsideCount)
{
    const struct {
        const char *sql;
        // True for a star anywhere but in COUNT(*), blanks inside the brackets allowed.
        // Multiplication counts as well, so A * 2 sets it, while stars in literals and comments do
        // not.
        bool selectsAll;
        // Names holds keywords and functions too, such as SELECT and COUNT. Unquoted words are
        // stored in upper case; quoted ones keep their case and have doubled quotes undone, so
        // "A""B" is listed as A"B.
        const char *named;    // a name the statement uses
        const char *notNamed; // one it does not
    } cases[] = {
        {"SELECT * FROM G_AE01_A1", true, "G_AE01_A1", "USERPASSWORD"},
        {"SELECT U.* FROM g_ae01_a1 U", true, "G_AE01_A1", "g_ae01_a1"},
        {"SELECT COUNT(*) FROM G_AE01_A1", false, "COUNT", "*"},
        {"SELECT COUNT( * ) FROM T", false, "T", ""},
        {"SELECT A * 2 FROM T", true, "A", ""},
        {"SELECT '*' FROM T -- *", false, "SELECT", "*"},
        {"SELECT /* * */ A FROM T", false, "A", ""},
        {"select userpassword from t", false, "USERPASSWORD", "userpassword"},
        {"SELECT \"userpassword\" FROM T", false, "userpassword", "USERPASSWORD"},
        {"SELECT \"A\"\"B\" FROM T", false, "A\"B", "\"A\"\"B\""},
        {"SELECT 'USERPASSWORD' FROM T", false, "T", "USERPASSWORD"},
    };
    for (const auto &c : cases) {
        const TStatementCheck check = CheckStatement(QString::fromUtf8(c.sql), U::Read);
        ASSERT_TRUE(check.Allowed) << c.sql;
        EXPECT_EQ(check.SelectsAll, c.selectsAll) << c.sql;
        EXPECT_TRUE(check.Names.contains(QString::fromUtf8(c.named))) << c.sql;
        // An empty string in the table means that the row has no name to rule out.
        if (*c.notNamed) {
            EXPECT_FALSE(check.Names.contains(QString::fromUtf8(c.notNamed))) << c.sql;
        }
    }
    // What goes to the database: the text as given, its parameters' names in
    // upper case (the binding looks for them so), literals untouched.
    EXPECT_EQ(CheckStatement(QStringLiteral("UPDATE T SET A = :sqlpa1, B = ':sqlpa1' WHERE C = :SqlPa2"), U::Change).Text,
              QStringLiteral("UPDATE T SET A = :SQLPA1, B = ':sqlpa1' WHERE C = :SQLPA2"));
}
