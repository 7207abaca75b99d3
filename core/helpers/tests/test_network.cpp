// Network routines on this machine's loopback only, and the TV notice's
// payload. The notice on the wire and the echo are tested in a loopback-only
// network namespace (test_loopback_netns.cpp).
#include "UGloDefinition.h"
#include "UIndyNetServiceDataModule.h"
#include "UjzqFunPack.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

// Calls the static network routines of TIndyNetServiceDataModule and compares the bytes
// TjzqFunPack::TVNoticeDatagram builds with the expected ones. The network tests connect to a
// listener of their own or ping loopback, and check the address conversions against fixed values.
// The TV tests read the payload as nine fields between bars: a tag, the qing flag, the number,
// five more flags and the room. They also check that bars and control characters in the texts
// leave that layout intact. The tests share no state, so their order does not matter.
TEST(NetworkRoutines, TcpReachabilityOfAListeningAndAClosedLocalPort)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, so runs side by side cannot collide. The server
    // never accepts: the kernel completes the handshake for a listening socket, so no event loop
    // is needed.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    EXPECT_TRUE(TIndyNetServiceDataModule::_TestTCPLinkIsOk(QStringLiteral("127.0.0.1"), server.serverPort(), 3000));
    EXPECT_TRUE(TIndyNetServiceDataModule::_TestTCPLinkIsOk(QStringLiteral("localhost"), server.serverPort(), 3000));

    // A refused connection answers at once: with a time-out far beyond the
    // test's own limit, waiting it out would fail the test.
    const quint16 closedPort = server.serverPort();
    // The port had to be read before this, since serverPort() gives 0 once the server no longer
    // listens.
    server.close();
    EXPECT_FALSE(TIndyNetServiceDataModule::_TestTCPLinkIsOk(QStringLiteral("127.0.0.1"), closedPort, 3600 * 1000));

    EXPECT_FALSE(TIndyNetServiceDataModule::_TestTCPLinkIsOk(QString(), 80, 500));
}

TEST(NetworkRoutines, DottedAddressesAndTheirNumbers)
{
    // The first part is the highest byte: 192, 168, 1, 2 are C0, A8, 01, 02, giving 0xC0A80102 on
    // a machine of either byte order.
    EXPECT_EQ(TIndyNetServiceDataModule::_GetUInt32IPbyIPV4(QStringLiteral("192.168.1.2")), 0xC0A80102u);
    EXPECT_EQ(TIndyNetServiceDataModule::_GetIPV4ByUInt32(0xC0A80102u), QStringLiteral("192.168.1.2"));
    EXPECT_EQ(TIndyNetServiceDataModule::_GetUInt32IPbyIPV4(QStringLiteral("255.255.255.255")), 0xFFFFFFFFu);
    EXPECT_EQ(TIndyNetServiceDataModule::_GetIPV4ByUInt32(0), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(TIndyNetServiceDataModule::_GetIPV4ByUInt32(0x7F000001u), QStringLiteral("127.0.0.1"));

    // These cover empty text, too few and too many parts, 256, a sign, letters, an empty part,
    // IPv6 and a four-digit part. The entry with a trailing blank shows that the text is not
    // trimmed.
    const char *invalid[] = {"", "192.168.1", "192.168.1.256", "192.168.1.2.3", "192.168.-1.2", "a.b.c.d",
                             "192.168.1.2 ", "1..2.3", "::1", "1234.1.1.1"};
    for (const char *text : invalid) {
        EXPECT_EQ(TIndyNetServiceDataModule::_GetUInt32IPbyIPV4(QString::fromLatin1(text)), 0u) << text;
        EXPECT_FALSE(TIndyNetServiceDataModule::_IsValidIPV4Address(QString::fromLatin1(text))) << text;
    }
    for (const char *text : {"0.0.0.0", "10.0.0.1", "127.0.0.1", "255.255.255.255"})
        EXPECT_TRUE(TIndyNetServiceDataModule::_IsValidIPV4Address(QString::fromLatin1(text))) << text;
}

TEST(NetworkRoutines, LocalAddressListAndHostNames)
{
    EXPECT_FALSE(TIndyNetServiceDataModule::_GetLocalIPV4List(nullptr));

    QStringList list = {QStringLiteral("kept")};
    ASSERT_TRUE(TIndyNetServiceDataModule::_GetLocalIPV4List(&list));
    // Two is the seeded entry plus at least one address, as loopback is listed too.
    ASSERT_GE(list.size(), 2);
    EXPECT_EQ(list.first(), QStringLiteral("kept")) << "the list is appended to, not emptied";
    EXPECT_TRUE(list.contains(QStringLiteral("127.0.0.1")));
    // Starts at 1 because entry 0 is the seeded text, which is no address.
    for (int i = 1; i < list.size(); ++i)
        EXPECT_TRUE(TIndyNetServiceDataModule::_IsValidIPV4Address(list[i])) << list[i].toStdString();

    const QString first = TIndyNetServiceDataModule::_GetFirstLocalIPV4();
    EXPECT_FALSE(first.startsWith(QStringLiteral("127")));
    // A machine with nothing but loopback may give an empty text, which also passes the check
    // above.
    if (!first.isEmpty()) {
        EXPECT_TRUE(list.contains(first));
    }

    // The name depends on the machine's own set-up, so it is only required not to be empty.
    EXPECT_FALSE(TIndyNetServiceDataModule::_GetHostNameByAddress(QStringLiteral("127.0.0.1")).isEmpty());
    EXPECT_TRUE(TIndyNetServiceDataModule::_GetHostNameByAddress(QStringLiteral("no address")).isEmpty());
}

TEST(NetworkRoutines, EchoOutputsAreZeroWheneverItFails)
{
    // Whether this machine allows unprivileged echo sockets depends on its
    // net.ipv4.ping_group_range; either way the outputs must agree with the answer.
    quint32 rtt = 77;
    // Both outputs start at a non-zero value, so a failure that leaves them untouched is caught.
    quint8 ttl = 77;
    if (TIndyNetServiceDataModule::_PingOnce(QStringLiteral("127.0.0.1"), rtt, ttl, 1000)) {
        // rtt is not checked here: it is a whole number, and a loopback reply can take less than
        // one unit.
        EXPECT_GT(ttl, 0);
    } else {
        EXPECT_EQ(rtt, 0u);
        EXPECT_EQ(ttl, 0);
    }
    // Set again because the first call may have left zeros, which would make the checks below pass
    // by themselves.
    rtt = 77;
    ttl = 77;
    EXPECT_FALSE(TIndyNetServiceDataModule::_PingOnce(QString(), rtt, ttl, 500));
    EXPECT_EQ(rtt, 0u);
    EXPECT_EQ(ttl, 0);
}

TEST(TVNotice, PayloadFieldsForTheClinicsCalls)
{
    TmyUserSecurityData noRoom;
    TmyUserSecurityData room3;
    room3.ZhenDuanShi = QStringLiteral("第三诊室");
    // The flags stand in the argument order of TVNoticeDatagram. In the payload qing comes before
    // the number and the other five after it, so a lone zhunbei for "7" reads 0|7|0|1|0|0|0.
    // Without a room, or with a null usd, the last bar stays and the ninth field is empty.
    struct Case {
        const TmyUserSecurityData *usd;
        const char *msg;
        bool qing, jiuzhen, zhunbei, quyao, jiaofei, zhiliao;
        const char *payload;
    } cases[] = {
        // The visit window's call: please and consultation only, no room.
        {&noRoom, "A012", true, true, false, false, false, false, "jiaohao_tvapp_quorisoft|1|A012|1|0|0|0|0|"},
        {&room3, "  A012 ", true, true, false, false, false, false,
         "jiaohao_tvapp_quorisoft|1|A012|1|0|0|0|0|第三诊室"},
        {&room3, "7", false, false, true, false, false, false, "jiaohao_tvapp_quorisoft|0|7|0|1|0|0|0|第三诊室"},
        {&room3, "7", false, false, false, true, false, false, "jiaohao_tvapp_quorisoft|0|7|0|0|1|0|0|第三诊室"},
        {&room3, "7", false, false, false, false, true, false, "jiaohao_tvapp_quorisoft|0|7|0|0|0|1|0|第三诊室"},
        {&room3, "7", false, false, false, false, false, true, "jiaohao_tvapp_quorisoft|0|7|0|0|0|0|1|第三诊室"},
        {nullptr, "B3", true, true, true, true, true, true, "jiaohao_tvapp_quorisoft|1|B3|1|1|1|1|1|"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TjzqFunPack::TVNoticeDatagram(c.usd, QString::fromUtf8(c.msg), c.qing, c.jiuzhen, c.zhunbei,
                                                c.quyao, c.jiaofei, c.zhiliao),
                  QByteArray(c.payload))
            << c.payload;
}

TEST(TVNotice, PayloadStillMatchesTheStoredFixture)
{
    QFile f(QStringLiteral(PARDEXA_TEST_FIXTURES "/tvnotice_A012_room3.bin"));
    // Stops here if the fixture cannot be opened, so that a missing file is not reported as a
    // wrong payload.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TmyUserSecurityData usd;
    usd.ZhenDuanShi = QStringLiteral("第三诊室");
    EXPECT_EQ(TjzqFunPack::TVNoticeDatagram(&usd, QStringLiteral("A012"), true, true, false, false, false, false),
              f.readAll());
}

TEST(TVNotice, ABarInTheNumberOrRoomCannotShiftTheFields)
{
    TmyUserSecurityData usd;
    usd.ZhenDuanShi = QStringLiteral("诊室|1|1");
    const QByteArray payload = TjzqFunPack::TVNoticeDatagram(&usd, QStringLiteral("A|0|0|0"), true, true, false,
                                                             false, false, false);
    // Splits at the ASCII bar only. Left as they were, the three bars in the number and two in the
    // room would make 14 fields instead of 9.
    const QStringList fields = QString::fromUtf8(payload).split(u'|');
    ASSERT_EQ(fields.size(), 9) << payload.constData();
    EXPECT_EQ(fields[1], QStringLiteral("1"));
    EXPECT_EQ(fields[2], QStringLiteral("A｜0｜0｜0")); // shown with the full-width bar
    EXPECT_EQ(fields.mid(3, 5), QStringList({"1", "0", "0", "0", "0"}));
    EXPECT_EQ(fields[8], QStringLiteral("诊室｜1｜1"));
}

// Found by fuzzing: NUL, CR, LF and other control characters went into the
// fields the TV apps parse.
TEST(TVNotice, ControlCharactersBecomeSpacesAndTheFieldsStayNine)
{
    TmyUserSecurityData usd;
    usd.ZhenDuanShi = QStringLiteral("第三\r\n诊室") + QChar(0) + QStringLiteral("\x1b") + QChar(0x85);
    const QString msg = QChar(0) + QStringLiteral("A0\r\n12\t") + QChar(0x7f) + QChar(0x2028) + QStringLiteral("\n");
    const QByteArray payload = TjzqFunPack::TVNoticeDatagram(&usd, msg, true, true, false, false, false, false);
    // Where char is signed, the bytes of Chinese text are negative, and without c >= 0 they would
    // count as control bytes.
    for (const char c : payload)
        EXPECT_FALSE((c >= 0 && c < 0x20) || c == 0x7f) << "control byte " << int(c);
    // In UTF-8 this character is two bytes above 0x7f, which the loop above lets through.
    EXPECT_FALSE(payload.contains("\xc2\x85")) << "the C1 control NEL";
    const QStringList fields = QString::fromUtf8(payload).split(u'|');
    ASSERT_EQ(fields.size(), 9) << payload.constData();
    // The replacement has to come before the trimming: NUL and DEL are not white space, so
    // trimming first would leave blanks at the ends.
    EXPECT_EQ(fields[2], QStringLiteral("A0  12")); // the ends are trimmed as before
    // CR and LF give one blank each, and NUL, ESC and NEL the three at the end. Unlike the number,
    // the room is not trimmed.
    EXPECT_EQ(fields[8], QStringLiteral("第三  诊室   "));
}
