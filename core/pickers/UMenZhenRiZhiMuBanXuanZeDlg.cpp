/*
 * Configures the shared picker dialog for record templates, where the medicine kind comes as a
 * constructor argument rather than through param.
 */
#include "UMenZhenRiZhiMuBanXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("门诊日志模板选择");
    layout.heading = QStringLiteral("门诊日志模板选择");
    layout.listLabel = QStringLiteral("模板列表：");
    layout.columns = {
        {QStringLiteral("所有者"), QStringLiteral("USERNAME"), 90},
        {QStringLiteral("共享"), QStringLiteral("GONGXIANG"), 44},
        {QStringLiteral("中西"), QStringLiteral("SHIFOUZHONGYI"), 50},
        {QStringLiteral("模板名称"), QStringLiteral("MINGCHENG"), 160},
        {QStringLiteral("自定分类"), QStringLiteral("ZIDINGFENLEI"), 100},
        {QStringLiteral("主诉"), QStringLiteral("ZHUSHU"), 200},
        {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), -1}};
    return layout;
}

} // namespace

// Both MyDataModule and usd are dereferenced for the setup, so neither may be null. The setup
// takes the argument because m_ShiFouZhongYi is not yet initialised at that point; the member is a
// separate copy, and changing it later does not alter that argument.
TMenZhenRiZhiMuBanXuanZeDlg::TMenZhenRiZhiMuBanXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param, bool shifouzhongyi)
    : TPickerDlg(Owner, usd, param, RecordTemplatePickerSetup(*MyDataModule, *usd, shifouzhongyi), layoutOf()),
      m_ShiFouZhongYi(shifouzhongyi)
{
    setObjectName(QStringLiteral("MenZhenRiZhiMuBanXuanZeDlg"));
    OpenFirstList();
}
