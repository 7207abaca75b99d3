#pragma once
// The rows of the two public-health report forms (adverse drug reaction
// reports G_YPBLFYBGB, infectious disease report cards G_CRBBGK): saving a
// report shown on its sheet, reading one back, deleting one, and what the
// sheets read beside them (a drug picked for a drug line). The forms' tables
// (UReportForm.h) make every statement. No widget here.

#include "UMainDataModule.h"
#include "UPeriodQuery.h"
#include "UQueryRows.h"
#include "UReportForm.h"

#include <optional>

// What the window's state holds of the report on its sheet.
struct TReportFormState {
    qint64 Key = -1;     // LIUSHUISN; -1 while the report is not stored
    QString Guid;        // R_GUID; empty while the report is not stored
    qint64 UserSN = -1;  // the operator who created the report
    qint64 Patient = -1; // BINGRENSN
};

// The key and GUID a save stored the report under.
struct TReportFormKey {
    qint64 Key = -1;
    QString Guid;
};

// A catalogue item as a drug line takes it.
struct TReportDrug {
    qint64 MLSN = -1;
    QString MC;
    QString PZWH;
    QString SCDWDZ;
    QString YPCFYF1;
    QString JX;
};

class PublicHealthReportData
{
public:
    explicit PublicHealthReportData(TMyDataModule &dm);

    // Stores the report in one transaction: a new one under the next value
    // of SEQ_KB01 and a new GUID; a stored one deleted and written again
    // under its key and GUID, with its creating operator. Each date gets the
    // time of day given. Refused (nothing written, the reason in
    // LastFailure): no patient, a date that the form refuses, a text longer
    // than its column. Nothing on failure.
    std::optional<TReportFormKey> SaveReport(const TReportForm &form, const TReportFormState &state,
                                             const TFormValues &values, const QTime &timeOfDay);
    // Every column of a stored report (texts trimmed, dates as date-times,
    // NULL as an invalid value); nothing when the report is not on file.
    // Database errors raise EPardexaError.
    std::optional<TFormValues> LoadReport(const TReportForm &form, qint64 key);
    // Deletes a report for good; deleting one already gone changes nothing.
    bool DeleteReport(const TReportForm &form, qint64 key);

    // The item picked for a drug line; nothing for an unknown item. Database
    // errors raise EPardexaError.
    std::optional<TReportDrug> ReadReportDrug(qint64 mlsn);

private:
    TMyDataModule &m_dm;
};

// The list of stored reports of one form over a period of report dates (the
// adverse reaction reports) or fill dates (the disease cards), with the
// creating operator's name and the patient's archive columns; one patient's
// only when a patient is given (above 0). Newest first.
class TReportListQuery : public TPeriodQuery
{
public:
    TReportListQuery(TMyDataModule &dm, const TReportForm &form);
    TQueryRows Run(const TQueryPeriod &period, qint64 patient);
};

// The medical certificates written over a period, with the patient's archive
// columns and the writer's name; one patient's only when a patient is given
// (above 0). Newest first.
class TCertificateListQuery : public TPeriodQuery
{
public:
    explicit TCertificateListQuery(TMyDataModule &dm);
    TQueryRows Run(const TQueryPeriod &period, qint64 patient);
};
