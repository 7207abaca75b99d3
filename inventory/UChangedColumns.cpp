#include "UChangedColumns.h"

#include "UMainDataModule.h"

const TEditableColumn *FindEditableColumn(const QVector<TEditableColumn> &columns, const QString &name)
{
    for (const TEditableColumn &c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool WriteChangedColumns(TMyDataModule &dm, const QString &table, bool stampModifyTime, const QString &keyCondition,
                         const QString &keyName, qint64 key, const QVector<TEditableColumn> &editable,
                         const TColumnValues &changed)
{
    TUpdateBuilder update(table, stampModifyTime);
    for (const auto &column : changed) {
        const TEditableColumn *known = FindEditableColumn(editable, column.first);
        if (!known)
            return false;
        if (known->maxLength > 0 && column.second.toString().size() > known->maxLength)
            return false;
        update.Value(column.first, std::optional<QVariant>(column.second));
    }
    if (!update.HasValues())
        return true;
    return dm.RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(update.Sql(keyCondition), update.Binds({{keyName, key}}), TRowGuard::ExactlyOne);
    });
}
