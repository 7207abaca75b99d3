// The bridge control window on a fresh clinic database, its server bound to
// 127.0.0.1 with its methods on the bridge's own connection: allow, refuse,
// close, a taken port, and the credentials it warns about and changes.
#include "TestProgramFolder.h"

#include "BridgeTestClient.h"
#include "UAnZhuoLianJieQiaoChengXuFrm.h"
#include "UGloResourceString.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Listening on port 0 makes the system pick an unused port. The probe closes as it goes out of
// scope, so the number comes back with the port released and ready for the server under test.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Finds out by binding the port itself on loopback, the address open() gives the server. The probe
// lets go on return, so the check leaves no listener behind and can be repeated within a test.
bool portFree(quint16 port)
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

class BridgeWindow : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        // The kind is put in front of the text, so one string comparison checks both; every kind
        // but Error reads as "info: ". The lambda writes into this fixture, which is why TearDown
        // takes it out again.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << QString::fromLatin1(kind == TMessageBoxKind::Error ? "error: " : "info: ") + msg;
            return mrOk;
        });
        // An empty list in typed stands for the operator cancelling. The prompts are recorded
        // before that choice, so asked is filled either way.
        TjzqFunPack::SetInputQueryResponder([this](const QString &, const QStringList &prompts, QStringList &values) {
            asked = prompts;
            if (typed.isEmpty())
                return mrCancel;
            values = typed;
            return mrOk;
        });
        port = freePort();
    }
    void TearDown() override
    {
        // Deleted while the responders are still in place, so a dialog raised on the way out would
        // still be answered. If a test never opened a window, the pointer is null and the delete
        // does nothing.
        delete window;
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    // Replaces the pointer without deleting the old window, so a test that opens a second one must
    // delete the first itself.
    TAnZhuoLianJieQiaoChengXuFrm &open()
    {
        window = new TAnZhuoLianJieQiaoChengXuFrm(nullptr, &usd);
        // The fixture owns the window. If closing deleted it, the tests could not look at it
        // afterwards and TearDown would delete it a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // Address and port have to be set before a test clicks allow, because that click starts
        // the listening.
        window->m_ServerContainer->DSTCPServerTransport1.BindAddress = QHostAddress::LocalHost;
        window->m_ServerContainer->DSTCPServerTransport1.Port = port;
        return *window;
    }
    // Whether an app gets in with these credentials.
    bool appLogsIn(const QString &user, const QString &password)
    {
        // The client runs in a thread of its own while qWaitFor keeps this thread's events moving,
        // for up to 60 seconds. The plain bool ok is read only after join(), when the client
        // thread can no longer write it.
        std::atomic<bool> done{false};
        bool ok = false;
        std::thread app([&] {
            TBridgeTestClient client;
            // The steps stop at the first failure, so false means no connection, no handshake or a
            // refused login alike.
            ok = client.ConnectTcp(port) && client.Handshake() && client.Login(user, password).Ok;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 60000));
        app.join();
        return ok;
    }

    TmyUserSecurityData usd;
    TAnZhuoLianJieQiaoChengXuFrm *window = nullptr;
    quint16 port = 0;
    QStringList shown;
    QStringList asked;
    QStringList typed;
};

} // namespace

TEST_F(BridgeWindow, OpensStoppedWithTheAddressesAndTheAppSwitches)
{
    // Both switches start as NULL, so a value found in them below was written by opening the
    // window.
    exec(QStringLiteral("UPDATE G_AM01 SET AM01A1_ZHANSHIPING = NULL, AM01A1_SHOUJIDUAN = NULL"));
    TAnZhuoLianJieQiaoChengXuFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("安卓手机、平板、智能电视设备连接桥程序"));
    EXPECT_FALSE(w.m_ServerContainer->Started());
    EXPECT_TRUE(portFree(port)) << "an app cannot connect before allow";
    EXPECT_FALSE(w.RadioButton_LianJie->isChecked());
    EXPECT_FALSE(w.RadioButton_DuanKai->isChecked());
    ASSERT_GT(w.ComboBox_SelfIPList->count(), 0);
    EXPECT_EQ(w.ComboBox_SelfIPList->currentIndex(), 0);
    // The list depends on the machine's network, so only loopback is looked for, at any position.
    bool loopback = false;
    for (int i = 0; i < w.ComboBox_SelfIPList->count(); ++i)
        loopback = loopback || w.ComboBox_SelfIPList->itemText(i) == QLatin1String("127.0.0.1");
    EXPECT_TRUE(loopback);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AM01A1_ZHANSHIPING FROM G_AM01")).toBool(), _TAPPConfig_Rec::IfAndriod_TVAPP);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT AM01A1_SHOUJIDUAN FROM G_AM01")).isNull());
    EXPECT_FALSE(w.Label_MoRenMiMa->isHidden()) << "the delivered credentials are in force";
}

TEST_F(BridgeWindow, AllowRefuseAllowLeavesOneListenerAndClosingFreesThePort)
{
    TAnZhuoLianJieQiaoChengXuFrm &w = open();
    QTest::mouseClick(w.RadioButton_LianJie, Qt::LeftButton);
    EXPECT_TRUE(w.m_ServerContainer->Started());
    EXPECT_TRUE(appLogsIn(QStringLiteral("bseASHI"), QStringLiteral("7391562")));
    QTest::mouseClick(w.RadioButton_DuanKai, Qt::LeftButton);
    EXPECT_FALSE(w.m_ServerContainer->Started());
    EXPECT_TRUE(portFree(port));
    QTest::mouseClick(w.RadioButton_LianJie, Qt::LeftButton);
    EXPECT_TRUE(w.m_ServerContainer->Started());
    EXPECT_FALSE(portFree(port)) << "one listener holds the port";
    EXPECT_TRUE(appLogsIn(QStringLiteral("bseASHI"), QStringLiteral("7391562")));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(w.m_ServerContainer, nullptr);
    // A listener left over from the first allow would still hold the port here, after the second
    // one has been closed.
    EXPECT_TRUE(portFree(port)) << "closing stops and frees the server";
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(BridgeWindow, ATakenPortShowsTheErrorAndAllowMayBeChosenAgain)
{
    // On the heap so that it can be deleted halfway through, which frees the port for the second
    // attempt.
    auto *other = new QTcpServer;
    ASSERT_TRUE(other->listen(QHostAddress::LocalHost, port));
    TAnZhuoLianJieQiaoChengXuFrm &w = open();
    QTest::mouseClick(w.RadioButton_LianJie, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("error: "))) << shown.first().toStdString();
    EXPECT_FALSE(w.m_ServerContainer->Started());
    EXPECT_FALSE(w.RadioButton_LianJie->isChecked());
    delete other;
    QTest::mouseClick(w.RadioButton_LianJie, Qt::LeftButton);
    EXPECT_TRUE(w.m_ServerContainer->Started());
}

TEST_F(BridgeWindow, TheOperatorChangesTheCredentialsAndTheWarningGoes)
{
    TAnZhuoLianJieQiaoChengXuFrm &w = open();
    ASSERT_FALSE(w.Label_MoRenMiMa->isHidden());
    // Each row is name, password and repeated password: differing passwords, an empty password, a
    // name with a leading space, an empty name. Even the last is a list of three entries, so the
    // responder confirms it and does not cancel.
    const struct {
        QStringList typed;
        QString message;
    } refused[] = {
        {{QStringLiteral("clinic"), QStringLiteral("Pass-1"), QStringLiteral("Pass-2")},
         QStringLiteral("error: ") + _ucsvLianJieQiao_MiMaBuYiZhi},
        {{QStringLiteral("clinic"), QString(), QString()}, QStringLiteral("error: ") + _ucsvLianJieQiao_MiMaKong},
        {{QStringLiteral(" clinic"), QStringLiteral("p"), QStringLiteral("p")},
         QStringLiteral("error: ") + _ucsvLianJieQiao_YongHuMingCuoWu},
        {{QString(), QStringLiteral("p"), QStringLiteral("p")}, QStringLiteral("error: ") + _ucsvLianJieQiao_YongHuMingCuoWu},
    };
    for (const auto &r : refused) {
        typed = r.typed;
        shown.clear();
        QTest::mouseClick(w.Button_XiuGaiMiMa, Qt::LeftButton);
        EXPECT_EQ(shown, QStringList{r.message});
        EXPECT_FALSE(w.Label_MoRenMiMa->isHidden());
    }
    // The password is asked for hidden, twice.
    ASSERT_EQ(asked.size(), 3);
    // A first character below 0x20, a control code, marks a prompt whose input is masked.
    EXPECT_LT(asked[1].at(0).unicode(), 0x20);
    EXPECT_LT(asked[2].at(0).unicode(), 0x20);

    // Started before the change, so the new credentials have to reach a server that is already
    // running.
    QTest::mouseClick(w.RadioButton_LianJie, Qt::LeftButton);
    // The password has a space inside and one at its end. Both must survive, since the login and
    // the stored settings are checked with the same spaces.
    typed = {QStringLiteral("clinic"), QStringLiteral("Zhensuo 2026 "), QStringLiteral("Zhensuo 2026 ")};
    shown.clear();
    QTest::mouseClick(w.Button_XiuGaiMiMa, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong});
    EXPECT_TRUE(w.Label_MoRenMiMa->isHidden());
    // In force for the next app, and kept in the workstation's settings.
    EXPECT_FALSE(appLogsIn(QStringLiteral("bseASHI"), QStringLiteral("7391562")));
    // This success shows that the server is reachable, so the false just before it comes from the
    // old credentials.
    EXPECT_TRUE(appLogsIn(QStringLiteral("clinic"), QStringLiteral("Zhensuo 2026 ")));
    EXPECT_TRUE(ReadBridgeCredentials(&settings()).Accepts(QStringLiteral("clinic"), QStringLiteral("Zhensuo 2026 ")));
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    // Deleted by hand because open() overwrites the pointer. The new window can know of the change
    // only from what was stored.
    delete window;
    TAnZhuoLianJieQiaoChengXuFrm &again = open();
    EXPECT_TRUE(again.Label_MoRenMiMa->isHidden());
}
