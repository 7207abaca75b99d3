/*
 * Configures the shared picker dialog for disease codes, with a window size of its own and two
 * columns, code and name.
 */
#include "UICDBianMaXuanZeDlg.h"

namespace {

TPickerDlgLayout layoutOf()
{
    TPickerDlgLayout layout;
    layout.windowTitle = QStringLiteral("ICD编码选择");
    layout.heading = QStringLiteral("选择国际疾病统一编码");
    layout.listLabel = QStringLiteral("ICD编码列表：");
    layout.size = QSize(720, 560);
    layout.columns = {
        {QStringLiteral("疾病ICD编码"), QStringLiteral("ICD10BIANMA"), 120},
        {QStringLiteral("疾病名称"), QStringLiteral("MINGCHENG"), -1}};
    return layout;
}

} // namespace

// The setup is made from the data module alone; param goes to the base class and narrows nothing
// here.
TICDBianMaXuanZeDlg::TICDBianMaXuanZeDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param)
    : TPickerDlg(Owner, usd, param, IcdCodePickerSetup(*MyDataModule), layoutOf())
{
    setObjectName(QStringLiteral("ICDBianMaXuanZeDlg"));
    OpenFirstList();
}
