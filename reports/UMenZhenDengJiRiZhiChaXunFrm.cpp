/*
 * Builds the window that queries the outpatient log, and runs its query, total and printing. The
 * constructor creates the condition inputs, hands the field and column lists to a TQueryResult and
 * connects the buttons. Button_ChaXunClick gathers the conditions, gives the rows read to that
 * result and counts them by the SHIFOUZHONGYI flag. Button1Click takes the keys of the current row
 * from the same dataset, so it does something only after a query that found rows. The window
 * announces itself when built and withdraws when destroyed.
 */
#include "UMenZhenDengJiRiZhiChaXunFrm.h"

#include "UClinicQueryData.h"
#include "UExportPopup.h"
#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UListFields.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"
#include "UQueryKitData.h"
#include "UTextFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dataset's fields, which hold more than the grid shows: MENZHENJILUSN has no column but is
// what Button1Click prints by. A name used in columns(), in the filter or in a FindField call has
// to be present here.
QVector<TMemField> fields()
{
    // Built by hand because FlagField would show a tick or nothing, while here both states need a
    // text of their own. The value stays a bool, which the count in Button_ChaXunClick relies on.
    TMemField kind{QStringLiteral("SHIFOUZHONGYI"), QMetaType::Bool};
    kind.OnGetText = [](const QVariant &v) { return v.toBool() ? QStringLiteral("中") : QStringLiteral("西"); };
    TMemField temperature{QStringLiteral("TIWEN"), QMetaType::Double};
    // No temperature taken is stored as -1: an empty cell.
    temperature.OnGetText = [](const QVariant &v) {
        // One decimal in the cell: 36.5 shows as "36.5" and 37 as "37.0", while -1 and a missing
        // value show nothing.
        return v.isNull() || v.toDouble() < 0 ? QString() : QString::number(v.toDouble(), 'f', 1);
    };
    // CSRQ holds the birthday but is shown as an age on the day in MENZHENSHIJIAN, so an old
    // record keeps the age the patient had at that visit. Both fields must stay in the list for
    // that.
    QVector<TMemField> f = {TextField(QStringLiteral("SHUXIEZHE")),
                            TextField(QStringLiteral("SHENQIANZHE")),
                            TextField(QStringLiteral("AAC002")),
                            TextField(QStringLiteral("AAC003")),
                            TextField(QStringLiteral("XB")),
                            AgeField(QStringLiteral("CSRQ"), QStringLiteral("MENZHENSHIJIAN")),
                            TextField(QStringLiteral("LXDZ_TXDZ")),
                            TextField(QStringLiteral("PROFESSIONAL")),
                            TextField(QStringLiteral("WORKPLACE")),
                            TextField(QStringLiteral("LXDH")),
                            KeyField(QStringLiteral("MENZHENJILUSN")),
                            KeyField(QStringLiteral("SHUXIEZHESN")),
                            DateField(QStringLiteral("FABINGSHIJIAN")),
                            DateField(QStringLiteral("MENZHENSHIJIAN")),
                            KeyField(QStringLiteral("BINGRENSN")),
                            TextField(QStringLiteral("MENZHENLEIXING")),
                            TextField(QStringLiteral("CHUZHENFUZHEN")),
                            TextField(QStringLiteral("ZHUSHU")),
                            TextField(QStringLiteral("BINGSHI")),
                            TextField(QStringLiteral("TIGEJIANCHA")),
                            TextField(QStringLiteral("FUZHUJIANCHA")),
                            TextField(QStringLiteral("MENZHENZHENDUAN")),
                            TextField(QStringLiteral("MENZHENCHULI")),
                            temperature,
                            TextField(QStringLiteral("MENZHENYIZHU")),
                            kind,
                            TextField(QStringLiteral("ICDBIANMA"))};
    return f;
}

// Caption, field name and width of each grid column, in display order. The order is independent of
// fields(), since a column finds its field by name; the age column therefore names CSRQ, the
// birthday field.
QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("分类"), QStringLiteral("SHIFOUZHONGYI"), 40},
            {QStringLiteral("门诊时间"), QStringLiteral("MENZHENSHIJIAN"), 90},
            {QStringLiteral("初/复"), QStringLiteral("CHUZHENFUZHEN"), 50},
            {QStringLiteral("门诊类型"), QStringLiteral("MENZHENLEIXING"), 80},
            {QStringLiteral("人员ID"), QStringLiteral("BINGRENSN"), 70},
            {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
            {QStringLiteral("身份证号"), QStringLiteral("AAC002"), 150},
            {QStringLiteral("性别"), QStringLiteral("XB"), 40},
            {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
            {QStringLiteral("职业"), QStringLiteral("PROFESSIONAL"), 80},
            {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 160},
            {QStringLiteral("发病时间"), QStringLiteral("FABINGSHIJIAN"), 90},
            {QStringLiteral("体温(℃)"), QStringLiteral("TIWEN"), 60},
            {QStringLiteral("主述"), QStringLiteral("ZHUSHU"), 160},
            {QStringLiteral("病史"), QStringLiteral("BINGSHI"), 160},
            {QStringLiteral("查体"), QStringLiteral("TIGEJIANCHA"), 160},
            {QStringLiteral("辅助检查"), QStringLiteral("FUZHUJIANCHA"), 160},
            {QStringLiteral("诊断"), QStringLiteral("MENZHENZHENDUAN"), 160},
            {QStringLiteral("处理"), QStringLiteral("MENZHENCHULI"), 160},
            {QStringLiteral("医嘱"), QStringLiteral("MENZHENYIZHU"), 160},
            {QStringLiteral("门诊者"), QStringLiteral("SHUXIEZHE"), 80},
            {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 100},
            {QStringLiteral("审签者"), QStringLiteral("SHENQIANZHE"), 80},
            {QStringLiteral("工作单位"), QStringLiteral("WORKPLACE"), 140},
            {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 110}};
}

} // namespace

// Lays out the conditions in two rows inside the expander, then the result, then the button bar.
// The widgets get this window or the expander's content as parent, so Qt destroys them with the
// window and the destructor has no widget to delete.
TMenZhenDengJiRiZhiChaXunFrm::TMenZhenDengJiRiZhiChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("MenZhenDengJiRiZhiChaXunFrm"));
    setWindowTitle(QStringLiteral("门诊登记日志查询"));
    resize(1240, 720);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeTitleBanner(this, QStringLiteral("门诊登记日志查询")));
    auto *expander = new TExpander(this, QStringLiteral("Expander_TiaoJian"), QStringLiteral("查询组合条件"));
    QWidget *box = expander->Content();
    auto *conditions = new QVBoxLayout(box);
    auto *first = new QHBoxLayout;
    DateEdit_Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt2"));
    // Needs both date edits to exist already: the menu hooks itself to their right click and
    // writes the chosen period into them.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(first, QStringLiteral("门诊起始日期"), DateEdit_Dt1);
    AddCaptioned(first, QStringLiteral("门诊截至日期"), DateEdit_Dt2);
    Edit_YiShengXinXi = new TPickEdit(box, QStringLiteral("Edit_YiShengXinXi"), QStringLiteral("CornerButton_ZhiDingYiSheng"));
    // The list is passed as a function rather than as rows, so the doctors are read when the popup
    // opens and not while the window is being built.
    PopupMenu_YiShengXinXi = new TDoctorPopup(Edit_YiShengXinXi, QStringLiteral("PopupMenu_YiShengXinXi"),
                                              QStringLiteral("不指定医生"), QStringLiteral("MenuItem_ZhiDingYiSheng"),
                                              QStringLiteral("指定一个医生"),
                                              [] { return TQueryKitData(*MyDataModule).ReadDoctorList(); });
    AddCaptioned(first, QStringLiteral("指定门诊医生"), Edit_YiShengXinXi);
    first->addStretch(1);
    conditions->addLayout(first);
    auto *second = new QHBoxLayout;
    ComboBox_MenZhenLeiXing = new QComboBox(box);
    ComboBox_MenZhenLeiXing->setObjectName(QStringLiteral("ComboBox_MenZhenLeiXing"));
    // Only the listed types go in here; FillChoiceList puts the "all" entry in front, and
    // ChosenValue turns that entry into an empty text.
    FillChoiceList(ComboBox_MenZhenLeiXing,
                   {_dbFieldValue_MenZhenRiZhiLeiXing_PuTong, _dbFieldValue_MenZhenRiZhiLeiXing_FaRe,
                    _dbFieldValue_MenZhenRiZhiLeiXing_FuXie, _dbFieldValue_MenZhenRiZhiLeiXing_ManBing,
                    _dbFieldValue_MenZhenRiZhiLeiXing_ZhuanKe});
    AddCaptioned(second, QStringLiteral("指定门诊类型"), ComboBox_MenZhenLeiXing);
    ComboBox_ShiFouShenQian = new QComboBox(box);
    ComboBox_ShiFouShenQian->setObjectName(QStringLiteral("ComboBox_ShiFouShenQian"));
    FillYesNoList(ComboBox_ShiFouShenQian);
    AddCaptioned(second, QStringLiteral("日志是否审签"), ComboBox_ShiFouShenQian);
    Edit_BingRenXingMing =
        new TPickEdit(box, QStringLiteral("Edit_BingRenXingMing"), QStringLiteral("CornerButton_ZhiDingJiaoFeiRen"));
    AddCaptioned(second, QStringLiteral("指定病人"), Edit_BingRenXingMing);
    Button_ChaXun = MakeButton(box, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    second->addWidget(Button_ChaXun);
    second->addStretch(1);
    conditions->addLayout(second);
    layout->addWidget(expander);

    // The five names are those of the grid, dataset, filter edit, total label and export button.
    // As none is empty, all these parts are created, and TotalLabel can be used below without a
    // test.
    MZRZ = new TQueryResult(this,
                            {QStringLiteral("StringGrid_MZRZ"), QStringLiteral("FDQuery_MZRZ"),
                             QStringLiteral("Edit_JieGuoZhongJianSuo"), QStringLiteral("Label_ZongJi"),
                             QStringLiteral("CornerButton_ExportToXls")},
                            fields(), columns());
    // The search box looks at the patient's name only. The call has to follow the creation of the
    // result, whose filter edit and dataset it ties together.
    MZRZ->SetFilterFields({{QStringLiteral("AAC003")}});
    m_export = new TExportPopup(this);
    MZRZ->SetExport(m_export, m_pUSD);
    LayOutResult(layout, MZRZ);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("打印当前"));
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button1);
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);
    // Kept hidden for the life of the window; it serves Button1Click as the printer of a record
    // and is not part of the layout.
    Frame_PRN_MenZhenRiZhi1 = new TFrame_PRN_MenZhenRiZhi(this);
    Frame_PRN_MenZhenRiZhi1->hide();

    connect(Button_ChaXun, &QPushButton::clicked, this, &TMenZhenDengJiRiZhiChaXunFrm::Button_ChaXunClick);
    connect(Button1, &QPushButton::clicked, this, &TMenZhenDengJiRiZhiChaXunFrm::Button1Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // The edit is read-only, so a patient gets in only through this button. Cancelling the pick
    // leaves no patient chosen, because PickPatient resets the edit first.
    connect(Edit_BingRenXingMing->Button(), &QPushButton::clicked, this,
            [this] { PickPatient(this, m_pUSD, Edit_BingRenXingMing); });

    // Paired with WM_ShanChu in the destructor: each window that adds itself here has to be
    // removed there.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TMenZhenDengJiRiZhiChaXunFrm::~TMenZhenDengJiRiZhiChaXunFrm()
{
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

void TMenZhenDengJiRiZhiChaXunFrm::Button_ChaXunClick()
{
    // Three outcomes from one list: the "all" entry gives an empty text and so Any, the true entry
    // gives Yes, and what remains is No. The empty text must be tested first, or "all" would end
    // up as No.
    const QString signedChoice = ChosenValue(ComboBox_ShiFouShenQian);
    const TYesNoChoice countersign = signedChoice.isEmpty()                        ? TYesNoChoice::Any
                                     : signedChoice == _dbFieldValue_Boolean_DummyTrue ? TYesNoChoice::Yes
                                                                                  : TYesNoChoice::No;
    // Clears the filter and the old rows before the read starts, so the former result does not
    // stand under the new conditions while the query runs.
    MZRZ->Close();
    // An edit without a pick carries the key -1 and a list on "all" gives an empty text; both mean
    // that the condition is not wanted.
    MZRZ->Show(TOutpatientLogQuery(*MyDataModule)
                   .Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_YiShengXinXi->Tag(), Edit_BingRenXingMing->Tag(),
                        ChosenValue(ComboBox_MenZhenLeiXing), countersign));
    // Show has dropped any filter, so the counts cover the whole result. With 10 records of which
    // 4 have the flag set, the label is filled with 10, 4 and 6.
    int chinese = 0;
    TMemDataSet &rows = *MZRZ->DataSet;
    const int kind = rows.FindField(QStringLiteral("SHIFOUZHONGYI"));
    WalkRows(rows, [&](int r) { chinese += rows.Value(r, kind).toBool() ? 1 : 0; });
    const int all = MZRZ->RecordCount();
    MZRZ->TotalLabel->setText(FormatText(_ucsvMenZhenDengJiRiZhiChaXun_ZongJi, {all, chinese, all - chinese}));
}

void TMenZhenDengJiRiZhiChaXunFrm::Button1Click()
{
    TMemDataSet &rows = *MZRZ->DataSet;
    // The test below rejects a result not yet opened, an empty one and one without a current row,
    // so the row number is valid when the two keys are read.
    const int r = rows.RecNo();
    if (!MZRZ->IsOpen() || MZRZ->RecordCount() == 0 || r < 0)
        return;
    // The grid holds only some of the patient's data, so the full record is read by key before the
    // frame prints.
    const TPatientData pd =
        MyDataModule->RenYuan_DuQuDangAn(rows.Value(r, rows.FindField(QStringLiteral("BINGRENSN"))).toLongLong(), m_pUSD);
    Frame_PRN_MenZhenRiZhi1->DaYinMenZhenRiZhi(
        m_pUSD, rows.Value(r, rows.FindField(QStringLiteral("MENZHENJILUSN"))).toLongLong(), pd);
}
