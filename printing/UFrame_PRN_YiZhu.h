#pragma once
// The prescription: prints a doctor's order (template category "处方单") and
// composes its drug text, which the record editors also copy into a record.

#include "UPrintFrame.h"

struct TPatientData;

class TFrame_PRN_YiZhu : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_YiZhu(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints order yizhujilusn. The patient's data come from the database;
    // pd is accepted and not read. False without a message when the order is
    // not on file.
    bool DaYinChuFangDan(TmyUserSecurityData *usd, qint64 yizhujilusn, const TPatientData &pd);
    bool SheJiChuFangDan(TmyUserSecurityData *usd);
    // The drug text of the order (empty for an order without lines);
    // jieweikongbaibiaozhi asks for the end-of-text marker.
    QString GetYiZhuChuFangYaoPinNeiRong(TmyUserSecurityData *usd, qint64 yizhujilusn, bool jieweikongbaibiaozhi);
};
