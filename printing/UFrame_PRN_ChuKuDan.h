#pragma once
// The stock-out slip (template category "出库单"): the items issued, each
// with the batch it drew from, the customer and the total in figures and in
// words.

#include "UPrintFrame.h"

class TFrame_PRN_ChuKuDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_ChuKuDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints stock-out document chukudanjuhao. A document not on file: False
    // without a message, before any table is touched.
    bool DaYinChuKuDan(TmyUserSecurityData *usd, qint64 chukudanjuhao);
    bool SheJiChuKuDan(TmyUserSecurityData *usd);
};
