#pragma once
// Column values by name, as an edited grid row hands over the columns the
// operator changed, and the write of such a change by the row's key.

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class TMyDataModule;

using TColumnValues = QVector<QPair<QString, QVariant>>;

// A column a list lets the operator edit, with the most characters it
// stores (0 for a flag).
struct TEditableColumn {
    QString name;
    int maxLength = 0;
};

// The set of columns a list may change.
const TEditableColumn *FindEditableColumn(const QVector<TEditableColumn> &columns, const QString &name);

// Writes the changed columns of one row in a transaction of its own: the
// row must match the key condition exactly once (keyName bound to key).
// Refused (False, nothing written) when a column is not one of the
// editable ones or a text is longer than its column stores.
bool WriteChangedColumns(TMyDataModule &dm, const QString &table, bool stampModifyTime, const QString &keyCondition,
                         const QString &keyName, qint64 key, const QVector<TEditableColumn> &editable,
                         const TColumnValues &changed);
