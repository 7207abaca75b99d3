#pragma once
// Any picture with a title and a closing line (template category
// "通用图片打印"): an attached image, a rendered report page.

#include "UPrintFrame.h"

class QImage;

class TFrame_PRN_TuPianDaYin : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_TuPianDaYin(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints the picture under the title with the closing line below it.
    // No picture: False at once, without a message or a template choice.
    bool DaYinTuPian(TmyUserSecurityData *usd, const QString &biaoti, const QString &luokuan, const QImage *tupian);
    bool SheJiTuPian(TmyUserSecurityData *usd);
};
