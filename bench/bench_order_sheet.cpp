// The order-writing frame offscreen, on a catalogue of 20,000 items: a
// rebuild of a 60-row sheet of all six kinds, an amount typed into a row up
// to the new summary line, and a keystroke in the catalogue search up to the
// repainted list.
#include "BenchDatabase.h"
#include "MachineLoad.h"
#include "StockGenerator.h"
#include "UFrame_YiZhuShuXie.h"
#include "UGloResourceString.h"
#include "UOrderSheetWidgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

constexpr int kItems = 20000;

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

qint64 newItem(const QString &name, const QString &lb3mdlb, int price)
{
    _T3MLRec rec;
    rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = lb3mdlb;
    rec.MC = name;
    rec.GG = QStringLiteral("1次");
    rec.DW = QStringLiteral("次");
    rec.DJ_SJ = Money::fromInt(price);
    rec.JSM = QStringLiteral("XM");
    if (!dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&doctor(), rec))
        throw std::runtime_error("a benchmark item could not be stored");
    return rec.MLSN;
}

// A patient and an order of 60 rows: ten of each kind, the group drugs,
// treatments, examinations and lab tests in two or three groups.
struct Fixture {
    TPatientData patient;
    qint64 order = -1;
};

const Fixture &fixture()
{
    static const Fixture f = [] {
        Fixture f;
        const QVector<qint64> stock = GenerateStock(dm(), kItems, 1);
        TPatientData pd;
        pd.aac003 = QStringLiteral("王小明");
        pd.xb = _dbFieldValue_SEX_Male;
        f.patient = pd;
        f.patient.aac001 = dm().RenYuan_ZengJiaDangAn(pd, &doctor());
        QVector<qint64> services;
        for (int i = 0; i < 10; ++i) {
            services << newItem(QStringLiteral("诊疗项目%1").arg(i), _dbFieldValue_3MDLB_ZhenLiao, 20 + i)
                     << newItem(QStringLiteral("检查项目%1").arg(i), _dbFieldValue_3MDLB_JianCha, 60 + i)
                     << newItem(QStringLiteral("检验项目%1").arg(i), _dbFieldValue_3MDLB_JianYan, 30 + i);
        }
        auto seq = [] { return SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02")); };
        QVector<_YiZhuMingXiRec> lines;
        auto add = [&](qint64 mlsn, const QString &kind, qint64 group, int amount, int pindu, int tianshu) {
            _YiZhuMingXiRec l;
            l.MINGXIJILUSN = seq();
            l.MLSN = mlsn;
            l.MC = QStringLiteral("品目%1").arg(mlsn);
            l.GG = QStringLiteral("0.25g*24粒");
            l.DW = QStringLiteral("盒");
            l.FENLEI = kind;
            l.YONGLIANG = amount;
            l.PINDU = pindu;
            l.TIANSHU = tianshu;
            l.YONGFA = QStringLiteral("口服,一日三次");
            l.FENZUDADANHAO = group;
            l.ZUNEIPAIXUHAO = l.MINGXIJILUSN;
            l.DANJIA_K1 = l.DANJIA_K2 = Money::fromRaw(12345 + 10 * int(lines.size()));
            lines << l;
        };
        const qint64 single = seq(), herbs = seq();
        const qint64 groups[] = {seq(), seq(), seq(), seq(), seq(), seq(), seq(), seq(), seq(), seq()};
        for (int i = 0; i < 10; ++i) {
            add(stock[4 * i], _dbFieldValue_YiZhuMingXiFenLei_DanYao, single, 2, 1, 1);
            add(stock[4 * i + 40], _dbFieldValue_YiZhuMingXiFenLei_ZuYao, groups[i % 3], 1, 2, 3);
            add(stock[4 * i + 1], _dbFieldValue_YiZhuMingXiFenLei_CaoYao, herbs, 10, 1, 7);
            add(services[3 * i], _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao, groups[3 + i % 3], 1, 1, 5);
            add(services[3 * i + 1], _dbFieldValue_YiZhuMingXiFenLei_JianCha, groups[6 + i % 2], 1, 1, 1);
            add(services[3 * i + 2], _dbFieldValue_YiZhuMingXiFenLei_JianYan, groups[8 + i % 2], 1, 1, 1);
        }
        f.order = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
        if (!dm().MenZhenYiZhu_ZengJiaHuoFuGai(&doctor(), f.order, 1, f.patient.aac001.toLongLong(),
                                                QDateTime::currentDateTime(), QString(), QString(), QString(),
                                                _dbFieldValue_YiZhuYongYaoLeiXing_PuTong, false, lines))
            throw std::runtime_error("the benchmark order could not be saved");
        return f;
    }();
    return f;
}

std::unique_ptr<TFrame_YiZhuShuXie> openFrame()
{
    auto frame = std::make_unique<TFrame_YiZhuShuXie>();
    frame->resize(1080, 574);
    frame->AttachToData(&doctor(), fixture().patient, fixture().order, false,
                        _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    frame->show();
    QApplication::processEvents();
    return frame;
}

// Rebuilding the whole sheet and laying it out and painting it; the
// counters split the time into the build and the layout and painting.
void OrderSheet_Rebuild60Rows(benchmark::State &state)
{
    auto frame = openFrame();
    if (frame->FDMT_YZNR().Count() != 60)
        state.SkipWithError("the sheet does not hold 60 rows");
    double build = 0, shown = 0, worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        frame->BuildRectangleFromMemTable();
        const double built = double(t.nsecsElapsed());
        build += built;
        t.restart();
        QApplication::processEvents();
        const double laidOut = double(t.nsecsElapsed());
        shown += laidOut;
        worst = qMax(worst, (built + laidOut) / 1e9);
    }
    state.counters["rectangles"] = double(frame->SheetRectangles().size());
    state.counters["build_ms"] = build / double(state.iterations()) / 1e6;
    state.counters["layout_paint_ms"] = shown / double(state.iterations()) / 1e6;
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(OrderSheet_Rebuild60Rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Opening the 60-row order in a new frame up to the sheet shown: the first
// drawing makes every rectangle and control (the rebuilds after it draw on
// those again).
void OrderSheet_OpenOrder60Rows(benchmark::State &state)
{
    fixture();
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto frame = openFrame();
        worst = qMax(worst, t.nsecsElapsed() / 1e9);
        state.PauseTiming();
        frame.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(OrderSheet_OpenOrder60Rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// An amount typed into a row, read back into the rows and shown in the
// summary line.
void OrderSheet_AmountEditToSummary(benchmark::State &state)
{
    auto frame = openFrame();
    const qint64 line = frame->FDMT_YZNR().Rows()[30].MINGXIJILUSN;
    auto *box = qobject_cast<QSpinBox *>(TFrame_YiZhuShuXie::FindChildControlByTag(frame->RowRectangle(line), 152));
    if (!box) {
        state.SkipWithError("no amount box on row 30");
        return;
    }
    int amount = 1;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        box->setValue(amount = amount % 50 + 1);
        frame->Label_JieGuo->setText(frame->ScanRectangleDataToMemTable());
        QApplication::processEvents();
        worst = qMax(worst, t.nsecsElapsed() / 1e9);
    }
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(OrderSheet_AmountEditToSummary)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One keystroke in the search box over the 20,000 items, up to the list
// shown again: a digit typed, then taken back, in turn.
void OrderSheet_SearchKeystroke20000Items(benchmark::State &state)
{
    auto frame = openFrame();
    QTest::keyClicks(frame->Edit_3MLJianSuo, QStringLiteral("pm1"));
    QApplication::processEvents();
    bool typed = false;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (typed)
            QTest::keyClick(frame->Edit_3MLJianSuo, Qt::Key_Backspace);
        else
            QTest::keyClick(frame->Edit_3MLJianSuo, '2');
        typed = !typed;
        QApplication::processEvents();
        worst = qMax(worst, t.nsecsElapsed() / 1e9);
    }
    state.counters["listed"] = double(frame->FDMT_3ML()->RecordCount());
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(OrderSheet_SearchKeystroke20000Items)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
