/*
 * Reads the facts a backup header records, lets go of the database file for copying, and decides
 * whether a restored file may replace the database. Lookups and disconnects use the program's own
 * connection, shutting down and bringing online go through a services object, and the checks run
 * gfix and isql as child processes. CheckRestoredFile goes from cheap to costly: header page,
 * tools, online state, validation, version row; the first failure sets the message and ends it. In
 * the embedded edition CloseConnection must have succeeded before the file is touched, which is
 * decided from this process's open descriptors.
 */
#include "UBackupRestoreData.h"
#include "USqlKit.h"

#include "UFirebirdServices.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <limits>

#include <sys/stat.h>

namespace {

const QString kDatabaseFileSql = QStringLiteral("SELECT MON$DATABASE_NAME AS DBFULLNAME FROM MON$DATABASE");
const QString kOdsMajorSql = QStringLiteral("SELECT MON$ODS_MAJOR AS ODS_V1 FROM MON$DATABASE");
const QString kOdsMinorSql = QStringLiteral("SELECT MON$ODS_MINOR AS ODS_V2 FROM MON$DATABASE");
const QString kEngineVersionSql =
    QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS EngineVersion FROM RDB$DATABASE");
// Firebird ends an attachment when its row is deleted from this monitoring table. The two
// conditions spare the engine's own attachments and the connection that runs the statement.
const QString kDisconnectOthersSql = QStringLiteral(
    "DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG<>1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");

// The checks of a restored file, each a child process. The command-line
// tools are Debian's (firebird3.0-utils).
const QString kValidateTool = QStringLiteral("gfix");
const QString kQueryTool = QStringLiteral("isql-fb");
// List mode prints each column on a line of its own as name and value, the form
// CheckRestoredFile's pattern reads. The script arrives on standard input and QUIT ends the tool.
const QByteArray kVersionRowScript = QByteArrayLiteral("SET LIST ON;\nSELECT FIRST 1 V1, V2 FROM G_AC01;\nQUIT;\n");

constexpr int kCheckBaseMs = 120000;
constexpr int kCheckPerGigabyteMs = 60000;

// Zero means that no override is set and CheckTimeLimit works from the file size. The reference
// lets SetCheckTimeLimit write the value that is shared by the whole process.
int &checkTimeLimitOverride()
{
    static int limit = 0;
    return limit;
}

// What the header page of a Firebird 3 database file (ODS 12) says, read
// from the file at an offset (a backup holds the database after its header
// block). A database is a whole number of pages: a file cut short is not
// one the checks could trust.
struct HeaderPageFacts {
    // Both facts start as false, so each early return of readHeaderPage reads as "not a database".
    bool database = false;
    bool shutDown = false;
};

// Needs just the first 64 bytes at the offset, so it costs the same for a large file as for a
// small one. A file that cannot be opened, is too short or starts with another page type yields
// the default facts.
HeaderPageFacts readHeaderPage(const QString &file, qint64 offset)
{
    constexpr char kHeaderPageType = 1;
    constexpr quint16 kFirebirdOdsFlag = 0x8000;
    constexpr quint16 kShutdownMask = 0x1080;
    HeaderPageFacts facts;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return facts;
    const QByteArray page = f.read(64);
    if (page.size() < 64 || page.at(0) != kHeaderPageType)
        return facts;
    // The fields are decoded from fixed byte positions as little-endian values, whatever the byte
    // order of the machine.
    const auto *bytes = reinterpret_cast<const uchar *>(page.constData());
    const quint16 pageSize = qFromLittleEndian<quint16>(bytes + 16);
    const quint16 ods = qFromLittleEndian<quint16>(bytes + 18);
    const quint16 flags = qFromLittleEndian<quint16>(bytes + 42);
    const qint64 size = f.size() - offset;
    // A power of two shares no bit with the number below it: 8192 & 8191 is 0 and passes, 6000 &
    // 5999 is not 0 and fails. The lower bound also rules out 0, which would otherwise reach the
    // modulo below.
    const bool pageSizeKnown = pageSize >= 1024 && (pageSize & (pageSize - 1)) == 0;
    // With 8192-byte pages, 81920 bytes after the offset are ten whole pages and pass; 81921 bytes
    // fail, as does a single page.
    facts.database = (ods & kFirebirdOdsFlag) && pageSizeKnown && size >= 2 * qint64(pageSize) && size % pageSize == 0;
    // Either bit of the mask is enough to count as shut down.
    facts.shutDown = flags & kShutdownMask;
    return facts;
}

// One run of a tool: its exit code and everything it wrote, or why it did
// not end by itself.
struct ToolRun {
    enum class End { Finished, NotStarted, TimedOut } end = End::Finished;
    int exitCode = 0;
    QString output;
};

// Runs one tool to its end, feeding it the input and collecting its output. The deadline belongs
// to the caller and may already be partly used by earlier runs.
ToolRun runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                const QByteArray &input, const QDeadlineTimer &deadline)
{
    ToolRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // An expired deadline has 0 ms left; the floor of 1 keeps the timeout a positive number.
    if (!process.waitForStarted(int(qMax<qint64>(1, deadline.remainingTime())))) {
        run.end = ToolRun::End::NotStarted;
        run.output = process.errorString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    // Gives the tool the end of its input, so one that reads a script does not wait for more.
    process.closeWriteChannel();
    // Waiting blocks this thread, but never for longer than the limit; an
    // event loop here would let timers reach the database being replaced.
    if (!process.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())))
        && process.state() != QProcess::NotRunning) {
        // Reached only while the child still runs. The wait above also answers false for a child
        // that has already ended, and the state check lets that one count as finished.
        process.kill();
        process.waitForFinished();
        run.end = ToolRun::End::TimedOut;
        return run;
    }
    // A crashed tool has no exit code of its own; -1 makes it fail the callers' tests against 0.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return run;
}

// The lines of a validation report that count damage (warnings do not).
QStringList damageFound(const QString &report)
{
    // A line such as "Number of index page errors : 3" gives 3 and is kept; a count of 0 is
    // dropped below, and a line that counts warnings does not match.
    static const QRegularExpression errors(QStringLiteral("Number of .* errors\\s*:\\s*(\\d+)"));
    QStringList found;
    for (const QString &line : report.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = errors.match(line);
        if (m.hasMatch() && m.captured(1).toInt() > 0)
            found << line.simplified();
    }
    return found;
}

// Shortens tool output for a message: of eight non-empty lines the first six stay and "..."
// follows. Empty lines do not use up the count.
QString firstLines(const QString &text, int count = 6)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool more = lines.size() > count;
    lines = lines.mid(0, count);
    for (QString &line : lines)
        line = line.trimmed();
    return lines.join(QStringLiteral("\r\n")) + (more ? QStringLiteral("\r\n...") : QString());
}

} // namespace

TBackupRestoreData::TBackupRestoreData(TMyDataModule &dm) : m_dm(dm) {}

bool TBackupRestoreData::NetworkEdition() const
{
    return m_dm.NetworkEdition();
}

TDatabaseIdentity TBackupRestoreData::ReadDatabaseIdentity()
{
    const QString text = QStringLiteral("VARCHAR");
    TDatabaseIdentity id;
    id.FileName = SqlKit(m_dm).DBExecProc_LookupSingleton(kDatabaseFileSql, text).toString();
    id.OdsMajor = SqlKit(m_dm).DBExecProc_LookupSingleton(kOdsMajorSql, text).toString();
    id.OdsMinor = SqlKit(m_dm).DBExecProc_LookupSingleton(kOdsMinorSql, text).toString();
    id.EngineVersion = SqlKit(m_dm).DBExecProc_LookupSingleton(kEngineVersionSql, text).toString();
    return id;
}

void TBackupRestoreData::DisconnectOtherAttachments()
{
    SqlKit(m_dm).APPExeDelUpdSQLWithouParam(kDisconnectOthersSql);
}

bool TBackupRestoreData::CloseConnection(const QString &databaseFile, QString &error)
{
    m_dm.FDConnection_MainFireBird.Close();
    // In the network edition the server's process holds the file, so there is nothing to wait for
    // here.
    if (NetworkEdition())
        return true;
    // The embedded engine runs in this process: copying or replacing the
    // file while it still has pages of it in hand would give a torn copy.
    if (WaitUntilReleased(databaseFile))
        return true;
    // The connection stays closed when this fails, so the caller still has to call
    // ReopenConnection.
    error = QStringLiteral("数据库引擎仍在使用数据文件: ") + databaseFile;
    return false;
}

void TBackupRestoreData::ReopenConnection()
{
    m_dm.FDConnection_MainFireBird.Open();
}

// A parameter that is not set reads as an empty string, which toolDatabaseName and the password
// handling below treat as "none".
QString TBackupRestoreData::connectionParam(const char *key) const
{
    const auto &params = m_dm.FDConnection_MainFireBird.Params;
    const auto it = params.find(QString::fromLatin1(key));
    return it == params.end() ? QString() : it->second;
}

TFirebirdServices TBackupRestoreData::services() const
{
    if (NetworkEdition())
        return TFirebirdServices(connectionParam("Server"), connectionParam("Port"), connectionParam("User_Name"),
                                 connectionParam("Password"));
    return TFirebirdServices(QString(), QString(), connectionParam("User_Name"), connectionParam("Password"));
}

void TBackupRestoreData::ShutDownDatabase(const QString &databaseFile)
{
    services().ShutDown(databaseFile);
}

void TBackupRestoreData::BringDatabaseOnline(const QString &databaseFile)
{
    services().BringOnline(databaseFile);
}

// Server "srv", port "3050" and file "/d/a.fdb" give "srv/3050:/d/a.fdb"; without a port it is
// "srv:/d/a.fdb".
QString TBackupRestoreData::toolDatabaseName(const QString &file) const
{
    if (!NetworkEdition())
        return file;
    const QString server = connectionParam("Server");
    const QString port = connectionParam("Port");
    return server + (port.isEmpty() ? QString() : QLatin1Char('/') + port) + QLatin1Char(':') + file;
}

void TBackupRestoreData::SetCheckTimeLimit(int milliseconds)
{
    checkTimeLimitOverride() = qMax(0, milliseconds);
}

int TBackupRestoreData::CheckTimeLimit(qint64 fileSize)
{
    if (checkTimeLimitOverride() > 0)
        return checkTimeLimitOverride();
    // Rounds up to whole gigabytes: 1.5 GB counts as 2, giving 120000 + 2 * 60000 = 240000 ms,
    // while an empty file gets the base time alone.
    const qint64 gigabytes = (qMax<qint64>(0, fileSize) + (qint64(1) << 30) - 1) >> 30;
    return int(qMin<qint64>(kCheckBaseMs + gigabytes * kCheckPerGigabyteMs, std::numeric_limits<int>::max()));
}

bool TBackupRestoreData::HoldsWholeDatabase(const QString &file, qint64 offset)
{
    return readHeaderPage(file, offset).database;
}

// The leading dot makes the files hidden, which is why RemoveRestoreLeftovers has to ask for
// hidden entries.
QString TBackupRestoreData::SideFilePrefix()
{
    return QStringLiteral(".pardexa-restore-");
}

void TBackupRestoreData::RemoveRestoreLeftovers(const QString &folder)
{
    const QFileInfoList leftovers = QDir(folder).entryInfoList({SideFilePrefix() + QLatin1Char('*')},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    // Symbolic links are passed over, so what goes is a real file in this folder.
    for (const QFileInfo &file : leftovers)
        if (!file.isSymLink())
            QFile::remove(file.absoluteFilePath()); // one that will not go is met again next time
}

bool TBackupRestoreData::CheckRestoredFile(const QString &file, int v1, int v2, QString &error)
{
    const HeaderPageFacts header = readHeaderPage(file, 0);
    if (!header.database) {
        error = _ucsvShuJuBeiFenYuHuiFu_HuanYuan_BuWanZheng;
        return false;
    }
    // Both tools are looked up before either runs, so a missing isql-fb is reported at once and
    // not after a long validation.
    const QString gfix = QStandardPaths::findExecutable(kValidateTool);
    const QString isql = QStandardPaths::findExecutable(kQueryTool);
    for (const auto &[path, name] : {std::pair{gfix, kValidateTool}, std::pair{isql, kQueryTool}}) {
        if (path.isEmpty()) {
            error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_QueShaoGongJu, {name});
            return false;
        }
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password goes to the tools through their environment, which only
    // this user can read, never on a command line.
    environment.insert(QStringLiteral("ISC_USER"), connectionParam("User_Name"));
    const QString password = connectionParam("Password");
    // Without a password the variable is taken out, since a value inherited from the program's own
    // environment would otherwise reach the tools.
    if (password.isEmpty())
        environment.remove(QStringLiteral("ISC_PASSWORD"));
    else
        environment.insert(QStringLiteral("ISC_PASSWORD"), password);
    // An embedded engine of its own for the checks: a check that is killed
    // leaves nothing behind in the lock folder of the program's engine.
    QTemporaryDir lockFolder;
    if (!NetworkEdition()) {
        if (!lockFolder.isValid()) {
            error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_XieRuShiBai, {lockFolder.errorString()});
            return false;
        }
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder.path());
        environment.insert(QStringLiteral("FIREBIRD_TMP"), lockFolder.path());
    }

    // One limit covers every run below together. For a 1 GB file it is 180 s; if bringing it
    // online takes 10 s, validation and the test open share the other 170 s.
    const int limit = CheckTimeLimit(QFileInfo(file).size());
    const QDeadlineTimer deadline(limit);
    const QString database = toolDatabaseName(file);
    // True when the tool ended by itself; otherwise the reason is set.
    auto ended = [&](const ToolRun &run, const QString &tool) {
        switch (run.end) {
        case ToolRun::End::Finished:
            return true;
        case ToolRun::End::NotStarted:
            error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_QueShaoGongJu, {tool}) + QStringLiteral("\r\n")
                + run.output;
            return false;
        case ToolRun::End::TimedOut:
            // Rounds up to whole seconds, so a limit of 500 ms is reported as 1 and not 0.
            error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_JianChaChaoShi, {(limit + 999) / 1000});
            return false;
        }
        return false;
    };

    // A copy taken while the server kept everyone out carries that state.
    if (header.shutDown) {
        // Comes before the other runs because a database that is shut down can turn their
        // attachments away. This step writes to the file; the validation after it does not.
        const ToolRun online = runTool(gfix, {QStringLiteral("-online"), QStringLiteral("normal"), database},
                                       environment, {}, deadline);
        if (!ended(online, kValidateTool))
            return false;
        if (online.exitCode != 0) {
            error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WuFaShangXian, {firstLines(online.output)});
            return false;
        }
    }

    // Every page, record and index, read only: damage the engine would meet
    // later (a pointer page that sends it round in circles) shows here.
    const ToolRun validation = runTool(
        gfix, {QStringLiteral("-validate"), QStringLiteral("-full"), QStringLiteral("-no_update"), database},
        environment, {}, deadline);
    if (!ended(validation, kValidateTool))
        return false;
    const QStringList damage = damageFound(validation.output);
    // Either sign refuses the file: a failing exit code, or counted errors in the report even when
    // the tool ended with 0. The message prefers the counted errors and falls back on the start of
    // the output.
    if (validation.exitCode != 0 || !damage.isEmpty()) {
        error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShuJuKuSunHuai,
                           {damage.isEmpty() ? firstLines(validation.output) : damage.join(QStringLiteral("\r\n"))});
        return false;
    }

    // The test open: the file opens as a database of this program's data.
    const ToolRun open = runTool(isql, {QStringLiteral("-quiet"), QStringLiteral("-bail"), database}, environment,
                                 kVersionRowScript, deadline);
    if (!ended(open, kQueryTool))
        return false;
    // With -bail a failing statement ends isql with an error code, so a database without the table
    // G_AC01 is refused here.
    if (open.exitCode != 0) {
        error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WuFaDaKai, {firstLines(open.output)});
        return false;
    }
    static const QRegularExpression column(QStringLiteral("^(V1|V2)\\s+(\\S+)\\s*$"),
                                           QRegularExpression::MultilineOption);
    QHash<QString, QString> found;
    for (auto it = column.globalMatch(open.output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found.insert(m.captured(1), m.captured(2));
    }
    const QString expected = QStringLiteral("%1.%2").arg(v1).arg(v2);
    // An empty G_AC01 prints no column lines although isql succeeds; the message then shows "?" as
    // the version found.
    if (!found.contains(QStringLiteral("V1")) || !found.contains(QStringLiteral("V2"))) {
        error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShuJuBanBen, {QStringLiteral("?"), expected});
        return false;
    }
    // The parts are compared as text: v1 = 3 and v2 = 12 expect exactly "3.12".
    const QString version = found.value(QStringLiteral("V1")) + QLatin1Char('.') + found.value(QStringLiteral("V2"));
    if (version != expected) {
        error = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShuJuBanBen, {version, expected});
        return false;
    }
    return true;
}

bool TBackupRestoreData::FileOpenInThisProcess(const QString &file)
{
    struct stat target {};
    // A path that names no file counts as not open, so WaitUntilReleased answers true for it at
    // once.
    if (::stat(QFile::encodeName(file).constData(), &target) != 0)
        return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        struct stat st {};
        // Compares device and inode instead of names, so the file is recognised when it was opened
        // through a link or another path. A descriptor that closes during the loop fails the stat
        // and is skipped.
        if (::stat(QFile::encodeName(fds.filePath(entry)).constData(), &st) == 0 && st.st_dev == target.st_dev
            && st.st_ino == target.st_ino)
            return true;
    }
    return false;
}

// Looks before it checks the clock, so even a timeout of 0 tests the file once. The calling thread
// sleeps between looks, 10 ms at a time.
bool TBackupRestoreData::WaitUntilReleased(const QString &file, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!FileOpenInThisProcess(file))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}
