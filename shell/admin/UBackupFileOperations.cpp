/*
 * Writes, lists, reads and restores backup files made of a fixed header block followed by the
 * bytes of the database file. Header reading is one chain, from readHeader through
 * ReadBackupFileInfo to ReadListRow, and both the list and the restore build on it. Writing a
 * backup and restoring one share the same steps: stream into a PendingFile in the target's folder,
 * sync, close, rename over the target, call keep(), sync the folder. The restore also needs
 * MyDataModule, and checks the copied database before the rename.
 */
#include "UBackupFileOperations.h"

#include "UBackupFileHeadBlock.h"
#include "UBackupRestoreData.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <string.h>
#include <unistd.h>

namespace {

const QString kProbeFileName = QStringLiteral("nullfile.tag");

// A file descriptor closed when it goes out of scope.
class FileHandle
{
public:
    // Takes ownership of whatever ::open returned, a failed -1 included, so callers construct
    // first and test valid() afterwards.
    explicit FileHandle(int fd = -1) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, and by the second close that number may belong to
    // another file.
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether the close reported the data written
    // (a full disk can show up only here).
    bool close()
    {
        // The member is cleared before the close, so the destructor does not close the number
        // again even when this close reports an error. A handle that holds nothing counts as
        // closed without error.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// A file that is deleted when it goes out of scope unless it was kept.
class PendingFile
{
public:
    PendingFile() = default;
    ~PendingFile()
    {
        // Unlinking removes only the name, so it works whether or not the descriptor is still
        // open. An empty path means that nothing was created or that the file was kept.
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    // Creates a new file of mode 0600 with a unique name in the folder.
    int create(const QString &folder, const char *prefix)
    {
        // For the folder "/data" and the prefix ".x-" the template is "/data/.x-XXXXXX". mkostemp
        // writes the chosen characters over the six X in this buffer, so the path is stored only
        // after the call.
        QByteArray path = QFile::encodeName(QDir(folder).absolutePath()) + '/' + prefix + "XXXXXX";
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0)
            m_path = path;
        return fd;
    }
    const QByteArray &path() const { return m_path; }
    // Disarms the destructor. Call it after the rename has succeeded; any return before that must
    // still delete the temporary file.
    void keep() { m_path.clear(); }

private:
    QByteArray m_path;
};

// One write may take fewer bytes than asked for: of 65536 bytes with 40960 taken, the next round
// writes the remaining 24576. A call interrupted by a signal is repeated, any other error ends the
// copy, and a size of 0 succeeds at once.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies everything from the current position of `in` to its end.
bool copyToEnd(int in, int out)
{
    // The buffer can stay uninitialized because only the n bytes just read are passed on.
    QByteArray buffer(TBackupFileOperations::CopyChunkSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A read of 0 bytes is the end of the file and the one way to succeed; an empty remainder
        // therefore copies nothing and returns true.
        if (n == 0)
            return true;
        if (!writeAll(out, buffer.constData(), n))
            return false;
    }
}

// A rename is durable only once the folder that holds the name is synced.
bool syncFolder(const QString &folder)
{
    // A directory can be opened only for reading, and fsync accepts such a descriptor.
    FileHandle dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.valid() && ::fsync(dir.get()) == 0;
}

// stat follows symbolic links, so a link to a regular file passes, while a folder or a missing
// path does not. The caller's st is meaningful only when the result is true.
bool regularFile(const QString &path, struct stat *st = nullptr)
{
    struct stat local {};
    struct stat &s = st ? *st : local;
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 && S_ISREG(s.st_mode);
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

bool readHeader(const QString &filename, TBackupFileHeadBlock &head)
{
    FileHandle in(::open(QFile::encodeName(filename).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // The type is checked on the open descriptor, so the check and the reads below concern the
    // same file even if the path is replaced meanwhile.
    if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Zeroes the block before the reads, which the short-file case below depends on. The bytes
    // then go straight into MsgGlobalBuffer, so the loop must never ask for more than BlockSize
    // minus filled.
    head.ClearContent();
    // A file shorter than the block leaves the rest of it zero.
    qint64 filled = 0;
    while (filled < TBackupFileHeadBlock::BlockSize) {
        const ssize_t n = ::read(in.get(), head.MsgGlobalBuffer.data() + filled,
                                 size_t(TBackupFileHeadBlock::BlockSize - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        filled += n;
    }
    return head.GetObjectFromBuffer();
}

} // namespace

QString TBackupFileOperations::Extension()
{
    return QStringLiteral("ovbak");
}

bool TBackupFileOperations::FolderUsable(const QString &folder)
{
    // QDir takes an empty path as the current directory, so the probe would otherwise test the
    // wrong folder.
    if (folder.isEmpty())
        return false;
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(kProbeFileName));
    // A missing old probe file is the normal case. Any other error, such as no right to delete,
    // already shows that the folder cannot be used.
    if (::unlink(probe.constData()) != 0 && errno != ENOENT)
        return false;
    // O_EXCL makes the open fail if something has taken the name since the unlink, so a success
    // proves that a new file was created here.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The result is kept rather than returned at once, so that the probe file is removed even when
    // the close fails.
    const bool closed = ::close(fd) == 0;
    return ::unlink(probe.constData()) == 0 && closed;
}

std::optional<TBackupListRow> TBackupFileOperations::ReadListRow(const QString &filename)
{
    TBackupListRow row;
    if (!ReadBackupFileInfo(filename, row.USERNAME, row.OSVER, row.FBVER, row.FBODSMAJOR, row.FBODSMINOR, row.USERSN,
                            row.VER1, row.VER2, row.BACKUPDATETIME, row.PASSWORDSTRING, row.NEEDPASSWORD))
        return std::nullopt;
    row.FULLPATHNAME = filename;
    // Versions 3 and 12 give "3.12", the same form the restore uses when it reports a version
    // mismatch.
    row.VERSTRING = QStringLiteral("%1.%2").arg(row.VER1).arg(row.VER2);
    return row;
}

TBackupListRow TBackupFileOperations::ListRow(const QString &filename)
{
    std::optional<TBackupListRow> row = ReadListRow(filename);
    if (!row) {
        TBackupListRow unreadable;
        unreadable.READABLE = false;
        unreadable.PROBLEM = _ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu;
        unreadable.FULLPATHNAME = filename;
        return unreadable;
    }
    // A copy cut short (a full disk, an interrupted transfer) has a good
    // header and no whole database after it.
    if (!TBackupRestoreData::HoldsWholeDatabase(filename, TBackupFileHeadBlock::BlockSize)) {
        // The header fields stay filled in, so the row still tells whose backup it is and when it
        // was made; a row without a header carries only the path and the problem.
        row->READABLE = false;
        row->PROBLEM = _ucsvShuJuBeiFenYuHuiFu_HuanYuan_BuWanZheng;
    }
    return *row;
}

QVector<TBackupListRow> TBackupFileOperations::ListBackupFiles(const QString &folder)
{
    QVector<TBackupListRow> rows;
    if (folder.isEmpty())
        return rows;
    // The comparison is case-sensitive: "a.ovbak" is listed, "a.OVBAK" is not. BackupFilePath
    // appends the same lower-case form.
    const QString suffix = QLatin1Char('.') + Extension();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        if (file.fileName().endsWith(suffix))
            rows.append(ListRow(file.absoluteFilePath()));
    }
    // Two unreadable rows compare as equal in both directions, as do readable rows of the same
    // time, so the stable sort leaves them in the name order of entryInfoList. An unstable sort
    // would lose that order.
    std::stable_sort(rows.begin(), rows.end(), [](const TBackupListRow &a, const TBackupListRow &b) {
        if (a.READABLE != b.READABLE)
            return a.READABLE;
        return a.READABLE && a.BACKUPDATETIME > b.BACKUPDATETIME;
    });
    return rows;
}

QString TBackupFileOperations::ProposedBackupName()
{
    // The Id128 form is 32 hexadecimal digits without braces or dashes, so left(8) takes digits
    // only.
    return _ucsvShuJuBeiFenYuHuiFu_MoRenBeiFenWenJianMingQianZhui
        + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

bool TBackupFileOperations::BackupNameAcceptable(const QString &name)
{
    // A '/' would lead out of the folder, and a NUL would end the path early once it is passed on
    // as a C string. The leading-dot rule also covers "." and "..".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'))
        && !name.startsWith(QLatin1Char('.'));
}

QString TBackupFileOperations::BackupFilePath(const QString &folder, const QString &name)
{
    // QDir::filePath returns an absolute name unchanged, without the folder, so a typed name has
    // to pass BackupNameAcceptable first. The name "a.ovbak" becomes "a.ovbak.ovbak".
    return QDir(folder).filePath(name + QLatin1Char('.') + Extension());
}

QString TBackupFileOperations::OperatingSystemDescription()
{
    QString text = QStringLiteral("%1 (%2 %3)")
                       .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.simplified();
}

bool TBackupFileOperations::PasswordAccepted(const QString &typed, const QString &stored)
{
    // The typed text is trimmed because BackupDBToDiskFile trims the password before it derives
    // the stored form.
    return TMyDataModule::CaoZuoYuan_YanZhengMiMa(typed.trimmed(), stored) != TPasswordCheck::NoMatch;
}

bool TBackupFileOperations::BackupDBToDiskFile(const QString &username, const QString &dbfullfilename,
                                               const QString &backupfullfilename, const QString &pwd,
                                               const QString &osver, const QString &fbver, const QString &fbodsv1,
                                               const QString &fbodsv2, qint64 usersn, int ver1, int ver2)
{
    if (!regularFile(dbfullfilename) || backupfullfilename.isEmpty())
        return false;

    TBackupFileHeadBlock head;
    const QString password = pwd.trimmed();
    // Decided after trimming, so a password of blanks only gives an unprotected backup. Of
    // "abcdefghij" just "abcdefgh" goes into the stored form.
    head.m_bNeedPassword = !password.isEmpty();
    head.m_strPassword = password.isEmpty() ? QString() : TMyDataModule::CaoZuoYuan_ShengChengMiMa(password.left(8));
    head.m_dDateTime = QDateTime::currentDateTime();
    // The header holds each version part in 16 bits, so ver1 and ver2 must lie between 0 and
    // 65535.
    head.m_nVersion1 = quint16(ver1);
    head.m_nVersion2 = quint16(ver2);
    head.m_strUserName = username;
    head.m_nUserSN = usersn;
    head.m_OSVersion = osver;
    head.m_FireBirdVersion = fbver;
    head.m_FireBirdODS_V1 = fbodsv1;
    head.m_FireBirdODS_V2 = fbodsv2;
    // The header is built before any file is created, so texts too long for the block refuse the
    // backup without touching the disk.
    if (!head.PutObjectToBuffer())
        return false;

    FileHandle source(::open(QFile::encodeName(dbfullfilename).constData(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return false;
    // Written under a hidden temporary name and renamed once complete and on
    // disk: an existing backup of the same name stays until then, and a full
    // disk or a crash never leaves half a backup under the final name.
    const QString folder = folderOf(backupfullfilename);
    // Declared before out, so on an early return the descriptor is closed first and the name
    // deleted after it. The file lies in the target's own folder because rename cannot cross file
    // systems.
    PendingFile pending;
    FileHandle out(pending.create(folder, ".pardexa-backup-"));
    if (!out.valid())
        return false;
    // The order matters: the header goes first so that the database starts at byte 8192, and the
    // sync comes before the rename so that the final name never points at data not yet on disk.
    // The first failing step skips the rest.
    if (!writeAll(out.get(), head.MsgGlobalBuffer.constData(), head.MsgGlobalBuffer.size())
        || !copyToEnd(source.get(), out.get()) || ::fsync(out.get()) != 0 || !out.close())
        return false;
    if (::rename(pending.path().constData(), QFile::encodeName(backupfullfilename).constData()) != 0)
        return false;
    pending.keep();
    // At this point the new backup already carries its final name; false means that the rename
    // itself may not survive a crash.
    return syncFolder(folder);
}

bool TBackupFileOperations::ReadBackupFileInfo(const QString &filename, QString &username, QString &osver,
                                               QString &fbver, QString &fbodsv1, QString &fbodsv2, int &usersn,
                                               int &ver1, int &ver2, QDateTime &dt, QString &pwd, bool &pwdvalid)
{
    TBackupFileHeadBlock head;
    // The output parameters are written only after the whole header was accepted, so on false the
    // caller's variables keep their values.
    if (!readHeader(filename, head))
        return false;
    username = head.m_strUserName;
    osver = head.m_OSVersion;
    fbver = head.m_FireBirdVersion;
    fbodsv1 = head.m_FireBirdODS_V1;
    fbodsv2 = head.m_FireBirdODS_V2;
    usersn = int(head.m_nUserSN);
    ver1 = head.m_nVersion1;
    ver2 = head.m_nVersion2;
    dt = head.m_dDateTime;
    pwd = head.m_strPassword;
    pwdvalid = head.m_bNeedPassword;
    return true;
}

bool TBackupFileOperations::RestoreDiskFileToDB(const QString &dbfullfilename, const QString &backupfullfilename,
                                                const QString &pwd, int ver1, int ver2, QString *reason)
{
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Reads errno at the moment of the call, so it has to run before anything else that may change
    // errno.
    auto systemError = [] { return QString::fromLocal8Bit(strerror(errno)); };
    // ReadListRow judges the header alone. Whether the database behind it is whole is settled
    // further down, by the size test and by CheckRestoredFile.
    const std::optional<TBackupListRow> header = ReadListRow(backupfullfilename);
    if (!header)
        return refuse(_ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu);
    // Both parts must match exactly: a backup of 3.1 is refused by a program at 3.2, older or
    // newer alike.
    if (header->VER1 != ver1 || header->VER2 != ver2)
        return refuse(FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_BanBenCuoWu,
                                 {header->VERSTRING, QStringLiteral("%1.%2").arg(ver1).arg(ver2)}));
    if (header->NEEDPASSWORD && !PasswordAccepted(pwd, header->PASSWORDSTRING))
        return refuse(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_MiMaCuoWu);
    // Tested before any file is created, because the pointer is dereferenced for the check of the
    // restored file.
    if (!MyDataModule)
        return refuse(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu);

    FileHandle backup(::open(QFile::encodeName(backupfullfilename).constData(), O_RDONLY | O_CLOEXEC));
    struct stat backupStat {};
    if (!backup.valid() || ::fstat(backup.get(), &backupStat) != 0)
        return refuse(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu + QStringLiteral(": ") + systemError());
    // A file of exactly 8192 bytes is a header with no database. One byte more passes here and is
    // left to the check of the written copy.
    if (backupStat.st_size <= TBackupFileHeadBlock::BlockSize)
        return refuse(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_BuWanZheng);
    // copyToEnd starts at the current position, so this seek is what keeps the header out of the
    // restored database.
    if (::lseek(backup.get(), TBackupFileHeadBlock::BlockSize, SEEK_SET) != TBackupFileHeadBlock::BlockSize)
        return refuse(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu + QStringLiteral(": ") + systemError());

    // The new database is written beside the old one and checked there; the
    // old file stays until the new one replaces it in one rename.
    const QString folder = folderOf(dbfullfilename);
    PendingFile side;
    FileHandle out(side.create(folder, TBackupRestoreData::SideFilePrefix().toLatin1().constData()));
    if (!out.valid())
        return refuse(FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_XieRuShiBai, {systemError()}));
    struct stat dbStat {};
    // The side file starts with mode 0600. The mask 07777 keeps the permission bits of the old
    // file and drops its type bits. With no old database to copy from, the side file keeps its own
    // mode and owner.
    if (regularFile(dbfullfilename, &dbStat)) {
        // The engine (a server's own account in the network edition) must be
        // able to open the new file as it opened the old one.
        ::fchmod(out.get(), dbStat.st_mode & 07777);
        if (::fchown(out.get(), dbStat.st_uid, dbStat.st_gid) != 0) {
            // Not permitted for another owner: the check below opens the file
            // the way the engine will and refuses it if that fails.
        }
    }
    // The copy is synced and closed before the check, which opens the file again by its path.
    if (!copyToEnd(backup.get(), out.get()) || ::fsync(out.get()) != 0 || !out.close())
        return refuse(FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_XieRuShiBai, {systemError()}));

    TBackupRestoreData data(*MyDataModule);
    const QString sidePath = QFile::decodeName(side.path());
    QString error;
    // On refusal PendingFile deletes the side file, and the database in use has not been touched.
    if (!data.CheckRestoredFile(sidePath, ver1, ver2, error))
        return refuse(error);

    // Remembers that the shutdown really took place, so that the database is brought online again
    // only in that case. If the shutdown throws, the rename is never reached.
    bool shutDown = false;
    if (data.NetworkEdition()) {
        try {
            data.ShutDownDatabase(dbfullfilename);
            shutDown = true;
        } catch (const EPardexaError &e) {
            return refuse(e.message());
        }
    }
    // A process that still has the old file open would go on using it after the rename, so the
    // shutdown has to come first.
    if (::rename(side.path().constData(), QFile::encodeName(dbfullfilename).constData()) != 0) {
        // The text is built before the server is called again, since that call may overwrite
        // errno.
        const QString why = FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiHuanShiBai, {systemError()});
        if (shutDown) {
            try {
                data.BringDatabaseOnline(dbfullfilename);
            } catch (const EPardexaError &) {
                // The old database stays shut down; the server's own tools
                // bring it back. The failure is reported either way.
            }
        }
        return refuse(why);
    }
    side.keep();
    if (!syncFolder(folder))
        return refuse(FormatText(_ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiHuanShiBai, {systemError()}));
    if (shutDown) {
        try {
            // The new file came online before it was checked; this only
            // makes sure the server sees it that way.
            data.BringDatabaseOnline(dbfullfilename);
        } catch (const EPardexaError &e) {
            return refuse(e.message());
        }
    }
    return true;
}
