#include "UStockQueryPicks.h"

#include "U3MLJianSuoFilter.h"
#include "UGloResourceString_Inventory.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

QStringList StockClasses()
{
    return ClassesOf(T3MLClassSet::Stock);
}

bool PickStockItem(QWidget *owner, TmyUserSecurityData *usd, TPickEdit *edit, QComboBox *classList)
{
    const std::optional<TItemChoice> choice = PickItem(owner, usd, edit);
    if (!choice)
        return false;
    if (!StockClasses().contains(TrimBlanks(choice->LB_3MDLB))) {
        TjzqFunPack::MessageBox_Error(_ucsvWuPinRuKuMingXiChaXun_XuanZeCuoWu);
        edit->Reset();
        return false;
    }
    if (classList)
        ResetChoiceQuietly(classList);
    return true;
}
