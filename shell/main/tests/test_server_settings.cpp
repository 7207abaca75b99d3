// The database server settings window: defaults, storing, and the server
// search with probes injected in place of the network (no packet leaves the
// machine: every probed address answers through the test's own function).
#include "TestProgramFolder.h"
#include "UDBServerConnectConfigFrm.h"
#include "UDBServerSniffer.h"
#include "UGloResourceString.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <mutex>

namespace {

// Fixture that answers each message box the window raises with mrOk and keeps its text in shown,
// so a test runs with nobody there to dismiss a dialog and can check afterwards what the operator
// would have read. The database and the settings store come from the base fixture.
class ServerSettingsTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because it creates the folder and the data modules that the
        // settings window reads its values from.
        FreshDatabaseTest::SetUp();
        // The responder captures this, so it must not outlive the fixture object; TearDown takes
        // it out again.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind, const QString &msg) {
            shown << msg;
            return mrOk;
        });
    }
    void TearDown() override
    {
        // Removed before the base tears down, so a later test cannot reach this fixture's shown
        // through a stale pointer.
        TjzqFunPack::SetDialogResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    // Looks the balloon up by object name below the given window. An empty result covers both a
    // missing popup and one without text, so it means that nothing readable was shown.
    QString balloonText(QWidget *container)
    {
        auto *popup = container->findChild<QWidget *>(QStringLiteral("__GlobalHintSpecailPopup_"));
        auto *text = popup ? popup->findChild<QLabel *>(QStringLiteral("__GlobalHintSpecailText_")) : nullptr;
        return text ? text->text() : QString();
    }
    QStringList shown;
};

} // namespace

TEST_F(ServerSettingsTest, EmptySettingsShowTheDefaultsAndClosingStoresThem)
{
    {
        // The inner scope destroys this window before the store is read, so the second window
        // below can take its values from nowhere but the stored settings.
        TDBServerConnectConfigFrm frm(nullptr);
        EXPECT_EQ(frm.windowTitle(), QStringLiteral("配置到服务器主机的连接"));
        EXPECT_EQ(frm.Edit_ServerPort->text(), QStringLiteral("3050"));
        EXPECT_EQ(frm.ComboEdit_Protocol->currentText(), QStringLiteral("TCP/IP"));
        EXPECT_EQ(frm.Edit_DBUser->text(), QStringLiteral("SYSDBA"));
        EXPECT_EQ(frm.Edit_DBPassword->text(), QStringLiteral("804257"));
        EXPECT_TRUE(frm.Edit_ServerIP->text().isEmpty());
        // The surrounding blanks are deliberate: "  clinic-server " has to be stored as
        // "clinic-server".
        frm.Edit_ServerIP->setText(QStringLiteral("  clinic-server "));
        frm.Button_OKClick();
    }
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::FBServerIP).toString(), QStringLiteral("clinic-server"));
    // The port and the fields after it were not edited, so these checks show that confirming
    // stores the displayed defaults too, not just the changed host.
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::FBServerPort).toString(), QStringLiteral("3050"));
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::FBServerDBProtocol).toString(), QStringLiteral("TCP/IP"));
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::FBServerDBUser).toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(settings().ReadParamEntryString(_TSQLite_IniRec::FBServerDBPassword).toString(), QStringLiteral("804257"));

    // Opened again, the stored values come back.
    TDBServerConnectConfigFrm again(nullptr);
    EXPECT_EQ(again.Edit_ServerIP->text(), QStringLiteral("clinic-server"));
}

TEST_F(ServerSettingsTest, TestButtonRefusesABadPortAndAMissingPath)
{
    TDBServerConnectConfigFrm frm(nullptr);
    frm.Edit_ServerIP->setText(QStringLiteral("127.0.0.1"));
    frm.Edit_ServerPort->setText(QStringLiteral("30a0")); // a letter: the port counts as 0
    frm.Button_TestClick();
    // Asserted rather than expected, because shown[0] below would be out of range if no message
    // had come.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], _ucsvt_ConnectToServerTCPError);
}

TEST_F(ServerSettingsTest, SearchListsEachAnsweringHostOnceAndNeverRunsWithoutAnAddress)
{
    // The probes call reachable from several threads at once, and QSet does not allow concurrent
    // inserts, so each insert takes this lock.
    std::mutex lock;
    QSet<QString> probed;
    TServerProbe probe;
    // Captures lock and probed by reference. Both are locals of this test, so each search started
    // here has to be waited for before the test returns. The answer also depends on the port, so a
    // search that ignored the port field would find no host.
    probe.reachable = [&](const QString &address, quint16 port, int) {
        std::lock_guard<std::mutex> guard(lock);
        probed.insert(address);
        return port == 3050 && (address == QStringLiteral("10.1.2.7") || address == QStringLiteral("10.1.2.200"));
    };
    probe.hostName = [](const QString &address) {
        return address == QStringLiteral("10.1.2.7") ? QStringLiteral("server7") : QString();
    };
    // Fixed values, so that the menu text compared below is predictable: 3 ms and TTL 64.
    probe.ping = [](const QString &, quint32 &rtt, quint8 &ttl, int) {
        rtt = 3;
        ttl = 64;
        return true;
    };

    TDBServerConnectConfigFrm frm(nullptr);
    frm.show();
    // The injected probe must be in place before the first click, or the window would search with
    // its own one.
    frm.SetServerProbe(probe);

    // Only a loopback address: nothing starts, nothing is shown.
    frm.SetLocalAddressForSearch(QStringLiteral("127.0.0.1"));
    frm.DropDownEditButton_PopServerListMenuClick();
    EXPECT_EQ(TServerProbeThreads::Running(), 0);
    // Read without the lock, which is sound because Running() has just reported no probe thread.
    EXPECT_TRUE(probed.isEmpty());
    EXPECT_TRUE(balloonText(&frm).isEmpty());

    // A port that is not a number: a balloon and no search.
    frm.SetLocalAddressForSearch(QStringLiteral("10.1.2.33"));
    // The address is now usable, so the port alone can stop this search.
    frm.Edit_ServerPort->setText(QStringLiteral("x"));
    frm.DropDownEditButton_PopServerListMenuClick();
    EXPECT_EQ(TServerProbeThreads::Running(), 0);
    EXPECT_TRUE(probed.isEmpty());
    EXPECT_FALSE(balloonText(&frm).isEmpty());

    // The first click starts the probes and finds nothing yet.
    frm.Edit_ServerPort->setText(QStringLiteral("3050"));
    frm.DropDownEditButton_PopServerListMenuClick();
    EXPECT_EQ(balloonText(&frm), _ucsvt_ConnectServer_NeedStartDetect);
    // Ends the probe threads before Entries and probed are read; otherwise the counts would depend
    // on timing.
    TServerProbeThreads::WaitForAll();
    EXPECT_EQ(frm.SearchResults()->Entries().size(), 2);
    EXPECT_EQ(probed.size(), 254);
    EXPECT_TRUE(probed.contains(QStringLiteral("10.1.2.1")));
    EXPECT_TRUE(probed.contains(QStringLiteral("10.1.2.254")));
    EXPECT_FALSE(probed.contains(QStringLiteral("10.1.2.0")));

    // A second search leaves one entry per answering address.
    frm.DropDownEditButton_PopServerListMenuClick();
    TServerProbeThreads::WaitForAll();
    // The same two hosts answer again, so a list that appended without looking for the address
    // would now hold 4 entries.
    EXPECT_EQ(frm.SearchResults()->Entries().size(), 2);
    QStringList items;
    // The separators are skipped, so the count covers just the entries that carry text.
    for (QAction *a : frm.PopupMenu_ServerList->actions())
        if (!a->isSeparator())
            items << a->text();
    ASSERT_EQ(items.size(), 2);
    // The text is put together from all three probe functions and the port field: name server7,
    // port 3050, 3 ms and TTL 64.
    EXPECT_TRUE(items.contains(QStringLiteral("检测到主机 server7 ( IP地址: 10.1.2.7 )在端口 3050 连接成功. Ping往返时间 3 毫秒,TTL = 64")));
    // A host without a name puts its address into the host field.
    for (QAction *a : frm.PopupMenu_ServerList->actions())
        if (a->text().contains(QStringLiteral("10.1.2.200")))
            a->trigger();
    // Triggering the action stands for the operator's click on the menu item.
    EXPECT_EQ(frm.Edit_ServerIP->text(), QStringLiteral("10.1.2.200"));
    // Closes the menu so that it does not stay open over the window when the test ends.
    frm.PopupMenu_ServerList->hide();
}
