#pragma once
// The rows of one read, with its column names: what the list windows and
// the pickers load into their grids. A read hands over every row it fetched
// and closes, so no read transaction stays open behind a grid.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct TQueryRows {
    QStringList Fields; // upper-case column names, in the statement's order
    QVector<QVector<QVariant>> Rows;

    int FieldIndex(const QString &name) const { return int(Fields.indexOf(name)); }
    // The value of a named column; an invalid QVariant for an unknown column
    // or row.
    QVariant Value(int row, const QString &field) const;
};
