#pragma once
// The statements of the clinic's queries over its outpatient records and
// registrations: the outpatient log of a period with its conditions, the
// received registrations and their count per receiving doctor. No widget
// here.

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

// Received registrations (never the refunded ones) of a period of receiving
// times, with the queue label BH; the patient and the receiving doctor when
// above 0. Newest registration first.
class TReceivedRegistrationQuery : public TPeriodQuery
{
public:
    explicit TReceivedRegistrationQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, qint64 patient, qint64 doctor);
};

// Per receiving doctor (registrations without one form a row of their own):
// JIEZHENRENCI received registrations and GUAHAOFEIZONGJINE their fees, over
// the same registrations as the list above for the same period.
class TReceivedRegistrationStatistics : public TPeriodQuery
{
public:
    explicit TReceivedRegistrationStatistics(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period);
};

// Outpatient records deleted in a period of deletion times, with who deleted
// them and why; one deleting operator's only when above 0. Latest deletion
// first.
class TDeletedOutpatientLogQuery : public TPeriodQuery
{
public:
    explicit TDeletedOutpatientLogQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, qint64 deleter);
};

// Order sheets revoked in a period of revocation times, with who revoked
// them and why; the patient and the revoking operator when above 0. Latest
// revocation first.
class TRevokedOrderQuery : public TPeriodQuery
{
public:
    explicit TRevokedOrderQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, qint64 patient, qint64 revoker);
    // The lines of a revoked sheet by class, group and place in the group.
    // Database errors raise EPardexaError.
    TQueryRows Lines(qint64 yizhujilusn);
};
