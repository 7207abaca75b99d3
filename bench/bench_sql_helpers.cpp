// The cost of the data module's helpers over the bare statement they run:
// a one-value lookup, a sequence draw and a one-row write under the write
// convention, each against the same statement run by a plain QSqlQuery on the
// same embedded database.
#include "BenchDatabase.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

namespace {

TMyDataModule &dm()
{
    return BenchData();
}

QSqlDatabase db()
{
    return dm().FDConnection_MainFireBird.Database();
}

const QString kLookup = QStringLiteral("SELECT JIGOUMINGCHENG FROM G_AC01 WHERE LIUSHUISN = 1");

void Lookup_Helper(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dm().DBExecProc_LookupSingleton(kLookup, QStringLiteral("VARCHAR")));
}
BENCHMARK(Lookup_Helper);

void Lookup_Bare(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(db());
        q.exec(kLookup);
        q.next();
        benchmark::DoNotOptimize(q.value(0).toString().trimmed());
    }
}
BENCHMARK(Lookup_Bare);

void Sequence_Helper(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(dm().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")));
}
BENCHMARK(Sequence_Helper);

void Sequence_Bare(benchmark::State &state)
{
    for (auto _ : state) {
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT NEXT VALUE FOR SEQ_KB02 FROM RDB$DATABASE"));
        q.next();
        benchmark::DoNotOptimize(q.value(0).toLongLong());
    }
}
BENCHMARK(Sequence_Bare);

const QString kWrite = QStringLiteral(
    "UPDATE G_AC01 SET JIGOUDIZHI = :JIGOUDIZHI, R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE LIUSHUISN = :LIUSHUISN");

void Write_Operation(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        const bool ok = dm().RunWriteOperation([&](WriteTransaction &tx) {
            tx.Execute(kWrite, {{QStringLiteral("JIGOUDIZHI"), Bind::Text(QString::number(++n))},
                                {QStringLiteral("LIUSHUISN"), 1}},
                       TRowGuard::ExactlyOne);
        });
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(Write_Operation);

void Write_Bare(benchmark::State &state)
{
    int n = 0;
    for (auto _ : state) {
        QSqlDatabase d = db();
        d.transaction();
        QSqlQuery q(d);
        q.prepare(kWrite);
        q.bindValue(QStringLiteral(":JIGOUDIZHI"), QString::number(++n));
        q.bindValue(QStringLiteral(":LIUSHUISN"), 1);
        q.exec();
        benchmark::DoNotOptimize(q.numRowsAffected());
        q.finish();
        d.commit();
    }
}
BENCHMARK(Write_Bare);

} // namespace
