// Keystroke to list shown in the two busiest pickers: the patient picker on
// 100,000 patients and the catalogue-item picker on 20,000 items. Every
// keystroke changes the search box, which re-queries, loads the grid and
// repaints it. Beside it: the picker's list alone (query and model, no
// drawing) and the bare statement (prepared and fetched by a plain query).
// The typed texts follow a clerk: initials letter by letter, a name in
// characters, digits of a number, and the box cleared in between.
#include "BenchDatabase.h"
#include "CatalogueGenerator.h"
#include "Comparison.h"
#include "MachineLoad.h"
#include "PatientGenerator.h"

#include "UBingRenXuanZeDlg.h"
#include "UF3MLXuanZeDlg.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QTableView>

#include <map>

namespace {

constexpr int kPatients = 100000;
constexpr int kItems = 20000;

TMyDataModule &dm()
{
    return BenchData();
}

void patients()
{
    static const bool filled = [] {
        GeneratePatients(dm(), kPatients);
        return true;
    }();
    Q_UNUSED(filled);
}

void items()
{
    static const bool filled = [] {
        GenerateCatalogueItems(dm(), kItems);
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

const QStringList kPatientKeystrokes = {
    QStringLiteral("w"),  QStringLiteral("wf"), QStringLiteral("wfj"), QString(),           QStringLiteral("张"),
    QStringLiteral("张伟"), QString(),           QStringLiteral("l"),   QStringLiteral("ln"), QString(),
    QStringLiteral("1"),  QStringLiteral("13"), QStringLiteral("zhq"), QString(),
};

const QStringList kItemKeystrokes = {
    QStringLiteral("a"),  QStringLiteral("am"), QStringLiteral("amx"), QString(),          QStringLiteral("布"),
    QStringLiteral("布洛"), QString(),           QStringLiteral("k"),   QStringLiteral("kl"), QStringLiteral("klj"),
    QString(),           QStringLiteral("颗粒"), QStringLiteral("zyy"), QString(),
};

// The texts of the search box one after the other, from round to round.
struct Typist {
    explicit Typist(const QStringList &texts) : texts(texts) {}
    const QString &next()
    {
        const QString &t = texts.at(at);
        at = (at + 1) % texts.size();
        return t;
    }
    QStringList texts;
    int at = 0;
};

// One keystroke in the window: the box changes, the grid shows the list.
void keystroke(QLineEdit *edit, QTableView *grid, const QString &text)
{
    edit->setText(text);
    grid->viewport()->repaint();
}

// The pattern the pickers bind for a typed text.
QString contains(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

int fetchAll(QSqlQuery &q)
{
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < 14; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    q.finish();
    return rows;
}

const QString kBarePatients = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.ISLOCKED, A.JSM, A.BM1, A.BM2, A.CARD_HYK, "
    "A.LXDH, A.ZUIJINJIUZHENSHIJIAN, COALESCE(B.HUIYUANZHUANGTAI, FALSE) FROM G_JCXXB A LEFT JOIN G_JCXXB_A3 B ON "
    "B.AAC001 = A.AAC001 WHERE (A.ISLOCKED IS NOT TRUE) ");

// The patient search as a plain query: the statement prepared, bound, run
// and read to its end.
void barePatientSearch(const QString &text)
{
    QSqlQuery q(ConnectionDatabase(dm().FDConnection_MainFireBird));
    q.setForwardOnly(true);
    QString sql = kBarePatients;
    if (!text.isEmpty())
        sql += QStringLiteral("AND (A.AAC002 LIKE ? ESCAPE '\\' OR A.AAC003 LIKE ? ESCAPE '\\' OR A.CARD_SBK LIKE ? "
                              "ESCAPE '\\' OR A.CARD_HYK LIKE ? ESCAPE '\\' OR A.BM1 LIKE ? ESCAPE '\\' OR A.BM2 LIKE ? "
                              "ESCAPE '\\' OR UPPER(A.JSM) LIKE ? ESCAPE '\\') ");
    // The same plan as the picker's: the name index for one character.
    q.prepare(sql + (text.size() > 1 ? QStringLiteral("ORDER BY A.AAC003 || '' ASC FETCH FIRST 200 ROWS ONLY")
                                     : QStringLiteral("ORDER BY A.AAC003 ASC FETCH FIRST 200 ROWS ONLY")));
    if (!text.isEmpty()) {
        for (int i = 0; i < 6; ++i)
            q.addBindValue(contains(text));
        q.addBindValue(contains(text.toUpper()));
    }
    q.exec();
    benchmark::DoNotOptimize(fetchAll(q));
}

void bareItemSearch(const QString &text)
{
    QSqlQuery q(ConnectionDatabase(dm().FDConnection_MainFireBird));
    q.setForwardOnly(true);
    QString sql = QStringLiteral(
        "SELECT B.LBMC, A.MLSN, A.MC, A.GG, A.DW, A.DJ_JJ, A.DJ_SJ, A.YBLB, A.ISLOCKED, A.SCDWDZ, A.YPSFCFY, A.YPSFJY, "
        "A.BZXX, A.LB_3MDLB FROM G_3MMX A LEFT JOIN G_3MLB B ON B.LBSN = A.LBSN WHERE NOT A.ISLOCKED ");
    if (!text.isEmpty())
        sql += QStringLiteral("AND (A.MC LIKE ? ESCAPE '\\' OR UPPER(A.JSM) LIKE ? ESCAPE '\\') ");
    q.prepare(sql + QStringLiteral("FETCH FIRST 200 ROWS ONLY"));
    if (!text.isEmpty()) {
        q.addBindValue(contains(text));
        q.addBindValue(contains(text.toUpper()));
    }
    q.exec();
    benchmark::DoNotOptimize(fetchAll(q));
}

void PatientPicker_Keystroke(benchmark::State &state)
{
    patients();
    TjzqParam block;
    TBingRenXuanZeDlg dlg(nullptr, &session(), &block);
    dlg.show();
    QApplication::processEvents();
    TPickerList list(PatientPickerSetup(dm(), false));
    Typist inWindow(kPatientKeystrokes), inList(kPatientKeystrokes), bare(kPatientKeystrokes);
    const int n = int(kPatientKeystrokes.size());
    CompareWays(state, n,
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          keystroke(dlg.Edit_Query, dlg.StringGrid_NeiRong, inWindow.next());
                  }},
                 {"list",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          list.Search(inList.next());
                  }},
                 {"bare",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          barePatientSearch(bare.next());
                  }}},
                "bare");
}
BENCHMARK(PatientPicker_Keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// A text that matches nobody: every row of the archive is looked at.
void PatientPicker_NoMatch(benchmark::State &state)
{
    patients();
    TjzqParam block;
    TBingRenXuanZeDlg dlg(nullptr, &session(), &block);
    dlg.show();
    QApplication::processEvents();
    Typist inWindow({QStringLiteral("qqqx"), QStringLiteral("qqqxy")});
    Typist bare({QStringLiteral("qqqx"), QStringLiteral("qqqxy")});
    // The bare statement reads the whole archive and the window answers from
    // the search aid at once: the slow way comes first, so that its time
    // (not the window's) sets how many rounds run.
    CompareWays(state, 2,
                {{"bare",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          barePatientSearch(bare.next());
                  }},
                 {"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          keystroke(dlg.Edit_Query, dlg.StringGrid_NeiRong, inWindow.next());
                  }}},
                "bare");
}
BENCHMARK(PatientPicker_NoMatch)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

// Every kind of text a clerk types, each searched in turn by the picker's
// list and by the bare statement (alternating): the slowest text of each way
// is reported beside the mean, since one slow text is what the desk feels.
const QStringList kPatientTexts = {
    QStringLiteral("1"),   QStringLiteral("0"),   QStringLiteral("9"),    QStringLiteral("X"),
    QStringLiteral("x"),   QStringLiteral("13"),  QStringLiteral("1101"), QStringLiteral("19800101"),
    QStringLiteral("w"),   QStringLiteral("z"),   QStringLiteral("zh"),   QStringLiteral("wfj"),
    QStringLiteral("ZHQ"), QStringLiteral("张"),  QStringLiteral("伟"),   QStringLiteral("张伟"),
    QStringLiteral("汤"),  QStringLiteral("汤芳"), QStringLiteral("HY"),  QStringLiteral("hy0"),
    QStringLiteral("HY0012"), QStringLiteral("%"), QStringLiteral("'"),  QStringLiteral("qqqx"),
    QString(),
};

void PatientPicker_WorstText(benchmark::State &state)
{
    patients();
    TPickerList list(PatientPickerSetup(dm(), false));
    std::map<QString, double> listWorst, bareWorst;
    double listSum = 0, bareSum = 0;
    int n = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (const QString &t : kPatientTexts) {
            timer.start();
            list.Search(t);
            const double a = timer.nsecsElapsed() / 1e9;
            timer.start();
            barePatientSearch(t);
            const double b = timer.nsecsElapsed() / 1e9;
            listWorst[t] = std::max(listWorst[t], a);
            bareWorst[t] = std::max(bareWorst[t], b);
            listSum += a;
            bareSum += b;
            ++n;
        }
        state.SetIterationTime(listSum / n);
    }
    const auto worst = [](const std::map<QString, double> &m) {
        return *std::max_element(m.begin(), m.end(), [](const auto &x, const auto &y) { return x.second < y.second; });
    };
    const auto lw = worst(listWorst), bw = worst(bareWorst);
    state.counters["list_mean_ms"] = listSum / n * 1e3;
    state.counters["list_worst_ms"] = lw.second * 1e3;
    state.counters["bare_mean_ms"] = bareSum / n * 1e3;
    state.counters["bare_worst_ms"] = bw.second * 1e3;
    state.counters["load"] = MachineLoad();
    state.SetLabel(QStringLiteral("list worst \"%1\", bare worst \"%2\"").arg(lw.first, bw.first).toStdString());
}
BENCHMARK(PatientPicker_WorstText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Registering a patient with an identity number and a member card on an
// archive of 100,000: the archive write with its search aid rows.
void PatientRegistration(benchmark::State &state)
{
    patients();
    TmyUserSecurityData &usd = session();
    double worst = 0;
    int i = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        TPatientData pd;
        pd.aac003 = QStringLiteral("新病人");
        pd.xb = QStringLiteral("男");
        pd.aac002 = QStringLiteral("33010219800101%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        pd.card_hyk = QStringLiteral("HY9%1").arg(i++ % 100000, 5, 10, QLatin1Char('0'));
        timer.start();
        if (dm().RenYuan_ZengJiaDangAn(pd, &usd) < 0)
            state.SkipWithError("registration failed");
        const double t = timer.nsecsElapsed() / 1e9;
        worst = std::max(worst, t);
        state.SetIterationTime(t);
    }
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(PatientRegistration)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// Opening the picker: the 100 patients seen last, the window built and shown.
void PatientPicker_Open(benchmark::State &state)
{
    patients();
    for (auto _ : state) {
        TjzqParam block;
        TBingRenXuanZeDlg dlg(nullptr, &session(), &block);
        dlg.show();
        dlg.StringGrid_NeiRong->viewport()->repaint();
    }
}
BENCHMARK(PatientPicker_Open)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void ItemPicker_Keystroke(benchmark::State &state)
{
    items();
    TjzqParam block;
    TF3MLXuanZeDlg dlg(nullptr, &session(), &block);
    dlg.show();
    QApplication::processEvents();
    TPickerList list(ItemPickerSetup(dm(), false, QString()));
    Typist inWindow(kItemKeystrokes), inList(kItemKeystrokes), bare(kItemKeystrokes);
    const int n = int(kItemKeystrokes.size());
    CompareWays(state, n,
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          keystroke(dlg.Edit_Query, dlg.StringGrid_NeiRong, inWindow.next());
                  }},
                 {"list",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          list.Search(inList.next());
                  }},
                 {"bare",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          bareItemSearch(bare.next());
                  }}},
                "bare");
}
BENCHMARK(ItemPicker_Keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

void ItemPicker_NoMatch(benchmark::State &state)
{
    items();
    TjzqParam block;
    TF3MLXuanZeDlg dlg(nullptr, &session(), &block);
    dlg.show();
    QApplication::processEvents();
    Typist inWindow({QStringLiteral("qqqx"), QStringLiteral("qqqxy")});
    Typist bare({QStringLiteral("qqqx"), QStringLiteral("qqqxy")});
    CompareWays(state, 2,
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          keystroke(dlg.Edit_Query, dlg.StringGrid_NeiRong, inWindow.next());
                  }},
                 {"bare",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          bareItemSearch(bare.next());
                  }}},
                "bare");
}
BENCHMARK(ItemPicker_NoMatch)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

} // namespace
