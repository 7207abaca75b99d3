// The record list of the visit window offscreen, on a patient with 500
// outpatient records: attaching the patient (the list read and shown, the
// newest record's text written) beside the list's read alone and the read's
// limit (its statement prepared once in one open transaction); then every
// row of the list walked through the record text. Each figure comes with its
// worst case and the machine's load (/proc/loadavg) at the end of the run.
#include "BenchDatabase.h"
#include "Comparison.h"
#include "UFrame_MenZhenRiZhi.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "USqlKit.h"
#include "UVisitRecordData.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <memory>
#include <optional>

namespace {

constexpr int kRecords = 500;

TMyDataModule &dm()
{
    return BenchData();
}

TmyUserSecurityData &doctor()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("系统管理员");
    return usd;
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// A patient with 500 records of both kinds, with long sections and every
// vital sign, written over two years.
const TPatientData &patient()
{
    static const TPatientData pd = [] {
        TPatientData p;
        p.aac003 = QStringLiteral("王小明");
        p.xb = _dbFieldValue_SEX_Male;
        const qint64 id = dm().RenYuan_ZengJiaDangAn(p, &doctor());
        const QString history = QStringLiteral("患者三天前受凉后出现咳嗽,咳白色黏痰,伴咽痛、低热,夜间咳嗽加重。").repeated(6);
        for (int i = 0; i < kRecords; ++i) {
            _MenZhenRiZhiRec r;
            r.MENZHENJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZRZ_SN"));
            r.SHUXIEZHESN = 1;
            r.MENZHENSHIJIAN = QDateTime(QDate(2023, 1, 1).addDays(i), QTime(9, 30));
            r.BINGRENSN = id;
            r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_PuTong;
            r.CHUZHENFUZHEN = _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen;
            r.FABINGSHIJIAN = r.MENZHENSHIJIAN.addDays(-3);
            r.ZHILIAOXIAOGUO = QStringLiteral("好转");
            r.ZHUSHU = QStringLiteral("咳嗽、咽痛三天");
            r.BINGSHI = history;
            r.TIGEJIANCHA = QStringLiteral("咽部充血,双侧扁桃体I度肿大,双肺呼吸音粗。");
            r.FUZHUJIANCHA = QStringLiteral("血常规:白细胞 9.8×10^9/L。");
            r.MENZHENZHENDUAN = QStringLiteral("急性支气管炎");
            r.MENZHENCHULI = QStringLiteral("止咳化痰,多饮水,注意休息。");
            r.MENZHENYIZHU = QStringLiteral("三天后复诊");
            r.BIANZHENGFENXI = i % 2 ? QStringLiteral("风寒束肺,肺失宣降") : QString();
            r.SHIFOUZHONGYI = i % 2;
            r.TIWEN = 37.6;
            r.XUEYA1 = 125;
            r.XUEYA2 = 82;
            r.XUETANG = 6.2;
            r.TIZHONG = 63.5;
            r.SHUXIESHIJIAN = r.MENZHENSHIJIAN;
            if (!dm().MenZhenRiZhi_ZengJiaHuoFuGai(&doctor(), r))
                throw std::runtime_error("a benchmark record could not be stored");
        }
        return dm().RenYuan_DuQuDangAn(id, &doctor());
    }();
    return pd;
}

std::unique_ptr<TFrame_MenZhenRiZhi> openFrame()
{
    auto frame = std::make_unique<TFrame_MenZhenRiZhi>();
    frame->resize(1100, 420);
    frame->show();
    QApplication::processEvents();
    return frame;
}

void RecordList_Attach500Records(benchmark::State &state)
{
    const TPatientData &pd = patient();
    auto frame = openFrame();
    const qint64 bingrensn = pd.aac001.toLongLong();
    double worst = 0;
    std::optional<ReadTransaction> held;
    const std::vector<double> perOperation = CompareWays(
        state, 1,
        {{"attach",
          [&](int n) {
              for (int i = 0; i < n; ++i) {
                  QElapsedTimer t;
                  t.start();
                  frame->AttachToData(&doctor(), pd);
                  QApplication::processEvents();
                  worst = std::max(worst, double(t.nsecsElapsed()) / 1e6);
              }
          }},
         {"read",
          [&](int n) {
              for (int i = 0; i < n; ++i)
                  benchmark::DoNotOptimize(TVisitRecordData(dm()).ReadRecordList(bingrensn));
          }},
         // The limit: the list's statement prepared once in one open read.
         {"limit", [&](int n) {
              if (!held)
                  held.emplace(dm());
              for (int i = 0; i < n; ++i)
                  benchmark::DoNotOptimize(TVisitRecordData(dm()).ReadRecordList(bingrensn));
          }}});
    held.reset();
    if (frame->FDQuery_MZRZ->RecordCount() != kRecords)
        state.SkipWithError("the list does not hold 500 records");
    state.counters["attach_ms"] = perOperation[0] * 1e3;
    state.counters["attach_worst_ms"] = worst;
    state.counters["load1"] = loadAverage();
}
BENCHMARK(RecordList_Attach500Records)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Every row made current in turn: its text written into the memo.
void RecordList_FormatterPerRow(benchmark::State &state)
{
    const TPatientData &pd = patient();
    auto frame = openFrame();
    frame->AttachToData(&doctor(), pd);
    TMemDataSet *list = frame->FDQuery_MZRZ;
    double worst = 0, total = 0;
    long rows = 0;
    for (auto _ : state) {
        for (int r = 0; r < list->RecordCount(); ++r) {
            QElapsedTimer t;
            t.start();
            list->SetRecNo(r);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            worst = std::max(worst, ms);
            total += ms;
            ++rows;
        }
        QApplication::processEvents();
    }
    state.counters["row_ms"] = rows ? total / double(rows) : 0;
    state.counters["row_worst_ms"] = worst;
    state.counters["rows"] = double(list->RecordCount());
    state.counters["load1"] = loadAverage();
}
BENCHMARK(RecordList_FormatterPerRow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
