// Firebird works out a row's expressions when the row is fetched, so a read
// can fail after handing over its first rows. Such a read must fail as a
// whole, never pass for a shorter list or for "no row".
#include "TestProgramFolder.h"
#include "UPardexaError.h"
#include "UQueryRows.h"
#include "UReadTransaction.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {

// The numbers 1 to 10, one per row, each row worked out by %1 over N.
const QString kTenRows = QStringLiteral(
    "WITH RECURSIVE R (N) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 10) "
    "SELECT %1 FROM R ORDER BY N");

bool isDivisionByZero(const EPardexaError &e)
{
    return e.message().contains(QStringLiteral("divide by zero"), Qt::CaseInsensitive);
}

// Runs the body alone (the statement in a transaction of its own) and inside
// a read (the statement taken from the per-transaction cache).
void aloneAndInsideARead(TMyDataModule &dm, const std::function<void()> &body)
{
    {
        SCOPED_TRACE("alone");
        body();
    }
    {
        SCOPED_TRACE("inside a read");
        ReadTransaction read(dm);
        body();
        body(); // the kept statements again
    }
}

} // namespace

class FetchErrors : public FreshDatabaseTest
{
};

TEST_F(FetchErrors, ARowThatFailsToFetchFailsTheWholeReadInsteadOfEndingItEarly)
{
    aloneAndInsideARead(dm(), [&] {
        QSqlQuery q = SqlKit(dm()).OpenQuery(kTenRows.arg(QStringLiteral("10 / (N - 5)")));
        EXPECT_THROW(ReadQueryRows(q), EPardexaError) << "not the four rows before the fifth";

        QSqlQuery again = SqlKit(dm()).OpenQuery(kTenRows.arg(QStringLiteral("10 / (N - 5)")));
        int taken = 0;
        try {
            while (FetchNext(again))
                ++taken;
            ADD_FAILURE() << "the read ended cleanly after " << taken << " rows";
        } catch (const EPardexaError &e) {
            EXPECT_EQ(taken, 4);
            EXPECT_TRUE(isDivisionByZero(e)) << e.message().toStdString();
        }
        again.finish();
    });
}

TEST_F(FetchErrors, ACleanEndOfRowsNeverRaisesAlsoForAKeptStatementRunAgainAfterAFailedRun)
{
    const QString sql = kTenRows.arg(QStringLiteral("10 / (N - CAST(:K AS INTEGER))"));
    auto read = [&](int k) {
        QSqlQuery q = SqlKit(dm()).OpenQuery(sql, {{QStringLiteral("K"), k}});
        return ReadQueryRows(q).Rows.size();
    };
    aloneAndInsideARead(dm(), [&] {
        EXPECT_EQ(read(0), 10);
        EXPECT_EQ(read(0), 10);
        EXPECT_THROW(read(5), EPardexaError);
        EXPECT_EQ(read(11), 10) << "the failed run leaves nothing behind";

        // Single rows: a procedure's output row, a row read then left, no row.
        EXPECT_TRUE(dm().DBExecProc_GetDBServerDateTime().isValid());
        EXPECT_TRUE(dm().DBExecProc_GetDBServerDateTime().isValid());
        QSqlQuery one = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        EXPECT_TRUE(FetchNext(one));
        EXPECT_FALSE(FetchNext(one));
        EXPECT_FALSE(one.lastError().isValid());
        QSqlQuery none = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"));
        EXPECT_FALSE(FetchNext(none));
        EXPECT_FALSE(FetchNext(none)) << "asked again past the end";
    });
}

TEST_F(FetchErrors, ASingleValueThatFailsToFetchIsAnErrorNotAnEmptyAnswer)
{
    aloneAndInsideARead(dm(), [&] {
        try {
            SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT 10 / (N - 1) FROM (SELECT 1 AS N FROM RDB$DATABASE)"),
                                            QStringLiteral("INTEGER"));
            ADD_FAILURE() << "read as no value";
        } catch (const EPardexaError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("执行SQLLook Proc报错"))) << e.message().toStdString();
            EXPECT_TRUE(isDivisionByZero(e)) << e.message().toStdString();
        }
        // A true "no row" stays an empty answer.
        EXPECT_FALSE(SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"),
                                                     QStringLiteral("INTEGER"))
                         .isValid());
    });
}
