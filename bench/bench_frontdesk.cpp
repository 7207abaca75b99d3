// The charging desk offscreen on a catalogue of 20,000 items: a keystroke in
// the catalogue search, filtered in the desk's snapshot, up to the repainted
// popup list (the goal is below 50 ms). The snapshot is loaded once, at the
// first key, outside the timing.
#include "BenchDatabase.h"
#include "MachineLoad.h"
#include "StockGenerator.h"
#include "UHuaJiaShouFeiFrm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

constexpr int kItems = 20000;

TmyUserSecurityData &cashier()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("系统管理员");
    return usd;
}

void Desk_CatalogueKeystroke20000Items(benchmark::State &state)
{
    static const QVector<qint64> stock = GenerateStock(BenchData(), kItems, 1);
    auto desk = std::make_unique<THuaJiaShouFeiFrm>(nullptr, &cashier());
    desk->setAttribute(Qt::WA_DeleteOnClose, false);
    desk->show();
    QLineEdit *box = desk->Edit_3MLJianSuo;
    box->setText(QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_End);
    QApplication::processEvents();
    if (desk->FDMT_3ML->SnapshotSize() < kItems)
        state.SkipWithError("the snapshot does not hold the catalogue");
    // A narrowing text and a broad one in turn: the list shrinks and grows.
    const QString texts[] = {QStringLiteral("品目1"), QString()};
    double worst = 0;
    int turn = 0;
    for (auto _ : state) {
        box->setText(texts[turn++ % 2]);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(box, Qt::Key_End);
        QApplication::processEvents();
        worst = qMax(worst, double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["items"] = double(desk->FDMT_3ML->SnapshotSize());
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(Desk_CatalogueKeystroke20000Items)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
