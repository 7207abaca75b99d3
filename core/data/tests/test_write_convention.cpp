/*
 * Runs the write helpers against a small table and checks what stays stored after success, failure
 * and nesting. An operation opens a transaction level, passes it to a callable and commits when
 * that returns; a failed row guard or an exception rolls the level back and comes out as false, or
 * -1 for a key operation. A level inside another is a savepoint, so its work lasts only if the
 * outermost level commits. Statements are prepared once per text and dropped when the transaction
 * ends. The update builder supplies statement texts and the binds that belong to them.
 */
#include "TestProgramFolder.h"
#include "UMoney.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

// Gives each test its own T_DOC. The primary key on SN matters: inserting a number twice is how
// several tests make a statement fail.
class WriteConvention : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because the CREATE TABLE needs the database it
        // prepares.
        FreshDatabaseTest::SetUp();
        exec(QStringLiteral("CREATE TABLE T_DOC (SN INTEGER NOT NULL PRIMARY KEY, MC VARCHAR(20), NOTE VARCHAR(50), "
                            "QTY INTEGER, R_GUID VARCHAR(50), R_LASTMODIFYTIME TIMESTAMP)"));
    }
    // The condition is appended to the statement as it stands, so pass literal SQL only. The
    // default 1=1 keeps the WHERE valid and counts all rows.
    int count(const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM T_DOC WHERE ") + where).toInt();
    }
    // Returns nothing because a failure arrives as an exception from Execute, which the
    // surrounding operation turns into its result. MC holds 20 characters, so texts that are meant
    // to be stored must fit; "kept until the end" uses 18.
    void insert(WriteTransaction &tx, int sn, const QString &mc)
    {
        tx.Execute(QStringLiteral("INSERT INTO T_DOC (SN, MC, R_GUID, R_LASTMODIFYTIME) "
                                  "VALUES (:SN, :MC, FUN_GENUUID_D(), LOCALTIMESTAMP)"),
                   {{QStringLiteral("SN"), sn}, {QStringLiteral("MC"), Bind::Text(mc)}});
    }
};

TEST_F(WriteConvention, GuardThatMatchesNoRowStoresNothingOfTheOperation)
{
    // Both inserts succeed. The UPDATE is valid SQL that matches no row, and only the AtLeastOne
    // guard makes that a failure, which then takes the two inserts with it.
    const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 1, QStringLiteral("first"));
        insert(tx, 2, QStringLiteral("second"));
        tx.Execute(QStringLiteral("UPDATE T_DOC SET QTY = 1 WHERE SN = 99"), {}, TRowGuard::AtLeastOne);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(WriteConvention, ExactlyOneGuardRefusesTwoRows)
{
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 1, QStringLiteral("a"));
        insert(tx, 2, QStringLiteral("a"));
    }));
    // The statement matches both rows named 'a'. The number is known only after it has run, so the
    // guard depends on the rollback to take the two changes back; the count of 0 below checks
    // that.
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("UPDATE T_DOC SET QTY = 5 WHERE MC = 'a'"), {}, TRowGuard::ExactlyOne);
    }));
    EXPECT_EQ(count(QStringLiteral("QTY = 5")), 0);
    // The same guard lets the statement through when it hits a single row.
    EXPECT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("UPDATE T_DOC SET QTY = 5 WHERE SN = 1"), {}, TRowGuard::ExactlyOne);
    }));
    EXPECT_EQ(count(QStringLiteral("QTY = 5")), 1);
}

TEST_F(WriteConvention, FailingHelperInsideAnOperationUndoesOnlyItsSavepointThenTheWhole)
{
    // These flags carry the findings out of the callable. The exception itself ends inside
    // RunWriteOperation, so without them the test could not tell whether the catch block was
    // reached.
    bool sawOwnRowAfterHelperFailed = false;
    bool helperRaised = false;
    const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 1, QStringLiteral("kept until the end"));
        try {
            // The helper opens a level of its own inside the operation and, unlike
            // RunWriteOperation, lets the error out as an exception.
            SqlKit(dm()).APPExeDelUpdSQLWithouParam(QStringLiteral("INSERT INTO T_DOC (SN) VALUES (1)")); // duplicate key
        } catch (const EPardexaError &) {
            helperRaised = true;
            // Only the helper's own level was undone: the row above is still here.
            QSqlQuery q = tx.Query(QStringLiteral("SELECT COUNT(*) FROM T_DOC"));
            sawOwnRowAfterHelperFailed = q.next() && q.value(0).toInt() == 1;
            // The helper's level is already closed when its exception arrives, so only the
            // operation's own level is left.
            EXPECT_EQ(dm().TransactionDepth(), 1);
            throw; // the operation fails as a whole
        }
    });
    EXPECT_TRUE(helperRaised);
    EXPECT_TRUE(sawOwnRowAfterHelperFailed);
    EXPECT_FALSE(ok);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(WriteConvention, NestedOperationFailureLeavesTheOuterWorkAndOnlyTheOuterCommitIsDurable)
{
    // Starts as true, so the false expected below must come from the inner operation.
    bool innerResult = true;
    const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 1, QStringLiteral("outer"));
        innerResult = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &inner) {
            // The outermost level is 1 and each nested one adds one.
            EXPECT_EQ(inner.Level(), 2);
            insert(inner, 2, QStringLiteral("inner"));
            // There is no row 42, so the guard fails and row 2, inserted just before, goes back
            // with the savepoint.
            inner.Execute(QStringLiteral("DELETE FROM T_DOC WHERE SN = 42"), {}, TRowGuard::AtLeastOne);
        });
        // A further inner operation still works after the failed one, so the outer transaction
        // remains usable.
        EXPECT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &inner) { insert(inner, 3, QStringLiteral("inner ok")); }));
    });
    EXPECT_FALSE(innerResult);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count(QStringLiteral("SN = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SN = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SN = 3")), 1);

    // An outer failure takes the committed inner level with it.
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        // The inner operation reports success although its row is not final yet. The duplicate of
        // row 1 then fails the outer level, and row 4 disappears with it.
        EXPECT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &inner) { insert(inner, 4, QStringLiteral("x")); }));
        insert(tx, 1, QStringLiteral("duplicate"));
    }));
    EXPECT_EQ(count(QStringLiteral("SN = 4")), 0);
}

TEST_F(WriteConvention, KeyOperationAnswersMinusOneOnFailure)
{
    // On success the callable's own return value is passed on.
    EXPECT_EQ(SqlKit(dm()).RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        insert(tx, 7, QStringLiteral("ok"));
        return 7;
    }), 7);
    // Key 7 is already taken, so the insert throws and the return is not reached.
    EXPECT_EQ(SqlKit(dm()).RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        insert(tx, 7, QStringLiteral("again"));
        return 7;
    }), -1);
    // Exceptions of other types are caught as well, not only EPardexaError.
    EXPECT_EQ(SqlKit(dm()).RunKeyOperation([&](WriteTransaction &) -> qint64 { throw std::runtime_error("anything"); }), -1);
    EXPECT_EQ(count(), 1);
}

TEST_F(WriteConvention, TransactionsMustEndInReverseOrder)
{
    WriteTransaction outer(dm());
    // Held by a pointer so that the test can end the inner transaction before the outer one; as
    // plain local variables both would live until the end of the test.
    auto inner = std::make_unique<WriteTransaction>(dm());
    // Refused while the inner level is open. The refusal must leave the outer transaction intact,
    // since it is committed properly a few steps later.
    EXPECT_THROW(outer.Commit(), EPardexaError);
    inner->Commit();
    inner.reset();
    outer.Commit();
    // A transaction can be committed once; a second call throws instead of doing nothing.
    EXPECT_THROW(outer.Commit(), EPardexaError);
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(WriteConvention, NotConnectedOperationsFail)
{
    // With the connection closed the operation must answer false without letting an exception out,
    // and must not count a level that never began.
    dm().FDConnection_MainFireBird.Close();
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { insert(tx, 1, QStringLiteral("x")); }));
    EXPECT_EQ(dm().TransactionDepth(), 0);
}

TEST_F(WriteConvention, UpdateBuilderSetsOnlyGivenValues)
{
    // Starting values for the updates below: a quantity that must survive and a stamp from the
    // year 2000 that must move.
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("INSERT INTO T_DOC (SN, MC, NOTE, QTY, R_LASTMODIFYTIME) "
                                  "VALUES (1, 'name', 'note', 3, TIMESTAMP '2000-01-01 00:00:00')"));
    }));

    // Without values the builder still produces a valid statement that only moves the stamp.
    // Callers that want no write in that case have to ask HasValues() first.
    TUpdateBuilder none(QStringLiteral("T_DOC"));
    EXPECT_FALSE(none.HasValues());
    EXPECT_EQ(none.Sql(QStringLiteral("SN = :SN")),
              QStringLiteral("UPDATE T_DOC SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE SN = :SN"));

    TUpdateBuilder change(QStringLiteral("T_DOC"));
    // Texts are trimmed, so MC becomes "new name". The three blanks for NOTE trim to nothing and,
    // with emptyAsNull, are written as NULL. The empty optional for QTY keeps that column out of
    // the statement altogether.
    change.Text(QStringLiteral("MC"), std::optional<QString>(QStringLiteral("  new name  ")))
        .Text(QStringLiteral("NOTE"), std::optional<QString>(QStringLiteral("   ")), /*emptyAsNull=*/true)
        .Value(QStringLiteral("QTY"), std::optional<int>());
    // The stamp comes first, then the columns in the order they were given.
    EXPECT_EQ(change.Sql(QStringLiteral("SN = :SN")),
              QStringLiteral("UPDATE T_DOC SET R_LASTMODIFYTIME = LOCALTIMESTAMP, MC = :MC, NOTE = :NOTE WHERE SN = :SN"));
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        // Binds() joins the key for the condition to the collected values, so the statement and
        // its values have to come from the same builder.
        tx.Execute(change.Sql(QStringLiteral("SN = :SN")), change.Binds({{QStringLiteral("SN"), 1}}), TRowGuard::AtLeastOne);
    }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MC FROM T_DOC")).toString(), QStringLiteral("new name"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NOTE FROM T_DOC")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT QTY FROM T_DOC")).toInt(), 3); // absent: unchanged
    EXPECT_GT(scalar(QStringLiteral("SELECT EXTRACT(YEAR FROM R_LASTMODIFYTIME) FROM T_DOC")).toInt(), 2000);

    // A given empty text is written as an empty text unless asked otherwise.
    TUpdateBuilder emptyText(QStringLiteral("T_DOC"), /*stampModifyTime=*/false);
    // The optional does hold a value, a null QString, so the column is part of the update; only an
    // optional without a value leaves it out.
    emptyText.Text(QStringLiteral("MC"), std::optional<QString>(QString()));
    EXPECT_EQ(emptyText.Sql(QStringLiteral("SN = 1")), QStringLiteral("UPDATE T_DOC SET MC = :MC WHERE SN = 1"));
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { tx.Execute(emptyText.Sql(QStringLiteral("SN = 1")), emptyText.Binds({})); }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MC FROM T_DOC")), QVariant(QString()));

    // Names become part of the SQL text and cannot be bound, so the constructor refuses anything
    // that is not a plain name. The next check shows the same for column names.
    EXPECT_THROW(TUpdateBuilder(QStringLiteral("T_DOC; DROP")), EPardexaError);
    EXPECT_THROW(TUpdateBuilder(QStringLiteral("T_DOC")).Text(QStringLiteral("MC = 1, QTY"), std::optional<QString>(QStringLiteral("x"))),
                 EPardexaError);
}

TEST_F(WriteConvention, UpdateBuilderRefusesANameGivenTwice)
{
    TUpdateBuilder twice(QStringLiteral("T_DOC"));
    twice.Text(QStringLiteral("MC"), std::optional<QString>(QStringLiteral("a")));
    // A second value for MC would put the column into the SET list twice and need the same
    // placeholder for two values. Computed() is held to the same rule.
    EXPECT_THROW(twice.Text(QStringLiteral("MC"), std::optional<QString>(QStringLiteral("b"))), EPardexaError);
    EXPECT_THROW(twice.Computed(QStringLiteral("MC"), QStringLiteral("'c'")), EPardexaError);
    // The stamp is the builder's own column; the key must not reuse a value's name.
    EXPECT_THROW(twice.Computed(QStringLiteral("R_LASTMODIFYTIME"), QStringLiteral("LOCALTIMESTAMP")), EPardexaError);
    // The condition's :MC would collide with the new value's :MC, and one of the two would be
    // lost.
    EXPECT_THROW(twice.Binds({{QStringLiteral("MC"), 1}}), EPardexaError);
    // MC and SN make two, so the refused calls above left nothing behind in the builder.
    EXPECT_EQ(twice.Binds({{QStringLiteral("SN"), 1}}).size(), 2);
    // An absent value claims nothing.
    TUpdateBuilder absent(QStringLiteral("T_DOC"), /*stampModifyTime=*/false);
    absent.Value(QStringLiteral("QTY"), std::optional<int>()).Value(QStringLiteral("QTY"), std::optional<int>(3));
    // Allowed here because this builder was told not to set the stamp itself. A computed column
    // puts its expression straight into the statement and needs no bind.
    absent.Computed(QStringLiteral("R_LASTMODIFYTIME"), QStringLiteral("LOCALTIMESTAMP"));
    EXPECT_EQ(absent.Sql(QStringLiteral("SN = :SN")),
              QStringLiteral("UPDATE T_DOC SET QTY = :QTY, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE SN = :SN"));
}

TEST_F(WriteConvention, AStatementAfterTheCommitIsRefused)
{
    WriteTransaction tx(dm());
    insert(tx, 1, QStringLiteral("committed"));
    tx.Commit();
    // After the commit the object refuses to write and to read, so a late statement cannot slip
    // through outside the transaction and be stored on its own.
    EXPECT_THROW(insert(tx, 2, QStringLiteral("outside any transaction")), EPardexaError);
    EXPECT_THROW(tx.Query(QStringLiteral("SELECT COUNT(*) FROM T_DOC")), EPardexaError);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("SN = 2")), 0);
}

TEST_F(WriteConvention, AnInnerLevelThatCannotBeUndoneKeepsTheOuterFromCommitting)
{
    // The callable returns normally here, yet the result must be false: after a failed undo the
    // transaction may no longer commit, whatever the caller makes of the inner result.
    const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 1, QStringLiteral("outer"));
        const bool inner = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &level2) {
            // The test relies on SP1 being the savepoint name of level 2. Under another name the
            // RELEASE itself would fail, the inner level would be undone normally and the
            // expectations below would no longer hold.
            insert(level2, 2, QStringLiteral("inner"));
            // The savepoint is gone, so the inner failure cannot be undone.
            level2.Execute(QStringLiteral("RELEASE SAVEPOINT SP1"));
            throw std::runtime_error("inner failure");
        });
        EXPECT_FALSE(inner);
        // Whatever the caller does, the half-done inner work is not committed.
        EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &other) { insert(other, 3, QStringLiteral("x")); }));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(dm().TransactionDepth(), 0);
    // The next operation starts clean.
    EXPECT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { insert(tx, 4, QStringLiteral("later")); }));
    // Only row 4 exists, so the refusal to commit ended with the transaction it belonged to.
    EXPECT_EQ(count(), 1);
}

TEST_F(WriteConvention, TwoWorkstationsRacingForOneGuardedUpdateLoseNothing)
{
    exec(QStringLiteral("CREATE TABLE T_LOG (SN INTEGER NOT NULL PRIMARY KEY, NOTE VARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO T_DOC (SN, QTY) VALUES (1, 5)"));
    // The other workstation: a connection of its own to the same database.
    TFDConnection other(QStringLiteral("race_other_workstation"));
    // Copies the connection settings so that both connections reach the same database, while each
    // has its own transactions.
    other.Params = dm().FDConnection_MainFireBird.Params;
    other.Open();

    const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        QSqlQuery read = tx.Query(QStringLiteral("SELECT QTY FROM T_DOC WHERE SN = 1"));
        // A failing ASSERT leaves only this lambda, not the test, and to the operation that looks
        // like a normal return.
        ASSERT_TRUE(read.next());
        // seen is 5. The other workstation then brings the quantity to 4, so the update below,
        // which wants to write 4 where the quantity is 5, must not succeed. Without the condition
        // both would write 4, and two taken would count as one.
        const int seen = read.value(0).toInt();
        read.finish();
        // Written before the guarded update on purpose, so that the failure has something to undo;
        // the empty T_LOG is checked at the end.
        tx.Execute(QStringLiteral("INSERT INTO T_LOG (SN, NOTE) VALUES (1, 'taken')"));
        // Meanwhile the other workstation takes one and commits.
        QSqlQuery theirs(ConnectionDatabase(other));
        ASSERT_TRUE(theirs.exec(QStringLiteral("UPDATE T_DOC SET QTY = QTY - 1 WHERE SN = 1")));
        // Ours holds only while the quantity is still what we read: either no
        // row matches or the database reports the conflict.
        tx.Execute(QStringLiteral("UPDATE T_DOC SET QTY = :NEWQTY WHERE SN = 1 AND QTY = :SEEN"),
                   {{QStringLiteral("NEWQTY"), seen - 1}, {QStringLiteral("SEEN"), seen}}, TRowGuard::ExactlyOne);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(scalar(QStringLiteral("SELECT QTY FROM T_DOC WHERE SN = 1")).toInt(), 4) << "only theirs counted";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_LOG")).toInt(), 0) << "nothing of ours half-written";
    other.Close();
}

// --- statements prepared once per transaction -------------------------------

TEST_F(WriteConvention, AStatementReusedInOneTransactionGivesTheSameResultsAndLeavesNoOldValueBehind)
{
    const QString insertWithNote = QStringLiteral("INSERT INTO T_DOC (SN, MC, NOTE) VALUES (:SN, :MC, :NOTE)");
    const QString byNumber = QStringLiteral("SELECT MC, NOTE FROM T_DOC WHERE SN = :SN");
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        for (int sn = 1; sn <= 3; ++sn)
            insert(tx, sn, QStringLiteral("line %1").arg(sn));
        // The three inserts differ only in their bound values, and the statement is kept by its
        // text.
        EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), 1); // one text, prepared once
        tx.Execute(insertWithNote, {{QStringLiteral("SN"), 4}, {QStringLiteral("MC"), QStringLiteral("four")},
                                    {QStringLiteral("NOTE"), QStringLiteral("urgent")}});
        // The same statement again without the note: NULL, not "urgent".
        tx.Execute(insertWithNote, {{QStringLiteral("SN"), 5}, {QStringLiteral("MC"), QStringLiteral("five")}});
        // The query object ends with each pass, which frees the kept statement for the next
        // number.
        for (int sn = 1; sn <= 5; ++sn) {
            QSqlQuery q = tx.Query(byNumber, {{QStringLiteral("SN"), sn}});
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringList({"line 1", "line 2", "line 3", "four", "five"}).at(sn - 1));
            // Only row 4 was given a note. The helper's insert has no NOTE column, and row 5 left
            // the bind out.
            EXPECT_EQ(q.value(1).isNull(), sn != 4);
            EXPECT_FALSE(q.next());
        }
        // The helper's insert, the insert with a note and the select: three texts for ten
        // executions.
        EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), 3);
    }));
    EXPECT_EQ(count(), 5);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NOTE FROM T_DOC WHERE SN = 5")).isNull());
}

TEST_F(WriteConvention, AKeptStatementBindsMoneyExactlyWhicheverWayItsTextRanBefore)
{
    exec(QStringLiteral("CREATE TABLE T_AMT (SN INTEGER NOT NULL PRIMARY KEY, AMT NUMERIC(18,4))"));
    const QString insertAmount = QStringLiteral("INSERT INTO T_AMT (SN, AMT) VALUES (:SN, :AMT)");
    // Doubles and Money take turns, so the kept statement has to change how it binds AMT on each
    // run. Money counts in ten-thousandths: -2850 is -0.2850. Near 899999999999.9999 neighbouring
    // doubles lie about 0.00012 apart, too coarse for the fourth decimal.
    const QVariant amounts[] = {QVariant(2.5), Money::fromRaw(-2850).toVariant(), QVariant(1.25),
                                Money::fromRaw(8999999999999999).toVariant()};
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        for (int sn = 0; sn < 4; ++sn)
            tx.Execute(insertAmount, {{QStringLiteral("SN"), sn}, {QStringLiteral("AMT"), amounts[sn]}});
    }));
    // Compared as text that the database itself produces, so that reading the amounts back through
    // a double cannot hide a difference.
    const char *stored[] = {"2.5000", "-0.2850", "1.2500", "899999999999.9999"};
    for (int sn = 0; sn < 4; ++sn)
        EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(AMT AS VARCHAR(32)) FROM T_AMT WHERE SN = %1").arg(sn)).toString(),
                  QString::fromLatin1(stored[sn]));
    // A misspelt name is refused on a kept statement as on a new one.
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        // A valid row that makes sure the statement is already kept when the misspelt name comes.
        // It must vanish as well, because the second call fails the whole operation.
        tx.Execute(insertAmount, {{QStringLiteral("SN"), 9}, {QStringLiteral("AMT"), 1.0}});
        // A name the statement does not know is an error, whereas a parameter that is merely left
        // out, like NOTE in the previous test, is bound as NULL.
        tx.Execute(insertAmount, {{QStringLiteral("SN"), 10}, {QStringLiteral("AMOUNT"), 1.0}});
    }));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_AMT WHERE SN >= 9")).toInt() == 0);
}

TEST_F(WriteConvention, ATransactionThatEndsDropsItsStatementsAndTheNextOnePreparesAfresh)
{
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { insert(tx, 1, QStringLiteral("a")); }));
    // A commit empties the store of kept statements; the check after the failed operation below
    // shows the same for a rollback.
    EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), 0);
    EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 2, QStringLiteral("b"));
        insert(tx, 1, QStringLiteral("duplicate"));
    }));
    EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), 0);
    // A statement kept from an ended transaction would fail here: the driver
    // would run it in a transaction that no longer exists.
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) { insert(tx, 3, QStringLiteral("c")); }));
    // Rows 1 and 3 remain; row 2 went with the operation that failed on the duplicate.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(QStringLiteral("SN = 2")), 0);
}

TEST_F(WriteConvention, ASavepointThatRollsBackLeavesTheKeptStatementsUsable)
{
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        insert(tx, 1, QStringLiteral("outer"));
        // The inner level shares the outer one's statements. Its rollback to the savepoint does
        // not end the transaction, so they must stay valid.
        EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &inner) {
            insert(inner, 2, QStringLiteral("inner")); // the outer's statement, reused
            inner.Execute(QStringLiteral("UPDATE T_DOC SET QTY = 1 WHERE SN = 99"), {}, TRowGuard::AtLeastOne);
        }));
        // Third use of the same prepared insert, now after the rollback, which is the case this
        // test is about.
        insert(tx, 3, QStringLiteral("outer again"));
        QSqlQuery q = tx.Query(QStringLiteral("SELECT COUNT(*) FROM T_DOC"));
        // Counted inside the open transaction: rows 1 and 3 are there and row 2 is already gone.
        EXPECT_TRUE(q.next() && q.value(0).toInt() == 2);
    }));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count(QStringLiteral("SN = 2")), 0);
}

TEST_F(WriteConvention, AResultStillBeingReadIsNotRunAgainUnderItsReader)
{
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        for (int sn = 1; sn <= 3; ++sn)
            insert(tx, sn, QStringLiteral("x"));
        // One text for both readers, which differ only in the bound start number, so a lookup by
        // text alone would hand the same statement to both.
        const QString all = QStringLiteral("SELECT SN FROM T_DOC WHERE SN >= :SN ORDER BY SN");
        // Stays open during the loop. If the inner query ran on this same statement, it would
        // rebind it to 3 and replace the rows still to be read, and seen would not become 1, 2, 3.
        QSqlQuery outer = tx.Query(all, {{QStringLiteral("SN"), 1}});
        QList<int> seen;
        while (outer.next()) {
            seen << outer.value(0).toInt();
            // The same text for every row, as a loop over a document's lines does.
            QSqlQuery inner = tx.Query(all, {{QStringLiteral("SN"), 3}});
            EXPECT_TRUE(inner.next() && inner.value(0).toInt() == 3);
            // Closes the inner result before the next row asks for the same text again.
            inner.finish();
        }
        EXPECT_EQ(seen, QList<int>({1, 2, 3}));
    }));
}
