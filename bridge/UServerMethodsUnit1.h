#pragma once
// The methods the Android apps call through the bridge, by the names the
// apps use. The apps carry their own SQL; every statement passes the
// statement gate before it reaches the database, and every value arrives as
// a bound parameter. Failures are folded into each method's failure value
// (the empty number, JSON null, [], false) as the apps expect them; only
// GetDataBySQL, a malformed batch and a failing commit or rollback end a
// call with an error.
//
// The database work itself sits behind TBridgeDatabase: the bridge's worker
// thread owns the one object of each and runs one call at a time.

#include "UBridgeJson.h"
#include "UBridgeParams.h"
#include "UFireDACStorage.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <stdexcept>

// A call that ends with an error to the app; its text goes to the app.
class EBridgeCallError : public std::runtime_error
{
public:
    explicit EBridgeCallError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A statement that has passed the gate, with its bound values.
struct TBridgeStatement {
    QString Sql;          // as it goes to the database (TStatementCheck::Text)
    TBridgeParams Params;
    QStringList Names;    // the names it uses (TStatementCheck::Names)
    bool SelectsAll = false;
};

// What the methods need of the database. Every failure raises
// EBridgeCallError with the database's message.
class TBridgeDatabase
{
public:
    virtual ~TBridgeDatabase() = default;
    // The first column of the first row of a SELECT: an invalid QVariant
    // when there is no row, a null one for NULL.
    virtual QVariant LookupFirstValue(const TBridgeStatement &statement) = 0;
    // One statement that commits on its own; the rows it affected.
    virtual qint64 Execute(const TBridgeStatement &statement) = 0;
    // The statements in order in one transaction, stopping at the first that
    // fails. It commits when every statement succeeded and commit is asked
    // for, and rolls back otherwise. Answers the index of the failed
    // statement, or -1. A failing commit or rollback raises.
    virtual int ExecuteBatch(const QVector<TBridgeStatement> &statements, bool commit) = 0;
    // The rows of a SELECT with the types of its columns.
    virtual TFDDataSetTable OpenDataSet(const TBridgeStatement &statement) = 0;
};

// What the last call ran, for the bridge's log: never a value.
struct TBridgeCallNote {
    QString Shape;        // the statement's shape (the first one of a batch)
    int Statements = 0;   // statements run
    qint64 Rows = -1;     // rows read or affected (-1: none)
    QString Outcome;      // "ok", the failure value given, or why refused
};

class TServerMethods1
{
public:
    explicit TServerMethods1(TBridgeDatabase &database);

    QString EchoString(const QString &Value);
    QString ReverseString(const QString &Value);
    TJsonValue SQLLookup_Singleton_DateTime(const TJsonValue &sqlstr);
    TJsonValue SQLLookup_Singleton_Integer(const TJsonValue &sqlstr);
    TJsonValue SQLLookup_Singleton_String(const TJsonValue &sqlstr);
    TJsonValue SQLLookup_Singleton_Double(const TJsonValue &sqlstr);
    TJsonValue SQLLookup_Singleton_BLOB(const TJsonValue &sqlstr);
    TJsonValue SQLExec(const TJsonValue &sqlstr, const TJsonValue &paralist);
    // Raises EBridgeCallError for a malformed element and a failing commit or
    // rollback.
    TJsonValue SQLExec_Batch(const TJsonValue &batch_sqlstr, const TJsonValue &batch_paralist);
    TJsonValue GETDB3TierVer1And2();
    // Raises EBridgeCallError with the database's message on any failure.
    TFDJSONDataSets GetDataBySQL(const TJsonValue &sqlstr, const TJsonValue &paralist);

    const TBridgeCallNote &LastCall() const { return m_note; }

private:
    enum class LookupKind { DateTime, Integer, String, Double, Blob };
    TJsonValue lookup(const TJsonValue &sqlstr, LookupKind kind);
    // The statement of a JSON string that passes the gate for that use, with
    // its bindings; false (the note says why) otherwise.
    bool prepare(const TJsonValue &sqlstr, const TJsonValue *paralist, bool readUse, TBlobParams blobs,
                 TBridgeStatement &statement);

    TBridgeDatabase &m_db;
    TBridgeCallNote m_note;
};

// How a lookup's value reads as each kind; false when it cannot be
// converted (text in the integer lookup). NULL reads as 0, "" or no bytes.
bool LookupValueAsSerial(const QVariant &v, double &serial);
bool LookupValueAsInteger(const QVariant &v, qint32 &value);
bool LookupValueAsText(const QVariant &v, QString &text);
bool LookupValueAsDouble(const QVariant &v, double &value);
bool LookupValueAsBytes(const QVariant &v, QByteArray &bytes);

// The message that refuses a statement the gate does not let through.
QString StatementRefusedMessage(const QString &why);
