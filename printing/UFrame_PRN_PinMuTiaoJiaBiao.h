#pragma once
// The selling-price adjustment list (template category "药材调价单"): the
// items whose selling price changed, with the old and the new unit price.

#include "UPrintFrame.h"

class TFrame_PRN_PinMuTiaoJiaBiao : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_PinMuTiaoJiaBiao(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints adjustment document tiaojiadanjuhao, its lines by line id. A
    // document not on file or without lines: False without a message,
    // before any table is touched.
    bool DaYinTiaoJiaDan(TmyUserSecurityData *usd, qint64 tiaojiadanjuhao);
    bool SheJiTiaoJiaDan(TmyUserSecurityData *usd);
};
