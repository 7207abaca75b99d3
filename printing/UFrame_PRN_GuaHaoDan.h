#pragma once
// The registration slip (template category "挂号单"): the queue ticket of a
// waiting registration with its shown number.

#include "UPrintFrame.h"

class TFrame_PRN_GuaHaoDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_GuaHaoDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints waiting slip guahaodanjuhao. A slip that is not waiting (never
    // registered, received by a doctor or returned): False without a message
    // and without a template choice.
    bool DaYinGuaHaoDan(TmyUserSecurityData *usd, qint64 guahaodanjuhao);
    bool SheJiGuaHaoDan(TmyUserSecurityData *usd);
};
