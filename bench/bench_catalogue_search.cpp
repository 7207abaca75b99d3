// One keystroke in the two catalogue searches of the stock keeper, on a
// catalogue of 20,000 items: the catalogue window's search box, which asks
// the database every time (up to the grid shown), and the picker panel,
// which filters its copy in memory after one read (up to the popup list
// shown; the read itself is timed apart). Beside each, the limit: the same
// statement prepared once in one open transaction and only bound, run and
// read per keystroke; for the panel the filter test alone over the copied
// rows. Every figure comes with its worst keystroke and the machine load.
#include "BenchDatabase.h"
#include "CatalogueGenerator.h"
#include "Comparison.h"

#include "U3MLJianSuoFilter.h"
#include "UCatalogueData.h"
#include "UF3MLGuanLiFrm.h"
#include "UFrame_3MLJianSuo.h"
#include "UGridLink.h"
#include "UQueryRows.h"
#include "USqlKit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <memory>

namespace {

constexpr int kItems = 20000;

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

void items()
{
    static const bool filled = [] {
        GenerateCatalogueItems(dm(), kItems);
        return true;
    }();
    Q_UNUSED(filled);
}

// The machine's load over the last minute, as /proc/loadavg gives it.
double load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// What a clerk types into the box, one text after the other.
const QStringList kKeystrokes = {
    QStringLiteral("a"),  QStringLiteral("am"), QStringLiteral("amx"), QString(),          QStringLiteral("布"),
    QStringLiteral("布洛"), QString(),           QStringLiteral("k"),   QStringLiteral("kl"), QStringLiteral("klj"),
    QString(),           QStringLiteral("颗粒"), QStringLiteral("zyy"), QString(),
};

struct Typist {
    const QString &next()
    {
        const QString &t = kKeystrokes.at(at);
        at = (at + 1) % kKeystrokes.size();
        return t;
    }
    int at = 0;
};

// Times each keystroke of a way and keeps the slowest.
struct Slowest {
    template <class F>
    void time(F &&keystroke)
    {
        const auto start = std::chrono::steady_clock::now();
        keystroke();
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    double worst = 0;
};

// The list's two statements as plain text: a short text walks the name
// index, a longer one sorts the keys of what it finds.
const QString kColumns = QStringLiteral(
    "SELECT A.MLSN, A.ISLOCKED, A.LB_3MDLB, A.LBSN, B.LBMC, A.MC, A.JX, A.GG, A.DW, A.JSM, A.YBLB, A.DJ_JJ, "
    "A.DJ_SJ, A.YPSLBJ, A.YBJKBM, A.SCDWDZ, A.PZWH, A.YPCFYF1, A.YPCFYF2, A.MRYL, A.YPSFCFY, A.YPSFJY, "
    "A.BAIFANGWEIZHI, A.BZXX, A.SHIFOUXITONGGUANLI ");
const QString kLike =
    QStringLiteral("(UPPER(A.MC) LIKE CAST(? AS VARCHAR(402)) OR UPPER(A.JSM) LIKE CAST(? AS VARCHAR(402)))");
const QString kBareWalk = kColumns
    + QStringLiteral("FROM G_3MMX A LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN WHERE TRUE AND ") + kLike
    + QStringLiteral(" ORDER BY A.MC FETCH FIRST 300 ROWS ONLY");
const QString kBareSort = kColumns
    + QStringLiteral("FROM (SELECT A.MLSN AS KEYMLSN FROM G_3MMX A WHERE TRUE AND ") + kLike
    + QStringLiteral(" ORDER BY A.MC || '' FETCH FIRST 300 ROWS ONLY) S JOIN G_3MMX A ON A.MLSN = S.KEYMLSN "
                     "LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN ORDER BY A.MC");

void CatalogueWindow_SearchKeystroke20000Items(benchmark::State &state)
{
    items();
    TF3MLGuanLiFrm window(nullptr, &session());
    window.show();
    QApplication::processEvents();
    TCatalogueListQuery list(dm());
    QSqlDatabase db = SqlKit(dm()).Database();
    Typist inWindow, inList, inBare;
    Slowest windowWorst, listWorst, bareWorst;
    const double before = load();
    CompareWays(state, int(kKeystrokes.size()),
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          windowWorst.time([&] {
                              window.Edit_Query->setText(inWindow.next());
                              window.StringGrid_Dict->viewport()->repaint();
                          });
                  }},
                 {"list",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          listWorst.time([&] { benchmark::DoNotOptimize(list.Search(TCatalogueRange::All, inList.next())); });
                  }},
                 // One transaction per round, the statements prepared once in it.
                 {"limit", [&](int ops) {
                      db.transaction();
                      QSqlQuery walk(db), sort(db);
                      walk.setForwardOnly(true);
                      walk.prepare(kBareWalk);
                      sort.setForwardOnly(true);
                      sort.prepare(kBareSort);
                      for (int i = 0; i < ops; ++i)
                          bareWorst.time([&] {
                              const QString text = inBare.next();
                              QSqlQuery &bare = text.size() > TCatalogueListQuery::kWalkTheIndexUpTo ? sort : walk;
                              const QString pattern = QStringLiteral("%") + text.toUpper() + QStringLiteral("%");
                              bare.bindValue(0, pattern);
                              bare.bindValue(1, pattern);
                              bare.exec();
                              int rows = 0;
                              while (bare.next()) {
                                  for (int c = 0; c < 25; ++c)
                                      benchmark::DoNotOptimize(bare.value(c));
                                  ++rows;
                              }
                              benchmark::DoNotOptimize(rows);
                              bare.finish();
                          });
                      db.commit();
                  }}});
    state.counters["window_worst_ms"] = windowWorst.worst * 1e3;
    state.counters["list_worst_ms"] = listWorst.worst * 1e3;
    state.counters["limit_worst_ms"] = bareWorst.worst * 1e3;
    state.counters["load_before"] = before;
    state.counters["load_after"] = load();
}
BENCHMARK(CatalogueWindow_SearchKeystroke20000Items)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

void PickerPanel_Keystroke20000Items(benchmark::State &state)
{
    items();
    QWidget host;
    host.resize(1100, 640);
    auto *panel = new TFrame_3MLJianSuo(&host, T3MLClassSet::None, Standard3MLLoader(dm()));
    panel->setGeometry(10, 10, 300, 50);
    panel->SetPopupSize(QSize(1000, 400));
    host.show();
    QApplication::processEvents();
    // The one read of the copy, at the first key.
    const double before = load();
    const auto loadStart = std::chrono::steady_clock::now();
    QTest::keyClick(panel->Edit_3MLJianSuo, 'a');
    panel->StringGrid_3MLJianSuo->viewport()->repaint();
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    if (panel->FDMT_3ML->RecordCount() == 0)
        state.SkipWithError("the copy holds nothing");

    // The limit: the filter's test alone over the same rows.
    QVector<std::array<QString, 3>> copied;
    const int lb = panel->FDMT_3ML->FindField(QStringLiteral("LB_3MDLB"));
    const int mc = panel->FDMT_3ML->FindField(QStringLiteral("MC"));
    const int jsm = panel->FDMT_3ML->FindField(QStringLiteral("JSM"));
    panel->FDMT_3ML->SetFilter({});
    for (int r = 0; r < panel->FDMT_3ML->RecordCount(); ++r)
        copied.push_back({panel->FDMT_3ML->Value(r, lb).toString(), panel->FDMT_3ML->Value(r, mc).toString(),
                          panel->FDMT_3ML->Value(r, jsm).toString()});
    const int rowsCopied = int(copied.size());
    Typist inPanel, inFilter;
    Slowest panelWorst, filterWorst;
    CompareWays(state, int(kKeystrokes.size()),
                {{"panel",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          panelWorst.time([&] {
                              panel->Edit_3MLJianSuo->setText(inPanel.next());
                              panel->Edit_3MLJianSuoKeyUp(Qt::Key_End);
                              panel->StringGrid_3MLJianSuo->viewport()->repaint();
                          });
                  }},
                 {"limit", [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          filterWorst.time([&] {
                              const T3MLJianSuoFilter filter = panel->Set3MLJianSuoFilter(inFilter.next());
                              int passed = 0;
                              for (const auto &row : copied)
                                  passed += filter.Accepts(row[0], row[1], row[2]) ? 1 : 0;
                              benchmark::DoNotOptimize(passed);
                          });
                  }}});
    state.counters["copy_rows"] = rowsCopied;
    state.counters["copy_load_ms"] = loadMs;
    state.counters["panel_worst_ms"] = panelWorst.worst * 1e3;
    state.counters["limit_worst_ms"] = filterWorst.worst * 1e3;
    state.counters["load_before"] = before;
    state.counters["load_after"] = load();
}
BENCHMARK(PickerPanel_Keystroke20000Items)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

} // namespace
