#pragma once
// The write convention of the clinic data module. Every write operation opens
// one WriteTransaction; it commits only when told to and rolls back when it
// goes out of scope otherwise, so no path leaves half a change behind. A
// transaction opened while another is active becomes a savepoint: its
// rollback undoes only its own work, and only the outermost commit makes the
// writes durable. A write opened inside a ReadTransaction is a savepoint of
// the read's transaction that commits (retaining the read) at its own commit.
//
// The statements a transaction runs are prepared once and reused for the
// rest of it, so a document of dozens of rows prepares each statement once.

#include "UKitSeal.h"

#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <stdexcept>

class Money;
class QIODevice;
class TMyDataModule;
class TSqlKit;

// Named parameters of one statement: {"DEPTNAME", value} binds :DEPTNAME.
using TBinds = QVector<QPair<QString, QVariant>>;

// Prepares a statement on a connection and binds its values by name. Every
// bound name must occur in the statement as ":NAME" (a misspelt name would
// otherwise leave its parameter NULL without a word); money (Money::toVariant)
// goes to the database as an exact decimal. Errors raise EPardexaError.
QSqlQuery PrepareStatement(const QSqlDatabase &db, const QString &sql, const TBinds &binds);
// Its two halves: the text as prepared (every bound name checked, money read
// as an exact decimal), and the values bound to a statement of that text.
QString PreparedStatementText(const QString &sql, const TBinds &binds);
void BindStatementValues(QSqlQuery &q, const TBinds &binds);

// How many rows a guarded statement must change.
enum class TRowGuard { None, AtLeastOne, ExactlyOne };

// The internal abort of a failed guard; its text is never shown to anyone.
class EGuardFailed : public std::runtime_error
{
public:
    explicit EGuardFailed(const char *what = "Error Message") : std::runtime_error(what) {}
};

class WriteTransaction
{
public:
    explicit WriteTransaction(TMyDataModule &dm);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Runs one statement of this transaction and returns the rows it changed.
    // A database error raises EPardexaError; a failed guard raises EGuardFailed.
    // A transaction that has ended runs nothing more: the statement would run
    // outside any transaction of ours.
    int Execute(const QString &sql, const TBinds &binds = {}, TRowGuard guard = TRowGuard::None);
    // Opens a read inside this transaction (sees its uncommitted changes).
    QSqlQuery Query(const QString &sql, const TBinds &binds = {});

    // Commits (outermost level) or releases the savepoint. Refused while an
    // inner level could not be undone: its half-done work must not become
    // durable.
    void Commit();
    int Level() const { return m_level; }
    TMyDataModule &DataModule() { return m_dm; }

private:
    void rollback() noexcept;
    void refuseWhenEnded() const;
    // Runs a statement of the transaction's own bookkeeping (savepoints).
    void control(const QString &sql);

    TMyDataModule &m_dm;
    TSqlKit &m_kit;
    QSqlDatabase m_db;
    int m_level;
    bool m_joinsRead = false; // the first write level inside a ReadTransaction
    bool m_released = false;  // its savepoint is released (the commit is under way)
    bool m_done = false;
};

// Refuses (ERefusal "金额超出范围") an amount outside the amount range
// (Money::isWithinAmountRange): the driver reads a stored decimal through
// double, and beyond that range it would read back wrong, or not at all.
void RequireAmountInRange(Money amount);

// Binding helpers that keep the data module's rules in one place.
namespace Bind {
// An amount as a write stores it: an exact decimal, refused outside the
// amount range (RequireAmountInRange). Every write of an amount binds it so.
QVariant Amount(Money amount);
// A text as the operations store it: leading and trailing blanks removed.
QVariant Text(const QString &value);
// The same, but an empty text is stored as NULL.
QVariant TextOrNull(const QString &value);
QVariant NullText();
QVariant NullInteger();
QVariant NullBlob();
QVariant Blob(const QByteArray &bytes);
// The pattern that finds the text anywhere in a column compared with
// "LIKE :P ESCAPE '\'": the text's own "%", "_" and "\" are escaped, so a
// typed wildcard matches only itself.
QVariant ContainsPattern(const QString &text);
} // namespace Bind

// The whole content of a stream from its start (empty for no stream): what
// the operations store of a picture, package or template.
QByteArray StreamContent(QIODevice *stream);

// A sequence, table or column name that may stand in a statement text.
bool IsSqlIdentifier(const QString &name);

// Builds the UPDATE of a change operation whose columns are optional values:
// only the given values become SET items, in the order they are added;
// R_LASTMODIFYTIME is always stamped unless the table keeps no stamp.
class TUpdateBuilder
{
public:
    explicit TUpdateBuilder(const QString &table, bool stampModifyTime = true);

    // Each column may be given once; a second use of a name (also as a key
    // bind) is refused, since the later value would silently win.
    // Texts are trimmed; with emptyAsNull a given empty text is written as NULL.
    TUpdateBuilder &Text(const QString &column, const std::optional<QString> &value, bool emptyAsNull = false);
    TUpdateBuilder &Value(const QString &column, const std::optional<QVariant> &value);
    template <class T>
    TUpdateBuilder &Value(const QString &column, const std::optional<T> &value)
    {
        return Value(column, value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt);
    }

    // A column the database computes in the statement itself (a stamp such as
    // LOCALTIMESTAMP); the expression is the program's own, never user input.
    TUpdateBuilder &Computed(const QString &column, const QString &expression);

    // Whether any column is given.
    bool HasValues() const { return !m_binds.isEmpty(); }
    // The statement for the key condition (e.g. "DEPTSN = :DEPTSN") and the
    // binds of the given values followed by the key's binds.
    QString Sql(const QString &keyCondition) const;
    TBinds Binds(const TBinds &keyBinds) const;

private:
    void claim(const QString &name);

    QString m_table;
    bool m_stamp;
    QStringList m_names;
    QStringList m_items;
    TBinds m_binds;
};
