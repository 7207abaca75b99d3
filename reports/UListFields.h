#pragma once
// How the list and query windows hold the rows of a read: in a TMemDataSet
// whose fields say how each column is kept and shown (an amount exact to
// 1/10000 and shown with three or two decimals, a flag shown as a tick, a
// date in the clinic's form). No widget here.

#include "UGridLink.h"
#include "UMoney.h"

#include <QString>
#include <QVector>

struct TQueryRows;

// Fields of the kinds the lists show.
TMemField TextField(const QString &name);
TMemField KeyField(const QString &name);     // a 64-bit number
TMemField IntegerField(const QString &name);
TMemField PriceField(const QString &name);   // an amount, "#0.000"
TMemField AmountField(const QString &name);  // an amount, "#0.00"
TMemField FlagField(const QString &name);    // "√" when set
TMemField DateTimeField(const QString &name, const QString &displayFormat);
TMemField DateField(const QString &name);    // a calendar day, "yyyy-MM-dd"

// The rows of a read in the order of the dataset's fields, each value taken
// from the column of the same name and kept as its field's kind; a column
// the read lacks is left empty.
QVector<QVector<QVariant>> RowsForFields(const TQueryRows &rows, const QVector<TMemField> &fields);
// Replaces the dataset's rows by those of the read (one change notice),
// keeps its index order and makes the first row current.
void LoadRows(TMemDataSet &dataSet, const TQueryRows &rows);
// Makes the row whose field holds the value current; false (current row
// left as it was) when no shown row holds it.
bool LocateRow(TMemDataSet &dataSet, const QString &field, const QVariant &value);

// The value of a field in the current row (an invalid QVariant when there
// is no current row or no such field).
QVariant CurrentValue(const TMemDataSet &dataSet, const QString &field);
// The same for an amount and a text (trimmed with the program's trim).
Money CurrentMoney(const TMemDataSet &dataSet, const QString &field);
QString CurrentText(const TMemDataSet &dataSet, const QString &field);
