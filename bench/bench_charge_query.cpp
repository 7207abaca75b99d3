// The charge-document query on a busy year: 100,000 documents with three
// lines each (300,000 lines) over the last 365 days, 500 catalogue items.
// Timed: tab 1 of the year with its footer and tab 3 (the sums per item) as
// the window runs them (read, fill, totals, paint), the data layer's read
// alone, and the limit: the same statement prepared once in one open
// transaction. Every figure comes with its worst run and the machine load
// before and after.
#include "BenchDatabase.h"
#include "Comparison.h"
#include "MachineLoad.h"
#include "WorstRun.h"

#include "UChargeQueryData.h"
#include "UPeriodQueryKit.h"
#include "UShouFeiDanJuChaXunFrm.h"
#include "USqlKit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

namespace {

constexpr int kDocuments = 100000;

const QString kFill = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE L INTEGER;
BEGIN
  WHILE (I < 500) DO
  BEGIN
    INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL)
    VALUES (800000 + :I, IIF(MOD(:I, 3) = 0, '西药', IIF(MOD(:I, 3) = 1, '中成药', '治疗')), '项目' || :I, 'b' || :I,
            FALSE, FALSE, FALSE, LOCALTIMESTAMP, FALSE, 0);
    I = I + 1;
  END
  I = 0;
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, SHOUFEISHIJIAN, BINGRENSN, XM, XB, YISHENGSN, SHOUFEIYUANSN, KESHISN,
      YAOPINCAILIAOCHUKU, FUKUAN_A2, FUKUAN_A1, SHOUFEIFANGSHI, XJ_A1K1, XJ_A1K2, XJ_A2K1, XJ_A2K2, XJ_A2K3, XJ_A2K4)
    VALUES (:I + 1, DATEADD(-MOD(:I * 37, 364 * 24 * 60) MINUTE TO LOCALTIMESTAMP), 1 + MOD(:I, 20000), '病人' || :I,
      IIF(MOD(:I, 2) = 0, '男', '女'), 1, 1, 1, '同步出库', '现金', '无第三方支付', '划价收费', 0, 0, 36, 33, 33, 0);
    L = 0;
    WHILE (L < 3) DO
    BEGIN
      INSERT INTO G_AE23_A2 (SHOUFEIDANJUHAO, MINGXIJILUSN, MLSN, MC, GG, DW, SL, DJ_K1, DJ_K2)
      VALUES (:I + 1, :I * 3 + :L + 1, 800000 + MOD(:I * 7 + :L, 500), '项目' || MOD(:I * 7 + :L, 500), '10mg', '盒',
        1 + :L, 12, 11);
      L = L + 1;
    END
    I = I + 1;
  END
END
)");

void fill()
{
    static const bool filled = [] {
        QSqlDatabase db = SqlKit(BenchData()).Database();
        db.transaction();
        QSqlQuery q(db);
        if (!q.exec(kFill.arg(kDocuments)))
            qFatal("the charge generator failed: %s", qPrintable(q.lastError().text()));
        db.commit();
        return true;
    }();
    Q_UNUSED(filled);
}

TmyUserSecurityData &session()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    return usd;
}

const TQueryPeriod &year()
{
    static const TQueryPeriod period{QDate::currentDate().addDays(-365), QDate::currentDate()};
    return period;
}

// The statement of a run, prepared once in one transaction, read whole.
std::function<void(int)> limitOf(TPeriodQuery &query, Slowest &worst)
{
    return [&query, &worst](int ops) {
        QSqlDatabase db = SqlKit(BenchData()).Database();
        db.transaction();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(query.Statement()))
            qFatal("the limit's statement failed: %s", qPrintable(q.lastError().text()));
        // Bound as the kit binds them: the first day's midnight, the last
        // day's end as the text of the last moment the database stores.
        const QDateTime begin(year().Begin, QTime(0, 0));
        const QString end = year().End.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59.9999");
        for (int i = 0; i < ops; ++i)
            worst.time([&] {
                for (const QString &name : query.ParameterNames())
                    q.bindValue(QLatin1Char(':') + name, name.endsWith(QLatin1Char('1')) ? QVariant(begin) : QVariant(end));
                if (!q.exec())
                    qFatal("the limit's statement failed: %s", qPrintable(q.lastError().text()));
                const int columns = q.record().count();
                int rows = 0;
                while (q.next()) {
                    ++rows;
                    for (int c = 0; c < columns; ++c)
                        benchmark::DoNotOptimize(q.value(c));
                }
                q.finish();
                if (rows == 0)
                    qFatal("the limit read no rows");
            });
        db.commit();
    };
}

template <class Query>
void compare(benchmark::State &state, QPushButton *run, QTableView *grid, Query &kit)
{
    kit.Run(year(), {}); // the statement the limit runs
    Slowest windowWorst, dataWorst, limitWorst;
    const double before = MachineLoad();
    CompareWays(state, 1,
                {{"window", timed(windowWorst, [&] {
                      run->click();
                      grid->viewport()->repaint();
                  })},
                 {"data", timed(dataWorst, [&] { benchmark::DoNotOptimize(kit.Run(year(), {}).Rows.size()); })},
                 {"limit", limitOf(kit, limitWorst)}});
    state.counters["window_worst_ms"] = windowWorst.worst * 1e3;
    state.counters["data_worst_ms"] = dataWorst.worst * 1e3;
    state.counters["limit_worst_ms"] = limitWorst.worst * 1e3;
    state.counters["rows"] = grid->model()->rowCount();
    state.counters["load_before"] = before;
    state.counters["load_after"] = MachineLoad();
}

void Documents_OneYear100000WithFooter(benchmark::State &state)
{
    fill();
    TShouFeiDanJuChaXunFrm window(nullptr, &session());
    window.DanJuTiaoJian.Dt1->setDate(year().Begin);
    window.show();
    QApplication::processEvents();
    TChargeDocumentQuery kit(BenchData());
    compare(state, window.Button_ChaXun, window.DanJu->Grid, kit);
}
BENCHMARK(Documents_OneYear100000WithFooter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void ItemSummary_OneYear300000Lines(benchmark::State &state)
{
    fill();
    TShouFeiDanJuChaXunFrm window(nullptr, &session());
    window.MingXiHuiZongTiaoJian.Dt1->setDate(year().Begin);
    window.TabControl1->setCurrentIndex(2);
    window.show();
    QApplication::processEvents();
    TChargeItemSummaryQuery kit(BenchData());
    compare(state, window.Button4, window.MingXiHuiZong->Grid, kit);
}
BENCHMARK(ItemSummary_OneYear300000Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
