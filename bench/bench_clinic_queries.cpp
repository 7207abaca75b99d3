// The clinic queries on a large clinic: 20,000 patients with 100,000
// outpatient records and 60,000 order sheets of five lines (300,000 lines)
// over the last year. Timed: the outpatient log of the year (fetch, age
// texts, the Chinese/Western total) and the order-line tab of the year with
// its total, each as the window runs it, as the data layer reads it alone,
// beside the bare SELECT run once and beside the limit: that statement
// prepared once in one open transaction. Every figure comes with its worst
// run and the machine load before and after.
#include "BenchDatabase.h"
#include "Comparison.h"
#include "MachineLoad.h"
#include "WorstRun.h"

#include "UClinicQueryData.h"
#include "UMenZhenDengJiRiZhiChaXunFrm.h"
#include "UPeriodQueryKit.h"
#include "USqlKit.h"
#include "UYiZhuDanChaXunTongJiFrm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <chrono>

namespace {

// These three counts replace %1, %2 and %3 in the generator block below. They are also spelled out
// in the header and the benchmark names, so changing one means changing those texts too.
constexpr int kPatients = 20000;
constexpr int kVisits = 100000;
constexpr int kSheets = 60000;

TMyDataModule &dm()
{
    return BenchData();
}

TmyUserSecurityData &session()
{
    // Static, because the windows receive a pointer to it. User number 1 is also the writer the
    // generator puts on every visit and order sheet.
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    return usd;
}

const QString kClinicBlock = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE L INTEGER;
  DECLARE FIRST_PATIENT INTEGER;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO G_JCXXB (AAC001, AAC003, XB, CSRQ, LXDZ_TXDZ, ZUIJINJIUZHENSHIJIAN, CREATEDATE, ISLOCKED)
    VALUES (NEXT VALUE FOR SEQ_G_JCXXBAAC001, '病人' || :I, IIF(MOD(:I, 2) = 0, '男', '女'),
            DATEADD(-MOD(:I * 97, 30000) DAY TO DATE '2020-01-01'), '城区' || MOD(:I, 300) || '号',
            LOCALTIMESTAMP, LOCALTIMESTAMP, FALSE);
    I = I + 1;
  END
  SELECT MIN(AAC001) FROM G_JCXXB INTO :FIRST_PATIENT;
  I = 0;
  WHILE (I < %2) DO
  BEGIN
    INSERT INTO G_MR_A1 (MENZHENJILUSN, SHUXIEZHESN, MENZHENSHIJIAN, BINGRENSN, MENZHENLEIXING, CHUZHENFUZHEN,
      ZHUSHU, MENZHENZHENDUAN, TIWEN, SHENQIANZHESN, SHIFOUDAIBAN, SHIFOUZHONGYI)
    VALUES (:I + 1, 1, DATEADD(-MOD(:I * 37, 360 * 24 * 60) MINUTE TO LOCALTIMESTAMP),
      :FIRST_PATIENT + MOD(:I * 7919, %1), '普通门诊', '初诊', '咳嗽三天', '上呼吸道感染',
      IIF(MOD(:I, 4) = 0, -1, 36.5), IIF(MOD(:I, 3) = 0, 1, NULL), FALSE, MOD(:I, 2) = 0);
    I = I + 1;
  END
  I = 0;
  WHILE (I < %3) DO
  BEGIN
    INSERT INTO G_YIZHU_A1 (BINGRENSN, YIZHUZHESN, YIZHUSHIJIAN, YIZHUJILUSN, SHOUFEIBIAOZHI, SHIFOUDAIBAN)
    VALUES (:FIRST_PATIENT + MOD(:I * 104729, %1), 1, DATEADD(-MOD(:I * 53, 360 * 24 * 60) MINUTE TO LOCALTIMESTAMP),
      :I + 1, MOD(:I, 2) = 0, FALSE);
    L = 0;
    WHILE (L < 5) DO
    BEGIN
      INSERT INTO G_YIZHU_A2 (YIZHUJILUSN, MINGXIJILUSN, MLSN, MC, GG, DW, YONGLIANG, PINDU, TIANSHU, YONGFA,
        DANJIA_K1, DANJIA_K2, FENZUDADANHAO, ZUNEIPAIXUHAO, SHIFOUZIBEI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN)
      VALUES (:I + 1, :I * 5 + :L + 1, 1 + MOD(:I + :L, 500), '药品' || MOD(:I + :L, 500), '10mg*20', '盒',
        1 + MOD(:L, 3), 3, 1 + MOD(:I, 7), '口服', 2.5, 2.25, 1, :L, :L = 4, FALSE, 0);
      L = L + 1;
    END
    I = I + 1;
  END
END
)");

void fill()
{
    // The static's initialiser runs once per process, so both benchmarks share one clinic; a
    // second run would insert the same fixed record numbers again.
    static const bool filled = [] {
        QSqlDatabase db = SqlKit(dm()).Database();
        db.transaction();
        QSqlQuery q(db);
        // The text goes straight to exec, since prepare would take the block's own variables, such
        // as :I, for placeholders to bind. The first arg replaces every %1, the next %2, then %3,
        // so their order must match the block.
        if (!q.exec(kClinicBlock.arg(kPatients).arg(kVisits).arg(kSheets)))
            qFatal("the clinic generator failed: %s", qPrintable(q.lastError().text()));
        db.commit();
        return true;
    }();
    Q_UNUSED(filled);
}

// Expects a query already executed. Every column of every row is fetched, so the ways compared do
// the full reading work; an empty result gives 0.
int readAll(QSqlQuery &q)
{
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    // Releases the cursor but keeps the statement prepared, which lets the limit bind and execute
    // the same query again.
    q.finish();
    return rows;
}

// The statement with its period bound as moments.
void bindPeriod(QSqlQuery &q, const QDateTime &begin, const QDateTime &end)
{
    q.bindValue(QStringLiteral(":SQLDt1"), begin);
    q.bindValue(QStringLiteral(":SQLDt2"), end);
}

// Builds and prepares a new query on each call and opens no transaction of its own, so every timed
// run pays for the preparation that the limit pays once per call.
int runBare(const QString &sql, const QDateTime &begin, const QDateTime &end)
{
    QSqlQuery q(SqlKit(dm()).Database());
    // Must come before prepare; it spares Qt from caching rows that are read only once.
    q.setForwardOnly(true);
    q.prepare(sql);
    bindPeriod(q, begin, end);
    q.exec();
    return readAll(q);
}

// The statement and the moments are copied into the returned function, but worst is held by
// reference and must outlive it. Only binding, executing and reading count towards the worst run;
// opening the transaction and preparing stay outside.
std::function<void(int)> limitOf(const QString &sql, const QDateTime &begin, const QDateTime &end, Slowest &worst)
{
    return [sql, begin, end, &worst](int ops) {
        QSqlDatabase db = SqlKit(dm()).Database();
        db.transaction();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (int i = 0; i < ops; ++i)
            worst.time([&] {
                bindPeriod(q, begin, end);
                q.exec();
                benchmark::DoNotOptimize(readAll(q));
            });
        db.commit();
    };
}

void record(benchmark::State &state, const char *name, const Slowest &worst)
{
    state.counters[std::string(name) + "_worst_ms"] = worst.worst * 1e3;
}

template <class Window, class Run, class Kit>
void compare(benchmark::State &state, Window &window, const QString &sql, const TQueryPeriod &period, Run runWindow,
             Kit runKit, TQueryResult *result)
{
    // The last day counts in full, up to its final millisecond; midnight there would drop all of
    // that day's rows.
    const QDateTime begin(period.Begin, QTime(0, 0)), end(period.End, QTime(23, 59, 59, 999));
    Slowest windowWorst, kitWorst, bareWorst, limitWorst;
    const double before = MachineLoad();
    CompareWays(state, 1,
                {{"window", timed(windowWorst, [&] {
                      runWindow();
                      // repaint() draws at once, where update() would only queue the painting and
                      // leave it out of the timed run.
                      result->Grid->viewport()->repaint();
                  })},
                 {"kit", timed(kitWorst, [&] { benchmark::DoNotOptimize(runKit()); })},
                 {"bare", timed(bareWorst, [&] { benchmark::DoNotOptimize(runBare(sql, begin, end)); })},
                 {"limit", limitOf(sql, begin, end, limitWorst)}});
    record(state, "window", windowWorst);
    record(state, "kit", kitWorst);
    record(state, "bare", bareWorst);
    record(state, "limit", limitWorst);
    // Read after the comparison, because the window's result is filled by its own runs.
    state.counters["rows"] = result->RecordCount();
    state.counters["load_before"] = before;
    state.counters["load_after"] = MachineLoad();
    Q_UNUSED(window);
}

void OutpatientLog_OneYear100000Visits(benchmark::State &state)
{
    fill();
    TMenZhenDengJiRiZhiChaXunFrm window(nullptr, &session());
    // A period of 365 days encloses all generated times, which reach back less than 360.
    const QDate today = QDate::currentDate();
    window.DateEdit_Dt1->setDate(today.addDays(-365));
    window.DateEdit_Dt2->setDate(today);
    window.show();
    // Handles the events of showing the window now, so that first layout and painting do not fall
    // into the first timed run.
    QApplication::processEvents();
    // Read back from the window's own date fields, so all four ways query the same period.
    const TQueryPeriod period = PeriodOf(window.DateEdit_Dt1, window.DateEdit_Dt2);
    TOutpatientLogQuery kit(dm());
    // SQLString() is called before the kit's first Run, so the kit must have its statement ready
    // from construction.
    compare(
        state, window, kit.SQLString(), period, [&] { window.Button_ChaXunClick(); },
        [&] { return kit.Run(period, -1, -1, QString(), TYesNoChoice::Any); }, window.MZRZ);
}
// Manual time makes the library use the durations reported to it instead of its own clock; the
// fixed 5 iterations replace its search for a suitable count.
BENCHMARK(OutpatientLog_OneYear100000Visits)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void OrderLines_OneYear300000Lines(benchmark::State &state)
{
    fill();
    TYiZhuDanChaXunTongJiFrm window(nullptr, &session());
    const QDate today = QDate::currentDate();
    window.MingXiTiaoJian.Dt1->setDate(today.addDays(-365));
    window.MingXiTiaoJian.Dt2->setDate(today);
    // Tabs count from zero, so this is the second one. It has to be in front before the timing, as
    // Qt paints nothing when repaint() is called on a hidden grid.
    window.TabControl1->setCurrentIndex(1);
    window.show();
    QApplication::processEvents();
    const TQueryPeriod period = PeriodOf(window.MingXiTiaoJian.Dt1, window.MingXiTiaoJian.Dt2);
    TOrderLineQuery kit(dm());
    compare(
        state, window, kit.SQLString(), period, [&] { window.Button1Click(); },
        [&] { return kit.Run(period, TOrderConditions()); }, window.MX);
}
BENCHMARK(OrderLines_OneYear300000Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
