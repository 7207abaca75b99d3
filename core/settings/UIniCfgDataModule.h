#pragma once
// The workstation settings store: "dbvelt.db3" beside the program, one row per
// setting id in table AA10A1, typed reads and writes by id.

#include <QBuffer>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class TIniCfgDataModule
{
public:
    // Opens (and when needed creates) the settings file in the given folder;
    // by default the program folder. Errors of the file raise EPardexaError.
    explicit TIniCfgDataModule(const QString &folder = QString());
    ~TIniCfgDataModule();
    TIniCfgDataModule(const TIniCfgDataModule &) = delete;
    TIniCfgDataModule &operator=(const TIniCfgDataModule &) = delete;

    // Reads answer an invalid QVariant when no row has the id.
    QVariant ReadParamEntryString(int paramentry);
    QVariant ReadParamEntryInteger(int paramentry);
    QVariant ReadParamEntryDateTime(int paramentry);
    QVariant ReadParamEntryDouble(int paramentry);
    // A new stream positioned at 0, or nullptr when the row or its value is absent.
    std::unique_ptr<QBuffer> ReadParamEntryBLOB(int paramentry);

    void WriteParamEntryString(int paramentry, const QString &str);
    void WriteParamEntryInteger(int paramentry, int value);
    void WriteParamEntryDateTime(int paramentry, const QDateTime &dt);
    void WriteParamEntryDouble(int paramentry, double fl);
    void WriteParamEntryBLOB(int paramentry, QIODevice *stream);

    // Each write commits by itself; this only ends the current read batch.
    void FlushAndClose();

    QString FileName() const { return m_fileName; }

    // Settings whose text is a secret and is kept only in protected form.
    static bool IsProtectedEntry(int paramentry);

private:
    QVariant readColumn(int paramentry, const char *column);
    void writeColumn(int paramentry, const char *column, const QVariant &value);

    QString m_connectionName;
    QString m_fileName;
    QSqlDatabase FDConnection_SQLITEDB;
};

// The single instance created at program start.
extern TIniCfgDataModule *IniCfgDataModule;
