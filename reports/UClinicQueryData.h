#pragma once
// The statements of the clinic's queries over its outpatient records: the
// outpatient log of a period with its conditions. No widget here.

#include "UPeriodQuery.h"
#include "UQueryRows.h"

// The countersign condition of the log: any, countersigned (a countersigner
// above 0), or not (0, below or none).
enum class TCountersign { Any, Yes, No };

class TOutpatientLogQuery : public TPeriodQuery
{
public:
    explicit TOutpatientLogQuery(TMyDataModule &dm);
    // The records of the period not held in the backlog; the doctor and the
    // patient when above 0, the visit type when not empty. By visit time.
    TQueryRows Run(const TQueryPeriod &period, qint64 doctor, qint64 patient, const QString &visitType,
                   TCountersign countersign);
};
