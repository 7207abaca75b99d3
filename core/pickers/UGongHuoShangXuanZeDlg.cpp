/*
 * Supplies the supplier picker's fixed texts and columns and its query setup; the picking itself
 * is left to the base class. No heading or filter is read from param here.
 */
#include "UGongHuoShangXuanZeDlg.h"

namespace {

// The unnamed namespace keeps this function local to the file; other pickers define a layoutOf()
// with the same signature, which would otherwise clash at link time.
TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("供货商选择");
    layout.heading = QStringLiteral("选择供货商");
    layout.listLabel = QStringLiteral("供货商列表：");
    layout.growingList = true;
    layout.columns = {
        {QStringLiteral("供货商ID"), QStringLiteral("GONGHUOSHANGSN"), -1},
        {QStringLiteral("供货商名称"), QStringLiteral("MINGCHENG"), 200},
        {QStringLiteral("地址"), QStringLiteral("DIZHI"), 180},
        {QStringLiteral("电话"), QStringLiteral("DIANHUA"), 110},
        {QStringLiteral("联系人"), QStringLiteral("LIANXIREN"), -1},
        {QStringLiteral("联系人电话"), QStringLiteral("LIANXIRENDIANHUA"), 110},
        {QStringLiteral("传真号"), QStringLiteral("CHUANZHENHAOMA"), -1},
        {QStringLiteral("电子邮件"), QStringLiteral("DIANZIYOUJIAN"), -1},
        {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), -1}};
    return layout;
}

} // namespace

// MyDataModule is dereferenced here, so it must exist before the picker is constructed.
TGongHuoShangXuanZeDlg::TGongHuoShangXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, SupplierPickerSetup(*MyDataModule), layoutOf())
{
    setObjectName(QStringLiteral("GongHuoShangXuanZeDlg"));
    OpenFirstList();
}
