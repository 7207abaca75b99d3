/*
 * Sets up the shared picker dialog for choosing a patient. The caller's param supplies the heading
 * in val1 and the choice to include sealed patients in val2. Query setup and layout go to the base
 * class, and the first list is opened once that is built.
 */
#include "UBingRenXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf(const TjzqParam *param)
{
    TPickerDlgLayout layout;
    // Only the heading can be replaced; the window title stays the same. An empty val1 gives the
    // default heading.
    layout.windowTitle = QStringLiteral("人员选择窗口");
    // A title given by the caller replaces the heading.
    layout.heading = param->val1.toString().isEmpty() ? QStringLiteral("选择人员") : param->val1.toString();
    layout.listLabel = QStringLiteral("人员列表：");
    layout.growingList = true;
    layout.columns = {
        {QStringLiteral("会员"), QStringLiteral("HUIYUANZHUANGTAI"), 44},
        {QStringLiteral("个人编号"), QStringLiteral("AAC001"), -1},
        {QStringLiteral("姓名"), QStringLiteral("AAC003"), 90},
        {QStringLiteral("性别"), QStringLiteral("XB"), 44},
        {QStringLiteral("年龄"), QStringLiteral("NIANLING"), -1},
        {QStringLiteral("身份证号"), QStringLiteral("AAC002"), 160},
        {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 200},
        {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 110},
        {QStringLiteral("会员卡号"), QStringLiteral("CARD_HYK"), 100},
        {QStringLiteral("封存"), QStringLiteral("ISLOCKED"), 44},
        {QStringLiteral("最近就诊"), QStringLiteral("ZUIJINJIUZHENSHIJIAN"), 90},
        {QStringLiteral("自定编码1"), QStringLiteral("BM1"), -1},
        {QStringLiteral("自定编码2"), QStringLiteral("BM2"), -1}};
    return layout;
}

} // namespace

// param must not be null, as it is read before the body runs. The query and m_displaylockcase both
// take val2, so they agree.
TBingRenXuanZeDlg::TBingRenXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, PatientPickerSetup(*MyDataModule, param->val2.toBool()), layoutOf(param)),
      m_displaylockcase(param->val2.toBool())
{
    setObjectName(QStringLiteral("BingRenXuanZeDlg"));
    OpenFirstList();
}
