#include "UQueryRows.h"

#include "UPardexaError.h"
#include "UStatementCache.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QVariant TQueryRows::Value(int row, const QString &field) const
{
    const int column = FieldIndex(field);
    if (row < 0 || row >= Rows.size() || column < 0 || column >= Rows.at(row).size())
        return QVariant();
    return Rows.at(row).at(column);
}

TQueryRows ReadQueryRows(QSqlQuery &q)
{
    TQueryRows rows;
    const QSqlRecord record = q.record();
    const int columns = record.count();
    for (int i = 0; i < columns; ++i)
        rows.Fields << record.fieldName(i).toUpper();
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

bool FetchNext(QSqlQuery &q)
{
    if (q.next())
        return true;
    if (q.lastError().isValid())
        throw EPardexaError(DatabaseErrorText(q.lastError()));
    return false;
}

QDateTime DateTimeOrNull(const QVariant &v)
{
    return v.isNull() ? QDateTime() : v.toDateTime();
}

Money AmountOrZero(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromVariant(v);
}
