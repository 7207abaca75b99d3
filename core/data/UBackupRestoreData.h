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
    // state), validated page by page, and its data-version row read. True
    // when the row holds v1 and v2; otherwise false with the reason. The
    // engine has let go of the file again when this returns.
    bool CheckRestoredFile(const QString &file, int v1, int v2, QString &error);

    // Whether this process still has the file open (the embedded engine keeps
    // the database file open for as long as it uses it).
    static bool FileOpenInThisProcess(const QString &file);
    // Waits until this process no longer has the file open; false when it
    // still has it after the timeout.
    static bool WaitUntilReleased(const QString &file, int timeoutMs = 15000);

private:
    TFirebirdServices services() const;
    QString connectionParam(const char *key) const;

    TMyDataModule &m_dm;
};
