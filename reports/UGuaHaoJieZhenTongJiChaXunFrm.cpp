/*
 * Builds a window with two tabs over received registrations and runs one query per tab when its
 * button is pressed. Each click handler closes its old result, reads the period from its own pair
 * of date edits, shows the rows and then walks them to write the total label. The tabs' periods
 * are independent, and the patient and doctor conditions act on the detail alone. Both results
 * share one export popup and the user data passed to the constructor.
 */
#include "UGuaHaoJieZhenTongJiChaXunFrm.h"

#include "UClinicQueryData.h"
#include "UExportPopup.h"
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
#include <QTabWidget>
#include <QVBoxLayout>

// Builds both tabs and connects the buttons without running either query; the doctor list is what
// it reads from the database, so MyDataModule must be ready before the window is made. Widgets are
// created ahead of the objects that refer to them, and the connections come last, when the
// pointers they use are set.
TGuaHaoJieZhenTongJiChaXunFrm::TGuaHaoJieZhenTongJiChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("GuaHaoJieZhenTongJiChaXunFrm"));
    setWindowTitle(QStringLiteral("挂号接诊统计查询"));
    resize(1200, 700);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeTitleBanner(this, QStringLiteral("挂号接诊统计查询")));
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);
    // Made before the tabs because both results receive this same popup through SetExport.
    m_export = new TExportPopup(this);

    // The detail tab.
    TabItem_MingXi = new QWidget(TabControl1);
    auto *detail = new QVBoxLayout(TabItem_MingXi);
    auto *conditions = new QHBoxLayout;
    DateEdit_Dt1 = MakeDateEdit(TabItem_MingXi, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(TabItem_MingXi, QStringLiteral("DateEdit_Dt2"));
    // The preset menu is handed the two date edits, so they must exist by now. The statistics tab
    // has a menu of its own for its own pair.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(conditions, QStringLiteral("接诊起始日期"), DateEdit_Dt1);
    AddCaptioned(conditions, QStringLiteral("接诊截至日期"), DateEdit_Dt2);
    Edit_BingRen = new TPickEdit(TabItem_MingXi, QStringLiteral("Edit_BingRen"), QStringLiteral("CornerButton_ZhiDingBingRen"));
    AddCaptioned(conditions, QStringLiteral("指定挂号病人"), Edit_BingRen);
    ComboBox_YiShengXinXi = new QComboBox(TabItem_MingXi);
    ComboBox_YiShengXinXi->setObjectName(QStringLiteral("ComboBox_YiShengXinXi"));
    // The list is filled once, here; a doctor added while the window exists does not appear in it
    // until a new window is made.
    FillDoctorList(ComboBox_YiShengXinXi, TQueryKitData(*MyDataModule).ReadDoctorList());
    AddCaptioned(conditions, QStringLiteral("指定接诊医生"), ComboBox_YiShengXinXi);
    Button_ChaXun = MakeButton(TabItem_MingXi, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    conditions->addWidget(Button_ChaXun);
    conditions->addStretch(1);
    detail->addLayout(conditions);
    // The arguments are the object names, the fields held in memory and the grid columns. Each
    // column names one of the fields, so a renamed field must change in both lists. Some fields,
    // such as YUYUEYISHENGSN and DAYINCISHU, are held without a column. YINGSHOUJINE is also
    // looked up by name in Button_ChaXunClick for the fee total.
    MingXi = new TQueryResult(
        TabItem_MingXi,
        {QStringLiteral("StringGrid_MingXi"), QStringLiteral("FDQuery_GuaHao_A2_YiJieZhen"),
         QStringLiteral("Edit_JieGuoZhongJianSuo"), QStringLiteral("Label_MingXi_ZongJi"),
         QStringLiteral("CornerButton_ExportToXls")},
        {KeyField(QStringLiteral("DANJUHAO")), DateField(QStringLiteral("YUYUESHIJIAN")),
         KeyField(QStringLiteral("YUYUEYISHENGSN")), TextField(QStringLiteral("YUYUEBEIZHU")),
         IntegerField(QStringLiteral("DAYINCISHU")),
         DateTimeField(QStringLiteral("ZUIHOUDAYINSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         KeyField(QStringLiteral("YUYUEKESHISN")), KeyField(QStringLiteral("BINGRENSN")),
         IntegerField(QStringLiteral("JIUZHENSHUNXUHAO")), TextField(QStringLiteral("JIUZHENYOUXIANJIBIE")),
         AmountField(QStringLiteral("YINGSHOUJINE")),
         DateTimeField(QStringLiteral("CAOZUOSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         TextField(QStringLiteral("JIUZHENSHIJIANDUAN")), TextField(QStringLiteral("AAC003")), TextField(QStringLiteral("XB")),
         TextField(QStringLiteral("YUYUEYISHENGXINGMING")), TextField(QStringLiteral("YUYUEKESHIMINGCHENG")),
         TextField(QStringLiteral("MC")), KeyField(QStringLiteral("JIEZHENYISHENGSN")),
         DateTimeField(QStringLiteral("JIEZHENSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         TextField(QStringLiteral("JIEZHENYISHENGXINGMING")), TextField(QStringLiteral("BH"))},
        {{QStringLiteral("单据ID"), QStringLiteral("DANJUHAO"), 70},
         {QStringLiteral("办理时间"), QStringLiteral("CAOZUOSHIJIAN"), 130},
         {QStringLiteral("病人ID"), QStringLiteral("BINGRENSN"), 70},
         {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
         {QStringLiteral("性别"), QStringLiteral("XB"), 40},
         {QStringLiteral("预约时间"), QStringLiteral("YUYUESHIJIAN"), 90},
         {QStringLiteral("挂号单排序号"), QStringLiteral("BH"), 150},
         {QStringLiteral("挂号诊查费项目"), QStringLiteral("MC"), 120},
         {QStringLiteral("挂号费"), QStringLiteral("YINGSHOUJINE"), 70},
         {QStringLiteral("预约医生"), QStringLiteral("YUYUEYISHENGXINGMING"), 80},
         {QStringLiteral("预约科室"), QStringLiteral("YUYUEKESHIMINGCHENG"), 90},
         {QStringLiteral("接诊时间"), QStringLiteral("JIEZHENSHIJIAN"), 130},
         {QStringLiteral("接诊医生"), QStringLiteral("JIEZHENYISHENGXINGMING"), 80},
         {QStringLiteral("预约备注"), QStringLiteral("YUYUEBEIZHU"), 140}});
    // The filter works on AAC003, the field shown in the name column.
    MingXi->SetFilterFields({{QStringLiteral("AAC003")}});
    MingXi->SetExport(m_export, m_pUSD);
    LayOutResult(detail, MingXi);

    // The statistics tab.
    TabItem_TongJi = new QWidget(TabControl1);
    auto *stats = new QVBoxLayout(TabItem_TongJi);
    auto *statConditions = new QHBoxLayout;
    DateEdit_TongJi_Dt1 = MakeDateEdit(TabItem_TongJi, QStringLiteral("DateEdit_TongJi_Dt1"));
    DateEdit_TongJi_Dt2 = MakeDateEdit(TabItem_TongJi, QStringLiteral("DateEdit_TongJi_Dt2"));
    PopupMenu_TJ_ShiJianDuanXuanZe = new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_TJ_ShiJianDuanXuanZe"),
                                                           DateEdit_TongJi_Dt1, DateEdit_TongJi_Dt2, true);
    AddCaptioned(statConditions, QStringLiteral("接诊起始日期"), DateEdit_TongJi_Dt1);
    AddCaptioned(statConditions, QStringLiteral("接诊截至日期"), DateEdit_TongJi_Dt2);
    Button_TongJi = MakeButton(TabItem_TongJi, QStringLiteral("Button_TongJi"), QStringLiteral("执行统计"));
    statConditions->addWidget(Button_TongJi);
    statConditions->addStretch(1);
    stats->addLayout(statConditions);
    // One row stands for one receiving doctor, with registrations lacking a doctor in a row of
    // their own. JIEZHENRENCI and GUAHAOFEIZONGJINE are looked up by name again in
    // Button_TongJiClick, so these names must stay in step with it.
    TongJi = new TQueryResult(TabItem_TongJi,
                              {QStringLiteral("StringGrid_TongJi"), QStringLiteral("FDQuery_YiJieZhenTongJi"),
                               QStringLiteral("Edit_TongJiShaiXuan"), QStringLiteral("Label_TongJi_ZongJi"),
                               QStringLiteral("CornerButton2")},
                              {KeyField(QStringLiteral("JIEZHENYISHENGSN")), TextField(QStringLiteral("USERNAME")),
                               IntegerField(QStringLiteral("JIEZHENRENCI")), AmountField(QStringLiteral("GUAHAOFEIZONGJINE"))},
                              {{QStringLiteral("接诊医生ID"), QStringLiteral("JIEZHENYISHENGSN"), 90},
                               {QStringLiteral("医生姓名"), QStringLiteral("USERNAME"), 120},
                               {QStringLiteral("接诊人次"), QStringLiteral("JIEZHENRENCI"), 80},
                               {QStringLiteral("挂号费合计"), QStringLiteral("GUAHAOFEIZONGJINE"), 100}});
    TongJi->SetFilterFields({{QStringLiteral("USERNAME")}});
    TongJi->SetExport(m_export, m_pUSD);
    LayOutResult(stats, TongJi);

    TabControl1->addTab(TabItem_MingXi, QStringLiteral("挂号接诊明细查询"));
    TabControl1->addTab(TabItem_TongJi, QStringLiteral("挂号接诊医生统计"));
    // The window opens on the statistics although the detail is the first tab. This must follow
    // addTab, since QTabWidget can select a page only once it holds it.
    TabControl1->setCurrentWidget(TabItem_TongJi);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TGuaHaoJieZhenTongJiChaXunFrm::Button_ChaXunClick);
    connect(Button_TongJi, &QPushButton::clicked, this, &TGuaHaoJieZhenTongJiChaXunFrm::Button_TongJiClick);
    // QWidget::close destroys the window only when WA_DeleteOnClose is set, which is not done
    // here. Otherwise the window is hidden, and the destructor with its message waits until the
    // window is deleted, at the latest with its Owner.
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // The picker is given Edit_BingRen itself, and the query later reads the patient from that
    // edit's Tag. Nothing is queried at this point; the list changes when Button_ChaXun is
    // pressed.
    connect(Edit_BingRen->Button(), &QPushButton::clicked, this, [this] { PickPatient(this, m_pUSD, Edit_BingRen); });

    // Sent last, when the window is fully built; the destructor sends the matching WM_ShanChu, so
    // the two must stay paired.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

// The message goes out in the destructor body, where this is still a complete window; the QWidget
// base and the child widgets are destroyed afterwards.
TGuaHaoJieZhenTongJiChaXunFrm::~TGuaHaoJieZhenTongJiChaXunFrm()
{
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

// Lists the registrations and totals their fees. The old result is closed before the query runs,
// so if the query raises, the method ends without the earlier rows still open under the new
// conditions.
void TGuaHaoJieZhenTongJiChaXunFrm::Button_ChaXunClick()
{
    MingXi->Close();
    // The patient and doctor keys narrow the query only when above 0: with Tag 0 and doctor 7,
    // doctor 7's registrations are listed for any patient.
    MingXi->Show(TReceivedRegistrationQuery(*MyDataModule)
                     .Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_BingRen->Tag(), ChosenKey(ComboBox_YiShengXinXi)));
    TMemDataSet &rows = *MingXi->DataSet;
    const int fee = rows.FindField(QStringLiteral("YINGSHOUJINE"));
    double sum = 0;
    // The field position is found once, before the walk. A NULL fee converts to 0, so fees of 10,
    // NULL and 15.5 give 25.5.
    WalkRows(rows, [&](int r) { sum += rows.Value(r, fee).toDouble(); });
    // The values fill the message by position, the row count first and the fee sum second; a
    // changed text must keep that order.
    MingXi->TotalLabel->setText(FormatText(_ucsvGuaHaoJieZhenTongJiChaXun_MingXi_JieGuo, {MingXi->RecordCount(), sum}));
}

// Shows the counts per doctor and adds them up for the label. For the same period its sums cover
// the same registrations as a detail query without patient or doctor.
void TGuaHaoJieZhenTongJiChaXunFrm::Button_TongJiClick()
{
    TongJi->Close();
    TongJi->Show(TReceivedRegistrationStatistics(*MyDataModule).Run(PeriodOf(DateEdit_TongJi_Dt1, DateEdit_TongJi_Dt2)));
    TMemDataSet &rows = *TongJi->DataSet;
    const int count = rows.FindField(QStringLiteral("JIEZHENRENCI"));
    const int fee = rows.FindField(QStringLiteral("GUAHAOFEIZONGJINE"));
    int received = 0;
    double sum = 0;
    // The rows are already grouped, so the registrations are summed from the count field and not
    // taken from the number of rows. Two rows with 12 registrations for 120 and 8 for 96 give 2
    // records, 20 received and 216 in fees.
    WalkRows(rows, [&](int r) {
        received += rows.Value(r, count).toInt();
        sum += rows.Value(r, fee).toDouble();
    });
    TongJi->TotalLabel->setText(
        FormatText(_ucsvGuaHaoJieZhenTongJiChaXun_HuiZong_JieGuo, {TongJi->RecordCount(), received, sum}));
}
