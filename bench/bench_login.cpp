// What an operator waits for at the login. The password check is
// deliberately slow (PBKDF2 with 100000 rounds) and measured apart; the rest
// is the database's work, as the login window does it: its load (the
// operators who may log in, engine version, database file, rights switch)
// and the login (data version, stored password, then the session fill:
// operator, rights with their names, rule parameters). Run against the
// template database, whose first administrator holds all 86 rights.
#include "BenchDatabase.h"
#include "Comparison.h"

#include "UPardexaError.h"

#include <benchmark/benchmark.h>

#include <QSqlError>
#include <QSqlQuery>

namespace {

TMyDataModule &dm()
{
    return BenchData();
}

void Login_PasswordVerification(benchmark::State &state)
{
    const QVariant stored = dm().ReadLoginPassword(1).value_or(QVariant());
    const QString typed = QString::fromUtf8(kTestAdminPassword);
    for (auto _ : state)
        benchmark::DoNotOptimize(TMyDataModule::CaoZuoYuan_YanZhengMiMa(typed, stored));
}
BENCHMARK(Login_PasswordVerification)->Unit(benchmark::kMillisecond);

// The statements of the login, in its order, for the bare ways.
const QString kLoginStatements[] = {
    QStringLiteral("SELECT USERSN, USERNAME, USERSEX, USERPICTURE FROM G_AE01_A1 WHERE ISLOCKED = FALSE AND ISOPERATORROLE = TRUE"),
    QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE"),
    QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE"),
    QStringLiteral("SELECT FIRST 1 QIYONGQUANXIANKONGZHI FROM G_AC01"),
    QStringLiteral("SELECT FIRST 1 V1, V2 FROM G_AC01"),
    QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1 AND ISLOCKED = FALSE AND ISOPERATORROLE = TRUE"),
    QStringLiteral("SELECT U.USERSN, U.USERNAME, U.TELNO, U.IDNO, U.USERPICTURE, U.USERSEX, U.DEPTSN, U.ZHIWU, "
                   "U.ZHICHENG, U.ZHENDUANSHI, D.DEPTNAME FROM G_AE01_A1 U LEFT JOIN G_AE02_A1 D "
                   "ON D.DEPTSN = U.DEPTSN WHERE U.USERSN = 1"),
    QStringLiteral("SELECT A2.QUANXIANSN, A2.SHIFOUSHOUQUAN, A1.QUANXIANMINGCHENG FROM G_AC03_A2 A2 "
                   "LEFT JOIN G_AC03_A1 A1 ON A1.QUANXIANSN = A2.QUANXIANSN WHERE A2.USERSN = 1"),
    QStringLiteral("SELECT LIUSHUISN, QIYONGQUANXIANKONGZHI, TS_CHEXIAOSHOUFEIDAN, TS_CHEXIAOCHUKUDAN, TS_CHEXIAORUKUDAN, "
                   "TS_CHEXIAOPANDIAN, TS_CHEXIAOMENZHENRIZHISHENQIAN, CAOYAOCHUFANG_HANGSHULIANG, "
                   "CAOYAOCHUFANG_DUIQIHANZISHU, JIGOUDIZHI, JIGOUDIANHUA, JIGOUZHIYEXUKEZHENGHAOMA, JIGOUXINYONGDAIMA, "
                   "CHUFANGJIEWEITISHIKONGBAI, CAOYAOCHUFANG_BAIFANGWEIZHI, DANYAOCHUFANG_BAIFANGWEIZHI, JIGOUMINGCHENG "
                   "FROM G_AC01 FETCH FIRST 1 ROWS ONLY"),
};

void readAll(QSqlQuery &q)
{
    if (!q.isActive())
        throw EPardexaError(q.lastError().text());
    while (q.next())
        for (int c = 0; c < 3; ++c)
            benchmark::DoNotOptimize(q.value(c));
}

// The login window's load and the login, through the data module's
// operations; `grouped` as the window does it now (two reads), otherwise
// every call in a transaction of its own, as the login ran before.
void loginThroughTheLayer(bool grouped, TmyUserSecurityData &usd)
{
    {
        std::optional<ReadTransaction> read;
        if (grouped)
            read.emplace(dm());
        benchmark::DoNotOptimize(dm().ReadLoginOperators());
        benchmark::DoNotOptimize(dm().ReadEngineVersion());
        benchmark::DoNotOptimize(dm().ReadDatabaseFileName());
        benchmark::DoNotOptimize(dm().ReadRightsControlEnabled());
    }
    std::optional<ReadTransaction> read;
    if (grouped)
        read.emplace(dm());
    benchmark::DoNotOptimize(dm().ReadDataVersion());
    benchmark::DoNotOptimize(dm().ReadLoginPassword(1));
    if (grouped) {
        dm().FillLoginSession(1, &usd);
        return;
    }
    dm().CaoZuoYuan_TiQuXinXi(1, &usd);
    usd.ClearRightList();
    for (const _TQuanXianRecord &right : dm().ReadOperatorRights(1))
        usd.AppendRightItem(right.QUANXIANSN, right);
    dm().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
}

void LoginSequence_Database(benchmark::State &state)
{
    TmyUserSecurityData usd;
    dm().GetHanZiPinYin_ByDBLookup(QStringLiteral("是")); // the dictionary is loaded at the first login only
    const std::vector<double> perLogin = CompareWays(
        state, 1,
        {{"grouped",
          [&](int n) {
              for (int i = 0; i < n; ++i)
                  loginThroughTheLayer(true, usd);
          }},
         {"ungrouped",
          [&](int n) {
              for (int i = 0; i < n; ++i)
                  loginThroughTheLayer(false, usd);
          }},
         // The same statements by bare QSqlQuery, each on its own.
         {"bare",
          [](int n) {
              QSqlDatabase db = ConnectionDatabase(dm().FDConnection_MainFireBird);
              for (int i = 0; i < n; ++i)
                  for (const QString &sql : kLoginStatements) {
                      QSqlQuery q(db);
                      q.setForwardOnly(true);
                      q.exec(sql);
                      readAll(q);
                  }
          }},
         // All of them in one open transaction.
         {"limit", [](int n) {
              QSqlDatabase db = ConnectionDatabase(dm().FDConnection_MainFireBird);
              for (int i = 0; i < n; ++i) {
                  db.transaction();
                  for (const QString &sql : kLoginStatements) {
                      QSqlQuery q(db);
                      q.setForwardOnly(true);
                      q.exec(sql);
                      readAll(q);
                  }
                  db.commit();
              }
          }}});
    state.counters["grouped_vs_ungrouped"] = perLogin[0] / perLogin[1];
    state.counters["rights"] = double(usd._RightsList.size());
}
BENCHMARK(LoginSequence_Database)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
