/*
 * Passes the ticked treatment groups to the print frame as one text with one amount; unlike the
 * infusion sheet, no rows are built per group.
 */
#include "UZhiLiaoDanDaYinFrm.h"

#include "UFrame_PRN_YiZhuZhiLiaoDan.h"

TZhiLiaoDanDaYinFrm::TZhiLiaoDanDaYinFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd,
                                         qint64 chushijiluhao, bool bXianShiYiZhuLieBiao)
    : TGroupedSheetPrintDialog(Owner, usd, pd, TGroupedSheetTraits::ZhiLiaoDan())
{
    setObjectName(QStringLiteral("ZhiLiaoDanDaYinFrm"));
    // The frame must exist before Open, and the dialog deletes it as its parent.
    Frame_PRN_YiZhuZhiLiaoDan1 = new TFrame_PRN_YiZhuZhiLiaoDan(this);
    Open(chushijiluhao, bXianShiYiZhuLieBiao);
}

void TZhiLiaoDanDaYinFrm::PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print)
{
    Frame_PRN_YiZhuZhiLiaoDan1->DaYinZhiLiaoDan(m_pUSD, yizhujilusn, print.AllGroups, print.Amount);
}

void TZhiLiaoDanDaYinFrm::DesignSheet()
{
    Frame_PRN_YiZhuZhiLiaoDan1->SheJiZhiLiaoDan(m_pUSD);
}
