/*
 * Binds a grid to a dataset, moves the dataset to the record with a given key, and turns down an
 * action the session has no right to.
 */
#include "UVisitLists.h"

#include "UGloDefinition.h"
#include "UjzqFunPack.h"

#include <QTableView>

TLinkGridToDataSource *LinkGrid(QObject *owner, const char *name, TMemDataSet *data,
                                const QVector<TLinkGridColumn> &columns, QTableView *grid)
{
    auto *link = new TLinkGridToDataSource(owner);
    link->setObjectName(QString::fromLatin1(name));
    link->SetDataSource(data);
    link->SetColumns(columns);
    link->SetGridControl(grid);
    return link;
}

bool StandOnKey(TMemDataSet *data, const QString &field, qint64 key)
{
    const int column = data->FindField(field);
    // The first match wins. A value that is no number reads as 0, so key 0 would match it.
    for (int r = 0; r < data->RecordCount(); ++r)
        if (data->Value(r, column).toLongLong() == key)
            return data->SetRecNo(r);
    return false;
}

bool RefusedWithoutRight(TmyUserSecurityData *usd, int right)
{
    // Without a session the action is refused as well, with an empty message.
    if (usd && usd->HasRight(right))
        return false;
    TjzqFunPack::MessageBox_Error(usd ? usd->NoPermitWarning(right) : QString());
    return true;
}
