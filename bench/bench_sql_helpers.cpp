// The data module's helpers against what the engine can do. Each benchmark
// shows, in one run, our layer ("layer", and "grouped" where the work runs
// inside one read), the bare QSqlQuery used the same way ("bare"), and the
// engine's limit: the same statement prepared once inside one open
// transaction ("limit"). The "_x" counters are the ratios to the limit.
#include "BenchDatabase.h"
#include "Comparison.h"

#include "UPardexaError.h"

#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

TMyDataModule &dm()
{
    return BenchData();
}

// The Qt handle of the data module's connection, for the ways that go round the helpers. Copies of
// a QSqlDatabase share one connection, so a transaction begun on one copy also covers queries made
// on another.
QSqlDatabase db()
{
    return ConnectionDatabase(dm().FDConnection_MainFireBird);
}

// Qt's SQL calls report failure by returning false; this turns it into an exception, so a failing
// statement can't be timed as a fast one. In check(q.exec(), q) the query is passed by reference,
// so lastError() is read after exec() has run.
void check(bool ok, const QSqlQuery &q)
{
    if (!ok)
        throw EPardexaError(q.lastError().text());
}

// The limit: one transaction, the statement prepared once, run `n` times.
template <class Body>
void preparedOnce(const QString &sql, int n, Body body)
{
    QSqlDatabase d = db();
    d.transaction();
    {
        // The inner block destroys the query before the commit, because an active SELECT can make
        // a commit fail on some databases.
        QSqlQuery q(d);
        // Set before the statement runs; the results are only stepped through with next(), so the
        // driver needn't keep rows already passed.
        q.setForwardOnly(true);
        check(q.prepare(sql), q);
        // Only the preparing is done here: body must bind its values, call exec() and fetch any
        // result itself, on the same query each time.
        for (int i = 0; i < n; ++i)
            body(q, i);
    }
    d.commit();
}

// --- one-value lookup --------------------------------------------------------

const QString kLookup = QStringLiteral("SELECT JIGOUMINGCHENG FROM G_AC01 WHERE LIUSHUISN = 1");

void Lookup(benchmark::State &state)
{
    CompareWays(state, 200,
                {{"layer",
                  [](int n) {
                      for (int i = 0; i < n; ++i)
                          benchmark::DoNotOptimize(SqlKit(dm()).DBExecProc_LookupSingleton(kLookup, QStringLiteral("VARCHAR")));
                  }},
                 {"grouped",
                  [](int n) {
                      // The object must have a name: it holds the read open until the lambda ends,
                      // while an unnamed temporary would be gone before the loop began.
                      ReadTransaction read(dm());
                      for (int i = 0; i < n; ++i)
                          benchmark::DoNotOptimize(SqlKit(dm()).DBExecProc_LookupSingleton(kLookup, QStringLiteral("VARCHAR")));
                  }},
                 {"bare",
                  [](int n) {
                      for (int i = 0; i < n; ++i) {
                          // A new query for each round makes exec() parse the SQL text every time,
                          // and no transaction is opened around the loop. Those are the two costs
                          // that "limit" pays only once.
                          QSqlQuery q(db());
                          check(q.exec(kLookup), q);
                          // After exec() a query stands before its first row, so value(0) can be
                          // read only after next().
                          q.next();
                          // "bare" and "limit" both convert and trim the text, so they do equal
                          // work on the result; DoNotOptimize keeps the compiler from dropping it.
                          benchmark::DoNotOptimize(q.value(0).toString().trimmed());
                      }
                  }},
                 {"limit", [](int n) {
                      preparedOnce(kLookup, n, [](QSqlQuery &q, int) {
                          check(q.exec(), q);
                          q.next();
                          benchmark::DoNotOptimize(q.value(0).toString().trimmed());
                      });
                  }}});
}
// UseManualTime reports the time handed to the library instead of its own clock around the loop;
// MinTime lets it choose the iterations to fill two seconds.
BENCHMARK(Lookup)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// --- sequence draw -----------------------------------------------------------
// Like with like: every way draws through PROCE01, as the helper does.

const QString kSequence = QStringLiteral("EXECUTE PROCEDURE PROCE01(:SEQNAME)");

void Sequence(benchmark::State &state)
{
    CompareWays(state, 200,
                {{"layer",
                  [](int n) {
                      for (int i = 0; i < n; ++i)
                          benchmark::DoNotOptimize(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")));
                  }},
                 {"grouped",
                  [](int n) {
                      ReadTransaction read(dm());
                      for (int i = 0; i < n; ++i)
                          benchmark::DoNotOptimize(SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")));
                  }},
                 {"bare",
                  [](int n) {
                      for (int i = 0; i < n; ++i) {
                          QSqlQuery q(db());
                          q.prepare(kSequence);
                          // Qt's named placeholders are bound with their colon, whereas the binds
                          // given to the helpers leave it out.
                          q.bindValue(QStringLiteral(":SEQNAME"), QStringLiteral("SEQ_KB02"));
                          check(q.exec(), q);
                          q.next();
                          benchmark::DoNotOptimize(q.value(0).toLongLong());
                      }
                  }},
                 {"limit", [](int n) {
                      preparedOnce(kSequence, n, [](QSqlQuery &q, int) {
                          // Bound again in each round though the name stays the same, so the limit
                          // includes the cost of binding.
                          q.bindValue(QStringLiteral(":SEQNAME"), QStringLiteral("SEQ_KB02"));
                          check(q.exec(), q);
                          q.next();
                          benchmark::DoNotOptimize(q.value(0).toLongLong());
                      });
                  }}});
}
BENCHMARK(Sequence)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// --- 10,000 one-row INSERTs in one write operation -----------------------------
// A stock or charge document writes dozens of rows; this is the same at scale.

const QString kInsert = QStringLiteral(
    "INSERT INTO BENCH_LINES (SN, DANJUHAO, MC, SHULIANG, JINE, R_GUID, R_LASTMODIFYTIME) "
    "VALUES (:SN, :DANJUHAO, :MC, :SHULIANG, :JINE, FUN_GENUUID_D(), LOCALTIMESTAMP)");

// RECREATE drops a table left by an earlier run, so keys can start from 1 again. The library may
// enter a benchmark function more than once in a process; the flag keeps the table for later
// entries, and is set last so that a throwing statement is tried again.
void createLineTable()
{
    static bool created = false;
    if (created)
        return;
    SqlKit(dm()).APPExeDelUpdSQLWithouParam(QStringLiteral(
        "RECREATE TABLE BENCH_LINES (SN BIGINT NOT NULL PRIMARY KEY, DANJUHAO BIGINT, MC VARCHAR(100), "
        "SHULIANG INTEGER, JINE NUMERIC(18,4), R_GUID VARCHAR(50), R_LASTMODIFYTIME TIMESTAMP)"));
    created = true;
}

// The next primary key, shared by all three ways and never reset. Each way continues where the
// last one stopped, so no two rows collide on SN.
qint64 g_nextLine = 1;

// Must give the same values as bindLine, or the layer would insert other rows than the
// hand-written ways. SN 12345 gets document 12345 / 100 = 123 by integer division and quantity
// 12345 % 50 = 45.
TBinds lineBinds(qint64 sn)
{
    return {{QStringLiteral("SN"), sn},
            {QStringLiteral("DANJUHAO"), sn / 100},
            {QStringLiteral("MC"), Bind::Text(QStringLiteral("复方甘草口服溶液"))},
            {QStringLiteral("SHULIANG"), int(sn % 50)},
            {QStringLiteral("JINE"), 12.5}};
}

void bindLine(QSqlQuery &q, qint64 sn)
{
    q.bindValue(QStringLiteral(":SN"), sn);
    q.bindValue(QStringLiteral(":DANJUHAO"), sn / 100);
    q.bindValue(QStringLiteral(":MC"), QStringLiteral("复方甘草口服溶液"));
    q.bindValue(QStringLiteral(":SHULIANG"), int(sn % 50));
    q.bindValue(QStringLiteral(":JINE"), 12.5);
}

void Insert10000Rows(benchmark::State &state)
{
    createLineTable();
    CompareWays(state, 10000,
                {{"layer",
                  [](int n) {
                      // The whole loop runs inside one write operation, to match the single
                      // transaction of the other two ways.
                      const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
                          for (int i = 0; i < n; ++i)
                              tx.Execute(kInsert, lineBinds(g_nextLine++), TRowGuard::ExactlyOne);
                      });
                      // The helper reports failure by its return value, so without this test an
                      // abandoned batch would count as a quick one.
                      if (!ok)
                          throw EPardexaError(QStringLiteral("the write operation failed"));
                  }},
                 // A statement of its own for every row, in one transaction.
                 {"bare",
                  [](int n) {
                      QSqlDatabase d = db();
                      // With one transaction here as in "limit", what sets the two apart is
                      // creating and preparing a query for every row.
                      d.transaction();
                      for (int i = 0; i < n; ++i) {
                          QSqlQuery q(d);
                          q.prepare(kInsert);
                          bindLine(q, g_nextLine++);
                          check(q.exec(), q);
                      }
                      d.commit();
                  }},
                 {"limit", [](int n) {
                      preparedOnce(kInsert, n, [](QSqlQuery &q, int) {
                          // The key comes from g_nextLine and not from the loop index, which
                          // starts at 0 in every call and would repeat keys.
                          bindLine(q, g_nextLine++);
                          check(q.exec(), q);
                      });
                  }}});
}
// A fixed number of iterations, because nothing deletes the rows and the table grows with each
// one.
BENCHMARK(Insert10000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// --- a one-row write operation ------------------------------------------------
// Each operation is a transaction of its own: what it costs beyond the
// statement is the transaction's start and end (forced writes).

const QString kWrite = QStringLiteral(
    "UPDATE G_AC01 SET JIGOUDIZHI = :JIGOUDIZHI, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE LIUSHUISN = :LIUSHUISN");

// Raised before each UPDATE in all three ways, so every write stores a text different from the one
// before. It goes into JIGOUDIZHI, while Lookup reads JIGOUMINGCHENG of the same row and is not
// affected.
int g_write = 0;

void WriteOperation(benchmark::State &state)
{
    CompareWays(state, 50,
                {{"layer",
                  [](int n) {
                      for (int i = 0; i < n; ++i) {
                          // Here the operation is opened inside the loop, unlike in
                          // Insert10000Rows, so each UPDATE pays for its own commit.
                          const bool ok = SqlKit(dm()).RunWriteOperation([&](WriteTransaction &tx) {
                              tx.Execute(kWrite,
                                         {{QStringLiteral("JIGOUDIZHI"), Bind::Text(QString::number(++g_write))},
                                          {QStringLiteral("LIUSHUISN"), 1}},
                                         TRowGuard::ExactlyOne);
                          });
                          benchmark::DoNotOptimize(ok);
                      }
                  }},
                 {"bare",
                  [](int n) {
                      for (int i = 0; i < n; ++i) {
                          QSqlDatabase d = db();
                          d.transaction();
                          QSqlQuery q(d);
                          q.prepare(kWrite);
                          q.bindValue(QStringLiteral(":JIGOUDIZHI"), QString::number(++g_write));
                          q.bindValue(QStringLiteral(":LIUSHUISN"), 1);
                          check(q.exec(), q);
                          benchmark::DoNotOptimize(q.numRowsAffected());
                          // The query is still in scope at the commit, so it is made inactive by
                          // hand; in preparedOnce the inner block does this.
                          q.finish();
                          d.commit();
                      }
                  }},
                 {"limit", [](int n) {
                      // All n updates share one transaction: for 50 writes "limit" commits once
                      // and "bare" 50 times. The ratios to the limit therefore contain the price
                      // of the commits, not just that of the helper.
                      preparedOnce(kWrite, n, [](QSqlQuery &q, int) {
                          q.bindValue(QStringLiteral(":JIGOUDIZHI"), QString::number(++g_write));
                          q.bindValue(QStringLiteral(":LIUSHUISN"), 1);
                          check(q.exec(), q);
                          benchmark::DoNotOptimize(q.numRowsAffected());
                      });
                  }}});
}
BENCHMARK(WriteOperation)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
