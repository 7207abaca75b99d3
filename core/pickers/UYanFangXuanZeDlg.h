#pragma once
// The proven-prescription picker: the operator's own and the shared proven
// prescriptions by category and name, with the herbs of the current one and
// the number of them that are delisted.

#include "UPickerDlg.h"

class TYanFangXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TYanFangXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);
};
