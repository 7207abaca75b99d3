// The front desk on large data. The charging desk offscreen on a catalogue
// of 20,000 items: a keystroke in the catalogue search, filtered in the
// desk's snapshot, up to the repainted popup list (the goal is below 50 ms;
// the snapshot is loaded once, at the first key, outside the timing). The
// registration of a slip into a busy queue on a year of 200,000 slips (the
// goal is below 100 ms): the store numbers it from the group's slips.
#include "BenchDatabase.h"
#include "MachineLoad.h"
#include "StockGenerator.h"
#include "UHuaJiaShouFeiFrm.h"
#include "UPardexaError.h"

#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

constexpr int kItems = 20000;

TmyUserSecurityData &cashier()
{
    static TmyUserSecurityData usd;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("系统管理员");
    return usd;
}

void Desk_CatalogueKeystroke20000Items(benchmark::State &state)
{
    static const QVector<qint64> stock = GenerateStock(BenchData(), kItems, 1);
    auto desk = std::make_unique<THuaJiaShouFeiFrm>(nullptr, &cashier());
    desk->setAttribute(Qt::WA_DeleteOnClose, false);
    desk->show();
    QLineEdit *box = desk->Edit_3MLJianSuo;
    box->setText(QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_End);
    QApplication::processEvents();
    if (desk->FDMT_3ML->SnapshotSize() < kItems)
        state.SkipWithError("the snapshot does not hold the catalogue");
    // A narrowing text and a broad one in turn: the list shrinks and grows.
    const QString texts[] = {QStringLiteral("品目1"), QString()};
    double worst = 0;
    int turn = 0;
    for (auto _ : state) {
        box->setText(texts[turn++ % 2]);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(box, Qt::Key_End);
        QApplication::processEvents();
        worst = qMax(worst, double(t.nsecsElapsed()) / 1e9);
    }
    state.counters["items"] = double(desk->FDMT_3ML->SnapshotSize());
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(Desk_CatalogueKeystroke20000Items)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A year of slips, accepted ones in G_GUAHAO_A2: 20 doctors, three
// priorities, about 550 a day; the run's own group (doctor 1, class A, the
// benchmark's day) already holds 300 of them. The text goes to the engine as
// it is (the colons are the block's own variables).
const QString kYearOfSlips = QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    I = I + 1;
    INSERT INTO G_GUAHAO_A2 (DANJUHAO, CAOZUOYUANSN, CAOZUOSHIJIAN, SHOUFEIBIAOZHI, SHOUFEIDANJUHAO, YUYUESHIJIAN,
      YUYUEYISHENGSN, YUYUEKESHISN, BINGRENSN, DAYINCISHU, SHOUFEIXIANGMU_3MLSN, R_GUID, R_LASTMODIFYTIME,
      JIUZHENYOUXIANJIBIE, JIUZHENSHIJIANDUAN, JIUZHENSHUNXUHAO, JIEZHENSHIJIAN, SHIFOUTUIHAO, YINGSHOUJINE)
    VALUES (NEXT VALUE FOR SEQ_G_GUAHAO_A1_DANJUHAO, 1, LOCALTIMESTAMP, TRUE, -1,
      CASE WHEN :I <= 300 THEN DATE '2025-06-30' ELSE DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01') END,
      CASE WHEN :I <= 300 THEN 1 ELSE 1 + MOD(:I, 20) END, -1, 1, 1, -1, FUN_GENUUID_D(), LOCALTIMESTAMP,
      CASE WHEN :I <= 300 THEN 'A' ELSE SUBSTRING('ABC' FROM 1 + MOD(:I, 3) FOR 1) END, '上午', :I,
      LOCALTIMESTAMP, FALSE, 8);
  END
END
)");

void Desk_RegistrationIntoABusyQueue200000Slips(benchmark::State &state)
{
    static const int patient = [] {
        QSqlDatabase db = ConnectionDatabase(BenchData().FDConnection_MainFireBird);
        db.transaction();
        QSqlQuery fill(db);
        if (!fill.exec(kYearOfSlips.arg(200000))) {
            const QString error = fill.lastError().text();
            db.rollback();
            throw EPardexaError(QStringLiteral("the slip generator failed: ") + error);
        }
        db.commit();
        TPatientData pd;
        pd.aac003 = QStringLiteral("王小明");
        pd.xb = QStringLiteral("男");
        return int(BenchData().RenYuan_ZengJiaDangAn(pd, &cashier()));
    }();
    _TGuaHaoDanDengJiRec r;
    r.YUYUESHIJIAN = QDateTime(QDate(2025, 6, 30), QTime(0, 0));
    r.YUYUEYISHENGSN = 1;
    r.YUYUEKESHISN = -1;
    r.BINGRENSN = patient;
    r.SHOUFEIXIANGMU_3MLSN = -1;
    r.JIUZHENYOUXIANJIBIE = QStringLiteral("A");
    r.JIUZHENSHIJIANDUAN = QStringLiteral("下午");
    r.YINGSHOUJINE = Money::fromInt(8);
    double worst = 0;
    int number = 0;
    for (auto _ : state) {
        const int slip = int(BenchData().NewRegistrationSlipNumber());
        QElapsedTimer t;
        t.start();
        if (!BenchData().GuaHaoDan_DengJi(slip, &cashier(), r))
            state.SkipWithError("a registration was refused");
        worst = qMax(worst, double(t.nsecsElapsed()) / 1e9);
        ++number;
    }
    state.counters["slips"] = 200000 + number;
    ReportLoadAndWorst(state, worst);
}
BENCHMARK(Desk_RegistrationIntoABusyQueue200000Slips)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
