#pragma once
// What the backup and restore window needs of the database: the facts a
// backup header records, ending the other attachments, letting go of the
// database file so that it can be copied or replaced consistently, and the
// checks a restored file must pass before it may replace the database.

#include <QString>

class TMyDataModule;
class TFirebirdServices;

// The facts of the connected database that a backup header records.
struct TDatabaseIdentity {
    QString FileName;      // MON$DATABASE_NAME, as the engine opened it
    QString OdsMajor;
    QString OdsMinor;
    QString EngineVersion;
};

class TBackupRestoreData
{
public:
    explicit TBackupRestoreData(TMyDataModule &dm);

    bool NetworkEdition() const;

    // The lookups of a backup on the program's connection (errors raise
    // EPardexaError naming the statement).
    TDatabaseIdentity ReadDatabaseIdentity();

    // Ends every attachment of the database except the system's and our own
    // (errors raise, naming the statement).
    void DisconnectOtherAttachments();

    // Closes the program's connection. In the embedded edition the engine of
    // this process must also have let go of the database file; false with a
    // message when it still holds it after a while.
    bool CloseConnection(const QString &databaseFile, QString &error);
    // Opens the program's connection again (errors raise).
    void ReopenConnection();

    // Network edition: keeps every attachment out of the database while its
    // file is copied or replaced, and lets them in again. Errors raise with
    // the server's message.
    void ShutDownDatabase(const QString &databaseFile);
    void BringDatabaseOnline(const QString &databaseFile);

    // A database file written from a backup, beside the database it is to
    // replace: brought online (a copy taken during a shutdown carries that
    // state), fully validated offline (gfix -v -full), and its data-version
    // row read (isql). True when the row holds v1 and v2; otherwise false
    // with the reason, in words for the clinic's staff.
    //
    // Every step runs in a child process: a damaged file can make the engine
    // hang for good, and a process that does not finish within the time
    // limit is killed and the file refused. This process never attaches to
    // the file.
    bool CheckRestoredFile(const QString &file, int v1, int v2, QString &error);

    // The time the checks of one restored file may take: by default two
    // minutes and one more per gigabyte of the file. A limit above zero
    // replaces the default (tests); zero returns to it.
    static void SetCheckTimeLimit(int milliseconds);
    static int CheckTimeLimit(qint64 fileSize);

    // Whether the file holds, from the offset to its end, what looks like a
    // whole Firebird database: its header page, and a whole number of pages
    // (a copy cut short is not).
    static bool HoldsWholeDatabase(const QString &file, qint64 offset = 0);

    // The beginning of the name of a restore's side file beside the database.
    static QString SideFilePrefix();
    // Removes the side files a restore that was cut off (the program killed
    // or the machine stopped) left in the folder. Only the instance that
    // holds the program folder's lock may call it.
    static void RemoveRestoreLeftovers(const QString &folder);

    // Whether this process still has the file open (the embedded engine keeps
    // the database file open for as long as it uses it).
    static bool FileOpenInThisProcess(const QString &file);
    // Waits until this process no longer has the file open; false when it
    // still has it after the timeout.
    static bool WaitUntilReleased(const QString &file, int timeoutMs = 15000);

private:
    TFirebirdServices services() const;
    // The database name the command-line tools take for a file: the server's
    // "host/port:path" in the network edition, the path itself otherwise.
    QString toolDatabaseName(const QString &file) const;
    QString connectionParam(const char *key) const;

    TMyDataModule &m_dm;
};
