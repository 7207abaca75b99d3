#pragma once
// The earlier-order picker: the 200 newest orders (of one patient, uncharged
// only when asked) by patient name or search code, with the lines of the
// current order.

#include "UPickerDlg.h"

class TYiZhuXuanZeDlg : public TPickerDlg
{
    Q_OBJECT
public:
    TYiZhuXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param, qint64 bingrensn, bool bZhiXianShiWeiShouFei);

    qint64 m_bingrensn;             // 0 or less: every patient
    bool m_bZhiXianShiWeiShouFei;   // only orders not yet charged
};
