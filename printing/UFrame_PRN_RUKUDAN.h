#pragma once
// The stock-in slip (template category "进货入库单"): a goods receipt with
// its batches and its total at purchase price.

#include "UPrintFrame.h"

class TFrame_PRN_RUKUDAN : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_RUKUDAN(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints stock-in document rukudanjuhao. A document not on file: False
    // without a message, before any table is touched.
    bool DaYinRuKuDan(TmyUserSecurityData *usd, qint64 rukudanjuhao);
    bool SheJiRuKuDan(TmyUserSecurityData *usd);
};
