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
#include "PatientGenerator.h"

#include "UBingRenXuanZeDlg.h"
#include "UF3MLXuanZeDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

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
    CompareWays(state, 2,
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          keystroke(dlg.Edit_Query, dlg.StringGrid_NeiRong, inWindow.next());
                  }},
                 {"bare",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          barePatientSearch(bare.next());
                  }}},
                "bare");
}
BENCHMARK(PatientPicker_NoMatch)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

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
