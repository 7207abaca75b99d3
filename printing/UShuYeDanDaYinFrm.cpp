/*
 * Turns the ticked infusion groups into sheet rows: each print starts a new row set, adds one row
 * per group in the order given, then prints with the text of all groups.
 */
#include "UShuYeDanDaYinFrm.h"

#include "UFrame_PRN_ShuYeDan.h"

TShuYeDanDaYinFrm::TShuYeDanDaYinFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd,
                                     qint64 chushijiluhao, bool bXianShiYiZhuLieBiao)
    : TGroupedSheetPrintDialog(Owner, usd, pd, TGroupedSheetTraits::ShuYeDan())
{
    setObjectName(QStringLiteral("ShuYeDanDaYinFrm"));
    // Created before Open, so the overrides below have their frame; the dialog owns it as parent.
    Frame_PRN_ShuYeDan1 = new TFrame_PRN_ShuYeDan(this);
    Open(chushijiluhao, bXianShiYiZhuLieBiao);
}

void TShuYeDanDaYinFrm::PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print)
{
    Frame_PRN_ShuYeDan1->NewGroupRows();
    for (const TGroupedSheetPrint::Group &g : print.Groups)
        Frame_PRN_ShuYeDan1->AddGroupRow(g.Text, g.ShunXuHao, g.YongFa, g.TianShu);
    Frame_PRN_ShuYeDan1->DaYinShuYeDan(m_pUSD, yizhujilusn, m_CurrentPatientData, print.AllGroups);
}

void TShuYeDanDaYinFrm::DesignSheet()
{
    Frame_PRN_ShuYeDan1->SheJiShuYeDan(m_pUSD);
}
