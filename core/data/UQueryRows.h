#pragma once
// The rows of one read, with its column names: what the list windows and
// the pickers load into their grids. A read hands over every row it fetched
// and closes, so no read transaction stays open behind a grid.

#include "UMoney.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlQuery;

struct TQueryRows {
    QStringList Fields; // upper-case column names, in the statement's order
    QVector<QVector<QVariant>> Rows;

    int FieldIndex(const QString &name) const { return int(Fields.indexOf(name)); }
    // The value of a named column; an invalid QVariant for an unknown column
    // or row.
    QVariant Value(int row, const QString &field) const;
};

// Fetches every row of an executed query, then finishes it.
TQueryRows ReadQueryRows(QSqlQuery &q);

// The next row of an executed query: false at the end of its rows. Firebird
// works out a row's expressions and some of its conditions only when the row
// is fetched, so a division by zero, an overflow or a lock conflict in a
// later row, or a lost connection, ends the rows early with an error; that
// raises EPardexaError with the database's message, as a failed statement
// does, so no caller takes the rows before it for the whole result.
bool FetchNext(QSqlQuery &q);

// Column values as the documents read them: a NULL date-time is an invalid
// QDateTime (printed empty, never as the driver's zero date), a NULL amount
// is 0.
QDateTime DateTimeOrNull(const QVariant &v);
Money AmountOrZero(const QVariant &v);
