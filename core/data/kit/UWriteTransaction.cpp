#include "UWriteTransaction.h"

#include "UMainDataModule.h"
#include "UMoney.h"
#include "UPardexaError.h"
#include "UStatementCache.h"
#include "USqlKit.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QSqlError>

namespace {

QString savepointName(int level)
{
    return QStringLiteral("SP%1").arg(level - 1);
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The positions of ":NAME" in the statement (not of a longer name that
// begins with it).
QList<qsizetype> placeholderPositions(const QString &sql, const QString &name)
{
    QList<qsizetype> found;
    const QString marker = QLatin1Char(':') + name;
    for (qsizetype at = sql.indexOf(marker); at >= 0; at = sql.indexOf(marker, at + 1)) {
        const qsizetype end = at + marker.size();
        if (end >= sql.size() || !isNameChar(sql.at(end)))
            found << at;
    }
    return found;
}

} // namespace

WriteTransaction::WriteTransaction(TMyDataModule &dm)
    : m_dm(dm), m_kit(SqlKit(dm)), m_db(m_kit.Database()), m_level(m_kit.m_TransactionDepth + 1)
{
    if (m_level > 1 && m_kit.m_TransactionBroken)
        throw EPardexaError(QStringLiteral("the enclosing transaction could not undo an inner level"));
    if (m_level == 1)
        m_kit.m_TransactionBroken = false;
    if (m_level == 1 && !m_kit.m_ReadTransactionOpen) {
        if (!m_db.transaction())
            throw EPardexaError(DatabaseErrorText(m_db.lastError()));
    } else {
        // Inside a read the write is a savepoint as well, so that its
        // rollback undoes its own work and leaves the read going. A read
        // still in its read-only transaction goes on in a read-write one
        // from here: it sees the state of this moment and the write.
        m_joinsRead = m_level == 1;
        if (m_joinsRead && m_kit.m_ReadOnly) {
            m_kit.m_Statements.Clear();
            if (!m_db.commit())
                throw EPardexaError(DatabaseErrorText(m_db.lastError()));
            m_kit.m_ReadOnly = false;
            if (!m_db.transaction()) {
                // The read has lost its transaction: it ends as a read would.
                m_kit.m_ReadTransactionOpen = false;
                throw EPardexaError(DatabaseErrorText(m_db.lastError()));
            }
        }
        control(QStringLiteral("SAVEPOINT ") + savepointName(m_level));
    }
    m_kit.m_TransactionDepth = m_level;
}

WriteTransaction::~WriteTransaction()
{
    if (!m_done)
        rollback();
}

void WriteTransaction::refuseWhenEnded() const
{
    if (m_done)
        throw EPardexaError(QStringLiteral("transaction already ended"));
}

QString PreparedStatementText(const QString &sql, const TBinds &binds)
{
    QString text = sql;
    for (const auto &bind : binds) {
        const QList<qsizetype> at = placeholderPositions(text, bind.first);
        if (at.isEmpty())
            throw EPardexaError(QStringLiteral("the statement has no parameter :") + bind.first);
        if (bind.second.metaType() != QMetaType::fromType<Money>())
            continue;
        // The parameter becomes text, which the database turns into the
        // exact decimal; the driver's own path goes through double.
        const QString exact = QStringLiteral("CAST(CAST(:%1 AS VARCHAR(32)) AS NUMERIC(18,4))").arg(bind.first);
        for (auto it = at.crbegin(); it != at.crend(); ++it)
            text.replace(*it, bind.first.size() + 1, exact);
    }
    return text;
}

void BindStatementValues(QSqlQuery &q, const TBinds &binds)
{
    for (const auto &bind : binds) {
        const QVariant value = bind.second.metaType() == QMetaType::fromType<Money>()
            ? QVariant(bind.second.value<Money>().toDecimalText())
            : bind.second;
        q.bindValue(QLatin1Char(':') + bind.first, value);
    }
}

QSqlQuery PrepareStatement(const QSqlDatabase &db, const QString &sql, const TBinds &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(PreparedStatementText(sql, binds)))
        throw EPardexaError(DatabaseErrorText(q.lastError()));
    BindStatementValues(q, binds);
    return q;
}

void WriteTransaction::control(const QString &sql)
{
    m_kit.m_Statements.Run(m_db, sql, {}).finish();
}

int WriteTransaction::Execute(const QString &sql, const TBinds &binds, TRowGuard guard)
{
    refuseWhenEnded();
    QSqlQuery &q = m_kit.m_Statements.Run(m_db, sql, binds);
    const int rows = q.numRowsAffected();
    q.finish();
    if ((guard == TRowGuard::AtLeastOne && rows < 1) || (guard == TRowGuard::ExactlyOne && rows != 1))
        throw EGuardFailed();
    return rows;
}

QSqlQuery WriteTransaction::Query(const QString &sql, const TBinds &binds)
{
    refuseWhenEnded();
    return m_kit.OpenQuery(sql, binds);
}

void WriteTransaction::Commit()
{
    refuseWhenEnded();
    if (m_kit.m_TransactionDepth != m_level)
        throw EPardexaError(QStringLiteral("transactions must end in the reverse order of their start"));
    // An inner level whose work could not be undone is still in the
    // transaction: committing now would store half an operation.
    if (m_kit.m_TransactionBroken)
        throw EPardexaError(QStringLiteral("an inner level of this transaction could not be undone"));
    if (m_level == 1 && !m_joinsRead) {
        // The kept statements cannot outlive the transaction.
        m_kit.m_Statements.Clear();
        if (!m_db.commit())
            throw EPardexaError(DatabaseErrorText(m_db.lastError())); // destructor rolls back
    } else {
        control(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
        m_released = true;
        // The write is durable now; the read keeps its transaction, its view
        // and its statements.
        if (m_joinsRead)
            control(QStringLiteral("COMMIT RETAIN"));
    }
    m_done = true;
    m_kit.m_TransactionDepth = m_level - 1;
}

void WriteTransaction::rollback() noexcept
{
    m_done = true;
    m_kit.m_TransactionDepth = m_level - 1;
    try {
        if (m_level == 1 && !m_joinsRead) {
            m_kit.m_Statements.Clear();
            m_db.rollback();
            m_kit.m_TransactionBroken = false;
            return;
        }
        bool undone = false;
        if (!m_released) {
            try {
                control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_level));
                undone = true;
                control(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
            } catch (...) {
                // Whatever stopped the savepoint's undo, the level is handled
                // below as one that could not be undone.
            }
        }
        if (undone)
            return;
        if (m_joinsRead) {
            // The write's work could not be taken back alone: the read's
            // transaction would commit it at its end. Throw the whole
            // transaction away and let the read go on in a new one.
            m_kit.m_Statements.Clear();
            m_db.rollback();
            m_kit.m_TransactionBroken = false;
            m_db.transaction(); // read-write: the read has had a write
        } else {
            m_kit.m_TransactionBroken = true; // the outermost commit must refuse
        }
    } catch (...) {
        // The rollback runs from a destructor and must not throw. A rollback that fails (a lost connection) leaves nothing committed
        // at the outermost level; an inner level keeps the outer one from
        // committing.
        if (m_level > 1)
            m_kit.m_TransactionBroken = true;
    }
}

void RequireAmountInRange(Money amount)
{
    if (!amount.isWithinAmountRange())
        throw ERefusal(kReasonAmountOutOfRange);
}

namespace Bind {
QVariant Amount(Money amount)
{
    RequireAmountInRange(amount);
    return amount.toVariant();
}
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
QVariant ContainsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() * 2 + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return QVariant(escaped);
}
} // namespace Bind

QByteArray StreamContent(QIODevice *stream)
{
    if (!stream)
        return QByteArray();
    if (!stream->isOpen())
        stream->open(QIODevice::ReadOnly);
    stream->seek(0);
    return stream->readAll();
}

bool IsSqlIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9_$]{1,63}$"));
    return re.match(name).hasMatch();
}

TUpdateBuilder::TUpdateBuilder(const QString &table, bool stampModifyTime)
    : m_table(table), m_stamp(stampModifyTime)
{
    if (!IsSqlIdentifier(table))
        throw EPardexaError(QStringLiteral("invalid table name: ") + table);
    if (m_stamp)
        m_names << QStringLiteral("R_LASTMODIFYTIME");
}

TUpdateBuilder &TUpdateBuilder::Text(const QString &column, const std::optional<QString> &value, bool emptyAsNull)
{
    if (!value)
        return *this;
    return Value(column, emptyAsNull ? Bind::TextOrNull(*value) : Bind::Text(*value));
}

void TUpdateBuilder::claim(const QString &name)
{
    if (m_names.contains(name))
        throw EPardexaError(QStringLiteral("column or parameter given twice: ") + name);
    m_names << name;
}

TUpdateBuilder &TUpdateBuilder::Value(const QString &column, const std::optional<QVariant> &value)
{
    if (!IsSqlIdentifier(column))
        throw EPardexaError(QStringLiteral("invalid column name: ") + column);
    if (!value)
        return *this;
    claim(column);
    m_items << column + QStringLiteral(" = :") + column;
    m_binds.append({column, *value});
    return *this;
}

TUpdateBuilder &TUpdateBuilder::Computed(const QString &column, const QString &expression)
{
    if (!IsSqlIdentifier(column))
        throw EPardexaError(QStringLiteral("invalid column name: ") + column);
    claim(column);
    m_items << column + QStringLiteral(" = ") + expression;
    return *this;
}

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
    for (const auto &key : keyBinds)
        if (m_names.contains(key.first))
            throw EPardexaError(QStringLiteral("column or parameter given twice: ") + key.first);
    return m_binds + keyBinds;
}
