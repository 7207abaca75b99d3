/*
 * Supplies the earlier-order picker with its texts, columns and data setup and leaves the window's
 * behaviour to TPickerDlg. The patient and charge filters go into the setup and are also kept as
 * members.
 */
#include "UYiZhuXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("门诊处方医嘱选择");
    layout.heading = QStringLiteral("门诊处方医嘱选择");
    layout.listLabel = QStringLiteral("处方医嘱列表：");
    layout.columns = {
        {QStringLiteral("病人名"), QStringLiteral("AAC003"), 80},
        {QStringLiteral("性别"), QStringLiteral("XB"), 44},
        {QStringLiteral("年龄"), QStringLiteral("NIANLING"), -1},
        {QStringLiteral("医嘱者"), QStringLiteral("USERNAME"), 80},
        {QStringLiteral("开具时间"), QStringLiteral("YIZHUSHIJIAN"), -1},
        {QStringLiteral("病人编号"), QStringLiteral("BINGRENSN"), -1},
        {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN"), 160},
        {QStringLiteral("收费"), QStringLiteral("SHOUFEIBIAOZHI"), 44},
        {QStringLiteral("处方类型"), QStringLiteral("YONGYAOLEIXING"), -1},
        {QStringLiteral("医嘱单号"), QStringLiteral("YIZHUJILUSN"), -1}};
    layout.detailColumns = OrderLineColumns(false);
    // The diagnosis appears twice, as a column 160 wide and as a box for the current row.
    layout.currentRowBoxes = {
        {QStringLiteral("联系电话"), QStringLiteral("LXDH")},
        {QStringLiteral("会员卡号"), QStringLiteral("CARD_HYK")},
        {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN")},
        {QStringLiteral("联系地址"), QStringLiteral("LXDZ_TXDZ")}};
    return layout;
}

} // namespace

// OrderPickerSetup() is given the parameters, not the members, because the base is built before
// the members are set. By the time OpenFirstList() runs, both members hold their values.
TYiZhuXuanZeDlg::TYiZhuXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param, qint64 bingrensn, bool bZhiXianShiWeiShouFei)
    : TPickerDlg(Owner, usd, param, OrderPickerSetup(*MyDataModule, bingrensn, bZhiXianShiWeiShouFei), layoutOf()),
      m_bingrensn(bingrensn), m_bZhiXianShiWeiShouFei(bZhiXianShiWeiShouFei)
{
    setObjectName(QStringLiteral("YiZhuXuanZeDlg"));
    OpenFirstList();
}
