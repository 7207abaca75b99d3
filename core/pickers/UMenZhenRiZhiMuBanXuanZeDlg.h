#pragma once
// The record-template picker: the operator's own and the shared templates of
// one medicine kind (Chinese or Western, never both) by name or category.

#include "UPickerDlg.h"

class TMenZhenRiZhiMuBanXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TMenZhenRiZhiMuBanXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param, bool shifouzhongyi);

    bool m_ShiFouZhongYi; // Chinese-medicine templates, else Western ones
};
