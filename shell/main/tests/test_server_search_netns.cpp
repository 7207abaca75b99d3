// The server search with its real probes, run inside a network namespace
// whose only interface is loopback (tests/run_in_loopback_netns.sh): the
// probes of the /24 network never reach any other machine.
#include "UDBServerConnectConfigFrm.h"
#include "UDBServerSniffer.h"
#include "UGloResourceString.h"
#include "UIndyNetServiceDataModule.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {

bool onlyLoopbackInterfaces()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        if (!(i.flags() & QNetworkInterface::IsLoopBack))
            return false;
    return true;
}

QString balloonText(QWidget *container)
{
    auto *popup = container->findChild<QWidget *>(QStringLiteral("__GlobalHintSpecailPopup_"));
    auto *text = popup ? popup->findChild<QLabel *>(QStringLiteral("__GlobalHintSpecailText_")) : nullptr;
    return text ? text->text() : QString();
}

} // namespace

TEST(ServerSearchInLoopbackNamespace, FindsTheServerOfTheLocalNetwork)
{
    // Refuse to probe anything unless this really is the closed namespace.
    ASSERT_TRUE(onlyLoopbackInterfaces());

    TDBServerConnectConfigFrm frm(nullptr);
    frm.show();
    frm.Edit_ServerPort->setText(QStringLiteral("3050"));

    // Only loopback addresses: no search starts and nothing is shown.
    ASSERT_TRUE(TIndyNetServiceDataModule::_GetFirstLocalIPV4().isEmpty());
    frm.DropDownEditButton_PopServerListMenuClick();
    EXPECT_TRUE(balloonText(&frm).isEmpty());

    // A documentation-range network on the loopback device, with a "server".
    ASSERT_EQ(QProcess::execute(QStringLiteral("ip"), {QStringLiteral("addr"), QStringLiteral("add"),
                                                       QStringLiteral("192.0.2.5/24"), QStringLiteral("dev"),
                                                       QStringLiteral("lo")}),
              0);
    ASSERT_EQ(TIndyNetServiceDataModule::_GetFirstLocalIPV4(), QStringLiteral("192.0.2.5"));
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("192.0.2.5"))));
    frm.Edit_ServerPort->setText(QString::number(server.serverPort()));

    frm.DropDownEditButton_PopServerListMenuClick();
    EXPECT_EQ(balloonText(&frm), _ucsvt_ConnectServer_NeedStartDetect);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frm.SearchResults()->Entries().isEmpty(); }, 10000));
    const auto entries = frm.SearchResults()->Entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].hostipv4addr, QStringLiteral("192.0.2.5"));

    // The probes of the silent addresses run out; the program waits for them.
    TServerProbeThreads::WaitForAll();
    EXPECT_EQ(TServerProbeThreads::Running(), 0);
    EXPECT_EQ(frm.SearchResults()->Entries().size(), 1);
}
