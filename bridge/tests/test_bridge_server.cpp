// The bridge server on 127.0.0.1 with our own client: the listener and its
// threads, authentication, the one-call-at-a-time worker, the limits that
// close one connection only, and the log. The methods run on a database
// double; the clients run on threads of their own while this thread serves
// the listener.
#include "BridgeDatabaseDouble.h"
#include "BridgeTestClient.h"
#include "UBridgeRowFields.h"
#include "UGloDefinition.h"
#include "UIniCfgDataModule.h"
#include "UPardexaError.h"
#include "UServerContainerUnit1.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

namespace {

const QString kUser = QStringLiteral("bseASHI");
const QString kPassword = QStringLiteral("7391562");

// Runs a client on a thread of its own while this thread serves the
// listener; false when it did not finish in time.
bool inClientThread(const std::function<void()> &client, int timeoutMs = 60000)
{
    std::atomic<bool> done{false};
    std::thread t([&] {
        client();
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, timeoutMs);
    t.join();
    return finished;
}

quint16 freePort()
{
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
        s_self = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (s_self && context.category && QByteArray(context.category) == "pardexa.bridge") {
                QMutexLocker lock(&s_self->m_mutex);
                s_self->m_lines.append(text);
            }
        });
    }
    ~LogCapture()
    {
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

class BridgeServer : public ::testing::Test
{
protected:
    BridgeServer()
    {
        container = std::make_unique<TServerContainer1>(nullptr, [this] {
            auto d = std::make_unique<TBridgeDatabaseDouble>();
            db = d.get();
            d->Lookups.insert(QStringLiteral("SELECT COUNT(*) FROM G_AM01"), 1);
            d->RowsAffected = 1;
            return std::unique_ptr<TBridgeDatabase>(std::move(d));
        });
        container->DSTCPServerTransport1.BindAddress = QHostAddress::LocalHost;
        container->DSTCPServerTransport1.Port = 0;
        container->FailureDelays.BaseDelayMs = 1;
        container->FailureDelays.MaxDelayMs = 4;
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
        return client.ConnectTcp(port) && client.Handshake() && client.Login(user, password).Ok;
    }

    std::unique_ptr<TServerContainer1> container;
    TBridgeDatabaseDouble *db = nullptr;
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
        EXPECT_EQ(count.Row, QByteArray::fromHex("c0 4000000001 31"));
    }));
}

TEST_F(BridgeServer, OnlyTheExactCredentialsAreAcceptedWithTheRoleSystem)
{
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
    for (int i = 0; i < 30; ++i)
        delays.Failed(address);
    EXPECT_EQ(delays.DelayFor(address), delays.MaxDelayMs);
}

TEST_F(BridgeServer, StoppingInterruptsAnAttemptWaitingOutItsDelay)
{
    container->FailureDelays.BaseDelayMs = 600000;
    container->FailureDelays.MaxDelayMs = 600000;
    container->FailureDelays.Failed(QStringLiteral("127.0.0.1"));
    const quint16 port = start();
    std::atomic<bool> sent{false};
    std::atomic<bool> closed{false};
    std::thread app([&] {
        TBridgeTestClient client;
        if (client.ConnectTcp(port) && client.Handshake()) {
            client.SendMessage(StreamBytes([] {
                TJsonValue r = TJsonValue::Object();
                r.insert(QStringLiteral("method"), TJsonValue::String(QStringLiteral("connect")));
                r.insert(QStringLiteral("params"), TJsonValue::Array());
                return r;
            }()));
            sent = true;
            closed = client.ServerClosed();
        }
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

TEST_F(BridgeServer, CallsRunOneAtATimeWhateverTheClients)
{
    const quint16 port = start();
    std::atomic<int> finished{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> apps;
    for (int a = 0; a < 3; ++a)
        apps.emplace_back([&, a] {
            TBridgeTestClient client;
            if (!logIn(client, port)) {
                ++failures;
            } else {
                for (int i = 0; i < 20; ++i) {
                    const QByteArray batch = QStringLiteral("[\"INSERT INTO T VALUES (%1)\",\"UPDATE T SET A = %2\"]")
                                                 .arg(a * 100 + i)
                                                 .arg(i)
                                                 .toUtf8();
                    const TClientReply reply = client.Call(QStringLiteral("SQLExec_Batch"), JsonRow({batch, "[[],[]]"}));
                    QByteArray payload;
                    bool isJson = false;
                    if (!reply.Ok || !ResultField(reply.Row, 2, payload, isJson) || payload != "true")
                        ++failures;
                }
            }
            ++finished;
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load() == 3; }, 120000));
    for (std::thread &t : apps)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(db->Committed.size(), 3 * 20 * 2);
    EXPECT_EQ(db->MostRunning.load(), 1) << "two calls ran at the same time";
}

TEST_F(BridgeServer, AllowRefuseAllowLeavesOneListenerAndStopFreesThePort)
{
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
        while (!stopped)
            std::this_thread::yield();
        closed = client.ServerClosed();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loggedIn.load(); }, 30000));
    EXPECT_EQ(container->ConnectionCount(), 1);
    container->Stop();
    stopped = true;
    app.join();
    EXPECT_TRUE(closed.load());
    EXPECT_EQ(container->ConnectionCount(), 0);
}

TEST_F(BridgeServer, AnOversizedFrameOrZlibBombClosesOnlyThatConnection)
{
    const quint16 port = start();
    QByteArray bomb = QByteArray(1, BridgeWire::kCompressed) + DeflateBlock(QByteArray((16 << 20) + 1, '\0'));
    QByteArray bombHeader = QByteArray::fromHex("0d00000000");
    qToBigEndian(quint32(bomb.size()), bombHeader.data() + 1);
    const QByteArray attacks[] = {QByteArray::fromHex("0d7fffffff"), bombHeader + bomb};
    for (const QByteArray &attack : attacks) {
        ASSERT_TRUE(inClientThread([&] {
            TBridgeTestClient good;
            TBridgeTestClient bad;
            ASSERT_TRUE(logIn(good, port));
            ASSERT_TRUE(logIn(bad, port));
            bad.SendRaw(attack);
            EXPECT_TRUE(bad.ServerClosed());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return container->ConnectionCount() == 0; }, 30000));
    // One that connects and says nothing is closed when its time is up; an
    // app that logged in stays.
    container->DSTCPServerTransport1.AuthenticationDeadlineMs = 300;
    ASSERT_TRUE(inClientThread([&] {
        TBridgeTestClient app;
        TBridgeTestClient silent;
        ASSERT_TRUE(logIn(app, port));
        ASSERT_TRUE(silent.ConnectTcp(port));
        EXPECT_TRUE(silent.ServerClosed());
        EXPECT_TRUE(app.Call(QStringLiteral("EchoString"), StringRow(QStringLiteral("b"))).Ok);
    }));
}

TEST_F(BridgeServer, TheLogNamesPeersMethodsAndShapesButNoSecretOrValue)
{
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
                    JsonRow({"\"UPDATE G_AM01 SET AM01A3_ZHANSHIPING_JIAOHAO_1 = '\\u6B22\\u8FCE\\u5F20\\u4E09' "
                             "WHERE LIUSHUISN = :SQLPA1\"",
                             "[\"INTEGER\",424242]"}));
    }));
    container->Stop();
    const QString text = log.all();
    EXPECT_TRUE(text.contains(QStringLiteral("refused 127.0.0.1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("accepted 127.0.0.1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SQLExec statement: UPDATE G_AM01 SET AM01A3_ZHANSHIPING_JIAOHAO_1 = ? WHERE "
                                             "LIUSHUISN = :SQLPA1 rows: 1")))
        << text.toStdString();
    for (const QString &secret : {kPassword, QStringLiteral("Wrong-Secret-77"), QStringLiteral("欢迎张三"),
                                  QStringLiteral("424242")})
        EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
}

TEST(BridgeCredentials, AreWorkstationSettingsWithTheDeliveredDefaults)
{
    QTemporaryDir dir;
    TIniCfgDataModule settings(dir.path());
    TBridgeCredentials c = ReadBridgeCredentials(&settings);
    EXPECT_EQ(c.UserName, kUser);
    EXPECT_TRUE(c.AreDefaults());
    EXPECT_TRUE(c.Accepts(kUser, kPassword));

    EXPECT_FALSE(WriteBridgeCredentials(&settings, QStringLiteral("clinic"), QString()));
    EXPECT_FALSE(WriteBridgeCredentials(&settings, QString(), QStringLiteral("x")));
    ASSERT_TRUE(WriteBridgeCredentials(&settings, QStringLiteral("clinic"), QStringLiteral("S3cret pass ")));
    c = ReadBridgeCredentials(&settings);
    EXPECT_FALSE(c.AreDefaults());
    EXPECT_TRUE(c.Accepts(QStringLiteral("clinic"), QStringLiteral("S3cret pass ")));
    EXPECT_FALSE(c.Accepts(QStringLiteral("clinic"), QStringLiteral("S3cret pass")));
    EXPECT_FALSE(c.Accepts(kUser, kPassword));
    // Only the hash is stored.
    const QString stored = settings.ReadParamEntryString(_TSQLite_IniRec::LianJieQiao_MiMa).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$pb$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("S3cret")));
}
