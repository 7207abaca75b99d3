#pragma once
// The medical certificate (template category "医学证明文书") with the
// patient's identity and the clinic's service QR picture.

#include "UPrintFrame.h"

class TFrame_PRN_YiXueZhengMingWenShu : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_YiXueZhengMingWenShu(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints certificate wenshujiluhao; False without a message when it is
    // not on file. A patient whose archive is gone prints empty.
    bool DaYinWenShu(TmyUserSecurityData *usd, qint64 wenshujiluhao);
    bool SheJiWenShu(TmyUserSecurityData *usd);
};
