// The stock views on a large clinic: 20,000 items with 200,000 batches, and
// two years of stock-in and stock-out documents. Timed: the current stock
// query of both tabs with their totals, and the stock movement of one year,
// each as the window runs it (read, shown in its grid, totals), as the
// data layer reads it alone, beside the bare SELECTs run once each (the same
// statements with their period bound as plain moments), and beside the
// limit: those statements prepared once in one open transaction. Every
// figure comes with its worst run and the machine load before and after.
#include "BenchDatabase.h"
#include "Comparison.h"
#include "MachineLoad.h"
#include "WorstRun.h"
#include "StockGenerator.h"

#include "UKuCunChaXunFrm.h"
#include "UPeriodQueryKit.h"
#include "USqlKit.h"
#include "UStockViewData.h"
#include "UYaoCaiRuKuChuKuZongHeChaXunFrm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <chrono>

namespace {

// Two benchmarks put a query window beside cheaper ways of getting the same data, and CompareWays
// runs the ways. fill() prepares the database once for both. The SQL of the bare and limit ways is
// taken from the same kit objects that the kit way runs, wrapped as TBare; runBare prepares each
// statement anew on every call, while limitOf prepares them ahead of its timed part. Each way has
// its own Slowest, which record() turns into a counter after the comparison.
constexpr int kItems = 20000;
constexpr int kBatchesPerItem = 10;
// At ten lines a document this makes 6,000 stock-ins, and the 150,000 stock-out lines at five a
// document make 30,000 stock-outs.
constexpr int kStockInLines = 60000;
constexpr int kStockOutLines = 150000;

TMyDataModule &dm()
{
    return BenchData();
}

TmyUserSecurityData &session()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    return usd;
}

// Two years of documents: stock-ins of ten lines and stock-outs of five,
// one every few hours, each line for an item of the catalogue.
const QString kDocumentsBlock = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE DOC INTEGER;
  DECLARE MOMENT TIMESTAMP;
  DECLARE ITEM INTEGER;
  DECLARE FIRST_ITEM INTEGER;
BEGIN
  SELECT MIN(MLSN) FROM G_3MMX INTO :FIRST_ITEM;
  WHILE (I < %1) DO
  BEGIN
    IF (MOD(I, 10) = 0) THEN
    BEGIN
      DOC = NEXT VALUE FOR SEQ_KB01;
      MOMENT = DATEADD(-MOD(I * 37, 730 * 24) HOUR TO LOCALTIMESTAMP);
      INSERT INTO G_KC_R1 (RUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, RUKUSHIJIAN, GONGHUOSHANGSN,
        RUKUDANLEIXING, DENGJISHIJIAN)
      VALUES (:DOC, FUN_GENUUID_D(), LOCALTIMESTAMP, 1, :MOMENT, 7, '普通进货入库', :MOMENT);
    END
    ITEM = FIRST_ITEM + MOD(I * 7919, %3);
    INSERT INTO G_KC_R2 (MINGXIJILUSN, RUKUDANJUHAO, MLSN, MC, GG, DW, RUKUSHULIANG, SHENGYUSHULIANG, JJ, SJ)
    VALUES (NEXT VALUE FOR SEQ_KB02, :DOC, :ITEM, '品目', '规格', '盒', 10, 0, 1.5 + MOD(:I, 10), 2.5 + MOD(:I, 10));
    I = I + 1;
  END
  I = 0;
  WHILE (I < %2) DO
  BEGIN
    IF (MOD(I, 5) = 0) THEN
    BEGIN
      DOC = NEXT VALUE FOR SEQ_KB01;
      MOMENT = DATEADD(-MOD(I * 53, 730 * 24) HOUR TO LOCALTIMESTAMP);
      INSERT INTO G_KC_C1 (CHUKUDANJUHAO, R_GUID, R_LASTMODIFYTIME, CAOZUOYUANSN, HUAJIASHIJIAN, CHUKUDANLEIXING,
        SHIFOUPEISONG, SHOUFEIDANJUHAO, CHUKUPICIHAO)
      VALUES (:DOC, FUN_GENUUID_D(), LOCALTIMESTAMP, 1, :MOMENT, '前台划价销售', FALSE, -1, :DOC);
    END
    ITEM = FIRST_ITEM + MOD(I * 104729, %3);
    INSERT INTO G_KC_C2 (CHUKUDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, SJ, JJ)
    VALUES (:DOC, NEXT VALUE FOR SEQ_KB02, :ITEM, '品目', '规格', '盒', 1 + MOD(:I, 3), 2.5 + MOD(:I, 10), 1.5);
    I = I + 1;
  END
END
)");

void fill()
{
    // The static lets the lambda run once, however often the benchmarks are entered. GenerateStock
    // must come first, because the block takes its first item from the lowest MLSN in G_3MMX.
    static const bool filled = [] {
        GenerateStock(dm(), kItems, kBatchesPerItem);
        QSqlDatabase db = SqlKit(dm()).Database();
        db.transaction();
        QSqlQuery q(db);
        // The arguments replace %1, %2 and %3 in this order: stock-in lines, stock-out lines,
        // items. The multipliers 7919 and 104729 share no factor with 20,000, so the lines pass
        // through all item offsets before one repeats: three stock-in lines for each offset, and
        // seven or eight stock-out lines. The stock-in lines are written with 0 in
        // SHENGYUSHULIANG, and the stock-out lines change no batch.
        if (!q.exec(kDocumentsBlock.arg(kStockInLines).arg(kStockOutLines).arg(kItems)))
            qFatal("the document generator failed: %s", qPrintable(q.lastError().text()));
        db.commit();
        return true;
    }();
    Q_UNUSED(filled);
}

// Reads every column of every row, as a grid's load does.
int readAll(QSqlQuery &q)
{
    int rows = 0;
    // The column count is taken once from the executed query, so the function serves statements of
    // any width.
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    // The cursor is closed here, which lets limitOf execute the same prepared query again.
    q.finish();
    return rows;
}

// A statement with its period bound as moments (to the millisecond).
struct TBare {
    QString Sql;
    QDateTime Begin, End;
    void bind(QSqlQuery &q) const
    {
        // ":SQLDt" is also the beginning of ":SQLDt1" and ":SQLDt2", so a plain search would find
        // it in texts that do not use it. A name therefore counts only when a space follows it or
        // the text ends with it.
        for (const char *name : {":SQLDt1", ":SQLDt3", ":SQLDt"})
            if (Sql.contains(QLatin1String(name) + QLatin1Char(' ')) || Sql.endsWith(QLatin1String(name)))
                q.bindValue(QLatin1String(name), Begin);
        // Neither of these names is the beginning of another one, so a plain search is enough.
        for (const char *name : {":SQLDt2", ":SQLDt4"})
            if (Sql.contains(QLatin1String(name)))
                q.bindValue(QLatin1String(name), End);
    }
};

// Each call creates and prepares its queries again, so the cost of preparing is part of this way.
// The result is the number of rows of all statements together.
int runBare(QSqlDatabase &db, const QVector<TBare> &statements)
{
    int rows = 0;
    for (const TBare &b : statements) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(b.Sql);
        b.bind(q);
        q.exec();
        rows += readAll(q);
    }
    return rows;
}

// The bare statements prepared once in one transaction, run per operation.
std::function<void(int)> limitOf(const QVector<TBare> &statements, Slowest &worst)
{
    // The statements are captured by value, because the returned function is called after limitOf
    // has ended. worst is captured by reference and must outlive that function; the benchmarks
    // keep it as a local variable.
    return [statements, &worst](int ops) {
        QSqlDatabase db = SqlKit(dm()).Database();
        db.transaction();
        QVector<QSqlQuery> prepared;
        for (const TBare &b : statements) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(b.Sql);
            // Copies of a QSqlQuery share one result, so the entry in the vector is the statement
            // prepared just above.
            prepared << q;
        }
        for (int i = 0; i < ops; ++i)
            worst.time([&] {
                for (int k = 0; k < prepared.size(); ++k) {
                    // The two lists run in parallel: prepared[k] was built from statements[k], so
                    // the index also finds the right period.
                    statements[k].bind(prepared[k]);
                    prepared[k].exec();
                    benchmark::DoNotOptimize(readAll(prepared[k]));
                }
            });
        db.commit();
    };
}

void record(benchmark::State &state, const char *name, const Slowest &worst)
{
    // The worst time is held in seconds and reported in milliseconds, for example as
    // "window_worst_ms".
    state.counters[std::string(name) + "_worst_ms"] = worst.worst * 1e3;
}

void CurrentStock_BothTabsWithTotals200000Batches(benchmark::State &state)
{
    fill();
    TKuCunChaXunFrm window(nullptr, &session());
    window.show();
    // The events of the first show are handled here, so they do not fall into the first timed run.
    QApplication::processEvents();
    TCurrentStockQueries kit(dm());
    kit.SummaryQuery().Reset();
    kit.DetailQuery().Reset();
    // These statements have no period. The dates stay null, and bind() sets a value only for a
    // name it finds in the text.
    const QVector<TBare> bare = {{kit.SummaryQuery().Statement(), {}, {}}, {kit.DetailQuery().Statement(), {}, {}}};
    QSqlDatabase db = SqlKit(dm()).Database();
    // The summary alone is the counterpart of the "window_summary" way, which presses only the
    // first button.
    const QVector<TBare> bareSummary = {bare.first()};
    Slowest windowWorst, summaryWorst, kitWorst, bareWorst, bareSummaryWorst, limitWorst;
    const double before = MachineLoad();
    CompareWays(state, 1,
                {{"window",
                  timed(windowWorst,
                        [&] {
                            window.Button1Click();
                            window.Button_ChaXunClick();
                            // repaint() draws at once, whereas update() would leave the drawing to
                            // the event loop, after the clock has stopped.
                            window.HuiZong->Grid->viewport()->repaint();
                        })},
                 {"window_summary",
                  timed(summaryWorst,
                        [&] {
                            window.Button1Click();
                            window.HuiZong->Grid->viewport()->repaint();
                        })},
                 {"kit",
                  timed(kitWorst,
                        [&] {
                            benchmark::DoNotOptimize(kit.Summary({}));
                            benchmark::DoNotOptimize(kit.Detail({}));
                        })},
                 {"bare", timed(bareWorst, [&] { benchmark::DoNotOptimize(runBare(db, bare)); })},
                 {"bare_summary", timed(bareSummaryWorst, [&] { benchmark::DoNotOptimize(runBare(db, bareSummary)); })},
                 {"limit", limitOf(bare, limitWorst)}});
    record(state, "window", windowWorst);
    record(state, "window_summary", summaryWorst);
    record(state, "bare_summary", bareSummaryWorst);
    record(state, "kit", kitWorst);
    record(state, "bare", bareWorst);
    record(state, "limit", limitWorst);
    // The row counts come from the window after its last run and show how much data the timings
    // cover.
    state.counters["summary_rows"] = window.HuiZong->RecordCount();
    state.counters["detail_rows"] = window.MingXi->RecordCount();
    state.counters["load_before"] = before;
    state.counters["load_after"] = MachineLoad();
}
BENCHMARK(CurrentStock_BothTabsWithTotals200000Batches)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void StockMovement_OneYear(benchmark::State &state)
{
    fill();
    TYaoCaiRuKuChuKuZongHeChaXunFrm window(nullptr, &session());
    const QDate today = QDate::currentDate();
    // The dates must be set before PeriodOf reads them below, since that period also serves the
    // kit and bare ways.
    window.DateEdit_Dt1->setDate(today.addDays(-365));
    window.DateEdit_Dt2->setDate(today);
    window.show();
    QApplication::processEvents();
    TStockMovementData kit(dm());
    const TQueryPeriod period = PeriodOf(window.DateEdit_Dt1, window.DateEdit_Dt2);
    // The end is the last millisecond of the final day, so documents from any hour of that day are
    // within the period.
    const QDateTime begin(period.Begin, QTime(0, 0)), end(period.End, QTime(23, 59, 59, 999));
    // All five statements are given both moments; bind() uses those whose names occur in the text.
    const QVector<TBare> bare = {{kit.InPeriod().SQLString(), begin, end},
                                 {kit.InBefore().SQLString(), begin, end},
                                 {kit.OutPeriod().SQLString(), begin, end},
                                 {kit.OutBefore().SQLString(), begin, end},
                                 {kit.Catalogue().SQLString(), begin, end}};
    QSqlDatabase db = SqlKit(dm()).Database();
    Slowest windowWorst, kitWorst, bareWorst, limitWorst;
    const double before = MachineLoad();
    CompareWays(state, 1,
                {{"window",
                  timed(windowWorst,
                        [&] {
                            window.Button_TongJiClick();
                            window.JG->Grid->viewport()->repaint();
                        })},
                 {"kit", timed(kitWorst, [&] { benchmark::DoNotOptimize(kit.Run(period)); })},
                 {"bare", timed(bareWorst, [&] { benchmark::DoNotOptimize(runBare(db, bare)); })},
                 {"limit", limitOf(bare, limitWorst)}});
    record(state, "window", windowWorst);
    record(state, "kit", kitWorst);
    record(state, "bare", bareWorst);
    record(state, "limit", limitWorst);
    state.counters["rows"] = window.JG->RecordCount();
    state.counters["load_before"] = before;
    state.counters["load_after"] = MachineLoad();
}
BENCHMARK(StockMovement_OneYear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
