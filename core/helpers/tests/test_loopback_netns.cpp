// The TV notice as the TV apps receive it and the echo of 127.0.0.1, run by
// run_in_loopback_netns.sh in a network namespace with only loopback: the
// broadcasts here go nowhere but to this process.
#include "UGloDefinition.h"
#include "UIndyNetServiceDataModule.h"
#include "UjzqFunPack.h"

#include <QFile>
#include <QNetworkInterface>
#include <QNetworkDatagram>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

// Refuses to run anywhere a broadcast could reach a real network.
bool onlyLoopback()
{
    // One interface without the loopback flag is enough to refuse, whether or not it is up.
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsLoopBack))
            return false;
    }
    return true;
}

bool ip(const QStringList &args)
{
    // Waits for the command to end. A program that cannot be started or that crashes gives a
    // negative code, so it counts as failure too.
    return QProcess::execute(QStringLiteral("ip"), args) == 0;
}

class LoopbackNamespace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so nothing is broadcast
        // outside the namespace.
        ASSERT_TRUE(onlyLoopback()) << "not inside a loopback-only network namespace: refusing to broadcast";
    }
};

// Receives what the TV apps would: any datagram to port 50885.
class TVAppReceiver
{
public:
    // Must be bound before a notice is sent, since UDP keeps nothing for a port without a
    // listener. The constructor cannot return the outcome, so the tests ask bound().
    TVAppReceiver() { m_bound = m_socket.bind(QHostAddress::AnyIPv4, 50885); }
    bool bound() const { return m_bound; }
    QNetworkDatagram next()
    {
        // Datagrams already queued are taken without waiting. After 5 seconds without one, the
        // result is an invalid datagram, which the callers check.
        if (!m_socket.hasPendingDatagrams() && !m_socket.waitForReadyRead(5000))
            return QNetworkDatagram();
        return m_socket.receiveDatagram();
    }

private:
    QUdpSocket m_socket;
    bool m_bound = false;
};

} // namespace

TEST_F(LoopbackNamespace, WithOnlyLoopbackTheNoticeIsSentUnboundAndArrivesIntact)
{
    EXPECT_TRUE(TIndyNetServiceDataModule::_GetFirstLocalIPV4().isEmpty());
    TVAppReceiver tv;
    ASSERT_TRUE(tv.bound());
    TmyUserSecurityData usd; // no consulting room
    TjzqFunPack::TongZhiJiaoHao_TVAPP(&usd, QStringLiteral("A012"), true, true, false, false, false, false);
    const QNetworkDatagram d = tv.next();
    ASSERT_TRUE(d.isValid()) << "no datagram arrived";
    // The first flag stands before the number and the other five after it. The room comes last, so
    // without one the text ends in a bar.
    EXPECT_EQ(d.data(), QByteArray("jiaohao_tvapp_quorisoft|1|A012|1|0|0|0|0|"));
    EXPECT_EQ(d.destinationPort(), 50885);
}

TEST_F(LoopbackNamespace, TheNoticeLeavesFromTheFirstNonLoopbackAddress)
{
    // A documentation-range address on loopback stands in for the LAN card.
    ASSERT_TRUE(ip({"addr", "add", "192.0.2.77/32", "dev", "lo"}));
    EXPECT_EQ(TIndyNetServiceDataModule::_GetFirstLocalIPV4(), QStringLiteral("192.0.2.77"));

    TVAppReceiver tv;
    ASSERT_TRUE(tv.bound());
    TmyUserSecurityData usd;
    usd.ZhenDuanShi = QStringLiteral("第三|诊室");
    // The bar separates the fields, so a bar inside a value is sent as the full-width ｜, and outer
    // spaces are cut: " B|007 " becomes B｜007. The room is treated the same way.
    TjzqFunPack::TongZhiJiaoHao_TVAPP(&usd, QStringLiteral(" B|007 "), true, true, false, false, false, false);
    const QNetworkDatagram d = tv.next();
    // The address is taken away before the checks, because a failing ASSERT returns at once and
    // would leave it for the following tests.
    ip({"addr", "del", "192.0.2.77/32", "dev", "lo"});
    ASSERT_TRUE(d.isValid()) << "no datagram arrived";
    EXPECT_EQ(d.senderAddress(), QHostAddress(QStringLiteral("192.0.2.77")));
    EXPECT_EQ(QString::fromUtf8(d.data()),
              QStringLiteral("jiaohao_tvapp_quorisoft|1|B｜007|1|0|0|0|0|第三｜诊室"));
}

TEST_F(LoopbackNamespace, EachNoticeIsItsOwnDatagram)
{
    TVAppReceiver tv;
    ASSERT_TRUE(tv.bound());
    // Sent without a user, which gives an empty room field. All three go out before the first is
    // read; the socket queues them.
    for (int i = 0; i < 3; ++i)
        TjzqFunPack::TongZhiJiaoHao_TVAPP(nullptr, QStringLiteral("C%1").arg(i), false, true, false, false, false,
                                          false);
    QStringList got;
    for (int i = 0; i < 3; ++i) {
        const QNetworkDatagram d = tv.next();
        ASSERT_TRUE(d.isValid()) << "only " << i << " datagrams arrived";
        got << QString::fromUtf8(d.data());
    }
    got.sort(); // the threads may finish in any order
    EXPECT_EQ(got, QStringList({"jiaohao_tvapp_quorisoft|0|C0|1|0|0|0|0|", "jiaohao_tvapp_quorisoft|0|C1|1|0|0|0|0|",
                                "jiaohao_tvapp_quorisoft|0|C2|1|0|0|0|0|"}));
}

TEST_F(LoopbackNamespace, EchoOfLoopbackAnswersWithItsTimeToLive)
{
    quint32 rtt = 77;
    quint8 ttl = 0;
    ASSERT_TRUE(TIndyNetServiceDataModule::_PingOnce(QStringLiteral("127.0.0.1"), rtt, ttl, 2000));
    EXPECT_EQ(ttl, 64); // Linux's default time-to-live, nothing on the way takes from it
    EXPECT_LT(rtt, 2000u);
}

TEST_F(LoopbackNamespace, EchoWithoutAnswerFailsAfterItsTimeOutWithZeroOutputs)
{
    QFile ignore(QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all"));
    ASSERT_TRUE(ignore.open(QIODevice::WriteOnly));
    ignore.write("1");
    ignore.close();
    // 77 is a start value that must not survive: the zeros expected below show that a failure
    // clears both outputs.
    quint32 rtt = 77;
    quint8 ttl = 77;
    // Kept in a variable so that the kernel's answering is switched on again before the result is
    // checked.
    const bool answered = TIndyNetServiceDataModule::_PingOnce(QStringLiteral("127.0.0.1"), rtt, ttl, 300);
    ASSERT_TRUE(ignore.open(QIODevice::WriteOnly));
    ignore.write("0");
    ignore.close();
    EXPECT_FALSE(answered);
    EXPECT_EQ(rtt, 0u);
    EXPECT_EQ(ttl, 0);
}

TEST_F(LoopbackNamespace, EchoWithoutRouteFails)
{
    quint32 rtt = 77;
    quint8 ttl = 77;
    // Only loopback is configured, so there is no route to this address; both outputs must still
    // be cleared.
    EXPECT_FALSE(TIndyNetServiceDataModule::_PingOnce(QStringLiteral("198.51.100.1"), rtt, ttl, 300));
    EXPECT_EQ(rtt, 0u);
    EXPECT_EQ(ttl, 0);
}
