#pragma once
// The infusion sheet print dialog ("输液单打印"): one group node per dose of
// the day of each infusion group; every ticked node becomes one row of the
// sheet.

#include "UGroupedSheetPrintDialog.h"

class TFrame_PRN_ShuYeDan;

class TShuYeDanDaYinFrm : public TGroupedSheetPrintDialog
{
    Q_OBJECT
public:
    TShuYeDanDaYinFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd, qint64 chushijiluhao,
                      bool bXianShiYiZhuLieBiao);

    TFrame_PRN_ShuYeDan *Frame_PRN_ShuYeDan1;

protected:
    void PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print) override;
    void DesignSheet() override;
};
