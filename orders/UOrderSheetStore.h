#pragma once
// Loading an order sheet and saving it with its optional push to the
// backlog: what the order-writing frame and the patient's order list share.

#include "UOrderSheetModel.h"

#include <QDateTime>
#include <QString>

class TMyDataModule;
class TmyUserSecurityData;

// The numbers of line ids, in-group places and groups (NewOrderLineId).
TNumberSource OrderSheetNumbers(TMyDataModule &dm);

// Replaces the model's rows by those of the source, as a load sets them.
void LoadOrderSheet(TMyDataModule &dm, TOrderSheetModel &model, TOrderSheetSource source, qint64 id);

// The header and patient of an order being saved.
struct TOrderSheetSave {
    qint64 patient = -1;
    QString patientName;
    QString patientSex;
    QDateTime time;
    QString advice; // trailing blanks are not kept
    QString diagnosis;
    QString icd;
    QString type;
    bool pushToBacklog = false;
};

// Writes the order (header and every row) in one transaction: False when
// the store refused it (charged meanwhile, or a failure); nothing is written
// then. Pushed, the order gets one backlog item for the operator, however
// often it is pushed; a failed push leaves the saved order as it is.
bool SaveOrderSheet(TMyDataModule &dm, TmyUserSecurityData *usd, const TOrderSheetModel &model,
                    const TOrderSheetSave &save);
