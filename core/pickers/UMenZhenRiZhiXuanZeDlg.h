#pragma once
// The outpatient-record picker: the 300 newest records, of the patient in
// val1 and by the writer in val2 of the block when they are above 0 (read
// at every query), by patient, search code, complaint or diagnosis.

#include "UPickerDlg.h"

class TMenZhenRiZhiXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TMenZhenRiZhiXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param);
};
