// Why a write failed: the reason the caller reads (LastFailure) and the one
// line the log gets, which holds keys and numbers but never a password or a
// patient's text.
#include "ClinicTestKit.h"
#include "DataLogCapture.h"
#include "TestProgramFolder.h"

#include <gtest/gtest.h>


namespace {

// Gives each test a small table that can refuse a row in two ways, by its primary key or by the
// unique NOTE, so a test can choose which constraint fails.
class FailureTrail : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the CREATE TABLE needs the database it sets up.
        FreshDatabaseTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T_TRAIL (ID INTEGER NOT NULL PRIMARY KEY, NOTE VARCHAR(60), "
                            "CONSTRAINT UQ_T_TRAIL_NOTE UNIQUE (NOTE))"));
    }
    // Returns false on a database error instead of throwing. The operation name and the ID are
    // handed over for the log; the note goes in as a statement parameter alone, so a note found in
    // the log could come just from the database's message.
    bool insert(int id, const QString &note)
    {
        return SqlKit(dm()).RunWriteOperation({"TrailInsert", {{"ID", id}}}, [&](WriteTransaction &tx) {
            tx.Execute(QStringLiteral("INSERT INTO T_TRAIL (ID, NOTE) VALUES (:ID, :NOTE)"),
                       {{QStringLiteral("ID"), id}, {QStringLiteral("NOTE"), note}});
        });
    }
    int rows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM T_TRAIL")).toInt(); }
};

TEST_F(FailureTrail, TheDatabasesReasonReachesTheCallerWholeAndTheLogWithoutTheValuesItQuotes)
{
    const QString complaint = QStringLiteral("主诉:反复咳嗽两周");
    ASSERT_TRUE(insert(1, complaint));
    // Capturing starts after the successful insert, so what it holds belongs to the failing one.
    DataLogCapture log;
    // ID 2 is still free, so it is the repeated note that breaks a constraint, not the primary
    // key.
    EXPECT_FALSE(insert(2, complaint));

    const TDataFailure failure = TMyDataModule::LastFailure();
    EXPECT_EQ(failure.Kind, TDataFailure::TKind::Database);
    EXPECT_EQ(failure.Operation, QStringLiteral("TrailInsert"));
    EXPECT_TRUE(failure.Reason.contains(QStringLiteral("UQ_T_TRAIL_NOTE"))) << failure.Reason.toStdString();
    // The caller may show the database's whole text to the user at the desk.
    EXPECT_TRUE(failure.Reason.contains(complaint)) << failure.Reason.toStdString();

    const QStringList lines = log.Taken();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TrailInsert ID=2 failed: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("UQ_T_TRAIL_NOTE"))) << lines[0].toStdString();
    // Looks for a fragment of the complaint, so a value that was merely shortened in the log would
    // be caught too.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("咳嗽"))) << lines[0].toStdString();
    EXPECT_EQ(rows(), 1);
}

TEST_F(FailureTrail, ATypedPasswordNeverReachesTheLog)
{
    // An operator whose name does not fit its column: the write fails in the
    // database after the password was worked into its stored form.
    const QString password = QStringLiteral("Pw7731x");
    TOperatorValues v;
    v.xm = QString(60, QChar(0x5F20));
    v.mima = password;
    v.bumenbianhao = 1;
    DataLogCapture log;
    // The operation answers -1 where a new operator's number would stand; the cause has to be read
    // from LastFailure.
    EXPECT_EQ(dm().CaoZuoYuan_ZengJia(nullptr, v), -1);
    const TDataFailure failure = TMyDataModule::LastFailure();
    EXPECT_EQ(failure.Operation, QStringLiteral("CaoZuoYuan_ZengJia"));
    EXPECT_FALSE(failure.Reason.isEmpty());
    const QStringList lines = log.Taken();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(password));
    EXPECT_FALSE(lines[0].contains(QStringLiteral("$pb$")));
    // The caller's reason must be free of the password as well, unlike the duplicate note above,
    // which the caller does get to see.
    EXPECT_FALSE(failure.Reason.contains(password));
}

TEST_F(FailureTrail, AnInnerRefusalIsTheReasonOfTheOperationThatCalledItAndIsLoggedOnce)
{
    DataLogCapture log;
    TSqlKit &kit = SqlKit(dm());
    // The inner refusal is caught at the inner call and comes back as false, so the outer body has
    // to throw to undo its own work. EGuardFailed carries no text; the outer failure therefore
    // takes over the inner reason and its Refused kind, but under the name Outer.
    const bool ok = kit.RunWriteOperation({"Outer", {{"DOC", 7}}}, [&](WriteTransaction &tx) {
        // Written before the inner call fails, so that the row count of 0 at the end proves the
        // outer transaction was rolled back.
        tx.Execute(QStringLiteral("INSERT INTO T_TRAIL (ID, NOTE) VALUES (1, 'a')"));
        const bool inner = kit.RunWriteOperation({"Inner", {{"LINE", 3}}}, [&](WriteTransaction &) {
            throw ERefusal(QStringLiteral("库存不足"));
        });
        if (!inner)
            throw EGuardFailed();
    });
    EXPECT_FALSE(ok);
    const TDataFailure failure = TMyDataModule::LastFailure();
    EXPECT_EQ(failure.Kind, TDataFailure::TKind::Refused);
    EXPECT_EQ(failure.Operation, QStringLiteral("Outer"));
    EXPECT_EQ(failure.Reason, QStringLiteral("库存不足"));
    // One line for both levels, with the outer key DOC=7 and without the inner LINE=3. Taken also
    // empties the capture, which the later check for an empty log relies on.
    EXPECT_EQ(log.Taken(), QStringList{QStringLiteral("Outer DOC=7 refused: 库存不足")});
    EXPECT_EQ(rows(), 0);

    // An inner failure the operation goes past is no failure of it.
    EXPECT_TRUE(kit.RunWriteOperation({"Outer", {}}, [&](WriteTransaction &) {
        // The false result is ignored and the outer body ends normally, so the outer operation
        // succeeds. That must also clear the failure the inner call left behind.
        kit.RunWriteOperation({"Inner", {}}, [&](WriteTransaction &) { throw ERefusal(QStringLiteral("x")); });
    }));
    EXPECT_FALSE(TMyDataModule::LastFailure().Failed());
    EXPECT_TRUE(log.Taken().isEmpty());
}

TEST_F(FailureTrail, AWriteThatMustStartOverDoesSoInAFreshTransactionAndSaysWhyWhenItGivesUp)
{
    DataLogCapture log;
    TSqlKit &kit = SqlKit(dm());
    // Lives outside the lambda because a rollback undoes the database work but not a C++ variable.
    int attempts = 0;
    // The 3 is the limit of attempts. The counter reaches 1 and 2, each time throwing ETryAgain,
    // and the third pass ends normally and commits.
    EXPECT_TRUE(kit.RunWriteOperation({"Retried", {}}, 3, [&](WriteTransaction &tx) {
        // Each attempt inserts the same ID 1. Had an earlier attempt's row survived, the primary
        // key would refuse this one.
        tx.Execute(QStringLiteral("INSERT INTO T_TRAIL (ID, NOTE) VALUES (1, 'a')"));
        if (++attempts < 3)
            throw ETryAgain(QStringLiteral("忙"));
    }));
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(rows(), 1); // the attempts before were rolled back
    EXPECT_TRUE(log.Taken().isEmpty());

    attempts = 0;
    // Here each attempt throws, so the operation gives up after the third. The text of the
    // exception becomes the reason, and the three attempts leave a single log line.
    EXPECT_FALSE(kit.RunWriteOperation({"Retried", {{"ID", 2}}}, 3, [&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("INSERT INTO T_TRAIL (ID, NOTE) VALUES (2, 'b')"));
        ++attempts;
        throw ETryAgain(QStringLiteral("其他工作站正忙"));
    }));
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, QStringLiteral("其他工作站正忙"));
    EXPECT_EQ(log.Taken().size(), 1);

    // Inside a caller's transaction only the caller can start over.
    attempts = 0;
    // The inner operation may try 3 times but gets 1 attempt: starting over needs a fresh
    // transaction, and this one belongs to the caller and holds the caller's work.
    EXPECT_FALSE(kit.RunWriteOperation({"Caller", {}}, [&](WriteTransaction &) {
        if (!kit.RunWriteOperation({"Retried", {}}, 3, [&](WriteTransaction &) {
                ++attempts;
                throw ETryAgain(QStringLiteral("忙"));
            }))
            throw EGuardFailed();
    }));
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(rows(), 1);
}

TEST_F(FailureTrail, AnUpdateConflictStartsAnOperationOverAloneAndTellsACallerInsideItsTransaction)
{
    // The single row both desks fight over; each case starts with its note at "a".
    ASSERT_TRUE(insert(1, QStringLiteral("a")));
    TSqlKit &kit = SqlKit(dm());
    // Both desks run this same statement, "there" from the other desk and "here" from this one, so
    // the stored note tells whose change won.
    const QString change = QStringLiteral("UPDATE T_TRAIL SET NOTE = :NOTE WHERE ID = 1");
    auto note = [&] { return scalar(QStringLiteral("SELECT NOTE FROM T_TRAIL WHERE ID = 1")).toString(); };

    // The other desk changes the row and commits only once this desk's write
    // has begun: the row this desk then changes is one it cannot see.
    struct Case {
        const char *what;
        std::function<bool()> write; // this desk's write
        bool stored;                 // whether this desk's change is stored in the end
        bool conflict;               // whether its failure says another desk got there first
    };
    // The case lambdas count into this variable by reference, so it is declared before them and
    // set back to 0 for each case.
    int attempts = 0;
    const Case cases[] = {
        {"alone, with attempts to spare",
         [&] {
             return kit.RunWriteOperation({"Again", {{"ID", 1}}}, 3, [&](WriteTransaction &tx) {
                 ++attempts;
                 tx.Execute(change, {{QStringLiteral("NOTE"), QStringLiteral("here")}}, TRowGuard::ExactlyOne);
             });
         },
         true, false},
        {"alone, in one attempt",
         [&] {
             return kit.RunWriteOperation({"Once", {{"ID", 1}}}, [&](WriteTransaction &tx) {
                 ++attempts;
                 tx.Execute(change, {{QStringLiteral("NOTE"), QStringLiteral("here")}});
             });
         },
         false, true},
        {"inside a caller's transaction",
         [&] {
             bool inner = true;
             const bool outer = kit.RunWriteOperation({"Caller", {}}, [&](WriteTransaction &) {
                 // Despite its 3 attempts this one runs once, because it is inside the caller's
                 // transaction.
                 inner = kit.RunWriteOperation({"Inner", {{"ID", 1}}}, 3, [&](WriteTransaction &tx) {
                     ++attempts;
                     tx.Execute(change, {{QStringLiteral("NOTE"), QStringLiteral("here")}});
                 });
                 // The caller learns why, and that it may start over.
                 EXPECT_TRUE(TMyDataModule::LastFailure().Conflict);
                 // Turns the inner false into an exception that passes the database's text on. The
                 // caller has one attempt itself, so it fails too, and the outcome must still be
                 // marked as a conflict with that text as its reason.
                 if (!inner)
                     throw ETryAgain(TMyDataModule::LastFailure().Reason);
             });
             return outer && inner;
         },
         false, true},
    };
    for (const Case &c : cases) {
        attempts = 0;
        bool wrote = false;
        TDataFailure why;
        // The first callback is the other desk's change, the second this desk's write, which runs
        // into it.
        WhileAnotherDeskHolds(
            dm(),
            [&](TMyDataModule &other) {
                ASSERT_TRUE(SqlKit(other).RunWriteOperation([&](WriteTransaction &tx) {
                    tx.Execute(change, {{QStringLiteral("NOTE"), QStringLiteral("there")}}, TRowGuard::ExactlyOne);
                }));
            },
            [&] {
                wrote = c.write();
                // Copied at once, before the reads and writes further down can replace the last
                // failure.
                why = TMyDataModule::LastFailure();
            });
        EXPECT_EQ(wrote, c.stored) << c.what;
        EXPECT_EQ(note(), c.stored ? QStringLiteral("here") : QStringLiteral("there")) << c.what;
        EXPECT_EQ(why.Conflict, c.conflict) << c.what;
        // A stored change took 2 attempts: the first met the conflict, the second ran in a new
        // transaction that sees the other desk's commit. The other two cases stop after 1.
        EXPECT_EQ(attempts, c.stored ? 2 : 1) << c.what;
        if (c.conflict) {
            EXPECT_TRUE(why.Reason.contains(QStringLiteral("update conflicts with concurrent update")))
                << c.what << ": " << why.Reason.toStdString();
        }
        // Neither a conflict nor a retry may leave a transaction open on this connection, or the
        // next case would run inside it.
        EXPECT_EQ(dm().TransactionDepth(), 0) << c.what;
        // Puts the note back. Otherwise a "there" left by one case could pass for the other desk's
        // change in the next.
        ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
            tx.Execute(change, {{QStringLiteral("NOTE"), QStringLiteral("a")}});
        }));
    }
}

// A table with one column for each type the reader offers: row 1 has a value in each, row 2 has
// NULL in all but its key.
class RowReading : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T_ROWS (ID BIGINT NOT NULL PRIMARY KEY, MC VARCHAR(20), DJ NUMERIC(18,4), "
                            "TS TIMESTAMP, D DATE, FLAG BOOLEAN, N INTEGER, X DOUBLE PRECISION)"));
        // The spaces around the name are deliberate test data: Text must keep them and Trimmed
        // must drop them.
        exec(QStringLiteral("INSERT INTO T_ROWS VALUES (1, ' 黄芪 ', 12.3456, '2026-03-01 08:30:00', '2026-03-01', TRUE, "
                            "7, 0.25)"));
        exec(QStringLiteral("INSERT INTO T_ROWS VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    }
};

TEST_F(RowReading, ColumnsAreReadByNameInAnyOrderAndNullReadsAsItsDocumentedDefault)
{
    // The columns are selected in the reverse of the table's order, so a reader that went by table
    // position would pick wrong values.
    QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT X, N, FLAG, D, TS, DJ, MC, ID FROM T_ROWS ORDER BY ID"));
    TRowReader row(q);
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.Int64("ID"), 1);
    EXPECT_EQ(row.Text("MC"), QStringLiteral(" 黄芪 "));
    EXPECT_EQ(row.Trimmed("mc"), QStringLiteral("黄芪")); // any letter case
    // The raw amount counts ten-thousandths: 12.3456 times 10000 is 123456.
    EXPECT_EQ(row.Money("DJ"), Money::fromRaw(123456));
    EXPECT_EQ(row.DateTime("TS"), QDateTime(QDate(2026, 3, 1), QTime(8, 30)));
    EXPECT_EQ(row.Date("D"), QDate(2026, 3, 1));
    EXPECT_TRUE(row.Bool("FLAG"));
    EXPECT_EQ(row.Int("N"), 7);
    EXPECT_DOUBLE_EQ(row.Double("X"), 0.25);
    EXPECT_FALSE(row.IsNull("MC"));

    ASSERT_TRUE(row.Next());
    // A NULL reads as 0, false or an empty text, just like a stored value of that kind, so IsNull
    // is what tells them apart.
    for (const char *column : {"MC", "DJ", "TS", "D", "FLAG", "N", "X"})
        EXPECT_TRUE(row.IsNull(column)) << column;
    EXPECT_EQ(row.Text("MC"), QString());
    EXPECT_EQ(row.Money("DJ"), Money());
    EXPECT_FALSE(row.DateTime("TS").isValid());
    EXPECT_FALSE(row.Date("D").isValid());
    EXPECT_FALSE(row.Bool("FLAG"));
    EXPECT_EQ(row.Int("N"), 0);
    EXPECT_EQ(row.Double("X"), 0.0);
    EXPECT_FALSE(row.Next());
    EXPECT_FALSE(q.isActive()); // finished at its end
}

TEST_F(RowReading, AColumnTheResultDoesNotHaveFailsNamingIt)
{
    QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT ID, MC FROM T_ROWS ORDER BY ID"));
    TRowReader row(q);
    ASSERT_TRUE(row.Next());
    try {
        // Must throw rather than return an empty text, which would look the same as a NULL column.
        row.Text("MCC");
        FAIL() << "a misspelt column was read";
    } catch (const EPardexaError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("MCC"))) << e.message().toStdString();
    }
    // A name asked for again by another literal of the same text is the same column.
    const QByteArray again("MC");
    // The byte array holds its own copy of the name at another address, so the lookup has to
    // compare the text and not the pointer.
    EXPECT_EQ(row.Trimmed(again.constData()), QStringLiteral("黄芪"));
}

TEST_F(RowReading, EveryStatementKeepsItsOwnColumnsWhenItIsReadAgain)
{
    // The columns of a statement are taken from the driver once per text;
    // texts that differ only in their order of columns never share them.
    const QString idFirst = QStringLiteral("SELECT ID, MC FROM T_ROWS WHERE ID = 1");
    const QString nameFirst = QStringLiteral("SELECT MC, ID FROM T_ROWS WHERE ID = 1");
    // The first round meets each text for the first time, the second meets it again. With both
    // texts in each round, columns mixed up between them would make ID read the name's value.
    for (int round = 0; round < 2; ++round) {
        for (const QString &sql : {idFirst, nameFirst}) {
            SCOPED_TRACE(sql.toStdString());
            {
                // The block finishes this query and its reader before the same text is opened once
                // more below.
                QSqlQuery q = SqlKit(dm()).OpenQuery(sql);
                TRowReader row(q);
                ASSERT_TRUE(row.Next());
                EXPECT_EQ(row.Int64("ID"), 1);
                EXPECT_EQ(row.Trimmed("MC"), QStringLiteral("黄芪"));
            }
            QSqlQuery q = SqlKit(dm()).OpenQuery(sql);
            const TQueryRows rows = ReadQueryRows(q);
            // Fields keeps the order of the SELECT list, which is the one thing that differs
            // between the two statements.
            EXPECT_EQ(rows.Fields, sql == idFirst ? (QStringList{QStringLiteral("ID"), QStringLiteral("MC")})
                                                  : (QStringList{QStringLiteral("MC"), QStringLiteral("ID")}));
            ASSERT_EQ(rows.Rows.size(), 1);
            EXPECT_EQ(rows.Value(0, QStringLiteral("ID")).toLongLong(), 1);
        }
    }
}

} // namespace
