#pragma once
// The treatment sheet print dialog ("治疗单打印"): the ticked treatment
// groups as one text with what they cost.

#include "UGroupedSheetPrintDialog.h"

class TFrame_PRN_YiZhuZhiLiaoDan;

class TZhiLiaoDanDaYinFrm : public TGroupedSheetPrintDialog
{
    Q_OBJECT
public:
    TZhiLiaoDanDaYinFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd, qint64 chushijiluhao,
                        bool bXianShiYiZhuLieBiao);

    TFrame_PRN_YiZhuZhiLiaoDan *Frame_PRN_YiZhuZhiLiaoDan1;

protected:
    void PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print) override;
    void DesignSheet() override;
};
