// The network edition's heartbeat and the server settings test button against
// real Firebird servers on 127.0.0.1.
#include "TestProgramFolder.h"
#include "UDBServerConnectConfigFrm.h"
#include "UGloResourceString.h"
#include "UServerHeartbeat.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

// The answers are two failures, a success and two failures. The success sets the count back to
// zero, so it ends at 2 and not 4, and ServerGone, which takes three failures in a row, is not
// sent.
TEST(Heartbeat, SurvivesTwoFailuresFollowedByASuccess)
{
    TServerHeartbeat beat;
    const QList<bool> answers{false, false, true, false, false};
    // Atomic because the check runs on the heartbeat's worker thread while the test reads the
    // counter.
    std::atomic<int> asked{0};
    beat.SetCheck([&] { return answers.value(asked++, false); });
    QSignalSpy checked(&beat, &TServerHeartbeat::Checked);
    QSignalSpy gone(&beat, &TServerHeartbeat::ServerGone);
    for (int i = 0; i < 5; ++i) {
        beat.Tick();
        // Each check must finish before the next tick, since a tick that finds one still running
        // counts as a failure itself.
        ASSERT_TRUE(checked.count() > i || checked.wait(30000)) << "check " << i;
    }
    EXPECT_EQ(asked.load(), 5);
    EXPECT_EQ(beat.FailureCount(), 2);
    EXPECT_EQ(gone.count(), 0);
}

// The first tick starts a check that hangs. The second and third find it unfinished and bring the
// count to 2, and the fourth makes it 3 and sends ServerGone. The counts are read straight after
// the ticks, so these failures must be reported without waiting for the worker.
TEST(Heartbeat, ACheckThatDoesNotAnswerCountsAsFailedWithoutFreezing)
{
    // Both flags are declared outside the inner block so that they outlive the heartbeat, whose
    // worker still reads them while it goes.
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    {
        TServerHeartbeat beat;
        beat.SetCheck([&] {
            ++started;
            while (!release.load())
                std::this_thread::yield();
            return true;
        });
        QSignalSpy checked(&beat, &TServerHeartbeat::Checked);
        QSignalSpy gone(&beat, &TServerHeartbeat::ServerGone);
        beat.Tick(); // starts a check that hangs
        beat.Tick();
        beat.Tick();
        EXPECT_EQ(beat.FailureCount(), 2);
        beat.Tick();
        EXPECT_EQ(gone.count(), 1);
        EXPECT_EQ(checked.count(), 3);
        // Without this the end of the block would wait forever for the hanging check.
        release = true;
    } // the worker waits for the hanging check before the heartbeat goes
    // The later ticks started no second check beside the hanging one.
    EXPECT_EQ(started.load(), 1);
}

TEST(Heartbeat, EndsAfterThreeFailedChecksWhenTheServerStops)
{
    // A server of this test's own, so stopping it disturbs no other test.
    QTemporaryDir root;
    const QString script = QStringLiteral(PARDEXA_TEST_FBSERVER_SCRIPTS);
    ASSERT_EQ(QProcess::execute(script + QStringLiteral("/start.sh"),
                                {root.path(), TestProgramFolder::TemplateDatabase()}), 0);
    // The connection values are read from this root, so they belong to the server just started.
    const auto env = TestServerEnvironment(root.path());
    TConnectionParams params{{QStringLiteral("Server"), env.value(QStringLiteral("PARDEXA_TEST_FB_HOST"))},
                             {QStringLiteral("Port"), env.value(QStringLiteral("PARDEXA_TEST_FB_PORT"))},
                             {QStringLiteral("Database"), env.value(QStringLiteral("PARDEXA_TEST_FB_DATABASE"))},
                             {QStringLiteral("User_Name"), QStringLiteral("SYSDBA")},
                             {QStringLiteral("Password"), env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD"))}};
    TServerHeartbeat beat;
    beat.SetCheck(TServerHeartbeat::ServerTimeCheck(params));
    QSignalSpy checked(&beat, &TServerHeartbeat::Checked);
    QSignalSpy gone(&beat, &TServerHeartbeat::ServerGone);
    auto tickAndWait = [&] {
        // The count is taken before the tick, so a result that arrives during Tick() is not
        // missed.
        const int before = checked.count();
        beat.Tick();
        return checked.count() > before || checked.wait(60000);
    };
    // A first success shows that the parameters are right, so the failures below come from the
    // stopped server.
    ASSERT_TRUE(tickAndWait());
    EXPECT_TRUE(checked.last().at(0).toBool());
    EXPECT_EQ(beat.FailureCount(), 0);

    QProcess::execute(script + QStringLiteral("/stop.sh"), {root.path()});
    ASSERT_TRUE(tickAndWait());
    ASSERT_TRUE(tickAndWait());
    // Two failures are not yet enough; the third sends the signal, once.
    EXPECT_EQ(gone.count(), 0);
    ASSERT_TRUE(tickAndWait());
    EXPECT_EQ(gone.count(), 1);
    EXPECT_EQ(beat.FailureCount(), 3);
}

TEST(ServerSettingsAgainstARealServer, TestButtonMessages)
{
    const auto env = TestServerEnvironment();
    ASSERT_FALSE(env.isEmpty()) << "the test Firebird server is not running";
    TestProgramFolder folder;
    QStringList shown;
    QList<TMessageBoxKind> kinds;
    // Both lists grow together, so kinds[3] belongs to shown[3]. Each press of the button must add
    // exactly one message.
    TjzqFunPack::SetDialogResponder([&](TMessageBoxKind kind, const QString &msg) {
        kinds << kind;
        shown << msg;
        return mrOk;
    });
    TDBServerConnectConfigFrm frm(nullptr);
    frm.Edit_ServerIP->setText(env.value(QStringLiteral("PARDEXA_TEST_FB_HOST")));
    frm.Edit_ServerPort->setText(env.value(QStringLiteral("PARDEXA_TEST_FB_PORT")));
    frm.Edit_DBUser->setText(QStringLiteral("SYSDBA"));
    frm.Edit_DBPassword->setText(env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD")));

    frm.Edit_DBFullPathName->setText(QString());
    frm.Button_TestClick();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], _ucsvt_ConnectServer_MustSetDBFileFullPath);

    frm.Edit_DBFullPathName->setText(QStringLiteral("/no/such/database.fdb"));
    frm.Button_TestClick();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("连接到主机数据库错误，返回错误信息是:\r\n"))) << shown[1].toStdString();
    // The fixed beginning is 21 characters long with its line break, so more than 30 means at
    // least ten characters of detail.
    EXPECT_GT(shown[1].size(), 30); // the server's own message follows

    // A Firebird database of another application: the server's own user list.
    frm.Edit_DBFullPathName->setText(QStringLiteral(PARDEXA_TEST_FBSERVER_ROOT "/security3.fdb"));
    frm.Button_TestClick();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2], QStringLiteral("连接到主机数据库错误，返回错误信息是:\r\n") + _ucsvt_ConnectToFBdbFileError);

    frm.Edit_DBFullPathName->setText(env.value(QStringLiteral("PARDEXA_TEST_FB_DATABASE")));
    frm.Button_TestClick();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(kinds[3], TMessageBoxKind::Information);
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("成功连接到服务器主机\r\n\r\nFirbird引擎组件版本号: 3.")));
    // The blank after 0.978 keeps a longer number such as 0.9781 from matching.
    EXPECT_TRUE(shown[3].contains(QStringLiteral("核心数据文件版本号:0.978 ")));
    // The responder refers to local lists, so it is taken out before they go.
    TjzqFunPack::SetDialogResponder(nullptr);
}
