#pragma once
// Column values by name, as an edited grid row hands over the columns the
// operator changed, and the write of such a change by the row's key.

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class TMyDataModule;
struct TOperation;

using TColumnValues = QVector<QPair<QString, QVariant>>;

// A column a list lets the operator edit, with the most characters it
// stores (0 for a flag).
struct TEditableColumn {
    QString name;
    int maxLength = 0;
};

// The set of columns a list may change.
const TEditableColumn *FindEditableColumn(const QVector<TEditableColumn> &columns, const QString &name);

// Writes the changed columns of one row as the operation (data code only):
// the row must match the key condition, whose parameters are the
// operation's keys, exactly once. Refused (False, nothing written) when a
// column is not one of the editable ones or a text is longer than its column
// stores.
bool WriteChangedColumns(TMyDataModule &dm, const TOperation &operation, const QString &table, bool stampModifyTime,
                         const QString &keyCondition, const QVector<TEditableColumn> &editable,
                         const TColumnValues &changed);
