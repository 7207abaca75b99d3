#pragma once
// Reading the rows of an executed query: every fetch checked, every column
// named. A column added to a SELECT never shifts the values read after it,
// and a misspelt column fails the first time it is asked for.

#include "UKitSeal.h"
#include "UMoney.h"
#include "UQueryRows.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

// The next row of an executed query: false at the end of its rows. Firebird
// works out a row's expressions and some of its conditions only when the row
// is fetched, so a division by zero, an overflow or a lock conflict in a
// later row, or a lost connection, ends the rows early with an error; that
// raises EPardexaError with the database's message, as a failed statement
// does, so no caller takes the rows before it for the whole result.
bool FetchNext(QSqlQuery &q);

// Fetches every row of an executed query, then finishes it.
TQueryRows ReadQueryRows(QSqlQuery &q);

// Column values as the documents read them: a NULL date-time is an invalid
// QDateTime (printed empty, never as the driver's zero date), a NULL amount
// is 0.
QDateTime DateTimeOrNull(const QVariant &v);
Money AmountOrZero(const QVariant &v);

// The rows of one executed query, read by column name:
//
//     TRowReader row(q);
//     while (row.Next())
//         list << TItem{row.Int64("MLSN"), row.Trimmed("MC"), row.Money("DJ_SJ")};
//
// A name is looked up in the result's columns the first time it is asked
// for (any letter case, as Firebird reports names in capitals) and by its
// position from then on; a name the result does not have raises
// EPardexaError naming it. Pass names as string literals: the reader keeps
// the pointer, not a copy.
//
// NULL reads as: Text/Trimmed "", Int/Int64/Double 0, Money 0, Bool false,
// DateTime/Date invalid; IsNull tells NULL apart, Value gives the raw value.
// Fetch errors raise EPardexaError (FetchNext). The query is finished when
// Next() answers false and when the reader goes, so no transaction stays
// open behind a read and a kept statement is free for its next use.
class TRowReader
{
public:
    explicit TRowReader(QSqlQuery &q) : m_q(q) {}
    ~TRowReader() { m_q.finish(); }
    TRowReader(const TRowReader &) = delete;
    TRowReader &operator=(const TRowReader &) = delete;

    bool Next();

    QVariant Value(const char *column);
    bool IsNull(const char *column);
    QString Text(const char *column);    // as stored (CHAR columns keep their padding)
    QString Trimmed(const char *column); // blanks at both ends removed
    int Int(const char *column);
    qint64 Int64(const char *column);
    double Double(const char *column);
    ::Money Money(const char *column);
    bool Bool(const char *column);
    QDateTime DateTime(const char *column);
    QDate Date(const char *column);

private:
    int index(const char *column);

    struct Slot {
        const char *Name;
        int Index;
    };
    QSqlQuery &m_q;
    QVarLengthArray<Slot, 24> m_slots;
};
