#pragma once
// The catalogue-item picker: items of the three catalogues (of one class when
// asked, delisted ones only when asked) by name or search code, in name order.

#include "UPickerDlg.h"

class TF3MLXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TF3MLXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);

    bool m_displayinvalid; // delisted items too (input val2)
    QString m_3mlb;        // the catalogue class, empty for all (input val3)
};
