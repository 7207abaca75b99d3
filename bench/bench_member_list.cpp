// The member list's search on a large clinic: 100,000 patients, a third of
// them members (active and stopped mixed). Timed: one keystroke in the
// search box as the window runs it (read, fill, paint), the data layer's read
// alone, and the limit: the same statement prepared once in one open
// transaction. Every figure comes with its worst run and the machine load
// before and after.
#include "BenchDatabase.h"
#include "Comparison.h"
#include "MachineLoad.h"
#include "WorstRun.h"

#include "UGridLink.h"
#include "UHuiYuanXinXiGuanHuFrm.h"
#include "UMemberListData.h"
#include "USqlKit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

namespace {

constexpr int kPatients = 100000;

const QString kFill = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO G_JCXXB (AAC001, AAC002, AAC003, XB, CSRQ, JSM, BM1, CARD_HYK, CARD_SBK, ZUIJINJIUZHENSHIJIAN, ISLOCKED)
    VALUES (:I + 1, '3301' || LPAD(MOD(:I * 7919, 99999991), 14, '0'), '病人' || :I, IIF(MOD(:I, 2) = 0, '男', '女'),
            DATEADD(-MOD(:I * 97, 30000) DAY TO DATE '2020-01-01'), 'BR' || :I, 'B' || MOD(:I, 5000),
            IIF(MOD(:I, 3) = 0, 'HY' || :I, NULL), 'SB' || :I, LOCALTIMESTAMP, MOD(:I, 500) = 0);
    IF (MOD(:I, 3) = 0) THEN
      INSERT INTO G_JCXXB_A3 (AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, HUIYUANLEIXINGHAO,
        DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, BEIZHUXINXI, SHANGCILEIJIJIFEN)
      VALUES (:I + 1, LOCALTIMESTAMP, 1, MOD(:I, 4) <> 0, '01', MOD(:I, 900), LOCALTIMESTAMP, NULL, MOD(:I, 300));
    I = I + 1;
  END
END
)");

void fill()
{
    // The static initializer fills the tables once per program, however often the benchmark
    // function is entered.
    static const bool filled = [] {
        QSqlDatabase db = SqlKit(BenchData()).Database();
        db.transaction();
        QSqlQuery q(db);
        if (!q.exec(kFill.arg(kPatients)))
            qFatal("the member generator failed: %s", qPrintable(q.lastError().text()));
        db.commit();
        return true;
    }();
    Q_UNUSED(filled);
}

TmyUserSecurityData &session()
{
    // Static, so the address handed to a window stays valid for as long as that window lives.
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    return usd;
}

// The statement the data layer runs for a typed text, with its binds, taken
// as it stands so that the limit runs the very same text.
const QString kSearch = QStringLiteral(
    "SELECT A.AAC001, A.AAC002, A.AAC003, A.XB, A.CSRQ, A.LXDZ_TXDZ, A.JSM, A.BM1, A.BM2, A.LXDH, A.CARD_HYK, "
    "B.HUIYUANZHUANGTAI, B.DENGJISHIJIAN, B.DENGJIRENSN, B.HUIYUANLEIXINGHAO, B.DANGQIANJIFEN, "
    "B.DANGQIANJIFENKAISHISHIJIAN, B.BEIZHUXINXI, B.SHANGCILEIJIJIFEN, C.USERNAME AS DENGJIRENXINGMING, "
    "D.HUIYUANLEIXINGMINGCHENG "
    "FROM G_JCXXB_A3 B LEFT JOIN G_JCXXB_A3C1 D ON B.HUIYUANLEIXINGHAO = D.HUIYUANLEIXINGHAO "
    "LEFT JOIN G_JCXXB A ON B.AAC001 = A.AAC001 LEFT JOIN G_AE01_A1 C ON B.DENGJIRENSN = C.USERSN "
    "WHERE A.AAC001 IS NOT NULL AND A.ISLOCKED IS DISTINCT FROM TRUE AND (A.AAC002 LIKE :P ESCAPE '\\' OR "
    "A.AAC003 LIKE :P ESCAPE '\\' OR A.CARD_SBK LIKE :P ESCAPE '\\' OR A.CARD_HYK LIKE :P ESCAPE '\\' OR "
    "A.BM1 LIKE :P ESCAPE '\\' OR A.BM2 LIKE :P ESCAPE '\\' OR UPPER(A.JSM) LIKE :P ESCAPE '\\') "
    "ORDER BY B.HUIYUANZHUANGTAI DESC, B.AAC001 FETCH FIRST 200 ROWS ONLY");

void MemberSearch_Keystroke100000Patients(benchmark::State &state)
{
    // The rows must be there before the window is built, so that whatever it reads on opening
    // already meets the full clinic.
    fill();
    THuiYuanXinXiGuanHuFrm window(nullptr, &session());
    window.show();
    // Handles the events left by show(), so the first timed keystroke does not pay for the
    // window's first painting.
    QApplication::processEvents();
    // Texts as typed one key after the other: each a new search.
    const QStringList typed{QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("123"), QStringLiteral("1234"),
                            QStringLiteral("BR9"), QStringLiteral("BR99")};
    // Counts on across calls for the window alone. Neighbouring texts differ, also from the last
    // back to the first, and that matters because QLineEdit sends no textChanged when it is set to
    // the text it already holds.
    int next = 0;
    Slowest windowWorst, dataWorst, limitWorst;
    const double before = MachineLoad();
    CompareWays(state, int(typed.size()),
                {{"window",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          windowWorst.time([&] {
                              window.Edit_Query->setText(typed[next++ % typed.size()]);
                              // repaint() paints at once, whereas update() would only queue the
                              // painting and leave it outside the timed call.
                              window.StringGrid1->viewport()->repaint();
                          });
                  }},
                 {"data",
                  [&](int ops) {
                      for (int i = 0; i < ops; ++i)
                          dataWorst.time([&] {
                              // The cap of 200 equals the FETCH FIRST 200 of kSearch, so this way
                              // and the limit read equally many rows at most.
                              benchmark::DoNotOptimize(
                                  TMemberListData(BenchData()).Members(typed[i % typed.size()], 200).Rows.size());
                          });
                  }},
                 {"limit", [&](int ops) {
                      QSqlDatabase db = SqlKit(BenchData()).Database();
                      // The transaction and the preparation stand outside the timed calls, so each
                      // of those holds just the bind, the execution and the fetch.
                      db.transaction();
                      QSqlQuery q(db);
                      q.setForwardOnly(true);
                      q.prepare(kSearch);
                      for (int i = 0; i < ops; ++i)
                          limitWorst.time([&] {
                              // One bind by name serves all seven places of :P, so 12 is searched
                              // as %12%. Upper case is needed because the statement compares with
                              // UPPER(A.JSM). The typed texts hold no %, _ or backslash, so they
                              // go in without escaping.
                              q.bindValue(QStringLiteral(":P"), QStringLiteral("%") + typed[i % typed.size()].toUpper() +
                                                                    QStringLiteral("%"));
                              q.exec();
                              // Every one of the 21 columns is read in each row, up to 4,200
                              // values for 200 rows, so that fetching and converting them counts
                              // as well.
                              const int columns = q.record().count();
                              while (q.next())
                                  for (int c = 0; c < columns; ++c)
                                      benchmark::DoNotOptimize(q.value(c));
                              // Releases the result set but keeps the statement prepared, ready
                              // for the next text.
                              q.finish();
                          });
                      db.commit();
                  }}});
    state.counters["window_worst_ms"] = windowWorst.worst * 1e3;
    state.counters["data_worst_ms"] = dataWorst.worst * 1e3;
    state.counters["limit_worst_ms"] = limitWorst.worst * 1e3;
    // The row count left by the window's last search, a check that the search found something.
    state.counters["rows"] = window.FDQuery->RecordCount();
    state.counters["load_before"] = before;
    state.counters["load_after"] = MachineLoad();
}
// With manual time the reported figure is the one set on the state, not the length of the whole
// loop body with all three ways in it. The fixed five iterations spare the trial runs that would
// otherwise settle the count.
BENCHMARK(MemberSearch_Keystroke100000Patients)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
