// The bridge server on 127.0.0.1 with our own client: the listener and its
// threads, authentication, the one-call-at-a-time worker, the limits that
// close one connection only, and the log. The methods run on the bridge's
// own connection to a fresh clinic database; the clients run on threads of
// their own while this thread serves the listener (and, where a test says
// so, writes through the program's connection).
#include "TestProgramFolder.h"

#include "BridgeTestClient.h"
#include "UBridgeData.h"
#include "UBridgeRowFields.h"
#include "UGloDefinition.h"
#include "UIniCfgDataModule.h"
#include "UPardexaError.h"
#include "UServerContainerUnit1.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

namespace {

// These must equal the delivered defaults: the BridgeCredentials test at the end compares them
// with what an empty settings folder yields.
const QString kUser = QStringLiteral("bseASHI");
const QString kPassword = QStringLiteral("7391562");

// Runs a client on a thread of its own while this thread serves the
// listener; false when it did not finish in time.
bool inClientThread(const std::function<void()> &client, int timeoutMs = 60000)
{
    // Written on the client's thread and read on this one, hence atomic. A failed ASSERT inside
    // the client returns only from that function, so done is still set and the failure shows in
    // the test's result.
    std::atomic<bool> done{false};
    std::thread t([&] {
        client();
        done = true;
    });
    // qWaitFor keeps processing this thread's events while it polls. A plain join would block the
    // listener that the client is waiting for.
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, timeoutMs);
    // The join is needed after a timeout too: the thread refers to locals of this function, and
    // destroying a joinable std::thread ends the program. A late client therefore still has to
    // finish by itself.
    t.join();
    return finished;
}

quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes when the function returns, so the number is
    // free at that moment but not reserved.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Log lines of the bridge while the object lives.
class LogCapture
{
public:
    LogCapture()
    {
        // Qt takes a plain function pointer as its handler, so the lambda can capture nothing and
        // reaches the object through this static pointer. It is set before the handler is
        // installed, and only one capture may live at a time.
        s_self = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            // Messages of other categories are dropped while the capture lives; they are not
            // passed on to the previous handler.
            if (s_self && context.category && QByteArray(context.category) == "pardexa.bridge") {
                // Log lines can come from several threads at once, so each append takes the lock
                // that all() takes as well.
                QMutexLocker lock(&s_self->m_mutex);
                s_self->m_lines.append(text);
            }
        });
    }
    ~LogCapture()
    {
        // The old handler goes back first, so new messages no longer arrive here when the pointer
        // is cleared.
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QString all()
    {
        QMutexLocker lock(&m_mutex);
        return m_lines.join(QLatin1Char('\n'));
    }

private:
    static inline LogCapture *s_self = nullptr;
    QtMessageHandler m_previous;
    QMutex m_mutex;
    QStringList m_lines;
};

// The bridge's data class, counting the calls that run at once.
class CountingDatabase : public TBridgeDatabase
{
public:
    explicit CountingDatabase(const TBridgeAccount &account) : m_real(account) {}

    // Calls inside the database at this moment; MostRunning keeps the highest value this ever
    // reached.
    std::atomic<int> Running{0};
    std::atomic<int> MostRunning{0};

    QVariant LookupFirstValue(const TBridgeStatement &statement) override
    {
        // The guard lives until the method returns or throws, so a failing statement is counted
        // out again too. The other three methods do the same.
        const Count count(*this);
        return m_real.LookupFirstValue(statement);
    }
    qint64 Execute(const TBridgeStatement &statement) override
    {
        const Count count(*this);
        return m_real.Execute(statement);
    }
    int ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit) override
    {
        const Count count(*this);
        return m_real.ExecuteBatch(statements, commit);
    }
    TFDDataSetTable OpenDataSet(const TBridgeStatement &statement) override
    {
        const Count count(*this);
        return m_real.OpenDataSet(statement);
    }

private:
    struct Count {
        explicit Count(CountingDatabase &d) : db(d)
        {
            const int now = ++db.Running;
            int most = db.MostRunning.load();
            // Raises the maximum without a lock. With now at 2 and a maximum of 1 the exchange
            // stores 2; if another thread has stored 3 meanwhile, the exchange fails, loads 3 into
            // most and the loop ends.
            while (now > most && !db.MostRunning.compare_exchange_weak(most, now)) {
            }
        }
        ~Count() { --db.Running; }
        CountingDatabase &db;
    };
    BridgeData m_real;
};

// Each test gets a container that is set up but not started, so it can change ports, limits or
// delays before it calls start().
class BridgeServer : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        const TBridgeAccount account = BridgeAccountOf(dm());
        // The account is copied into the factory, which then does not need dm() when the container
        // calls it.
        container = std::make_unique<TServerContainer1>(nullptr, [this, account] {
            auto d = std::make_unique<CountingDatabase>(account);
            // The container owns the object; db only borrows it, for reading the counters. It is
            // null until the factory has run and must not be used after the container is gone.
            db = d.get();
            return std::unique_ptr<TBridgeDatabase>(std::move(d));
        });
        container->DSTCPServerTransport1.BindAddress = QHostAddress::LocalHost;
        // The system picks a free port, which start() reads back through ListeningPort, so tests
        // do not collide over a fixed number.
        container->DSTCPServerTransport1.Port = 0;
        // Delays of a few milliseconds keep the refused logins quick while the doubling and the
        // limit can still be seen.
        container->FailureDelays.BaseDelayMs = 1;
        container->FailureDelays.MaxDelayMs = 4;
    }
    void TearDown() override
    {
        // The container goes before the base fixture cleans up, because its database object was
        // made from that fixture's account.
        container.reset();
        FreshDatabaseTest::TearDown();
    }

    quint16 start()
    {
        container->Start();
        return container->ListeningPort();
    }

    // A client that has shaken hands and logged in.
    static bool logIn(TBridgeTestClient &client, quint16 port, const QString &user = kUser,
                      const QString &password = kPassword)
    {
        // Each step needs the one before it, and the first that fails ends the chain with false.
        return client.ConnectTcp(port) && client.Handshake() && client.Login(user, password).Ok;
    }

    std::unique_ptr<TServerContainer1> container;
    CountingDatabase *db = nullptr;
};

} // namespace

TEST_F(BridgeServer, AnAppLogsInAndCallsTheMethods)
{
    EXPECT_FALSE(container->Started());
    const quint16 port = start();
    ASSERT_TRUE(container->Started());
    ASSERT_NE(port, 0);
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient client;
        ASSERT_TRUE(logIn(client, port));
        const TClientReply echo = client.Call(QStringLiteral("EchoString"), StringRow(QStringLiteral("3诊室")));
        ASSERT_TRUE(echo.Ok) << echo.Error.toStdString();
        EXPECT_EQ(echo.Row, QByteArray::fromHex("c02633ff8bca5ba4"));
        const TClientReply count =
            client.Call(QStringLiteral("SQLLookup_Singleton_Integer"), JsonRow({"\"SELECT COUNT(*) FROM G_AM01\""}));
        ASSERT_TRUE(count.Ok);
        // fromHex skips the blanks, so the grouping is only for the reader.
        EXPECT_EQ(count.Row, QByteArray::fromHex("c0 4000000001 31"));
    }));
}

TEST_F(BridgeServer, OnlyTheExactCredentialsAreAcceptedWithTheRoleSystem)
{
    // The refused cases differ from the right pair in one respect each: letter case, a blank at
    // either end, an empty part or a changed digit.
    const struct {
        QString user;
        QString password;
        bool valid;
    } cases[] = {
        {kUser, kPassword, true},
        {QStringLiteral("bseashi"), kPassword, false},
        {QStringLiteral("BSEASHI"), kPassword, false},
        {kUser, kPassword + QLatin1Char(' '), false},
        {kUser + QLatin1Char(' '), kPassword, false},
        {kUser, QLatin1Char(' ') + kPassword, false},
        {kUser, QString(), false},
        {QString(), kPassword, false},
        {kUser, QStringLiteral("7391563"), false},
    };
    for (const auto &c : cases) {
        // Both outputs start out wrong, valid as the opposite of what is expected and roles with a
        // leftover entry, so the handler passes only if it sets both of them in every case.
        bool valid = !c.valid;
        QStringList roles = {QStringLiteral("left over")};
        container->DSAuthenticationManager1UserAuthenticate(nullptr, QStringLiteral("tcp/ip"), QString(), c.user,
                                                            c.password, valid, roles);
        EXPECT_EQ(valid, c.valid) << c.user.toStdString() << "/" << c.password.toStdString();
        EXPECT_EQ(roles, c.valid ? QStringList{QStringLiteral("SYSTEM")} : QStringList{});
    }
}

TEST_F(BridgeServer, RefusedAppsAreDisconnectedAndRepeatedFailuresDelayed)
{
    const quint16 port = start();
    const QString address = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(inClientThread([&] {
        // A refused client loses its connection, so each attempt needs a new one.
        for (const QString &password : {kPassword + QLatin1Char(' '), QStringLiteral("guess")}) {
            TBridgeTestClient client;
            ASSERT_TRUE(client.ConnectTcp(port));
            ASSERT_TRUE(client.Handshake());
            const TClientReply reply = client.Login(kUser, password);
            EXPECT_FALSE(reply.Ok);
            EXPECT_FALSE(reply.Error.isEmpty());
            EXPECT_TRUE(client.ServerClosed());
        }
    }));
    // Each failure doubles the wait of the next attempt, up to the limit.
    EXPECT_EQ(container->FailureDelays.DelayFor(address), 2);
    // With a base of 1 ms the two refusals above led to 1 and then 2. The third failure gives 4,
    // and the fourth would give 8 but is held at the maximum of 4.
    container->FailureDelays.Failed(address);
    container->FailureDelays.Failed(address);
    EXPECT_EQ(container->FailureDelays.DelayFor(address), 4);
    EXPECT_EQ(container->FailureDelays.DelayFor(QStringLiteral("127.0.0.2")), 0) << "per address";
    // A right attempt after the wait gets in and forgets the failures.
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient client;
        EXPECT_TRUE(logIn(client, port));
    }));
    EXPECT_EQ(container->FailureDelays.DelayFor(address), 0);

    TBridgeFailureDelays delays;
    // The first failure gives the base delay and 29 more double it, a factor of 536870912 if
    // nothing stopped it. The result must be exactly the maximum, not a number that has wrapped
    // around.
    for (int i = 0; i < 30; ++i)
        delays.Failed(address);
    EXPECT_EQ(delays.DelayFor(address), delays.MaxDelayMs);
}

TEST_F(BridgeServer, StoppingInterruptsAnAttemptWaitingOutItsDelay)
{
    container->FailureDelays.BaseDelayMs = 600000;
    container->FailureDelays.MaxDelayMs = 600000;
    // The failure is recorded before the server starts, so the app's very first attempt already
    // has to wait.
    container->FailureDelays.Failed(QStringLiteral("127.0.0.1"));
    const quint16 port = start();
    std::atomic<bool> sent{false};
    std::atomic<bool> closed{false};
    // inClientThread would wait for the client to finish, but here Stop has to be called while the
    // client is still waiting.
    std::thread app([&] {
        TBridgeTestClient client;
        if (client.ConnectTcp(port) && client.Handshake()) {
            // The connect message is sent by hand because the test must go on without a reply,
            // which would come only after the delay.
            client.SendMessage(StreamBytes([] {
                TJsonValue r = TJsonValue::Object();
                r.insert(QStringLiteral("method"), TJsonValue::String(QStringLiteral("connect")));
                r.insert(QStringLiteral("params"), TJsonValue::Array());
                return r;
            }()));
            sent = true;
            closed = client.ServerClosed();
        }
        // Set on the failure path as well, so the wait below ends at once; closed then stays false
        // and the check after the join reports it.
        sent = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.load(); }, 30000));
    // The connection waits out its delay (or is about to): stopping ends the
    // wait instead of holding the window for ten minutes.
    container->Stop();
    app.join();
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(container->ConnectionCount(), 0);
}

TEST_F(BridgeServer, ThreeAppsBatchesStayWholeAndRunOneAtATimeWhileTheProgramWrites)
{
    const quint16 port = start();
    constexpr int kApps = 3;
    constexpr int kBatches = 15;
    // Each batch adds two texts and marks the first; every third one then
    // adds the first again, fails, and must leave nothing behind.
    auto firstId = [](int app, int batch) { return 9000000 + app * 1000 + batch * 10; };
    std::atomic<int> finished{0};
    std::atomic<int> loginFailures{0};
    // Sized before the threads start: each app fills only its own row, and nothing grows while
    // they run.
    QVector<QVector<QByteArray>> answers(kApps, QVector<QByteArray>(kBatches));
    std::vector<std::thread> apps;
    for (int a = 0; a < kApps; ++a)
        apps.emplace_back([&, a] {
            TBridgeTestClient client;
            if (!logIn(client, port)) {
                ++loginFailures;
            } else {
                for (int i = 0; i < kBatches; ++i) {
                    // The batch owns id and id + 1: app 1 uses 9001020 and 9001021 for batch 2.
                    // The highest batch adds 140, well below the 1000 between apps, so no two
                    // batches share a key.
                    const int id = firstId(a, i);
                    const QString insert =
                        QStringLiteral("INSERT INTO G_AM01_A2 (MINGXIJILUSN, ZHANSHIPING_WENZI) VALUES (%1, 'app')");
                    const QString third = i % 3 == 2
                        ? insert.arg(id)
                        : QStringLiteral("UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = 'done' WHERE MINGXIJILUSN = %1").arg(id);
                    // The three-argument arg() replaces all places in one pass and does not search
                    // the inserted statements again. They hold no double quotes or backslashes, so
                    // they fit into the JSON strings unescaped.
                    const QByteArray batch =
                        QStringLiteral("[\"%1\",\"%2\",\"%3\"]").arg(insert.arg(id), insert.arg(id + 1), third).toUtf8();
                    // The second argument carries one parameter list per statement, all of them
                    // empty here.
                    const TClientReply reply = client.Call(QStringLiteral("SQLExec_Batch"), JsonRow({batch, "[[],[],[]]"}));
                    QByteArray payload;
                    bool isJson = false;
                    // A failed call is stored as a word that matches neither true nor false, so it
                    // cannot pass for a batch that was expected to fail.
                    answers[a][i] = reply.Ok && ResultField(reply.Row, 2, payload, isJson) ? payload : QByteArray("error");
                }
            }
            // Counted after a failed login too, otherwise the loop below would run until its time
            // limit.
            ++finished;
        });
    // Meanwhile the program writes texts through its own connection.
    TmyUserSecurityData usd;
    usd.UserSN = 1;
    int programStored = 0;
    QElapsedTimer waited;
    waited.start();
    while (finished.load() < kApps && waited.elapsed() < 120000) {
        // The listener lives on this thread, so the apps get served only while its events are
        // processed between the program's writes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Only writes that report success are counted, because the table's row count is compared
        // with this number at the end.
        if (programStored < 200 && dm().TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(&usd, QStringLiteral("程序")) > 0)
            ++programStored;
    }
    // The answers may be read only after the joins, when no app writes to them any more.
    for (std::thread &t : apps)
        t.join();
    ASSERT_EQ(finished.load(), kApps);
    EXPECT_EQ(loginFailures.load(), 0);
    for (int a = 0; a < kApps; ++a)
        for (int i = 0; i < kBatches; ++i) {
            const bool fails = i % 3 == 2;
            const int id = firstId(a, i);
            EXPECT_EQ(answers[a][i], QByteArray(fails ? "false" : "true")) << a << "/" << i;
            // LIST joins the batch's rows into one text, so app 0's batch 0 gives
            // 9000000done,9000001app. With no rows LIST is null and COALESCE turns that into an
            // empty text.
            const QString rows = scalar(QStringLiteral("SELECT COALESCE(CAST(LIST(T, ',') AS VARCHAR(200)), '') FROM (SELECT MINGXIJILUSN || "
                                                       "ZHANSHIPING_WENZI AS T FROM G_AM01_A2 WHERE MINGXIJILUSN BETWEEN "
                                                       "%1 AND %2 ORDER BY MINGXIJILUSN)")
                                            .arg(id)
                                            .arg(id + 1))
                                     .toString();
            // Qt treats a null QString as equal to an empty one, so the failed batch matches only
            // if both of its inserts were undone.
            EXPECT_EQ(rows, fails ? QString() : QStringLiteral("%1done,%2app").arg(id).arg(id + 1)) << a << "/" << i;
        }
    // Without at least one stored text the apps would have run alone and the test would say
    // nothing about writing side by side.
    EXPECT_GT(programStored, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AM01_A2 WHERE ZHANSHIPING_WENZI = '程序'")).toInt(), programStored);
    // Exactly 1 also rules out 0, which would mean that the calls had bypassed the counter.
    EXPECT_EQ(db->MostRunning.load(), 1) << "two calls ran at the same time";
}

TEST_F(BridgeServer, AllowRefuseAllowLeavesOneListenerAndStopFreesThePort)
{
    // A fixed number is needed here, since port 0 could give another port on each Start and would
    // not show that the same one is released and taken again.
    const quint16 port = freePort();
    container->DSTCPServerTransport1.Port = port;
    container->Start();
    container->Stop();
    EXPECT_FALSE(container->Started());
    container->Start();
    container->Start(); // a running server restarts
    EXPECT_TRUE(container->Started());
    EXPECT_EQ(container->ListeningPort(), port);
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient client;
        EXPECT_TRUE(logIn(client, port));
    }));

    // Only one listener holds the port: another cannot bind it.
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, port));
    container->Stop();
    // This listener now holds the port, which is what makes the next Start fail.
    EXPECT_TRUE(other.listen(QHostAddress::LocalHost, port)) << "the port is free after Stop";

    // And a taken port makes Start fail with the system's message; the
    // server stays stopped and may be started again.
    try {
        container->Start();
        ADD_FAILURE() << "Start succeeded on a taken port";
    } catch (const EPardexaError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(container->Started());
    other.close();
    container->Start();
    EXPECT_TRUE(container->Started());
}

TEST_F(BridgeServer, StopClosesTheAppsConnections)
{
    const quint16 port = start();
    std::atomic<bool> loggedIn{false};
    std::atomic<bool> closed{false};
    std::atomic<bool> stopped{false};
    std::thread app([&] {
        TBridgeTestClient client;
        loggedIn = logIn(client, port);
        // The client stays connected and idle until Stop has returned, so the connection is still
        // the app's when the server closes it.
        while (!stopped)
            std::this_thread::yield();
        closed = client.ServerClosed();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loggedIn.load(); }, 30000));
    EXPECT_EQ(container->ConnectionCount(), 1);
    container->Stop();
    // Set only after Stop has returned; the app looks for the closed connection after that, and
    // the join makes its answer readable here.
    stopped = true;
    app.join();
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(container->ConnectionCount(), 0);
}

TEST_F(BridgeServer, AnOversizedFrameOrZlibBombClosesOnlyThatConnection)
{
    const quint16 port = start();
    // Inflated, this is 16777217 zero bytes, one more than 16 MiB, yet the block on the wire is
    // small. The frame's own length therefore looks harmless and only the inflated size gives it
    // away.
    QByteArray bomb = QByteArray(1, BridgeWire::kCompressed) + DeflateBlock(QByteArray((16 << 20) + 1, '\0'));
    QByteArray bombHeader = QByteArray::fromHex("0d00000000");
    // The header is one type byte and a four-byte big-endian length, so the length is written from
    // offset 1.
    qToBigEndian(quint32(bomb.size()), bombHeader.data() + 1);
    // The first entry is only a header that announces 2147483647 bytes. No body follows, so the
    // server has to act on the length alone.
    const QByteArray attacks[] = {QByteArray::fromHex("0d7fffffff"), bombHeader + bomb};
    for (const QByteArray &attack : attacks) {
        ASSERT_TRUE(inClientThread([&] {
            TBridgeTestClient good;
            TBridgeTestClient bad;
            ASSERT_TRUE(logIn(good, port));
            ASSERT_TRUE(logIn(bad, port));
            bad.SendRaw(attack);
            EXPECT_TRUE(bad.ServerClosed());
            // The good client logged in before the bytes were sent and calls after the other was
            // closed, so its connection has lived through the whole event.
            const TClientReply reply = good.Call(QStringLiteral("EchoString"), StringRow(QStringLiteral("still here")));
            EXPECT_TRUE(reply.Ok);
        }));
    }
    EXPECT_TRUE(container->Started());
}

TEST_F(BridgeServer, ConnectionsBeyondTheLimitAndSilentOnesAreLetGo)
{
    container->DSTCPServerTransport1.MaxConnections = 2;
    const quint16 port = start();
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient first;
        TBridgeTestClient second;
        ASSERT_TRUE(logIn(first, port));
        ASSERT_TRUE(logIn(second, port));
        TBridgeTestClient third;
        ASSERT_TRUE(third.ConnectTcp(port));
        EXPECT_TRUE(third.ServerClosed()) << "a third connection is closed at once";
        EXPECT_TRUE(first.Call(QStringLiteral("EchoString"), StringRow(QStringLiteral("a"))).Ok);
    }));
    // The clients are gone, but the server learns of it only through its events. Until both are
    // counted out, the limit of 2 could turn away the next two connections.
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->ConnectionCount() == 0; }, 30000));
    // One that connects and says nothing is closed when its time is up; an
    // app that logged in stays.
    container->DSTCPServerTransport1.AuthenticationDeadlineMs = 300;
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient app;
        TBridgeTestClient silent;
        // The app connects before the silent client, so when that one's 300 ms are over the app's
        // have passed as well. Its call afterwards shows that the deadline ends with the login.
        ASSERT_TRUE(logIn(app, port));
        ASSERT_TRUE(silent.ConnectTcp(port));
        EXPECT_TRUE(silent.ServerClosed());
        EXPECT_TRUE(app.Call(QStringLiteral("EchoString"), StringRow(QStringLiteral("b"))).Ok);
    }));
}

TEST_F(BridgeServer, TheLogNamesPeersMethodsAndShapesButNoSecretOrValue)
{
    // The row has to exist, so that the update below changes one row and the log can say so.
    exec(QStringLiteral("INSERT INTO G_AM01_A2 (MINGXIJILUSN) VALUES (424242)"));
    // Installed before the server starts, so that no line of the bridge is missed.
    LogCapture log;
    const quint16 port = start();
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient refused;
        ASSERT_TRUE(refused.ConnectTcp(port));
        ASSERT_TRUE(refused.Handshake());
        refused.Login(kUser, QStringLiteral("Wrong-Secret-77"));
        TBridgeTestClient client;
        ASSERT_TRUE(logIn(client, port));
        client.Call(QStringLiteral("SQLExec"),
                    JsonRow({"\"UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = '\\u6B22\\u8FCE\\u5F20\\u4E09' "
                             "WHERE MINGXIJILUSN = :SQLPA1\"",
                             "[\"INTEGER\",424242]"}));
    }));
    // Stopping first lets the connections end before the collected lines are read.
    container->Stop();
    const QString text = log.all();
    EXPECT_TRUE(text.contains(QStringLiteral("refused 127.0.0.1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("accepted 127.0.0.1"))) << text.toStdString();
    // The literal in the statement is replaced by a question mark, while the parameter's name
    // stays and its value is left out.
    EXPECT_TRUE(text.contains(QStringLiteral("SQLExec statement: UPDATE G_AM01_A2 SET ZHANSHIPING_WENZI = ? WHERE "
                                             "MINGXIJILUSN = :SQLPA1 rows: 1")))
        << text.toStdString();
    // The list covers a right and a wrong password, the text inside the statement and the value
    // bound to the parameter.
    for (const QString &secret : {kPassword, QStringLiteral("Wrong-Secret-77"), QStringLiteral("欢迎张三"),
                                  QStringLiteral("424242")})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
}

TEST(BridgeCredentials, AreWorkstationSettingsWithTheDeliveredDefaults)
{
    // Declared before the settings, so the folder is removed only after they are gone. Being new,
    // it holds no credentials and the defaults apply.
    QTemporaryDir dir;
    TIniCfgDataModule settings(dir.path());
    TBridgeCredentials c = ReadBridgeCredentials(&settings);
    EXPECT_EQ(c.UserName, kUser);
    EXPECT_TRUE(c.AreDefaults());
    EXPECT_TRUE(c.Accepts(kUser, kPassword));

    // Neither part may be empty; such a pair is refused with false.
    EXPECT_FALSE(WriteBridgeCredentials(&settings, QStringLiteral("clinic"), QString()));
    EXPECT_FALSE(WriteBridgeCredentials(&settings, QString(), QStringLiteral("x")));
    // The trailing blank is deliberate: the checks below accept the password with it and refuse it
    // without, so it must not be trimmed on the way in or out.
    ASSERT_TRUE(WriteBridgeCredentials(&settings, QStringLiteral("clinic"), QStringLiteral("S3cret pass ")));
    c = ReadBridgeCredentials(&settings);
    EXPECT_FALSE(c.AreDefaults());
    EXPECT_TRUE(c.Accepts(QStringLiteral("clinic"), QStringLiteral("S3cret pass ")));
    EXPECT_FALSE(c.Accepts(QStringLiteral("clinic"), QStringLiteral("S3cret pass")));
    // Once a pair is stored, the defaults no longer open the door.
    EXPECT_FALSE(c.Accepts(kUser, kPassword));
    // Only the hash is stored.
    const QString stored = settings.ReadParamEntryString(_TSQLite_IniRec::LianJieQiao_MiMa).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$pb$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("S3cret")));
}
