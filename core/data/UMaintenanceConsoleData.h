#pragma once
// The maintenance console's database side. Running the SQL the maintainer
// types is the console's purpose; it does so on a connection of its own, so
// that its transaction (committed or rolled back from the console) is never
// the program's.

#include "UMainDataModule.h"
#include "USqlScriptSplitter.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <utility>

// Where the rows of a query can be written back: the one table all its
// table columns come from, by that table's primary key. A result that cannot
// be written back says why.
struct TConsoleEditTarget {
    QString Table;
    QVector<QString> ColumnOf;  // per result column: its column of Table, empty when not editable
    QVector<bool> Character;    // per result column: a character column (an empty text stays '')
    QVector<int> KeyColumns;    // the result columns holding Table's primary key, in key order
    QStringList KeyNames;       // the key's column names, in key order
    QString ReadOnlyReason;     // empty when the rows can be written back
    bool Editable() const { return ReadOnlyReason.isEmpty(); }
};

class QSqlDatabase;

// The rows of a query as the console's grid shows them.
struct TConsoleResult {
    QStringList Columns;
    QVector<QVector<QVariant>> Rows;
    bool Truncated = false; // more rows than RowLimit
    TConsoleEditTarget Target;
};

// The changed cells of one row: the row's key as read, and the new values
// by result column (a null value writes NULL).
struct TConsoleRowEdit {
    QVector<QVariant> Key;
    QVector<std::pair<int, QVariant>> Changes;
};

// What the structure tree is built from, read from the system tables (user
// objects only, names trimmed). Flags the engine may leave NULL are invalid
// QVariants.
struct TStructColumnRow {
    QString Table;
    QString Column;
    int FieldType = 0;
    QVariant SubType;
    int ByteLength = 0;
    QVariant CharLength;
    QVariant Precision;
    int Scale = 0;
    bool NotNull = false;
};
struct TStructIndexRow {
    QString Table;
    QString Name;
    QVariant Inactive;
};
struct TStructTriggerRow {
    QString Table;
    QString Name;
    int Position = 0;
    qint64 Type = 0;
    QVariant Inactive;
};
struct TStructSequenceRow {
    QString Name;
    qint64 InitialValue = 0;
    qint64 Increment = 1;
};
struct TStructProcedureRow {
    QString Procedure;
    QString Parameter; // empty for a procedure without parameters
    QVariant Number;
    QVariant ParameterType;
};
struct TStructFunctionRow {
    QString Name;
    QVariant LegacyFlag;
};
struct TDbStructure {
    QVector<TStructColumnRow> Columns; // by table, then column position
    QVector<TStructIndexRow> Indices;  // by table, then index id
    QVector<TStructTriggerRow> Triggers;
    QVector<TStructSequenceRow> Sequences;
    QVector<TStructProcedureRow> Procedures;
    QVector<TStructFunctionRow> Functions;
};

class TMaintenanceConsoleData
{
public:
    // The console's connection opens with the main connection's parameters
    // on first use.
    explicit TMaintenanceConsoleData(TMyDataModule &dm);
    // Rolls back what the console left open and closes its connection.
    ~TMaintenanceConsoleData();
    TMaintenanceConsoleData(const TMaintenanceConsoleData &) = delete;
    TMaintenanceConsoleData &operator=(const TMaintenanceConsoleData &) = delete;

    static constexpr int RowLimit = 100000;

    // Runs a statement that returns rows and reads them (at most RowLimit).
    // A statement that returns no rows is refused before it runs. Errors
    // raise EPardexaError with the database's message.
    TConsoleResult RunSelect(const QString &sql);
    // Writes the edited rows of a result back into its table, each by its
    // primary key, all in one transaction of the console's connection: every
    // row or, on the first error (the database's, or a row that is no longer
    // there), none. Values go to the database as text, which converts them
    // to the column's type or refuses them.
    void PostEdits(const TConsoleEditTarget &target, const QVector<TConsoleRowEdit> &rows);

    // A value read from the database as text: as the grid shows it, and as
    // the database takes it back for the column it came from (exact decimals
    // reach the driver as doubles: as written, to 15 digits; times to the
    // millisecond). Empty for NULL.
    static QString ValueText(const QVariant &value);

    // The number of rows of a query, counted by the database.
    qint64 CountRows(const QString &sql);
    // Runs one statement in the console's transaction and commits it; the
    // rows it changed. On an error the transaction is rolled back and the
    // error raised.
    int Execute(const QString &sql);
    // Commit and roll back the console's open transaction (nothing when
    // none is open).
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    // Runs the steps of a script in one transaction; a COMMIT step commits
    // what came before and goes on in a new one. The first error rolls back
    // what was not committed yet and raises, naming the line.
    void RunScript(const QVector<TScriptStep> &steps, const std::function<void(const TScriptStep &)> &progress = {});

    // Switches every non-unique user index on or off in one transaction: all
    // of them or, on any error, none.
    void SetAllIndicesActive(bool active);

    TDbStructure ReadStructure();

    // The database server's current time (through the program's own lookup).
    QDateTime ServerNow();

private:
    QSqlDatabase database();
    void begin();
    // Where the rows of a statement come from, as the engine describes it.
    TConsoleEditTarget describeEditTarget(const QString &sql);

    TMyDataModule &m_dm;
    TFDConnection m_connection;
    bool m_inTransaction = false;
};
