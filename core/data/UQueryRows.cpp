/*
 * Reads one cell by row number and column name, checking both against bounds.
 */
#include "UQueryRows.h"

QVariant TQueryRows::Value(int row, const QString &field) const
{
    const int column = FieldIndex(field);
    if (row < 0 || row >= Rows.size() || column < 0 || column >= Rows.at(row).size())
        return QVariant();
    return Rows.at(row).at(column);
}
