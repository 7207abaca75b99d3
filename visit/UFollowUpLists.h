#pragma once
// The lists of follow-ups the two follow-up windows show: one dataset shape
// for every list (each grid binds the columns it shows), the birth date
// shown as an age.

#include "UFollowUpData.h"

#include <QVector>

class QTableView;
class QWidget;
class TLinkGridToDataSource;
class TMemDataSet;

// A dataset with every column of a follow-up and the row's place in the list.
TMemDataSet *FollowUpDataSet(QObject *owner, const char *name);
// Fills the dataset with the rows and makes the row with that number
// current (the first row when none has it).
void ShowFollowUps(TMemDataSet *dataSet, const QVector<TFollowUpRow> &rows, qint64 standOn = -1);
// The row of the dataset's current record, none while it is empty or closed.
const TFollowUpRow *CurrentFollowUp(const TMemDataSet *dataSet, const QVector<TFollowUpRow> &rows);
