#pragma once
// The stocktaking table (template category "库存盘点表"): book against
// counted quantity per item, the difference valued at purchase and at
// selling price.

#include "UPrintFrame.h"

class TFrame_PRN_PanDianDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_PanDianDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints stocktaking document pandiandanjuhao. A document not on file or
    // without lines: False without a message, before any table is touched.
    bool DaYinPanDianDan(TmyUserSecurityData *usd, qint64 pandiandanjuhao);
    bool SheJiDanDianDan(TmyUserSecurityData *usd);
};
