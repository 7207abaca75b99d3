#pragma once
// The visit record: prints an outpatient record (template category
// "门诊登记日志") for the patient of the visit.

#include "UMainDataModule_PrintDocuments.h"
#include "UPrintFrame.h"

#include <optional>

struct TPatientData;

// A vital sign as the record prints it: empty when it was never measured
// (NULL or negative), else the value in its pattern followed by its unit.
QString VitalSignText(const std::optional<Money> &value, const QString &pattern, const QString &unit);

class TFrame_PRN_MenZhenRiZhi : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_MenZhenRiZhi(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints record jiluhao for the patient pd describes (his values as
    // given, his age at the visit). False without a message when the record
    // is not on file.
    bool DaYinMenZhenRiZhi(TmyUserSecurityData *usd, qint64 jiluhao, const TPatientData &pd);
    bool SheJiMenZhenRiZhi(TmyUserSecurityData *usd);

    // The record the last print read.
    std::optional<TPrintVisitRecord> FDQuery_MZRZ;
};
