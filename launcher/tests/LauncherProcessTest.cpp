// These tests run the real launcher in a throw-away program folder, with a
// small recording program standing in for "pardexa". The launcher's test
// variable presses the button once the window is up; the window itself is
// drawn on the offscreen platform.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString MissingMessage = QStringLiteral("找不到Oravel门诊管护系统程序,请查看当前文件夹有 pardexa 程序!");
const QString LauncherName = QStringLiteral("pardexa_launch");
const QString MainProgramName = QStringLiteral("pardexa");
// Long enough for a loaded build machine; only there so a hung launcher
// fails the test instead of blocking the run.
constexpr int PatienceMs = 60000;

// A temporary folder, known by its canonical path so that it compares equal
// to what the kernel reports for the programs running in it.
class Folder
{
public:
    Folder() { m_path = QFileInfo(m_dir.path()).canonicalFilePath(); }
    bool isValid() const { return m_dir.isValid() && !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + '/' + name; }

    bool copyIn(const QString &source, const QString &name,
                QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
    {
        return QFile::copy(source, file(name)) && QFile::setPermissions(file(name), permissions);
    }
    bool installLauncher() { return copyIn(QStringLiteral(PARDEXA_LAUNCH_BINARY), LauncherName); }
    bool installRecordingProgram() { return copyIn(QStringLiteral(PARDEXA_LAUNCH_RECORDER), MainProgramName); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

using Record = QMap<QString, QString>;

Record readRecord(const QString &path)
{
    Record record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            record.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return record;
}

class LauncherRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.isValid());
        m_recordPath = m_scratch.file(QStringLiteral("record.txt"));
    }
    void TearDown() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(PatienceMs);
        }
    }

    // The environment of a user's session, less any library path, plus what
    // the test needs. `libraryPath` null means "unset".
    QProcessEnvironment environment(const char *click, const QString &libraryPath = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LD_LIBRARY_PATH"));
        if (!libraryPath.isNull())
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraryPath);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PARDEXA_LAUNCH_TEST_CLICK"), QString::fromLatin1(click));
        env.insert(QStringLiteral("PARDEXA_LAUNCH_TEST_RECORD"), m_recordPath);
        return env;
    }

    bool start(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
               const QString &workingDirectory)
    {
        m_errors.clear();
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(workingDirectory);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        return m_process.waitForStarted(PatienceMs);
    }

    // Runs to the end; true when it ended by itself with a normal exit.
    bool runToEnd()
    {
        const bool finished = m_process.waitForFinished(PatienceMs);
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return finished && m_process.exitStatus() == QProcess::NormalExit;
    }

    // Waits until the launcher has written `text` to standard error.
    bool waitForError(const QString &text)
    {
        const QDeadlineTimer deadline(PatienceMs);
        while (!m_errors.contains(text)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(200);
            m_errors += QString::fromUtf8(m_process.readAllStandardError());
        }
        return true;
    }

    // The launcher is still there a good while after it answered.
    bool staysOpen() { return !m_process.waitForFinished(1500) && m_process.state() == QProcess::Running; }

    Folder m_scratch;
    QString m_recordPath;
    QProcess m_process;
    QString m_errors;
};

TEST_F(LauncherRun, StartsTheMainProgramWithTheLibraryFolderInFrontOfTheSearchPath)
{
    const struct {
        const char *situation;
        QString before;          // null: not set at all
        QString expectedAfter;   // %1 stands for the program folder, with its '/'
    } cases[] = {
        {"library path not set", QString(), QStringLiteral("%1ov_dependence/")},
        {"library path set but empty", QStringLiteral(""), QStringLiteral("%1ov_dependence/")},
        {"library path with two folders", QStringLiteral("/a:/b"), QStringLiteral("%1ov_dependence/:/a:/b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        Folder program;
        Folder elsewhere;
        ASSERT_TRUE(program.isValid() && elsewhere.isValid());
        ASSERT_TRUE(program.installLauncher());
        ASSERT_TRUE(program.installRecordingProgram());
        QFile::remove(m_recordPath);

        ASSERT_TRUE(start(program.file(LauncherName), {}, environment("start", c.before), elsewhere.path()));
        ASSERT_TRUE(runToEnd()) << m_errors.toStdString();
        EXPECT_EQ(m_process.exitCode(), 0) << m_errors.toStdString();

        const Record record = readRecord(m_recordPath);
        ASSERT_FALSE(record.isEmpty()) << "the main program never ran; " << m_errors.toStdString();
        EXPECT_EQ(record.value("exe"), program.file(MainProgramName));
        EXPECT_EQ(record.value("argc"), "1");
        EXPECT_EQ(record.value("argv0"), program.file(MainProgramName));
        EXPECT_EQ(record.value("library_path_set"), "1");
        EXPECT_EQ(record.value("library_path"), c.expectedAfter.arg(program.path() + '/'));
        // The launcher's process is replaced, not forked: same working directory.
        EXPECT_EQ(record.value("cwd"), elsewhere.path());
        // The window was gone with the launcher: no "handled" line ever came back.
        EXPECT_FALSE(m_errors.contains(QStringLiteral("test click handled")));
    }
}

TEST_F(LauncherRun, MissingMainProgramIsReportedAndTheLauncherStaysOpen)
{
    Folder program;
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(program.installLauncher());

    ASSERT_TRUE(start(program.file(LauncherName), {}, environment("start"), program.path()));
    ASSERT_TRUE(waitForError(QStringLiteral("error message: ") + MissingMessage + '\n')) << m_errors.toStdString();
    EXPECT_TRUE(staysOpen());
    EXPECT_FALSE(QFile::exists(m_recordPath));
}

TEST_F(LauncherRun, MainProgramThatCannotBeStartedLeavesTheLauncherOpenWithoutMessage)
{
    const struct {
        const char *situation;
        bool copyRecorder;
        QFile::Permissions permissions;
    } cases[] = {
        {"not executable", true, QFile::ReadOwner | QFile::WriteOwner},
        {"executable but no program", false, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situation);
        Folder program;
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(program.installLauncher());
        if (c.copyRecorder) {
            ASSERT_TRUE(program.copyIn(QStringLiteral(PARDEXA_LAUNCH_RECORDER), MainProgramName, c.permissions));
        } else {
            QFile text(program.file(MainProgramName));
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("this is no program\n");
            text.close();
            ASSERT_TRUE(QFile::setPermissions(text.fileName(), c.permissions));
        }

        ASSERT_TRUE(start(program.file(LauncherName), {}, environment("start"), program.path()));
        ASSERT_TRUE(waitForError(QStringLiteral("test click handled: start"))) << m_errors.toStdString();
        EXPECT_TRUE(staysOpen());
        EXPECT_FALSE(m_errors.contains(QStringLiteral("error message")));
        EXPECT_FALSE(QFile::exists(m_recordPath));
        m_process.kill();
        m_process.waitForFinished(PatienceMs);
    }
}

TEST_F(LauncherRun, StartedThroughALinkUsesTheLinksFolder)
{
    Folder real;
    Folder linked;
    ASSERT_TRUE(real.isValid() && linked.isValid());
    ASSERT_TRUE(real.installLauncher());
    ASSERT_TRUE(real.installRecordingProgram()); // must not be the one started
    ASSERT_TRUE(QFile::link(real.file(LauncherName), linked.file(LauncherName)));
    ASSERT_TRUE(linked.installRecordingProgram());

    ASSERT_TRUE(start(linked.file(LauncherName), {}, environment("start"), m_scratch.path()));
    ASSERT_TRUE(runToEnd()) << m_errors.toStdString();

    const Record record = readRecord(m_recordPath);
    EXPECT_EQ(record.value("exe"), linked.file(MainProgramName));
    EXPECT_EQ(record.value("argv0"), linked.file(MainProgramName));
    EXPECT_EQ(record.value("library_path"), linked.path() + QStringLiteral("/ov_dependence/"));
}

TEST_F(LauncherRun, StartedByBareNameRunsItsOwnMainProgramNeverOneInTheWorkingDirectory)
{
    Folder program;
    Folder workingDirectory;
    ASSERT_TRUE(program.isValid() && workingDirectory.isValid());
    ASSERT_TRUE(program.installLauncher());
    ASSERT_TRUE(program.installRecordingProgram());
    // A decoy where the user stands.
    ASSERT_TRUE(workingDirectory.installRecordingProgram());

    // The shell's exec hands over the bare name it found through PATH as
    // argument zero. Shown first with the recording program itself.
    QProcessEnvironment env = environment("start");
    env.insert(QStringLiteral("PATH"), program.path());
    ASSERT_TRUE(start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec pardexa")}, env,
                      workingDirectory.path()));
    ASSERT_TRUE(runToEnd());
    ASSERT_EQ(readRecord(m_recordPath).value("argv0"), MainProgramName);
    QFile::remove(m_recordPath);

    ASSERT_TRUE(start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec pardexa_launch")},
                      env, workingDirectory.path()));
    ASSERT_TRUE(runToEnd()) << m_errors.toStdString();
    EXPECT_EQ(m_process.exitCode(), 0) << m_errors.toStdString();

    const Record record = readRecord(m_recordPath);
    EXPECT_EQ(record.value("exe"), program.file(MainProgramName));
    EXPECT_EQ(record.value("argv0"), program.file(MainProgramName));
    EXPECT_EQ(record.value("library_path"), program.path() + QStringLiteral("/ov_dependence/"));
    EXPECT_EQ(record.value("cwd"), workingDirectory.path());
}

TEST_F(LauncherRun, ExitStatusTellsQuitFromWindowClosed)
{
    const struct {
        const char *click;
        int expectedStatus;
    } cases[] = {
        {"quit", 1},  // "退出软件"
        {"close", 0}, // window closed through the window manager
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.click);
        Folder program;
        ASSERT_TRUE(program.isValid());
        ASSERT_TRUE(program.installLauncher());
        ASSERT_TRUE(program.installRecordingProgram());

        ASSERT_TRUE(start(program.file(LauncherName), {}, environment(c.click), program.path()));
        ASSERT_TRUE(runToEnd()) << m_errors.toStdString();
        EXPECT_EQ(m_process.exitCode(), c.expectedStatus) << m_errors.toStdString();
        EXPECT_FALSE(QFile::exists(m_recordPath)) << "the main program must not have been started";
    }
}

} // namespace
