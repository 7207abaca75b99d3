/*
 * Supplies the favourite whole-order picker with its texts, columns and data setup and leaves the
 * rest to TPickerDlg. layoutOf() runs before the base is built, OpenFirstList() once it stands.
 */
#include "UShouCangZhengDanYiZhuXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("收藏整单医嘱选择");
    layout.heading = QStringLiteral("选择收藏的整单医嘱");
    layout.listLabel = QStringLiteral("收藏的整单医嘱列表：");
    layout.focusSearchBox = false; // the window's tab order gives the first focus
    layout.memoField = QStringLiteral("BZXX");
    layout.columns = {
        {QStringLiteral("所有者"), QStringLiteral("USERNAME"), 90},
        {QStringLiteral("自定分类"), QStringLiteral("ZIDINGFENLEI"), 110},
        {QStringLiteral("名称"), QStringLiteral("MINGCHENG"), -1}};
    layout.detailColumns = OrderLineColumns(true);
    return layout;
}

} // namespace

// Both MyDataModule and usd are dereferenced before the base exists, so neither may be null here.
TShouCangZhengDanYiZhuXuanZeDlg::TShouCangZhengDanYiZhuXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, CollectedOrderPickerSetup(*MyDataModule, *usd), layoutOf())
{
    setObjectName(QStringLiteral("ShouCangZhengDanYiZhuXuanZeDlg"));
    OpenFirstList();
}
