#pragma once
// What the lists of the visit windows share: a grid bound to its dataset,
// the typed row behind the current record, standing on a row by its key,
// and the refusal of an action the operator has no right to.

#include "UGridLink.h"

#include <QVector>

class QTableView;
class TmyUserSecurityData;

// The dataset's field that holds each record's place in the typed rows.
inline const QString kRowField = QStringLiteral("ROW");

// Binds the columns of the dataset to the grid through a link of that name.
TLinkGridToDataSource *LinkGrid(QObject *owner, const char *name, TMemDataSet *data,
                                const QVector<TLinkGridColumn> &columns, QTableView *grid);

// Makes the record whose field holds the key current; false when none does.
bool StandOnKey(TMemDataSet *data, const QString &field, qint64 key);

// The typed row of the dataset's current record, none while the dataset is
// closed or empty.
template <class Row>
const Row *CurrentRow(const TMemDataSet *data, const QVector<Row> &rows)
{
    const int r = data->RecNo();
    if (!data->Active() || r < 0)
        return nullptr;
    const int index = data->Value(r, data->FindField(kRowField)).toInt();
    return index >= 0 && index < rows.size() ? &rows[index] : nullptr;
}

// True, after the refusal was shown in an error box, when the session does
// not hold the right.
bool RefusedWithoutRight(TmyUserSecurityData *usd, int right);
