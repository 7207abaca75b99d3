#pragma once
// The file side of backup and restore: writing a backup file, reading its
// header, restoring the database from it, the folder probe and the list of
// backups in a folder. No window state: the backup window calls these.
//
// A backup file is written under a temporary name, synced and renamed, so no
// half-written file ever carries the final name. A restore writes the
// database into a side file beside it, checks that file, and only then puts
// it in place with one rename: a restore that fails leaves the database as
// it was.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// One backup file (a row of the backup list). A file the list cannot use (a
// foreign or damaged header, a database copy cut short) is listed too, marked
// unreadable with the reason, so that nobody takes it for a good backup.
struct TBackupListRow {
    bool READABLE = true;
    QString PROBLEM; // why an unreadable file cannot be restored
    int VER1 = 0;
    int VER2 = 0;
    QString VERSTRING;
    QString USERNAME;
    int USERSN = -1;
    bool NEEDPASSWORD = false;
    QString PASSWORDSTRING; // the stored password form, never shown
    QDateTime BACKUPDATETIME;
    QString FULLPATHNAME;
    QString OSVER;
    QString FBVER;
    QString FBODSMAJOR;
    QString FBODSMINOR;
};

class TBackupFileOperations
{
public:
    static constexpr int CopyChunkSize = 65536;

    // The extension every backup file carries (without the dot).
    static QString Extension();

    // The folder probe: an old "nullfile.tag" in it is deleted, a new empty
    // one created, closed and deleted again, all without error.
    static bool FolderUsable(const QString &folder);

    // The backups of the folder (not its sub-folders), newest first, then
    // the unreadable files by name.
    static QVector<TBackupListRow> ListBackupFiles(const QString &folder);
    // The row of one file: its header, or no row when the header cannot be
    // read.
    static std::optional<TBackupListRow> ReadListRow(const QString &filename);
    // The row of one file for the list: its header read and its database copy
    // checked for a whole database, or an unreadable row with the reason.
    static TBackupListRow ListRow(const QString &filename);

    // The proposed name of a new backup: the prefix and the first eight
    // hexadecimal digits of a new GUID.
    static QString ProposedBackupName();
    // A typed name must name a file in the backup folder: no '/', no NUL,
    // and no leading '.' (which would also hide it).
    static bool BackupNameAcceptable(const QString &name);
    // The backup folder joined with the name, a dot and the extension (the
    // extension is always appended).
    static QString BackupFilePath(const QString &folder, const QString &name);

    // A one-line description of the operating system and its version.
    static QString OperatingSystemDescription();

    // Whether a typed password (trimmed) opens a backup with this stored
    // form: its hash form, or the plain value of an older backup.
    static bool PasswordAccepted(const QString &typed, const QString &stored);

    // Writes one backup file: the header block, then the database file byte
    // for byte. The password is trimmed, and only its first eight characters
    // count; an empty one leaves the backup unprotected. The file is mode
    // 0600 and replaces one of the same name only once it is complete.
    static bool BackupDBToDiskFile(const QString &username, const QString &dbfullfilename,
                                   const QString &backupfullfilename, const QString &pwd, const QString &osver,
                                   const QString &fbver, const QString &fbodsv1, const QString &fbodsv2,
                                   qint64 usersn, int ver1, int ver2);

    // Reads a backup file's header; pwdvalid receives whether a password
    // protects it and pwd the stored password form.
    static bool ReadBackupFileInfo(const QString &filename, QString &username, QString &osver, QString &fbver,
                                   QString &fbodsv1, QString &fbodsv2, int &usersn, int &ver1, int &ver2,
                                   QDateTime &dt, QString &pwd, bool &pwdvalid);

    // Checks the header against the versions and the password and replaces
    // the database file with the backup's copy. The program's connection must
    // be closed. Network edition: the database is shut down for the moment
    // of the replacement and brought online again. reason, when given,
    // receives why a restore was refused (never a secret).
    static bool RestoreDiskFileToDB(const QString &dbfullfilename, const QString &backupfullfilename,
                                    const QString &pwd, int ver1, int ver2, QString *reason = nullptr);
};
