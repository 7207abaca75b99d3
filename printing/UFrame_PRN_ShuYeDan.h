#pragma once
// The infusion sheet of an order (template category "输液单"): the order's
// patient and doctor, the groups the nurse gives, as one text and as rows.

#include "UPrintFrame.h"

struct TPatientData;

class TFrame_PRN_ShuYeDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_ShuYeDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Empties FR_MT_B for the host, which then appends one row per group to
    // print, in print order, before it calls DaYinShuYeDan.
    void NewGroupRows();
    // Appends one group row to FR_MT_B.
    void AddGroupRow(const QString &fenzuneirong, int fenzushunxuhao, const QString &fenzuyongfa, int fenzutianshu);

    // Prints the infusion sheet of order yizhujilusn with the all-groups
    // text and the group rows the host appended (the print neither empties
    // nor fills them). The patient comes from the database; pd is accepted
    // and not read. An order not on file, or whose patient's archive is
    // gone: False without a message, before any table is touched.
    bool DaYinShuYeDan(TmyUserSecurityData *usd, qint64 yizhujilusn, const TPatientData &pd,
                       const QString &suoyoufenzuneirong);
    bool SheJiShuYeDan(TmyUserSecurityData *usd);
};
