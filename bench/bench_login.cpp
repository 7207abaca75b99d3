// What an operator waits for at the login: the password check (deliberately
// slow: PBKDF2 with 100000 rounds) and loading the session with the operator,
// his full rights catalogue and the rule parameters. Run against the template
// database, whose first administrator holds all 86 rights.
#include "BenchDatabase.h"

#include <benchmark/benchmark.h>

#include <QSqlQuery>

namespace {

TMyDataModule &dm()
{
    return BenchData();
}

void Login_PasswordVerification(benchmark::State &state)
{
    QSqlQuery q = dm().OpenQuery(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1"));
    q.next();
    const QVariant stored = q.value(0);
    q.finish();
    const QString typed = QString::fromUtf8(kTestAdminPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(TMyDataModule::CaoZuoYuan_YanZhengMiMa(typed, stored));
}
BENCHMARK(Login_PasswordVerification)->Unit(benchmark::kMillisecond);

// The login's session fill: the operator, the rights with their labels, the
// rule parameters.
void Login_LoadSessionWithFullRights(benchmark::State &state)
{
    TmyUserSecurityData usd;
    for (auto _ : state) {
        dm().CaoZuoYuan_TiQuXinXi(1, &usd);
        usd.ClearRightList();
        QSqlQuery q = dm().OpenQuery(
            QStringLiteral("SELECT A2.QUANXIANSN, A2.SHIFOUSHOUQUAN, A1.QUANXIANMINGCHENG FROM G_AC03_A2 A2 "
                           "LEFT JOIN G_AC03_A1 A1 ON A1.QUANXIANSN = A2.QUANXIANSN WHERE A2.USERSN = :USERSN"),
            {{QStringLiteral("USERSN"), 1}});
        while (q.next()) {
            _TQuanXianRecord rec;
            rec.QUANXIANSN = q.value(0).toInt();
            rec.SHIFOUSHOUQUAN = q.value(1).toBool();
            rec.QUANXIANMINGCHENG = q.value(2).toString().trimmed();
            usd.AppendRightItem(rec.QUANXIANSN, rec);
        }
        q.finish();
        dm().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
        benchmark::DoNotOptimize(usd._RightsList.size());
    }
    state.counters["rights"] = double(usd._RightsList.size());
}
BENCHMARK(Login_LoadSessionWithFullRights)->Unit(benchmark::kMillisecond);

// The staff window's rights pair: rewrite the catalogue, align the grants.
void Rights_UpdatePair(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm().UpdateSystemRights());
        dm().DBExecProc_UpdateUserRights();
    }
}
BENCHMARK(Rights_UpdatePair)->Unit(benchmark::kMillisecond);

} // namespace
