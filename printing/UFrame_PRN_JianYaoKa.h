#pragma once
// The decoction card: the label that goes with an order's decocted herbs
// (template category "中药煎药卡").

#include "UPrintFrame.h"

struct TPatientData;

class TFrame_PRN_JianYaoKa : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_JianYaoKa(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints the card of order yizhujilusn with the days and bags given, as
    // given; pd is accepted and not read. False without a message when the
    // order is not on file.
    bool DaYinJianYaoKa(TmyUserSecurityData *usd, qint64 yizhujilusn, const TPatientData &pd, int tianshu, int daishu);
    bool SheJiJianYaoKa(TmyUserSecurityData *usd);
};
