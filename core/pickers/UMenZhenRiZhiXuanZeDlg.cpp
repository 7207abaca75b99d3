/*
 * Configures the shared picker dialog for outpatient records, with patient, writer, complaint and
 * diagnosis side by side to tell visits apart.
 */
#include "UMenZhenRiZhiXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("门诊日志选择");
    layout.heading = QStringLiteral("门诊日志选择");
    layout.listLabel = QStringLiteral("门诊日志列表：");
    layout.columns = {
        {QStringLiteral("门诊时间"), QStringLiteral("MENZHENSHIJIAN"), -1},
        {QStringLiteral("门诊医师"), QStringLiteral("USERNAME"), 80},
        {QStringLiteral("个人编号"), QStringLiteral("AAC001"), -1},
        {QStringLiteral("性别"), QStringLiteral("XB"), 44},
        {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
        {QStringLiteral("年龄"), QStringLiteral("NIANLING"), -1},
        {QStringLiteral("主诉"), QStringLiteral("ZHUSHU"), 200},
        {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), -1}};
    return layout;
}

} // namespace

// The setup gets the whole block instead of values extracted here, because val1 and val2 are read
// again at every query. param must therefore not be null and should stay alive while the picker
// can still query.
TMenZhenRiZhiXuanZeDlg::TMenZhenRiZhiXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, RecordPickerSetup(*MyDataModule, *param), layoutOf())
{
    setObjectName(QStringLiteral("MenZhenRiZhiXuanZeDlg"));
    OpenFirstList();
}
