// Grouped reads: a window's load or an operation reads many values inside one
// ReadTransaction, which ends on every path.
#include "TestProgramFolder.h"
#include "UGridLink.h"
#include "UTransactionStart.h"
#include "UPardexaError.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Held once so that repeated lookups pass identical SQL text; the statement-count check in the
// first test depends on that.
const QString kClinicName = QStringLiteral("SELECT JIGOUMINGCHENG FROM G_AC01 WHERE LIUSHUISN = 1");

class ReadTransactionTest : public FreshDatabaseTest
{
protected:
    // Qt wants a connection closed and no handle to it alive before removeDatabase, so the handle
    // is a temporary that dies with its statement. Passing false keeps the lookup from opening the
    // connection again. The base class goes last, once the second connection has let go of the
    // database.
    void TearDown() override
    {
        if (QSqlDatabase::contains(QStringLiteral("other_workstation"))) {
            QSqlDatabase::database(QStringLiteral("other_workstation"), false).close();
            QSqlDatabase::removeDatabase(QStringLiteral("other_workstation"));
        }
        FreshDatabaseTest::TearDown();
    }

    // Another workstation: a connection of its own to the same database.
    QSqlDatabase otherWorkstation()
    {
        // The first call clones the data module's connection settings under a fixed name, and
        // later calls find that name again. A clone starts closed, so it is opened here, and a
        // failure is thrown because a returned handle could not report it.
        QSqlDatabase other = QSqlDatabase::contains(QStringLiteral("other_workstation"))
            ? QSqlDatabase::database(QStringLiteral("other_workstation"))
            : QSqlDatabase::cloneDatabase(ConnectionDatabase(dm().FDConnection_MainFireBird), QStringLiteral("other_workstation"));
        if (!other.isOpen() && !other.open())
            throw EPardexaError(other.lastError().text());
        return other;
    }
    // Its change, committed at once.
    void otherWorkstationRuns(const QString &sql)
    {
        // A failed ASSERT leaves this helper but not the calling test, which carries on with the
        // failure recorded.
        QSqlQuery q(otherWorkstation());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    // The transactions the data module's connection has open, as the engine
    // lists them to another connection.
    int openTransactions()
    {
        // Asked once and kept, so that later counts need no statement on the very connection being
        // counted.
        if (m_attachment.isNull())
            m_attachment = scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        QSqlQuery q(otherWorkstation());
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = :ID"));
        q.bindValue(QStringLiteral(":ID"), m_attachment);
        // A failed query gives -1, which matches neither the 0 nor the 1 the tests expect, so an
        // unreadable monitoring table cannot pass for an idle connection.
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }
    QVariant m_attachment;

    QString clinicName() { return SqlKit(dm()).DBExecProc_LookupSingleton(kClinicName, QStringLiteral("VARCHAR")).toString(); }
};

} // namespace

TEST_F(ReadTransactionTest, ValuesReadInsideOneReadAreConsistentWithEachOther)
{
    exec(QStringLiteral("UPDATE G_AC01 SET JIGOUMINGCHENG = '城东门诊' WHERE LIUSHUISN = 1"));
    {
        // The braces matter: the read ends in its destructor, and the lookup after the block must
        // run outside it.
        ReadTransaction read(dm());
        EXPECT_TRUE(read.OwnsTransaction());
        EXPECT_EQ(clinicName(), QStringLiteral("城东门诊"));
        const int statements = SqlKit(dm()).PreparedStatementCount();
        // This commits while the read is open. The read keeps the state it started with, so the
        // following lookups must still give 城东门诊 although the table already holds 城西门诊.
        otherWorkstationRuns(QStringLiteral("UPDATE G_AC01 SET JIGOUMINGCHENG = '城西门诊' WHERE LIUSHUISN = 1"));
        // The same lookup again: the same statement, the same state.
        EXPECT_EQ(clinicName(), QStringLiteral("城东门诊"));
        EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), statements);
        // A query made through the read object must share the transaction of the kit's lookups, so
        // it sees the old name too.
        QSqlQuery q = read.Query(QStringLiteral("SELECT JIGOUMINGCHENG FROM G_AC01 WHERE LIUSHUISN = :SN"),
                                 {{QStringLiteral("SN"), 1}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("城东门诊"));
    }
    // With the read over, the same lookup starts afresh and finds the other workstation's change.
    EXPECT_EQ(clinicName(), QStringLiteral("城西门诊"));
}

TEST_F(ReadTransactionTest, AReadEndsItsTransactionOnEveryPathAlsoWhenAReadThrows)
{
    EXPECT_EQ(openTransactions(), 0);
    bool raised = false;
    try {
        ReadTransaction read(dm());
        EXPECT_TRUE(dm().InTransaction());
        // One good lookup comes first, so the failure hits a read that has already run a
        // statement.
        clinicName();
        // The unknown column makes the lookup throw. Stack unwinding then destroys the read before
        // the handler runs, and the checks below find no transaction and no prepared statement
        // left.
        SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT NO_SUCH_COLUMN FROM G_AC01"), QStringLiteral("INTEGER"));
    } catch (const EPardexaError &) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_FALSE(dm().InTransaction());
    EXPECT_EQ(SqlKit(dm()).PreparedStatementCount(), 0);
    EXPECT_EQ(openTransactions(), 0);

    // A read opened inside a write joins it and ends nothing of it.
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("UPDATE G_AC01 SET JIGOUMINGCHENG = '北街门诊' WHERE LIUSHUISN = 1"));
        {
            // Depth is already 1 here, so this read owns nothing and sees the uncommitted 北街门诊.
            // Its end must leave depth at 1, or the second update would fall outside the write.
            ReadTransaction read(dm());
            EXPECT_FALSE(read.OwnsTransaction());
            EXPECT_EQ(clinicName(), QStringLiteral("北街门诊"));
        }
        EXPECT_EQ(dm().TransactionDepth(), 1);
        tx.Execute(QStringLiteral("UPDATE G_AC01 SET JIGOUDIZHI = '北街1号' WHERE LIUSHUISN = 1"));
    }));
    EXPECT_EQ(openTransactions(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JIGOUDIZHI FROM G_AC01 WHERE LIUSHUISN = 1")).toString(), QStringLiteral("北街1号"));
}

TEST_F(ReadTransactionTest, AGridFilledInsideAReadHoldsNoTransactionOpenAfterwards)
{
    TMemDataSet grid;
    grid.SetFields({{QStringLiteral("USERSN"), QMetaType::Int}, {QStringLiteral("USERNAME"), QMetaType::QString}});
    grid.Open();
    EXPECT_EQ(openTransactions(), 0);
    {
        ReadTransaction read(dm());
        // Declared after the read, the query is destroyed before it, so its cursor is gone when
        // the transaction ends.
        QSqlQuery q = read.Query(QStringLiteral("SELECT USERSN, USERNAME FROM G_AE01_A1 ORDER BY USERSN"));
        // The values are copied into the grid, which is why its rows outlive both query and
        // transaction.
        while (q.next())
            grid.AppendRecord({q.value(0), q.value(1).toString().trimmed()});
        EXPECT_EQ(openTransactions(), 1);
    }
    EXPECT_GE(grid.RecordCount(), 1);
    EXPECT_EQ(grid.Value(0, 0).toInt(), 1);
    EXPECT_EQ(openTransactions(), 0);
}

TEST_F(ReadTransactionTest, AWriteInsideAReadIsDurableAtItsOwnCommitAndAFailedOneUndoesOnlyItself)
{
    exec(QStringLiteral("CREATE TABLE T_NOTE (SN INTEGER NOT NULL PRIMARY KEY, MC VARCHAR(20))"));
    EXPECT_EQ(openTransactions(), 0);
    // Looks from the second connection, so it sees committed rows alone. A failed query also
    // counts as not seen.
    auto otherSees = [&](int sn) {
        QSqlQuery q(otherWorkstation());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE SN = %1").arg(sn));
        return q.next() && q.value(0).toInt() == 1;
    };
    const QString insertNote = QStringLiteral("INSERT INTO T_NOTE (SN, MC) VALUES (:SN, 'x')");
    {
        ReadTransaction read(dm());
        const QString name = clinicName();
        ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
            // Level 1 shows that the write counts as an outermost one: the surrounding read adds
            // no level, so the write commits by itself.
            EXPECT_EQ(tx.Level(), 1);
            tx.Execute(insertNote, {{QStringLiteral("SN"), 1}});
        }));
        EXPECT_TRUE(otherSees(1)); // committed while the read still runs
        // SN 2 goes in first and the repeated SN 1 then breaks the primary key. The whole write is
        // undone, SN 2 included, while SN 1 from the earlier commit stays.
        EXPECT_FALSE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
            tx.Execute(insertNote, {{QStringLiteral("SN"), 2}});
            tx.Execute(insertNote, {{QStringLiteral("SN"), 1}}); // duplicate key
        }));
        // Depth counts writes and is back at 0, yet InTransaction is still true because the read
        // is open.
        EXPECT_EQ(dm().TransactionDepth(), 0);
        EXPECT_TRUE(dm().InTransaction());
        // The read goes on with its statements after both writes.
        EXPECT_EQ(clinicName(), name);
        QSqlQuery q = read.Query(QStringLiteral("SELECT COUNT(*) FROM T_NOTE"));
        EXPECT_TRUE(q.next() && q.value(0).toInt() == 1);
    }
    EXPECT_FALSE(otherSees(2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE")).toInt(), 1);
    EXPECT_EQ(openTransactions(), 0);
}

TEST_F(ReadTransactionTest, ReadsWriteNothingToDiskWhileWritesStillDo)
{
    ASSERT_TRUE(TransactionStartsInterposed()) << "the program does not export the kit's isc_start_transaction";
    exec(QStringLiteral("CREATE TABLE T_NOTE (SN INTEGER NOT NULL PRIMARY KEY, MC VARCHAR(20))"));
    // The attachment's page writes, read by a read of its own.
    auto pageWrites = [&] {
        return scalar(QStringLiteral("SELECT I.MON$PAGE_WRITES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I "
                                     "ON I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toLongLong();
    };
    // The result is dropped on purpose: writes left over from creating the table, or caused by the
    // first run of this query, should fall before the baseline.
    pageWrites();
    const long readOnlyBefore = ReadOnlyTransactionStarts();
    const qint64 before = pageWrites();
    for (int i = 0; i < 5; ++i) {
        clinicName(); // a stand-alone read
        ReadTransaction read(dm());
        clinicName(); // a grouped read
        clinicName();
    }
    EXPECT_EQ(pageWrites(), before);
    // Five rounds start at least ten read-only transactions: one for the stand-alone lookup and
    // one for the group, whose two lookups share it. The bound is a minimum because the page-write
    // queries may add starts of their own.
    EXPECT_GE(ReadOnlyTransactionStarts() - readOnlyBefore, 10);

    // A write is written as before; so is a write inside a grouped read,
    // which goes on afterwards and sees it.
    ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(QStringLiteral("INSERT INTO T_NOTE (SN, MC) VALUES (1, 'x')"));
    }));
    const qint64 afterWrite = pageWrites();
    EXPECT_GT(afterWrite, before);
    {
        ReadTransaction read(dm());
        clinicName();
        ASSERT_TRUE(SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
            tx.Execute(QStringLiteral("INSERT INTO T_NOTE (SN, MC) VALUES (2, 'y')"));
        }));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE")).toInt(), 2);
    }
    // The write made inside the read must reach the disk as well, so the counter has to rise a
    // second time.
    EXPECT_GT(pageWrites(), afterWrite);
    EXPECT_EQ(openTransactions(), 0);
}
