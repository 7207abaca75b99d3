#pragma once
// The favourite whole-order picker: the operator's own and the shared
// collected orders by category and name, with the lines of the current one.

#include "UPickerDlg.h"

class TShouCangZhengDanYiZhuXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TShouCangZhengDanYiZhuXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);
};
