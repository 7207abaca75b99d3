#include "URowReader.h"

#include "UPardexaError.h"
#include "UStatementCache.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>

#include <cstring>

namespace {

// The names of a result's columns, upper-cased, by the statement's text.
// The Firebird driver's record() asks the database, with a statement of its
// own, for the precision of every decimal column each time it is called: a
// list of eight amounts read by name would run dozens of those for every
// read. The columns of a statement's result do not change while the program
// runs, so they are asked once per statement text.
const QStringList &ColumnNames(const QSqlQuery &q)
{
    // A bound on the texts kept: statements whose text carries a number
    // (older lookups) would otherwise add one entry per number.
    constexpr int kTextsKept = 1000;
    thread_local QHash<QString, QStringList> names;
    const QString text = q.lastQuery();
    auto it = names.constFind(text);
    if (it != names.constEnd())
        return *it;
    if (names.size() >= kTextsKept)
        names.clear();
    const QSqlRecord record = q.record();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i).toUpper();
    return *names.insert(text, columns);
}

} // namespace

bool FetchNext(QSqlQuery &q)
{
    if (q.next())
        return true;
    if (q.lastError().isValid())
        RaiseDatabaseError(q.lastError());
    return false;
}

TQueryRows ReadQueryRows(QSqlQuery &q)
{
    TQueryRows rows;
    rows.Fields = ColumnNames(q);
    const int columns = int(rows.Fields.size());
    while (FetchNext(q)) {
        QVector<QVariant> values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i)
            values << q.value(i);
        rows.Rows << values;
    }
    q.finish();
    return rows;
}

QDateTime DateTimeOrNull(const QVariant &v)
{
    return v.isNull() ? QDateTime() : v.toDateTime();
}

Money AmountOrZero(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromVariant(v);
}

bool TRowReader::Next()
{
    if (FetchNext(m_q))
        return true;
    m_q.finish();
    return false;
}

int TRowReader::index(const char *column)
{
    // The same literal is the same pointer: after the first row a column is
    // found by one comparison per name asked for before it.
    for (const Slot &slot : m_slots)
        if (slot.Name == column)
            return slot.Index;
    for (const Slot &slot : m_slots)
        if (std::strcmp(slot.Name, column) == 0) {
            m_slots.append({column, slot.Index});
            return slot.Index;
        }
    const int at = int(ColumnNames(m_q).indexOf(QString::fromLatin1(column).toUpper()));
    if (at < 0)
        throw EPardexaError(QStringLiteral("the result has no column ") + QLatin1String(column));
    m_slots.append({column, at});
    return at;
}

QVariant TRowReader::Value(const char *column)
{
    return m_q.value(index(column));
}

bool TRowReader::IsNull(const char *column)
{
    return m_q.isNull(index(column));
}

QString TRowReader::Text(const char *column)
{
    return Value(column).toString();
}

QString TRowReader::Trimmed(const char *column)
{
    return Value(column).toString().trimmed();
}

int TRowReader::Int(const char *column)
{
    return Value(column).toInt();
}

qint64 TRowReader::Int64(const char *column)
{
    return Value(column).toLongLong();
}

double TRowReader::Double(const char *column)
{
    return Value(column).toDouble();
}

Money TRowReader::Money(const char *column)
{
    return AmountOrZero(Value(column));
}

bool TRowReader::Bool(const char *column)
{
    return Value(column).toBool();
}

QDateTime TRowReader::DateTime(const char *column)
{
    return DateTimeOrNull(Value(column));
}

QDate TRowReader::Date(const char *column)
{
    const QVariant v = Value(column);
    return v.isNull() ? QDate() : v.toDate();
}
