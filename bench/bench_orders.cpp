// The doctor's order store at the sizes of a busy clinic: saving an order
// sheet of 40 lines (a new order, and overwriting one), and loading a
// patient's order list when he has 500 earlier orders with 20,000 lines,
// among 2,000 orders of 40 other patients.
#include "BenchDatabase.h"
#include "OrderGenerator.h"
#include "PatientGenerator.h"

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    qint64 patient = -1;      // the one with 500 earlier orders
    qint64 newcomer = -1;     // the one the save benchmarks write for
    QVector<qint64> orders;
    QVector<_YiZhuMingXiRec> sheet;
};

Fixture &data()
{
    static Fixture f = [] {
        Fixture x;
        TMyDataModule &dm = BenchData();
        GeneratePatients(dm, 300);
        x.patient = SqlKit(dm).DBExecProc_LookupSingleton(QStringLiteral("SELECT MIN(AAC001) FROM G_JCXXB"), QStringLiteral("INTEGER"))
                        .toLongLong();
        QVector<qint64> others;
        for (int other = 1; other <= 40; ++other)
            others << x.patient + other;
        GenerateOrders(dm, others, 50, 15, 11);
        x.orders = GenerateOrders(dm, {x.patient}, 500, 40);
        x.newcomer = x.patient + 41;
        x.sheet = MakeOrderLines(dm, 40);
        return x;
    }();
    return f;
}

// The sheet under line ids of its own (an order sheet draws them as the
// doctor adds lines).
QVector<_YiZhuMingXiRec> freshSheet()
{
    QVector<_YiZhuMingXiRec> lines = data().sheet;
    for (_YiZhuMingXiRec &l : lines)
        l.MINGXIJILUSN = SqlKit(BenchData()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    return lines;
}

bool saveSheet(qint64 number, const QVector<_YiZhuMingXiRec> &lines)
{
    return BenchData().MenZhenYiZhu_ZengJiaHuoFuGai(nullptr, number, 1, data().newcomer, QDateTime::currentDateTime(),
                                                    QStringLiteral("饭后服用，多饮水"), QStringLiteral("急性上呼吸道感染"),
                                                    QStringLiteral("J06.900"), QStringLiteral("普通处方"), false, lines);
}

void SaveNewOrder_40Lines(benchmark::State &state)
{
    TMyDataModule &dm = BenchData();
    data();
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 number = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        const QVector<_YiZhuMingXiRec> lines = freshSheet();
        state.ResumeTiming();
        if (!saveSheet(number, lines))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(SaveNewOrder_40Lines)->Unit(benchmark::kMillisecond);

void OverwriteOrder_40Lines(benchmark::State &state)
{
    TMyDataModule &dm = BenchData();
    data();
    const qint64 number = SqlKit(dm).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
    const QVector<_YiZhuMingXiRec> lines = freshSheet();
    if (!saveSheet(number, lines))
        state.SkipWithError("first save failed");
    for (auto _ : state)
        if (!saveSheet(number, lines)) // the same lines under the ids the sheet keeps
            state.SkipWithError("overwrite failed");
}
BENCHMARK(OverwriteOrder_40Lines)->Unit(benchmark::kMillisecond);

// What the order list shows when the patient is opened: his orders, newest
// first, and the lines of the newest.
void LoadOrderList_500Orders(benchmark::State &state)
{
    TMyDataModule &dm = BenchData();
    Fixture &f = data();
    qint64 orders = 0;
    for (auto _ : state) {
        const QVector<TOrderListRow> list = dm.ReadPatientOrders(f.patient);
        const QVector<_YiZhuMingXiRec> lines = dm.ReadOrderLines(list.first().YIZHUJILUSN);
        orders = list.size();
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["orders"] = double(orders);
}
BENCHMARK(LoadOrderList_500Orders)->Unit(benchmark::kMillisecond);

// Stepping through every earlier order of the list: 500 line loads, 20,000
// lines in all.
void LoadEveryOrdersLines_20000Lines(benchmark::State &state)
{
    TMyDataModule &dm = BenchData();
    Fixture &f = data();
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (qint64 number : f.orders)
            lines += dm.ReadOrderLines(number).size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(LoadEveryOrdersLines_20000Lines)->Unit(benchmark::kMillisecond);

} // namespace
