/*
 * Runs writes on the main Firebird connection in nestable transactions, and builds the values and
 * UPDATE texts for them. The outermost level is a real database transaction; deeper levels are
 * savepoints inside it, tracked by a depth counter in the data module. Levels must end innermost
 * first, and a level that is not committed is rolled back by its destructor. The Sql() and Binds()
 * of one TUpdateBuilder belong together, since the placeholders of the first are filled from the
 * second.
 */
#include "UWriteTransaction.h"

#include "UMainDataModule.h"
#include "UPardexaError.h"

#include <QRegularExpression>
#include <QSqlError>

namespace {

// Level 1 has no savepoint, so level 2 uses SP1 and level 3 uses SP2.
QString savepointName(int level)
{
    return QStringLiteral("SP%1").arg(level - 1);
}

void bindAll(QSqlQuery &q, const TBinds &binds)
{
    for (const auto &bind : binds)
        q.bindValue(QLatin1Char(':') + bind.first, bind.second);
}

QString errorText(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

} // namespace

WriteTransaction::WriteTransaction(TMyDataModule &dm) : m_dm(dm), m_level(dm.m_TransactionDepth + 1)
{
    QSqlDatabase db = m_dm.FDConnection_MainFireBird.Database();
    if (m_level == 1) {
        if (!db.transaction())
            throw EPardexaError(errorText(db.lastError()));
    } else {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT ") + savepointName(m_level)))
            throw EPardexaError(errorText(q.lastError()));
    }
    // Raised after the start succeeded: a constructor that throws gets no destructor call, so
    // nothing would lower the counter again.
    m_dm.m_TransactionDepth = m_level;
}

WriteTransaction::~WriteTransaction()
{
    if (!m_done)
        rollback();
}

int WriteTransaction::Execute(const QString &sql, const TBinds &binds, TRowGuard guard)
{
    // A fresh statement every time: the Firebird driver ties a prepared
    // statement to the transaction that was active when it was prepared.
    QSqlQuery q(m_dm.FDConnection_MainFireBird.Database());
    if (!q.prepare(sql))
        throw EPardexaError(errorText(q.lastError()));
    bindAll(q, binds);
    if (!q.exec())
        throw EPardexaError(errorText(q.lastError()));
    const int rows = q.numRowsAffected();
    q.finish();
    // ExactlyOne refuses 0 rows and 2 rows alike. Qt's -1 for an unknown count fails both guards.
    // The throw itself undoes nothing; the changed rows go back when the transaction is rolled
    // back.
    if ((guard == TRowGuard::AtLeastOne && rows < 1) || (guard == TRowGuard::ExactlyOne && rows != 1))
        throw EGuardFailed();
    return rows;
}

QSqlQuery WriteTransaction::Query(const QString &sql, const TBinds &binds)
{
    return m_dm.OpenQuery(sql, binds);
}

void WriteTransaction::Commit()
{
    if (m_done)
        throw EPardexaError(QStringLiteral("transaction already ended"));
    // With levels 1 and 2 open the depth is 2, so committing level 1 throws until level 2 has
    // ended.
    if (m_dm.m_TransactionDepth != m_level)
        throw EPardexaError(QStringLiteral("transactions must end in the reverse order of their start"));
    QSqlDatabase db = m_dm.FDConnection_MainFireBird.Database();
    if (m_level == 1) {
        if (!db.commit())
            throw EPardexaError(errorText(db.lastError())); // destructor rolls back
    } else {
        QSqlQuery q(db);
        // Releasing keeps the changes but does not make them permanent; a rollback of an outer
        // level still undoes them.
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level)))
            throw EPardexaError(errorText(q.lastError()));
    }
    m_done = true;
    m_dm.m_TransactionDepth = m_level - 1;
}

void WriteTransaction::rollback() noexcept
{
    // The bookkeeping comes before the database calls, so the depth is right even when they throw.
    m_done = true;
    m_dm.m_TransactionDepth = m_level - 1;
    try {
        QSqlDatabase db = m_dm.FDConnection_MainFireBird.Database();
        if (m_level == 1) {
            db.rollback();
        } else {
            QSqlQuery q(db);
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_level));
            // ROLLBACK TO undoes the changes but leaves the savepoint standing; the release
            // removes it.
            q.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
        }
    } catch (...) {
        // A rollback that fails (a lost connection) leaves nothing committed.
    }
}

namespace Bind {
QVariant Text(const QString &value)
{
    return QVariant(value.trimmed());
}
QVariant TextOrNull(const QString &value)
{
    const QString t = value.trimmed();
    return t.isEmpty() ? NullText() : QVariant(t);
}
QVariant NullText()
{
    // A null that still carries its type, unlike a plain QVariant().
    return QVariant(QMetaType::fromType<QString>());
}
QVariant NullInteger()
{
    return QVariant(QMetaType::fromType<int>());
}
QVariant NullBlob()
{
    return QVariant(QMetaType::fromType<QByteArray>());
}
QVariant Blob(const QByteArray &bytes)
{
    return bytes.isEmpty() ? NullBlob() : QVariant(bytes);
}
} // namespace Bind

bool IsSqlIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9_$]{1,63}$"));
    return re.match(name).hasMatch();
}

QString QuotedSqlText(const QString &value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

TUpdateBuilder::TUpdateBuilder(const QString &table, bool stampModifyTime)
    : m_table(table), m_stamp(stampModifyTime)
{
    if (!IsSqlIdentifier(table))
        throw EPardexaError(QStringLiteral("invalid table name: ") + table);
}

// An absent value leaves the column untouched, whereas an empty text is written, as NULL if
// emptyAsNull is set.
TUpdateBuilder &TUpdateBuilder::Text(const QString &column, const std::optional<QString> &value, bool emptyAsNull)
{
    if (!value)
        return *this;
    return Value(column, emptyAsNull ? Bind::TextOrNull(*value) : Bind::Text(*value));
}

TUpdateBuilder &TUpdateBuilder::Value(const QString &column, const std::optional<QVariant> &value)
{
    if (!IsSqlIdentifier(column))
        throw EPardexaError(QStringLiteral("invalid column name: ") + column);
    if (!value)
        return *this;
    // The column name doubles as the placeholder name, so a key bind needs a name that no set
    // column uses.
    m_items << column + QStringLiteral(" = :") + column;
    m_binds.append({column, *value});
    return *this;
}

// The expression enters the SQL as it stands and adds no bind; a placeholder in it must get its
// value through keyBinds.
TUpdateBuilder &TUpdateBuilder::Computed(const QString &column, const QString &expression)
{
    if (!IsSqlIdentifier(column))
        throw EPardexaError(QStringLiteral("invalid column name: ") + column);
    m_items << column + QStringLiteral(" = ") + expression;
    return *this;
}

// Needs the stamp or at least one column. A stamped table T with column A and key "B = :B" gives
// UPDATE T SET R_LASTMODIFYTIME = LOCALTIMESTAMP, A = :A WHERE B = :B.
QString TUpdateBuilder::Sql(const QString &keyCondition) const
{
    QStringList items;
    if (m_stamp)
        items << QStringLiteral("R_LASTMODIFYTIME = LOCALTIMESTAMP");
    items << m_items;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table, items.join(QStringLiteral(", ")), keyCondition);
}

TBinds TUpdateBuilder::Binds(const TBinds &keyBinds) const
{
    return m_binds + keyBinds;
}
