// Backup and restore in the network edition against the test Firebird server
// on 127.0.0.1, while another workstation keeps writing.
#include "TestProgramFolder.h"

#include "UBackupFileOperations.h"
#include "UGloResourceString.h"
#include "UShuJuBeiFenYuHuiFuFrm.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Another workstation: inserts rows one by one, each committed, and connects
// again whenever the server puts it out.
class BusyWorkstation
{
public:
    // The thread starts inside the initializer list, so rows are already being written when the
    // constructor returns. Both strings are captured by value, so the caller's arguments may go
    // away while run() still uses them.
    BusyWorkstation(const QString &database, const QString &password)
        : m_thread([=] { run(database, password); })
    {
    }
    // Destroying a std::thread that is still joinable terminates the process. The destructor
    // therefore stops and joins, which also covers a test that leaves early through a failed
    // ASSERT.
    ~BusyWorkstation() { stop(); }
    // May be called more than once: after the first join the thread is no longer joinable, so the
    // destructor's call after an explicit stop() does nothing. It returns only when run() has
    // closed its connection.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int committed() const { return m_committed; }
    int refused() const { return m_refused; }

private:
    // Runs entirely on the worker thread. A Qt SQL connection may be used only by the thread that
    // created it, so the connection is added, used and removed here.
    void run(const QString &database, const QString &password)
    {
        const QString name = QStringLiteral("busy_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // The inner scope destroys the QSqlDatabase and QSqlQuery handles before
            // removeDatabase() below, which warns and leaves queries invalid if a handle is still
            // in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            db.setDatabaseName(database);
            db.setUserName(QStringLiteral("SYSDBA"));
            db.setPassword(password);
            db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            while (!m_stop) {
                // The first turn and each turn after a lost connection open the database here. A
                // refused attempt is counted and tried again at once, with only a yield between
                // attempts, so the writer is back soon after the database accepts connections.
                if (!db.isOpen() && !db.open()) {
                    ++m_refused;
                    QThread::yieldCurrentThread();
                    continue;
                }
                QSqlQuery q(db);
                // The rows carry 'busy' in ZHAIYAO and set no NEIRONG, so the test can count them
                // apart from its own notes, which it finds by NEIRONG.
                if (q.exec(QStringLiteral("INSERT INTO G_GERENDINGZHI_BIJI (LIUSHUISN, USERSN, ZHAIYAO, TIANJIASHIJIAN) "
                                          "VALUES (GEN_ID(SEQ_KB02, 1), 2, 'busy', LOCALTIMESTAMP)"))) {
                    ++m_committed;
                } else {
                    // Any failed insert is taken as the end of the connection. The query is
                    // finished before the close, and the next turn opens the database again, so
                    // m_refused counts failed inserts and failed opens together.
                    ++m_refused;
                    q.finish();
                    db.close();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_committed{0};
    std::atomic<int> m_refused{0};
    // Must stay the last member. Members are initialised in declaration order, so the stop flag
    // and both counters exist before the thread starts and touches them.
    std::thread m_thread;
};

// Gives each test its own copy of the template database, points the program's settings at it
// through the server and replaces the dialogs and the process end with recorders. The test then
// clicks real buttons and reads messages and endedWith.
class NetworkBackup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env = TestServerEnvironment();
        ASSERT_FALSE(env.isEmpty()) << "the test Firebird server is not running";
        // A database of this test's own beside the server's shared one.
        database = QFileInfo(env.value(QStringLiteral("PARDEXA_TEST_FB_DATABASE"))).absolutePath()
            + QStringLiteral("/backup_") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
        ASSERT_TRUE(QFile::copy(TestProgramFolder::TemplateDatabase(), database));
        // QFile::copy takes the template's permissions over, so a read-only template would give a
        // read-only copy. Owner read and write are set explicitly.
        QFile(database).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Server form of the path, used by the other workstation and by gfix: host h, port 1234
        // and file /d/b.fdb give h/1234:/d/b.fdb. The program itself gets the three parts as
        // separate settings below.
        remote = QStringLiteral("%1/%2:%3")
                     .arg(env.value(QStringLiteral("PARDEXA_TEST_FB_HOST")), env.value(QStringLiteral("PARDEXA_TEST_FB_PORT")),
                          database);

        folder = std::make_unique<TestProgramFolder>();
        // The edition and the server settings are put in place before the main connection is
        // opened at the end of this block.
        folder->Data().SetNetworkEditionForTests(true);
        auto &s = folder->Settings();
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerIP, env.value(QStringLiteral("PARDEXA_TEST_FB_HOST")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerPort, env.value(QStringLiteral("PARDEXA_TEST_FB_PORT")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBFullPathName, database);
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBUser, QStringLiteral("SYSDBA"));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBPassword, env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD")));
        s.WriteParamEntryString(_TSQLite_IniRec::FBServerDBProtocol, QStringLiteral("TCP/IP"));
        ASSERT_TRUE(backupDir.isValid());
        s.WriteParamEntryString(_TSQLite_IniRec::BackupFolder, backupDir.path());
        folder->Data().FDConnection_MainFireBird.Open();

        usd.UserName = QStringLiteral("系统管理员");
        usd.UserSN = 1;
        // Answers yes to questions and OK to everything else, and keeps the texts in order, so a
        // confirmed restore leaves the question first and its result second.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            messages << msg;
            return kind == TMessageBoxKind::Confirm ? mrYes : mrOk;
        });
        TjzqFunPack::SetInputQueryResponder([](const QString &, const QStringList &, QStringList &values) {
            values = {QStringLiteral("网络版备份"), QString()};
            return mrOk;
        });
        // Records the exit code in place of ending the process, so the test can go on after a
        // restore. An empty endedWith means the program was not asked to end.
        TShuJuBeiFenYuHuiFuFrm::SetProcessEnder([this](int code) { endedWith = code; });
    }
    void TearDown() override
    {
        // The dialog and ender callbacks capture this fixture, so they are dropped before it is
        // destroyed. The program folder goes before the file is removed, since its data module may
        // still hold the database open.
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        TShuJuBeiFenYuHuiFuFrm::SetProcessEnder(nullptr);
        folder.reset();
        QFile::remove(database);
    }
    QVariant scalar(const QString &sql)
    {
        // Without a row the result is an invalid QVariant, which toInt() turns into 0. The query
        // is finished before returning so that no cursor stays open on the main connection.
        QSqlQuery q = SqlKit(folder->Data()).OpenQuery(sql);
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }
    // gfix -v -full through the server; its report (empty when the database
    // is sound).
    QString validate()
    {
        const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
        EXPECT_FALSE(gfix.isEmpty()) << "gfix is missing: install the Debian package firebird3.0-utils";
        // The password goes through a file that only the owner can read, since command line
        // arguments show up in process listings. The directory is deleted when this function
        // returns, so gfix has to finish before that.
        QTemporaryDir secrets;
        QFile passwordFile(secrets.filePath(QStringLiteral("pw")));
        EXPECT_TRUE(passwordFile.open(QIODevice::WriteOnly));
        passwordFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        passwordFile.write(env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD")).toUtf8());
        passwordFile.close();
        QProcess p;
        p.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                       QStringLiteral("-fetch_password"), passwordFile.fileName(), remote});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0);
        // Both output streams are joined, so a complaint on either one makes the result differ
        // from the empty string the test expects.
        return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    }

    QHash<QString, QString> env;
    QString database;
    QString remote;
    std::unique_ptr<TestProgramFolder> folder;
    QTemporaryDir backupDir;
    TmyUserSecurityData usd;
    QStringList messages;
    std::optional<int> endedWith;
};

} // namespace

TEST_F(NetworkBackup, ABackupTakenWhileAnotherWorkstationWritesRestoresToASoundOnlineDatabase)
{
    // This note is in the database before the backup and a second one is added after it. A true
    // restore keeps the first and loses the second.
    ASSERT_GT(folder->Data().GeRenBiJi_ZengJia(&usd, QStringLiteral("标记"), QStringLiteral("备份前")), 0);
    BusyWorkstation busy(remote, env.value(QStringLiteral("PARDEXA_TEST_FB_PASSWORD")));
    // Waiting for 20 commits makes sure the writer is at work when the backup starts, and
    // guarantees that at least 20 'busy' rows are in the backup for the count at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.committed() >= 20; }, 30000));

    auto window = std::make_unique<TShuJuBeiFenYuHuiFuFrm>(nullptr, &usd);
    window->Button_KaiShiBeiFen->click();
    const QString backupFile = TBackupFileOperations::BackupFilePath(backupDir.path(), QStringLiteral("网络版备份"));
    ASSERT_EQ(messages, QStringList({FormatText(_ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenChengGong, {backupFile})}));
    EXPECT_GT(busy.refused(), 0) << "the other workstation was kept out during the copy";
    // The database is online again: the other workstation goes on writing.
    const int afterBackup = busy.committed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.committed() >= afterBackup + 20; }, 30000));

    // Restore it while the other workstation is still at work.
    folder->Data().GeRenBiJi_ZengJia(&usd, QStringLiteral("标记"), QStringLiteral("备份后"));
    // Clears the backup's message, so the two counted below are the restore's question and its
    // result.
    messages.clear();
    ASSERT_EQ(window->StringGrid1->rowCount(), 1);
    window->StringGrid1->selectRow(0);
    window->Button_HuanYuanBeiFen->click();
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages[1], _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong);
    EXPECT_EQ(endedWith, -1);
    window.reset();

    // The restored database is online (the other workstation connects
    // again), then, with everyone gone, it passes a full validation.
    const int afterRestore = busy.committed();
    // The count is taken after the restore, so only new commits satisfy this: from 300 it has to
    // reach 305. They need a connection to the restored database.
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.committed() >= afterRestore + 5; }, 30000));
    // Full validation needs the database to itself, so the writer is stopped and joined first.
    busy.stop();
    EXPECT_EQ(validate(), QString());

    folder->Data().FDConnection_MainFireBird.Open();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_GERENDINGZHI_BIJI WHERE NEIRONG = '备份后'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_GERENDINGZHI_BIJI WHERE NEIRONG = '备份前'")).toInt(), 1);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM G_GERENDINGZHI_BIJI WHERE ZHAIYAO = 'busy'")).toInt(), 20);
    // Mode 0 is Firebird's value for an online database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).toInt(), 0);
    // The restore's working files start with a dot, so they are listed only with QDir::Hidden.
    EXPECT_TRUE(QDir(QFileInfo(database).absolutePath()).entryList({QStringLiteral(".pardexa-restore-*")}, QDir::Files | QDir::Hidden).isEmpty());
}
