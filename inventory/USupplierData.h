#pragma once
// The supplier list of the supplier window: every supplier, a new supplier
// by name, and the columns changed in the grid written by key. No widget
// here.

#include "UChangedColumns.h"
#include "UMainDataModule.h"

#include <QString>
#include <optional>

class TSupplierData
{
public:
    explicit TSupplierData(TMyDataModule &dm) : m_dm(dm) {}

    // Every supplier by number, every column.
    TQueryRows ReadSuppliers();
    // The supplier whose name, blanks around it removed, is exactly this.
    std::optional<qint64> SupplierNamed(const QString &name);
    // A new enabled supplier with the name and search code, a new GUID and
    // the server's time; its number, or -1 (also for a name in use).
    qint64 AddSupplier(const QString &name, const QString &jsm);
    // Writes the changed columns of a supplier, only those the grid edits
    // (every one but the number and the name) and only of a supplier that
    // is not built in. The stamp keeps the time the supplier was added.
    bool UpdateSupplier(qint64 gonghuoshangsn, const TColumnValues &changed);

    // The columns the grid edits, with the most characters each stores.
    static const QVector<TEditableColumn> &EditableColumns();
    // The longest name a supplier can have.
    static constexpr int kNameMax = 100;
    static constexpr int kSearchCodeMax = 10;

private:
    TMyDataModule &m_dm;
};
