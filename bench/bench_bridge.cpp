// The Android bridge end to end on 127.0.0.1: our own client calls a method,
// the server reads the request off its frames, runs the call on its worker
// thread through the bridge's data class (its own connection to the same
// embedded database, logged in as the bridge's account), packs the answer
// and sends it back. Beside it, the bare statement on the program's
// connection ("bare") and the engine's limit (the statement prepared once in
// one open transaction, "limit"); the ways take turns in every round. Each
// way's mean and worst time per operation are reported, with the machine's
// load.
#include "BenchDatabase.h"
#include "BridgeTestClient.h"
#include "Comparison.h"
#include "PatientGenerator.h"

#include "UBridgeData.h"
#include "UBridgeRowFields.h"
#include "UPardexaError.h"
#include "UServerContainerUnit1.h"
#include "UServerMethodsUnit1.h"
#include "USqlKit.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

QSqlDatabase db()
{
    return ConnectionDatabase(BenchData().FDConnection_MainFireBird);
}

void check(bool ok, const QSqlQuery &q)
{
    if (!ok)
        throw EPardexaError(q.lastError().text());
}

double load1()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// The server on a thread of its own, so that this thread can be the app, and
// an app logged in to it.
class BridgeUnderTest
{
public:
    BridgeUnderTest()
    {
        m_anchor = new QObject;
        m_anchor->moveToThread(&m_thread);
        m_thread.start();
        const TServerContainer1::TDatabaseFactory factory = BridgeDatabaseFactory(BenchData());
        QMetaObject::invokeMethod(
            m_anchor,
            [this, factory] {
                m_container = new TServerContainer1(nullptr, factory);
                m_container->DSTCPServerTransport1.BindAddress = QHostAddress::LocalHost;
                m_container->DSTCPServerTransport1.Port = 0;
                m_container->Start();
                m_port = m_container->ListeningPort();
            },
            Qt::BlockingQueuedConnection);
        if (!App.ConnectTcp(m_port) || !App.Handshake()
            || !App.Login(QStringLiteral("bseASHI"), QStringLiteral("7391562")).Ok)
            throw EPardexaError(QStringLiteral("the bench's app could not log in"));
    }
    ~BridgeUnderTest()
    {
        QMetaObject::invokeMethod(
            m_anchor,
            [this] {
                delete m_container;
                delete m_anchor;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    TBridgeTestClient App;

private:
    QThread m_thread;
    QObject *m_anchor = nullptr;
    TServerContainer1 *m_container = nullptr;
    quint16 m_port = 0;
};

// The worst time per operation of each way, over every round.
std::map<std::string, double> g_worst;

TBenchWay timed(const std::string &name, std::function<void(int)> run)
{
    return {name, [name, run](int n) {
                const auto start = std::chrono::steady_clock::now();
                run(n);
                const double perOp =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
                g_worst[name] = std::max(g_worst[name], perOp);
            }};
}

void report(benchmark::State &state, const std::vector<TBenchWay> &ways, double loadBefore)
{
    for (const TBenchWay &w : ways)
        state.counters[w.Name + "_worst_us"] = g_worst[w.Name] * 1e6;
    state.counters["load1_before"] = loadBefore;
    state.counters["load1_after"] = load1();
    g_worst.clear();
}

// --- a one-value lookup -------------------------------------------------------

const QString kLookup = QStringLiteral("SELECT JIGOUMINGCHENG FROM G_AC01 WHERE LIUSHUISN = 1");

void LookupRoundTrip(benchmark::State &state)
{
    const double loadBefore = load1();
    BridgeUnderTest bridge;
    TBridgeTestClient &app = bridge.App;
    const QByteArray row = JsonRow({"\"SELECT JIGOUMINGCHENG FROM G_AC01 WHERE LIUSHUISN = 1\""});
    const std::vector<TBenchWay> ways = {
        timed("bridge",
              [&](int n) {
                  for (int i = 0; i < n; ++i)
                      if (!app.Call(QStringLiteral("SQLLookup_Singleton_String"), row).Ok)
                          throw EPardexaError(QStringLiteral("lookup failed"));
              }),
        timed("bare",
              [](int n) {
                  for (int i = 0; i < n; ++i) {
                      QSqlQuery q(db());
                      check(q.exec(kLookup), q);
                      q.next();
                      benchmark::DoNotOptimize(q.value(0).toString());
                  }
              }),
        timed("limit", [](int n) {
            QSqlDatabase d = db();
            d.transaction();
            {
                QSqlQuery q(d);
                q.setForwardOnly(true);
                check(q.prepare(kLookup), q);
                for (int i = 0; i < n; ++i) {
                    check(q.exec(), q);
                    q.next();
                    benchmark::DoNotOptimize(q.value(0).toString());
                }
            }
            d.commit();
        })};
    CompareWays(state, 200, ways);
    report(state, ways, loadBefore);
}
BENCHMARK(LookupRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3);

// --- GetDataBySQL of 10,000 rows of 10 columns ------------------------------------

// Ten columns of the patient archive, as an app reads the patients.
const QString kRows = QStringLiteral("SELECT AAC001, AAC003, XB, CSRQ, LXDZ_TXDZ, LXDH, JSM, ZUIJINJIUZHENSHIJIAN, "
                                     "TIZHONG, CREATEDATE FROM G_JCXXB");

void createRows()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GeneratePatients(BenchData(), 10000);
    QSqlQuery q(db());
    check(q.exec(QStringLiteral("SELECT COUNT(*) FROM G_JCXXB")), q);
    if (!q.next() || q.value(0).toInt() != 10000)
        throw EPardexaError(QStringLiteral("the bench expects 10,000 patients"));
}

void fetchAll(QSqlQuery &q)
{
    while (q.next())
        for (int c = 0; c < 10; ++c)
            benchmark::DoNotOptimize(q.value(c));
}

void GetDataBySql_10000Rows(benchmark::State &state)
{
    createRows();
    const double loadBefore = load1();
    BridgeUnderTest bridge;
    TBridgeTestClient &app = bridge.App;
    const QByteArray row = JsonRow({JsonToAscii(TJsonValue::String(kRows)), "[]"});
    const std::vector<TBenchWay> ways = {
        timed("bridge",
              [&](int n) {
                  for (int i = 0; i < n; ++i)
                      if (!app.Call(QStringLiteral("GetDataBySQL"), row).Ok)
                          throw EPardexaError(QStringLiteral("GetDataBySQL failed"));
              }),
        timed("bare",
              [](int n) {
                  for (int i = 0; i < n; ++i) {
                      QSqlQuery q(db());
                      q.setForwardOnly(true);
                      check(q.exec(kRows), q);
                      fetchAll(q);
                  }
              }),
        timed("limit", [](int n) {
            QSqlDatabase d = db();
            d.transaction();
            {
                QSqlQuery q(d);
                q.setForwardOnly(true);
                check(q.prepare(kRows), q);
                for (int i = 0; i < n; ++i) {
                    check(q.exec(), q);
                    fetchAll(q);
                }
            }
            d.commit();
        })};
    CompareWays(state, 1, ways, "bare");
    report(state, ways, loadBefore);
}
BENCHMARK(GetDataBySql_10000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5);

} // namespace
