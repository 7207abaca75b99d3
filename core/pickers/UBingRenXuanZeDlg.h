#pragma once
// The patient picker: the 100 patients seen most recently when it opens, the
// patients whose name, numbers, codes or search code hold the typed text
// while searching; always shown in name order.

#include "UPickerDlg.h"

class TBingRenXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TBingRenXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);

    bool m_displaylockcase; // sealed patients too (input val2)
};
