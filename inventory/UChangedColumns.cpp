/*
 * Writes the changed columns of one row as a single UPDATE inside one write operation. Each column
 * is looked up in the editable list and measured before it joins the statement, and a refusal is
 * thrown, which ends the whole operation rather than skipping that column.
 */
#include "UChangedColumns.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"

const TEditableColumn *FindEditableColumn(const QVector<TEditableColumn> &columns, const QString &name)
{
    // The match is exact, letter case included.
    for (const TEditableColumn &c : columns)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool WriteChangedColumns(TMyDataModule &dm, const TOperation &operation, const QString &table, bool stampModifyTime,
                         const QString &keyCondition, const QVector<TEditableColumn> &editable,
                         const TColumnValues &changed)
{
    return SqlKit(dm).RunWriteOperation(operation, [&](WriteTransaction &tx) {
        TUpdateBuilder update(table, stampModifyTime);
        for (const auto &column : changed) {
            // A column name cannot be a bound parameter, so it must be a listed one.
            const TEditableColumn *known = FindEditableColumn(editable, column.first);
            if (!known)
                throw ERefusal(_ucsvShuRu_LanMuBuNengXiuGai);
            if (known->maxLength > 0 && column.second.toString().size() > known->maxLength)
                throw ERefusal(_ucsvShuRu_NeiRongGuoChang);
            update.Value(column.first, std::optional<QVariant>(column.second));
        }
        // An empty change ends here without an UPDATE.
        if (!update.HasValues())
            return;
        // The operation's key names double as the parameter names in keyCondition.
        TBinds keys;
        for (const TOperation::TKey &key : operation.Keys)
            keys.append({QString::fromLatin1(key.Name), key.Value});
        tx.Execute(update.Sql(keyCondition), update.Binds(keys), TRowGuard::ExactlyOne);
    });
}
