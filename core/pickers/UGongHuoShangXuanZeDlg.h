#pragma once
// The supplier picker: suppliers in use by name or search code, in name order.

#include "UPickerDlg.h"

class TGongHuoShangXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TGongHuoShangXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);
};
