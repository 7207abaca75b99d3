#pragma once
// The treatment sheet of an order (template category "治疗单"): the
// treatment groups as one text, with their amount in figures and in words.

#include "UPrintFrame.h"

class TFrame_PRN_YiZhuZhiLiaoDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_YiZhuZhiLiaoDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints the treatment sheet of order yizhujilusn with the treatment
    // text and amount the dialog made. An order not on file, or whose
    // patient's archive is gone: False without a message.
    bool DaYinZhiLiaoDan(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &zhiliaoneirong, Money jine);
    bool SheJiZhiLiaoDan(TmyUserSecurityData *usd);
};
