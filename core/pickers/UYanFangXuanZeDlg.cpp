/*
 * Supplies the proven-prescription picker with its texts, its list and herb columns and its data
 * setup; the window's behaviour is left to TPickerDlg. The list is opened last, once the base is
 * built.
 */
#include "UYanFangXuanZeDlg.h"

namespace {

// A free function, because it runs while the base's arguments are prepared and no object exists
// yet. The unnamed namespace keeps it apart from the functions of the same name in the other
// pickers.
TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("经验方选择");
    layout.heading = QStringLiteral("选择经验方");
    layout.listLabel = QStringLiteral("经验方列表：");
    layout.memoField = QStringLiteral("BZXX");
    layout.columns = {
        {QStringLiteral("所有者"), QStringLiteral("USERNAME"), 90},
        {QStringLiteral("自定分类"), QStringLiteral("ZIDINGFENLEI"), 110},
        {QStringLiteral("名称"), QStringLiteral("MINGCHENG"), 200},
        {QStringLiteral("用法"), QStringLiteral("YONGFA"), -1}};
    layout.detailColumns = {
        {QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 44},
        {QStringLiteral("药名"), QStringLiteral("MC"), 140},
        {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 60},
        {QStringLiteral("单位"), QStringLiteral("DW"), 50},
        {QStringLiteral("炮制"), QStringLiteral("CAOYAOPAOZHI"), -1}};
    return layout;
}

} // namespace

TYanFangXuanZeDlg::TYanFangXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, ProvenPrescriptionPickerSetup(*MyDataModule, *usd), layoutOf())
{
    setObjectName(QStringLiteral("YanFangXuanZeDlg"));
    OpenFirstList();
}
