#pragma once
// The exam and lab request of an order (template category
// "检查检验申请单"): the history summary, the requested exams and tests as
// one text, and their amount in figures and in words.

#include "UPrintFrame.h"

class TFrame_PRN_JianChaJianYanDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_JianChaJianYanDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints the request of order yizhujilusn. An order not on file, or
    // whose patient's archive is gone: False without a message.
    bool DaYinJianChaJianYanShenQingDan(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &bingshizhaiyao,
                                        const QString &shenqingjianchaxiangmu, Money jine);
    bool SheJiJianChaJianYanShenQingDan(TmyUserSecurityData *usd);
};
