/*
 * Keeps settings in one SQLite table, where an integer id picks the row and the kind of value
 * picks the column. The constructor narrows the file's mode, opens a connection under its own name
 * and creates the table when it is absent; the typed methods then go through readColumn and
 * writeColumn on that connection. Apart from blobs and the Main3D_Scale entry, a read tells a
 * missing row (invalid QVariant) from an empty column (a default value). Database errors in these
 * reads and writes become exceptions. Password entries pass through SecretBox in both directions.
 */
#include "UIniCfgDataModule.h"

#include "UGloDefinition.h"
#include "UPardexaError.h"
#include "USecretBox.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Starts as null, and the constructor does not set it: whoever creates the store must assign it
// before others use it.
TIniCfgDataModule *IniCfgDataModule = nullptr;

namespace {

[[noreturn]] void raise(const QString &what, const QSqlError &error)
{
    throw EPardexaError(what + QStringLiteral(": ") + error.text());
}

// The settings file holds a protected password: only its owner may read it.
void restrictToOwner(const QString &fileName)
{
    // O_CREAT makes an empty file, which SQLite accepts as a new database, so the file has its
    // narrow mode before any content exists. The mode given to open counts only when the file is
    // created, hence the fchmod for one that was already there. O_NOFOLLOW makes the open fail on
    // a symbolic link.
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
}

QString dateTimeText(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QDateTime parseDateTime(const QString &text)
{
    // The formats are tried in turn because each must match the whole text. The stamp SQLite
    // writes with datetime('now'), such as "2026-02-28 23:59:58", has no milliseconds, so it fails
    // the first format and matches the second. Text that fits none gives an invalid QDateTime.
    for (const char *fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                            "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

// Lower bound for Main3D_Scale. A write below it is raised to it, while a stored value below it
// reads as 1.0.
constexpr double kMinScale = 0.05;

} // namespace

TIniCfgDataModule::TIniCfgDataModule(const QString &folder)
{
    QString dir = folder.isEmpty() ? ProgramFolder() : folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    m_fileName = dir + QString::fromUtf8(_TAPPConfig_Rec::SQLite_DB_FileName);
    // Qt keeps connections in a process-wide list by name, and adding a name again replaces the
    // earlier connection. The random part lets several stores exist at once.
    m_connectionName = QStringLiteral("pardexa_settings_") + QUuid::createUuid().toString(QUuid::Id128);

    // Must come before the open below, or SQLite would create a new file with the default mode.
    restrictToOwner(m_fileName);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw EPardexaError(QStringLiteral("SQLite driver (QSQLITE) is not available: install the Debian package libqt6sql6-sqlite"));
    FDConnection_SQLITEDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    FDConnection_SQLITEDB.setDatabaseName(m_fileName);
    if (!FDConnection_SQLITEDB.open())
        raise(QStringLiteral("无法打开工作站设置文件 ") + m_fileName, FDConnection_SQLITEDB.lastError());

    QSqlQuery FDQuery_ComUse(FDConnection_SQLITEDB);
    // UPPER on both columns finds the table whatever the letter case it was created with.
    if (!FDQuery_ComUse.exec(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE UPPER(type) = 'TABLE' AND UPPER(name) = 'AA10A1'"))
        || !FDQuery_ComUse.next())
        raise(QStringLiteral("无法读取工作站设置文件"), FDQuery_ComUse.lastError());
    if (FDQuery_ComUse.value(0).toInt() == 0) {
        // Table and first row are created in one transaction. Without it, a failure between the
        // two would leave a table without row 1, and the check above would not add the row at a
        // later start.
        FDConnection_SQLITEDB.transaction();
        QSqlQuery FDCommand_ComUse(FDConnection_SQLITEDB);
        // AAA102 is the setting id, and its primary key is what the upsert in writeColumn relies
        // on. The values go by kind: AAE100 integer, AAE036 date and time, AAA103 text, AKC264
        // decimal, AAE103 blob.
        const bool ok =
            FDCommand_ComUse.exec(QStringLiteral(
                "CREATE TABLE [AA10A1] ( [AAA102] INTEGER PRIMARY KEY NOT NULL ,[AAE100] INTEGER,"
                "[AAE036] DATETIME, [AAA103] NVARCHAR(250), [AKC264] DECIMAL(12,4),[AAE103] BLOB) "))
            && FDCommand_ComUse.exec(QStringLiteral(
                "INSERT INTO AA10A1([AAA102],[AAE100],[AAE036]) VALUES ( 1, 1, datetime('now','localtime'))"));
        if (!ok) {
            // Copied before the rollback, so that the message reports the statement that failed.
            const QSqlError error = FDCommand_ComUse.lastError();
            FDConnection_SQLITEDB.rollback();
            raise(QStringLiteral("无法创建工作站设置表"), error);
        }
        if (!FDConnection_SQLITEDB.commit())
            raise(QStringLiteral("无法创建工作站设置表"), FDConnection_SQLITEDB.lastError());
    }
}

TIniCfgDataModule::~TIniCfgDataModule()
{
    FDConnection_SQLITEDB.close();
    // The member must let go of its handle before removeDatabase, because Qt expects no
    // QSqlDatabase object to use a connection that is being removed.
    FDConnection_SQLITEDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool TIniCfgDataModule::IsProtectedEntry(int paramentry)
{
    return paramentry == _TSQLite_IniRec::FBServerDBPassword
        || paramentry == _TSQLite_IniRec::FBEmbeddedDBPassword;
}

// The column's value when the row exists (a null QVariant of the column when
// the column is empty), an invalid QVariant when it does not.
QVariant TIniCfgDataModule::readColumn(int paramentry, const char *column)
{
    QSqlQuery q(FDConnection_SQLITEDB);
    // A column name cannot be a bound parameter, so it is put into the text; callers must pass
    // only fixed column names. The id is bound.
    q.prepare(QStringLiteral("SELECT %1 FROM AA10A1 WHERE AAA102 = ?").arg(QLatin1String(column)));
    q.addBindValue(paramentry);
    if (!q.exec())
        raise(QStringLiteral("无法读取工作站设置"), q.lastError());
    if (!q.next()) {
        // A read that fails part way is an error, not a setting never stored.
        if (q.lastError().isValid())
            raise(QStringLiteral("无法读取工作站设置"), q.lastError());
        return QVariant();
    }
    const QVariant v = q.value(0);
    // A variant of type nullptr_t is valid and null at once. This is how callers tell an empty
    // column from a missing row, which gives an invalid variant.
    return v.isNull() ? QVariant(QMetaType::fromType<std::nullptr_t>()) : v;
}

void TIniCfgDataModule::writeColumn(int paramentry, const char *column, const QVariant &value)
{
    // One row per id: a new id appends a row, a known id changes only the
    // column of this value kind.
    QSqlQuery q(FDConnection_SQLITEDB);
    // The column name replaces %1 in all three places. If row 204 holds a text and an integer is
    // then written to it, the conflict branch sets AAE100 alone and the text stays.
    q.prepare(QStringLiteral("INSERT INTO AA10A1 (AAA102, %1) VALUES (?, ?) "
                             "ON CONFLICT(AAA102) DO UPDATE SET %1 = excluded.%1")
                  .arg(QLatin1String(column)));
    q.addBindValue(paramentry);
    q.addBindValue(value);
    if (!q.exec())
        raise(QStringLiteral("无法保存工作站设置"), q.lastError());
}

QVariant TIniCfgDataModule::ReadParamEntryString(int paramentry)
{
    const QVariant v = readColumn(paramentry, "AAA103");
    if (!v.isValid())
        return QVariant();
    QString text = v.isNull() ? QString() : v.toString().trimmed();
    // The prefix decides: a password stored as plain text has none, skips this step and is
    // returned as it stands.
    if (IsProtectedEntry(paramentry) && SecretBox::IsProtected(text)) {
        // A value protected on another machine cannot be read here: it reads
        // as empty and the operator enters it again.
        text = SecretBox::Unprotect(text).value_or(QString()).trimmed();
    }
    return QVariant(text);
}

QVariant TIniCfgDataModule::ReadParamEntryInteger(int paramentry)
{
    const QVariant v = readColumn(paramentry, "AAE100");
    if (!v.isValid())
        return QVariant();
    int value = v.isNull() ? 0 : v.toInt();
    // Forces the top byte to FF, so 0x00123456 reads as 0xFF123456. The stored number is not
    // changed, and an empty column reads as 0xFF000000.
    if (paramentry == _TSQLite_IniRec::FaPiaoTaoDa_FontColor)
        value = int(uint32_t(value) | 0xFF000000u);
    return QVariant(value);
}

QVariant TIniCfgDataModule::ReadParamEntryDateTime(int paramentry)
{
    const QVariant v = readColumn(paramentry, "AAE036");
    if (!v.isValid())
        return QVariant();
    // Text that no format matches gives a valid QVariant holding an invalid QDateTime, the same
    // answer as for an empty column.
    return QVariant(v.isNull() ? QDateTime() : parseDateTime(v.toString()));
}

QVariant TIniCfgDataModule::ReadParamEntryDouble(int paramentry)
{
    const QVariant v = readColumn(paramentry, "AKC264");
    // This entry has an answer even without a row: 1.0. A stored 0.02 also reads as 1.0, while
    // 0.05 is kept because the comparison is strict.
    if (paramentry == _TSQLite_IniRec::Main3D_Scale) {
        const double scale = v.isValid() && !v.isNull() ? v.toDouble() : 1.0;
        return QVariant(scale < kMinScale ? 1.0 : scale);
    }
    if (!v.isValid())
        return QVariant();
    return QVariant(v.isNull() ? 0.0 : v.toDouble());
}

std::unique_ptr<QBuffer> TIniCfgDataModule::ReadParamEntryBLOB(int paramentry)
{
    const QVariant v = readColumn(paramentry, "AAE103");
    if (!v.isValid() || v.isNull())
        return nullptr;
    auto stream = std::make_unique<QBuffer>();
    stream->setData(v.toByteArray());
    stream->open(QIODevice::ReadWrite);
    stream->seek(0);
    return stream;
}

void TIniCfgDataModule::WriteParamEntryString(int paramentry, const QString &str)
{
    const QString text = str.trimmed();
    // An empty password is stored as empty text, without encryption, so clearing a password leaves
    // no protected value behind.
    if (IsProtectedEntry(paramentry) && !text.isEmpty())
        writeColumn(paramentry, "AAA103", SecretBox::Protect(text));
    else
        writeColumn(paramentry, "AAA103", text);
}

void TIniCfgDataModule::WriteParamEntryInteger(int paramentry, int value)
{
    writeColumn(paramentry, "AAE100", value);
}

void TIniCfgDataModule::WriteParamEntryDateTime(int paramentry, const QDateTime &dt)
{
    // An invalid date is written as NULL, which reads back as an invalid QDateTime in a row that
    // exists.
    writeColumn(paramentry, "AAE036", dt.isValid() ? QVariant(dateTimeText(dt)) : QVariant(QMetaType::fromType<QString>()));
}

void TIniCfgDataModule::WriteParamEntryDouble(int paramentry, double fl)
{
    if (paramentry == _TSQLite_IniRec::Main3D_Scale && fl < kMinScale)
        fl = kMinScale;
    writeColumn(paramentry, "AKC264", fl);
}

void TIniCfgDataModule::WriteParamEntryBLOB(int paramentry, QIODevice *stream)
{
    QByteArray bytes;
    if (stream) {
        if (!stream->isOpen())
            stream->open(QIODevice::ReadOnly);
        // Rewinds first, so the whole content is stored wherever the caller had left the position.
        // The stream stays open and is still the caller's.
        stream->seek(0);
        bytes = stream->readAll();
    }
    writeColumn(paramentry, "AAE103", bytes);
}

void TIniCfgDataModule::FlushAndClose()
{
    // Every statement is finished when its call returns; nothing stays open.
}
