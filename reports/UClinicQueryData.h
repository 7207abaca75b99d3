#pragma once
// The statements of the clinic's queries over its outpatient records and
// registrations: the outpatient log of a period with its conditions, the
// received registrations and their count per receiving doctor. No widget
// here.

#include "UPeriodQuery.h"
#include "UQueryRows.h"

// The rows by the moment in the field: the earliest first, or the latest
// (a list's local sort). Each moment is read once; the rows are moved.
TQueryRows SortRowsByMoment(TQueryRows rows, const QString &field, bool latestFirst);

// A yes/no condition ("(全部)", "是", "否"): the log's countersign (a
// countersigner above 0, or 0, below or none), an order's charged flag.
enum class TYesNoChoice { Any, Yes, No };

class TOutpatientLogQuery : public TPeriodQuery
{
public:
    explicit TOutpatientLogQuery(TMyDataModule &dm);
    // The records of the period not held in the backlog; the doctor and the
    // patient when above 0, the visit type when not empty. By visit time.
    TQueryRows Run(const TQueryPeriod &period, qint64 doctor, qint64 patient, const QString &visitType,
                   TYesNoChoice countersign);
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

// The conditions of an order query: each applies when set (a key above 0,
// charged Any/Yes/No).
struct TOrderConditions {
    qint64 Patient = -1;
    qint64 Doctor = -1;
    qint64 Item = -1; // not used by the sheet list
    TYesNoChoice Charged = TYesNoChoice::Any; // Yes: charged, No: not yet
};

// The order sheets of a period outside the backlog with their value before
// (JINE_K1) and after (JINE_K2) discount over their lines that are not
// self-provided (NULL for a sheet without such lines); newest first.
class TOrderSheetQuery : public TPeriodQuery
{
public:
    explicit TOrderSheetQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TOrderConditions &c);
    // The lines of one sheet by class, group and place in the group.
    TQueryRows Lines(qint64 yizhujilusn);
};

// The order lines of a period outside the backlog, self-provided ones too,
// with the quantity SL (dose x times per day x days) and its values.
class TOrderLineQuery : public TPeriodQuery
{
public:
    explicit TOrderLineQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TOrderConditions &c);
};

// Per catalogue item over the lines of a period that are neither in the
// backlog nor self-provided: HJSL quantity, HJJE value after discount, PJJG
// plain average price, KDCS lines.
class TOrderItemSummaryQuery : public TPeriodQuery
{
public:
    explicit TOrderItemSummaryQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, const TOrderConditions &c);
};
