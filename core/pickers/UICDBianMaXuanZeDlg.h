#pragma once
// The ICD-10 code picker: the first 200 codes in table order when it opens,
// up to 500 by disease name while searching.

#include "UPickerDlg.h"

class TICDBianMaXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TICDBianMaXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);
};
