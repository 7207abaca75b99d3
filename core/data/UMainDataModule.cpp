/*
 * Opens and closes the clinic database, on a network server or through the embedded Firebird
 * engine in the program folder, and gives access to the kit, the server clock and the last
 * failure. Before an attach, the connection's OnBeforeConnect hook has the module fill Params,
 * from the settings or from the program folder. The embedded setup depends on its order: the
 * program's own client library is loaded before the driver, and the instance lock is taken before
 * the lock folder is emptied. OpenAhead() can run the hook early; the next Open() then waits for
 * that attachment, makes its own and lets the first go.
 */
#include "UMainDataModule.h"

#include "UAttachAhead.h"
#include "UBackupRestoreData.h"
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UPardexaError.h"
#include "URowReader.h"
#include "USqlKit.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

// Null until it is assigned from outside; the constructor below does not set it.
TMyDataModule *MyDataModule = nullptr;

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Copies one file without following links and without replacing anything.
void copyNoFollowNoReplace(const QString &from, const QString &to)
{
    const QByteArray src = QFile::encodeName(from), dst = QFile::encodeName(to);
    // O_NOFOLLOW makes the open fail when the name itself is a link, so the copy is not led to
    // another file.
    const int in = ::open(src.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return;
    struct stat st {};
    // Asked of the open descriptor, not of the path, so the answer holds for the very file that is
    // read. A directory or a device is passed over.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return;
    }
    // O_EXCL lets the open fail if the name exists in any form, so a file that appeared after the
    // caller looked is kept. The mode 0755 is still narrowed by the process's umask.
    const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0755);
    if (out < 0) {
        ::close(in);
        return;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        // A short write counts as a failure too; it is not resumed, and the partial target is
        // removed below.
        if (n < 0 || ::write(out, buffer, size_t(n)) != n) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // Some file systems report a write error only on close, so its result decides as well.
    if (::close(out) != 0)
        ok = false;
    if (!ok)
        ::unlink(dst.constData()); // never leave half a library behind
}

} // namespace

// What FuZhiFBYiLaiKu() supplies when the system folder lacks it. Each name serves as both source
// and target, so it must match the shipped file exactly.
const QStringList &EmbeddedClientLibraries()
{
    static const QStringList names = {
        QStringLiteral("libtommath.so.0"),  QStringLiteral("libncurses.so.5"),   QStringLiteral("libtinfo.so.5"),
        QStringLiteral("libicudata.so.60"), QStringLiteral("libicui18n.so.60"),  QStringLiteral("libicuio.so.60"),
        QStringLiteral("libicutest.so.60"), QStringLiteral("libicutu.so.60"),    QStringLiteral("libicuuc.so.60"),
    };
    return names;
}

// ---------------------------------------------------------------------------
// TFDConnection

TFDConnection::TFDConnection(const QString &connectionName) : m_name(connectionName) {}

TFDConnection::~TFDConnection()
{
    releaseAhead();
    if (QSqlDatabase::contains(m_name)) {
        {
            // The inner block ends this handle before removeDatabase(): Qt wants no QSqlDatabase
            // copy alive when a connection is removed. Passing false keeps Qt from opening the
            // connection just to close it.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

// Server dbhost, port 3050 and database /data/a.fdb give dbhost/3050:/data/a.fdb; without a port
// it is dbhost:/data/a.fdb. Without a server the path stands alone, which is how the embedded
// engine is addressed.
QString TFDConnection::DatabaseText(const TConnectionParams &params)
{
    auto value = [&](const char *key) {
        const auto it = params.find(QString::fromLatin1(key));
        return it == params.end() ? QString() : it->second;
    };
    const QString server = value("Server"), port = value("Port"), database = value("Database");
    if (server.isEmpty())
        return database;
    return server + (port.isEmpty() ? QString() : QLatin1Char('/') + port) + QLatin1Char(':') + database;
}

// A missing key reads as empty text; find() is used so that asking does not add the key.
QString TFDConnection::param(const char *key) const
{
    const auto it = Params.find(QString::fromLatin1(key));
    return it == Params.end() ? QString() : it->second;
}

void TFDConnection::Open()
{
    if (Connected())
        return;
    // The attachment made ahead goes however this ends: once connected, the
    // database stays open through this connection.
    struct AheadRelease {
        TFDConnection &c;
        ~AheadRelease() { c.releaseAhead(); }
    } release{*this};
    // Reading the flag also clears it, so a later Open() runs the hook again and picks up changed
    // settings.
    if (std::exchange(m_setUpAhead, false)) {
        // The hook ran when the connection was started ahead. Its attachment
        // is let finish first: attaching while the engine still opens the
        // database for it makes this attach wait a whole second for it.
        m_ahead->WaitAttached();
    } else if (OnBeforeConnect) {
        OnBeforeConnect();
    }
    // Close() and a failed open leave the name registered, so it is reused; adding it a second
    // time would make Qt replace the existing connection.
    QSqlDatabase db = QSqlDatabase::contains(m_name)
        ? QSqlDatabase::database(m_name, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    if (!db.isValid())
        throw EPardexaError(QStringLiteral("Firebird driver (QIBASE) is not available: install the Debian package libqt6sql6-ibase"));
    // The server is already part of the database text; a host name here as well would name it
    // twice.
    db.setHostName(QString());
    db.setDatabaseName(DatabaseText(Params));
    db.setUserName(param("User_Name"));
    db.setPassword(param("Password"));
    // The same character set that OpenAhead() asks for, so both attachments are made alike.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        const QString message = DatabaseErrorText(db.lastError());
        throw EPardexaError(message.isEmpty() ? QStringLiteral("connection failed") : message);
    }
}

// Prepares a later Open(): runs the hook now and hands the resulting database text and login to
// TAttachAhead. It does nothing when already connected or already prepared, and an exception from
// the hook is held back, because this step is only a head start.
void TFDConnection::OpenAhead()
{
    if (Connected() || m_setUpAhead)
        return;
    try {
        if (OnBeforeConnect)
            OnBeforeConnect();
    } catch (const std::exception &) {
        return; // Open() runs the hook again and reports what it says
    }
    m_setUpAhead = true;
    m_ahead = std::make_unique<TAttachAhead>(QFile::encodeName(DatabaseText(Params)), param("User_Name").toUtf8(),
                                             param("Password").toUtf8(), QByteArrayLiteral("UTF8"));
}

void TFDConnection::releaseAhead()
{
    m_ahead.reset();
}

void TFDConnection::Close()
{
    releaseAhead();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

bool TFDConnection::Connected() const
{
    // The name is looked up first because nothing is registered before the first Open(). Passing
    // false keeps this question from opening a closed connection.
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase TFDConnection::Database() const
{
    // Tests whether the connection was ever set up, not whether it is open: after Close() the
    // caller still gets a handle, but a closed one.
    if (!QSqlDatabase::contains(m_name))
        throw EPardexaError(QStringLiteral("not connected to the clinic database"));
    return QSqlDatabase::database(m_name, false);
}

// ---------------------------------------------------------------------------
// TMyDataModule: creation and connection

TMyDataModule::TMyDataModule(TIniCfgDataModule *settings, const QString &connectionName)
    : FDConnection_MainFireBird(connectionName), m_Settings(settings), m_Kit(std::make_unique<TSqlKit>(*this))
{
    // The target for the embedded engine's helper libraries: the Debian-style folder if the system
    // has it, otherwise /usr/lib64.
    m_SystemLibraryFolder = QFileInfo::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu"))
        ? QStringLiteral("/usr/lib/x86_64-linux-gnu")
        : QStringLiteral("/usr/lib64");
    // The hook captures this, so the module has to stay at its address for as long as the
    // connection can call it.
    FDConnection_MainFireBird.OnBeforeConnect = [this] { FDConnection_MainFireBirdBeforeConnect(); };
    DataModuleCreate();
}

TMyDataModule::~TMyDataModule()
{
    // The helper services are removed while the connection is still there. The lock descriptor is
    // closed last: closing it frees the lock, and another instance could then empty the lock
    // folder, so the database must be closed by that time.
    DataModuleDestroy();
    FDConnection_MainFireBird.Close();
    if (m_InstanceLockFd >= 0)
        ::close(m_InstanceLockFd);
}

void TMyDataModule::DataModuleCreate()
{
    m_HanZiPinYinDictionary.clear();
    InstallHelperServices();
}

void TMyDataModule::DataModuleDestroy()
{
    RemoveHelperServices();
    m_HanZiPinYinDictionary.clear();
}

void TMyDataModule::OpenConnectionAhead()
{
    // Only the embedded engine is started ahead; in the network version the call has no effect.
    if (!m_NetVersion)
        FDConnection_MainFireBird.OpenAhead();
}

void TMyDataModule::FDConnection_MainFireBirdBeforeConnect()
{
    if (m_NetVersion)
        configureNetwork();
    else
        configureEmbedded();
}

void TMyDataModule::configureNetwork()
{
    // Re-read on every connect, so a changed server takes effect at once.
    auto setting = [&](int id) {
        // Without a settings object each value is empty. Blanks around an entry are cut off, those
        // of the password included.
        return m_Settings ? m_Settings->ReadParamEntryString(id).toString().trimmed() : QString();
    };
    auto &p = FDConnection_MainFireBird.Params;
    p[QStringLiteral("User_Name")] = setting(_TSQLite_IniRec::FBServerDBUser);
    p[QStringLiteral("Password")] = setting(_TSQLite_IniRec::FBServerDBPassword);
    p[QStringLiteral("OSAuthent")] = QStringLiteral("No");
    p[QStringLiteral("Protocol")] = setting(_TSQLite_IniRec::FBServerDBProtocol);
    p[QStringLiteral("Server")] = setting(_TSQLite_IniRec::FBServerIP);
    p[QStringLiteral("Port")] = setting(_TSQLite_IniRec::FBServerPort);
    p[QStringLiteral("Database")] = setting(_TSQLite_IniRec::FBServerDBFullPathName);
}

QString TMyDataModule::embeddedPassword() const
{
    if (m_Settings) {
        const QVariant stored = m_Settings->ReadParamEntryString(_TSQLite_IniRec::FBEmbeddedDBPassword);
        // An empty stored password counts as none, and the default below applies.
        if (stored.isValid() && !stored.toString().isEmpty())
            return stored.toString();
    }
    return QString::fromLatin1(kEmbeddedDBPasswordDefault);
}

// Runs before an embedded attach, and its steps build on each other: libraries in place, client
// library loaded, environment set, lock taken, folder emptied. An exception on the way stops the
// connect, whereas a failed library probe at the end is only noted.
void TMyDataModule::configureEmbedded()
{
    const QString folder = ProgramFolder();
    auto &p = FDConnection_MainFireBird.Params;
    p[QStringLiteral("User_Name")] = QStringLiteral("sysdba");
    p[QStringLiteral("Password")] = embeddedPassword();
    p[QStringLiteral("OSAuthent")] = QStringLiteral("No");
    // These clear what a network setup may have left in Params; with Server empty, DatabaseText()
    // answers the bare path.
    p[QStringLiteral("Protocol")] = QString();
    p[QStringLiteral("Server")] = QString();
    p[QStringLiteral("Port")] = QString();

    // Comes before the client library is loaded, because the loader looks for that library's
    // dependencies at that moment.
    FuZhiFBYiLaiKu(folder);

    const QString clientLibrary = folder + QStringLiteral("lib/libfbclient.so");
    preloadClientLibrary(clientLibrary);

    p[QStringLiteral("Database")] = folder + QString::fromUtf8(_TAPPConfig_Rec::Firebird_DB_FileName);

    const QString tempFolder = folder + QString::fromUtf8(_TAPPConfig_Rec::Firebird_LinuxEmb_Temp_SubFolder);
    // Set before the attach, since the engine takes its folders for temporary and lock files from
    // the environment. The 1 replaces a value inherited from outside.
    _TLinuxFunSet::setenv(QStringLiteral("FIREBIRD_TMP"), tempFolder, 1);
    _TLinuxFunSet::setenv(QStringLiteral("FIREBIRD_LOCK"), tempFolder, 1);

    // Emptying the lock folder under a running instance would wreck its
    // database locks: only the instance holding the folder's lock cleans it.
    takeInstanceLock(folder);
    // A restore cut off before it could replace the database leaves its side
    // file; nobody else can be restoring while this instance holds the lock.
    TBackupRestoreData::RemoveRestoreLeftovers(folder);
    // The folder must already exist; it is not created here.
    QDir temp(tempFolder);
    if (!temp.exists())
        throw EPardexaError(QStringLiteral("找不到路径 ") + tempFolder);
    // Hidden brings in dot files, and System brings in broken links and special files such as
    // sockets. Subfolders are left alone.
    const QFileInfoList leftovers = temp.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : leftovers)
        QFile::remove(file.absoluteFilePath()); // a file that will not go is skipped
    const QString fbInit = tempFolder + QStringLiteral("/fb_init");
    if (QFileInfo::exists(fbInit))
        QFile::remove(fbInit);

    // Probe the client library: the loader's own message tells the user what
    // is missing (the program's start shows it); the connect goes on either way.
    _TLinuxFunSet::dlerror();
    // The call just above clears any older loader message, so the text read next belongs to this
    // load.
    const uintptr_t handle = _TLinuxFunSet::dlopen(clientLibrary);
    m_ClientLibraryLoaderError = _TLinuxFunSet::dlerror();
    // Gives back the probe's own reference only; a copy held through m_ClientLibrary stays loaded.
    if (handle)
        _TLinuxFunSet::dlclose(handle);
}

void TMyDataModule::preloadClientLibrary(const QString &path)
{
    // The Firebird driver binds its client library when it is first loaded.
    // Loading the program's own copy first, globally, makes the driver use it
    // (the loader matches the library by its name). Once the driver is loaded
    // the choice is fixed for the life of the process.
    if (m_ClientLibrary || QSqlDatabase::contains(FDConnection_MainFireBird.ConnectionName()))
        return;
    // RTLD_GLOBAL also lets FirebirdClientFunction() find this copy through its global lookup. If
    // loading fails the handle stays null, and the next connect tries again unless the driver's
    // connection has been registered by then.
    m_ClientLibrary = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
}

void TMyDataModule::takeInstanceLock(const QString &programFolder)
{
    // Needed for reconnects: flock() belongs to the open file, so opening the lock file again and
    // locking it would collide with the lock this very process holds.
    if (m_InstanceLockFd >= 0 && m_InstanceLockFolder == programFolder)
        return;
    // The name is the folder's with .lock added, so the file lies beside the folder and emptying
    // the folder does not remove it. O_CLOEXEC on the open below keeps started programs from
    // inheriting the descriptor and holding the lock on.
    const QString lockFile = programFolder + QString::fromUtf8(_TAPPConfig_Rec::Firebird_LinuxEmb_Temp_SubFolder)
        + QStringLiteral(".lock");
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw EPardexaError(QStringLiteral("无法打开锁文件 ") + lockFile + QStringLiteral(": ")
                            + QString::fromLocal8Bit(strerror(errno)));
    // LOCK_NB answers at once instead of waiting for the other instance to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw ESecondInstance(_ucsvMainFrm_YiJingYunXing);
    }
    // The lock on a former folder is given up only once the new one is held; if taking the new one
    // fails, the old one stays.
    if (m_InstanceLockFd >= 0)
        ::close(m_InstanceLockFd);
    m_InstanceLockFd = fd;
    m_InstanceLockFolder = programFolder;
}

bool TMyDataModule::FuZhiFBYiLaiKu(const QString &programFolder)
{
    return FuZhiFBYiLaiKu(programFolder, m_SystemLibraryFolder);
}

bool TMyDataModule::FuZhiFBYiLaiKu(const QString &programFolder, const QString &targetFolder)
{
    const QString source = withSlash(programFolder)
        + QString::fromUtf8(_TAPPConfig_Rec::Firebird_LinuxEmb_DependenceLib_SubFolder) + QLatin1Char('/');
    const QString target = withSlash(targetFolder);
    for (const QString &name : EmbeddedClientLibraries()) {
        // lstat() looks at the name itself, so even a link whose target is gone counts as present.
        struct stat st {};
        if (::lstat(QFile::encodeName(target + name).constData(), &st) == 0)
            continue; // present (a link counts as present): never replaced
        copyNoFollowNoReplace(source + name, target + name);
    }
    // True does not mean that files were copied: without write access to the system folder the
    // copies are skipped silently, and a library still missing shows up in the loader message kept
    // by configureEmbedded().
    return true;
}

// ---------------------------------------------------------------------------
// The kit, the server clock and the failure trail

TSqlKit &TMyDataModule::Kit() const
{
    return *m_Kit;
}

QSqlDatabase ConnectionDatabase(const TFDConnection &connection)
{
    return connection.Database();
}

int TMyDataModule::TransactionDepth() const
{
    return m_Kit->TransactionDepth();
}

bool TMyDataModule::InTransaction() const
{
    return m_Kit->InTransaction();
}

TDataFailure TMyDataModule::LastFailure()
{
    return TSqlKit::LastFailure();
}

TDataFailure TMyDataModule::TakeLastFailure()
{
    // The copy is made before clearing, so the caller gets the reason while the trail is emptied
    // and the same failure is not reported twice.
    const TDataFailure failure = TSqlKit::LastFailure();
    TSqlKit::ClearFailure();
    return failure;
}

QDateTime TMyDataModule::DBExecProc_GetDBServerDateTime()
{
    QSqlQuery q = Kit().OpenQuery(QStringLiteral("EXECUTE PROCEDURE PROCE03"));
    TRowReader row(q);
    // No row and a NULL time both end as an invalid value and raise the error below, so a caller
    // can use the answer without checking it.
    const QDateTime value = row.Next() ? row.DateTime("DBDATETIME") : QDateTime();
    if (!value.isValid())
        throw EPardexaError(QStringLiteral("PROCE03 returned no time"));
    return value;
}
