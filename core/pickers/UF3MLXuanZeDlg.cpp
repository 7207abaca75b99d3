/*
 * Builds a catalogue-item picker from the caller's parameter block: val1 can supply the heading,
 * while val2 and val3 go into the query setup. The base class receives setup and layout together,
 * and the first list is opened last.
 */
#include "UF3MLXuanZeDlg.h"

namespace {

// Reads param without a null check, so the caller must pass a block. val1 is not trimmed, so a
// title of blanks alone still replaces the default heading.
TPickerDlgLayout layoutOf(const TjzqParam *param)
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("三大目录选择");
    // A title given by the caller replaces the heading.
    layout.heading = param->val1.toString().isEmpty() ? QStringLiteral("选择项目") : param->val1.toString();
    layout.listLabel = QStringLiteral("项目列表：");
    layout.growingList = true;
    layout.columns = {
        {QStringLiteral("目录ID"), QStringLiteral("MLSN"), -1},
        {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), -1},
        {QStringLiteral("小类别"), QStringLiteral("LBMC"), -1},
        {QStringLiteral("项目名称"), QStringLiteral("MC"), 200},
        {QStringLiteral("规格"), QStringLiteral("GG"), 120},
        {QStringLiteral("单位"), QStringLiteral("DW"), 50},
        {QStringLiteral("单价"), QStringLiteral("DJ_SJ"), 80},
        {QStringLiteral("医保类别"), QStringLiteral("YBLB"), -1},
        {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 160},
        {QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 44},
        {QStringLiteral("处方药"), QStringLiteral("YPSFCFY"), -1},
        {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 44},
        {QStringLiteral("备注信息"), QStringLiteral("BZXX"), -1}};
    return layout;
}

} // namespace

// The base is constructed before the members, so its setup has to read param directly. The members
// repeat the same conversions, with val3 " 2 " becoming "2" in both places.
TF3MLXuanZeDlg::TF3MLXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, ItemPickerSetup(*MyDataModule, param->val2.toBool(), param->val3.toString().trimmed()), layoutOf(param)),
      m_displayinvalid(param->val2.toBool()), m_3mlb(param->val3.toString().trimmed())
{
    setObjectName(QStringLiteral("F3MLXuanZeDlg"));
    OpenFirstList();
}
