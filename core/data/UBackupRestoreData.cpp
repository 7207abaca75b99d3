#include "UBackupRestoreData.h"
#include "USqlKit.h"

#include "UFirebirdServices.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UStatementCache.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <sys/stat.h>

namespace {

const QString kDatabaseFileSql = QStringLiteral("SELECT MON$DATABASE_NAME AS DBFULLNAME FROM MON$DATABASE");
const QString kOdsMajorSql = QStringLiteral("SELECT MON$ODS_MAJOR AS ODS_V1 FROM MON$DATABASE");
const QString kOdsMinorSql = QStringLiteral("SELECT MON$ODS_MINOR AS ODS_V2 FROM MON$DATABASE");
const QString kEngineVersionSql =
    QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS EngineVersion FROM RDB$DATABASE");
const QString kDisconnectOthersSql = QStringLiteral(
    "DELETE FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG<>1 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
const QString kVersionRowSql = QStringLiteral("SELECT FIRST 1 V1, V2 FROM G_AC01");

bool readVersionRow(QSqlDatabase &db, int v1, int v2, QString &error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(kVersionRowSql)) {
        error = DatabaseErrorText(q.lastError());
        return false;
    }
    if (!q.next()) {
        // A fetch that fails is the database's error, not a missing row.
        error = q.lastError().isValid() ? DatabaseErrorText(q.lastError())
                                        : QStringLiteral("G_AC01: no data-version row");
        return false;
    }
    const int found1 = q.value(0).toInt(), found2 = q.value(1).toInt();
    if (found1 != v1 || found2 != v2) {
        error = QStringLiteral("data version %1.%2, expected %3.%4").arg(found1).arg(found2).arg(v1).arg(v2);
        return false;
    }
    return true;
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
    if (NetworkEdition())
        return true;
    // The embedded engine runs in this process: copying or replacing the
    // file while it still has pages of it in hand would give a torn copy.
    if (WaitUntilReleased(databaseFile))
        return true;
    error = QStringLiteral("数据库引擎仍在使用数据文件: ") + databaseFile;
    return false;
}

void TBackupRestoreData::ReopenConnection()
{
    m_dm.FDConnection_MainFireBird.Open();
}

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

bool TBackupRestoreData::CheckRestoredFile(const QString &file, int v1, int v2, QString &error)
{
    try {
        const TFirebirdServices svc = services();
        svc.BringOnline(file);
        svc.Validate(file);

    } catch (const EPardexaError &e) {
        error = e.message();
        if (!NetworkEdition())
            WaitUntilReleased(file);
        return false;
    }

    const QString name = QStringLiteral("RestoreCheck_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        TConnectionParams params = m_dm.FDConnection_MainFireBird.Params;
        params[QStringLiteral("Database")] = file;
        if (!NetworkEdition()) {
            params[QStringLiteral("Server")] = QString();
            params[QStringLiteral("Port")] = QString();
        }
        db.setDatabaseName(TFDConnection::DatabaseText(params));
        db.setUserName(params[QStringLiteral("User_Name")]);
        db.setPassword(params[QStringLiteral("Password")]);
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            error = DatabaseErrorText(db.lastError());
        } else {
            ok = readVersionRow(db, v1, v2, error);
            // Only a connection without a statement or transaction left
            // detaches; otherwise the engine would keep the file open.
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!NetworkEdition() && !WaitUntilReleased(file)) {
        error = QStringLiteral("数据库引擎仍在使用数据文件: ") + file;
        return false;
    }
    return ok;
}

bool TBackupRestoreData::FileOpenInThisProcess(const QString &file)
{
    struct stat target {};
    if (::stat(QFile::encodeName(file).constData(), &target) != 0)
        return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    const QStringList entries = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        struct stat st {};
        if (::stat(QFile::encodeName(fds.filePath(entry)).constData(), &st) == 0 && st.st_dev == target.st_dev
            && st.st_ino == target.st_ino)
            return true;
    }
    return false;
}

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
