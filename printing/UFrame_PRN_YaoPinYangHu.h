#pragma once
// The drug maintenance register (template category "药品养护登记表"): a
// dated inspection of stored items.

#include "UPrintFrame.h"

class TFrame_PRN_YaoPinYangHu : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_YaoPinYangHu(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints maintenance register yanghudanjuhao. A register not on file or
    // without lines: False without a message, before any table is touched.
    bool DaYinYangHuDengJiBiao(TmyUserSecurityData *usd, qint64 yanghudanjuhao);
    bool SheJiYangHuDengJiBiao(TmyUserSecurityData *usd);
};
