// The dashboard's reminder board on a clinic of 100,000 patients, 20,000
// items with 200,000 batches, 300,000 charge documents (one in 25 owing),
// 3,000 waiting slips, 20,000 follow-ups and 500 special prices:
//   ReminderBoard_Refresh  what a double click on the board costs: the six
//                          counts, the board's text and its picture;
//   ReminderCounts         the six counts alone (the data module's read);
//   PaintedView_Frame      one picture of the painted view (no OpenGL) at
//                          1600 x 900, as while the operator turns the model.
#include "BenchDatabase.h"
#include "MachineLoad.h"
#include "PatientGenerator.h"
#include "ReminderGenerator.h"
#include "StockGenerator.h"
#include "UFrame_Main3D.h"
#include "UMain3DViews.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

constexpr int kPatients = 100000;
constexpr int kItems = 20000;
constexpr int kBatchesPerItem = 10;
constexpr int kChargeDocuments = 300000;

TMyDataModule &dm()
{
    return BenchData();
}

void fillClinic()
{
    static const bool filled = [] {
        GeneratePatients(dm(), kPatients);
        const qint64 firstPatient =
            SqlKit(dm()).DBExecProc_LookupSingleton(QStringLiteral("SELECT MIN(AAC001) FROM G_JCXXB"), QStringLiteral("INTEGER"))
                .toLongLong();
        const QVector<qint64> items = GenerateStock(dm(), kItems, kBatchesPerItem);
        GenerateReminderData(dm(), kChargeDocuments, firstPatient, kPatients, items);
        return true;
    }();
    benchmark::DoNotOptimize(filled);
}

TmyUserSecurityData &session()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("李明远");
    usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG = QStringLiteral("仁和中西医结合门诊部");
    return usd;
}

void ReminderBoard_Refresh(benchmark::State &state)
{
    fillClinic();
    TFrame_Main3D frame;
    frame.resize(1600, 900);
    frame.AttachToData(&session());
    QElapsedTimer timer;
    double worst = 0;
    for (auto _ : state) {
        timer.start();
        frame.Memo_TiShiDblClick();
        benchmark::DoNotOptimize(frame.Memo_TiShi->toPlainText());
        worst = std::max(worst, timer.nsecsElapsed() / 1e9);
    }
    ReportLoadAndWorst(state, worst);
    const TReminderCounts counts = dm().ReadReminderCounts();
    state.counters["expiring"] = counts.KuCunDaoQi;
    state.counters["low"] = counts.KuCunDiLiang;
    state.counters["specials"] = counts.TeJiaHuoDong;
    state.counters["owing"] = counts.QianFei;
    state.counters["slips"] = counts.GuaHaoDan;
    state.counters["followups"] = counts.SuiFang;
}
BENCHMARK(ReminderBoard_Refresh)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void ReminderCounts(benchmark::State &state)
{
    fillClinic();
    QElapsedTimer timer;
    double worst = 0;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(dm().ReadReminderCounts());
        worst = std::max(worst, timer.nsecsElapsed() / 1e9);
    }
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(ReminderCounts)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void PaintedView_Frame(benchmark::State &state)
{
    TFrame_Main3D frame;
    frame.AttachToData(&session());
    QImage picture(1600, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        PaintMain3DScene(p, *frame.Scene, picture.size());
    }
    state.counters["load"] = MachineLoad();
}
BENCHMARK(PaintedView_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
