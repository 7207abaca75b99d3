/*
 * Builds a query window with three tabs (order sheets, order lines, item totals) and runs the
 * query behind each. The constructor creates the widgets first, calling conditionPanel once per
 * tab, and connects the signals last. A run button closes its old result, turns the tab's
 * TTabConditions into a TOrderConditions through conditionsOf, and shows the rows the query object
 * returns. The first two tabs then add up their rows for a total label. Tab 1 also has a detail
 * panel, and showSheetLines refills it from the current sheet whenever it is open.
 */
#include "UYiZhuDanChaXunTongJiFrm.h"

#include "UClinicQueryData.h"
#include "UExportPopup.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a read-only box for the head of the detail panel. The name must be plain Latin-1, because
// it goes through QLatin1String.
QLineEdit *shownBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// Maps the chosen list value to three states. An empty value means no restriction, the stored
// "true" text means Yes, and every other text falls through to No. A new entry in the list would
// therefore count as No unless it gets its own case here.
TYesNoChoice yesNo(const QComboBox *box)
{
    const QString v = ChosenValue(box);
    return v.isEmpty() ? TYesNoChoice::Any : v == _dbFieldValue_Boolean_DummyTrue ? TYesNoChoice::Yes : TYesNoChoice::No;
}

} // namespace

// Qt::Window makes this a top-level window even when an Owner is given, while the Owner still
// deletes it as its child. Most widget pointers have no initial value in the class, so nothing may
// call the slots before this constructor has filled them.
TYiZhuDanChaXunTongJiFrm::TYiZhuDanChaXunTongJiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("YiZhuDanChaXunTongJiFrm"));
    setWindowTitle(QStringLiteral("处方门诊医嘱查询统计"));
    resize(1240, 760);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeTitleBanner(this, QStringLiteral("处方医嘱查询统计")));
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);
    // One export popup serves the results of all three tabs, so it has to exist before the first
    // SetExport call.
    m_export = new TExportPopup(this);

    // Tab 1: the sheets and the lines of one.
    auto *tab1 = new QWidget(TabControl1);
    auto *c1 = new QVBoxLayout(tab1);
    // The empty prefix gives plain names such as DateEdit_Dt1. Without an item box,
    // DanJuTiaoJian.Item stays null, and conditionsOf relies on that.
    c1->addWidget(conditionPanel(tab1, QStringLiteral("查询当前单据组合条件"), DanJuTiaoJian, QString(), false, false,
                                 Button_TongJi, QStringLiteral("执行统计")));
    c1->addWidget(new QLabel(QStringLiteral("处方医嘱单统计结果(不计自备):"), tab1));
    // The five names are followed by the fields of the data set and then by the grid columns. A
    // field may be loaded without being shown: YIZHUZHESN, AAC002 and CSRQ have no column here.
    // Field names are looked up as text later, so renaming JINE_K1 or JINE_K2 also means changing
    // Button_TongJiClick.
    DanJu = new TQueryResult(
        tab1,
        {QStringLiteral("StringGrid_TJ"), QStringLiteral("FDQuery_DanJu"), QStringLiteral("Edit_JieGuoZhongJianSuo"),
         QStringLiteral("Label_ZongJi"), QStringLiteral("CornerButton2")},
        {AmountField(QStringLiteral("JINE_K1")), AmountField(QStringLiteral("JINE_K2")),
         DateTimeField(QStringLiteral("YIZHUSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         TextField(QStringLiteral("YONGYAOYIZHU")), TextField(QStringLiteral("LINCHUANGZHENDUAN")),
         FlagField(QStringLiteral("SHOUFEIBIAOZHI")), KeyField(QStringLiteral("YIZHUZHESN")),
         KeyField(QStringLiteral("YIZHUJILUSN")), TextField(QStringLiteral("ICDBIANMA")), KeyField(QStringLiteral("AAC001")),
         TextField(QStringLiteral("AAC002")), TextField(QStringLiteral("AAC003")), TextField(QStringLiteral("XB")),
         DateField(QStringLiteral("CSRQ")), TextField(QStringLiteral("LXDZ_TXDZ")), TextField(QStringLiteral("USERNAME"))},
        {{QStringLiteral("医嘱时间"), QStringLiteral("YIZHUSHIJIAN"), 130},
         {QStringLiteral("医嘱单号"), QStringLiteral("YIZHUJILUSN"), 70},
         {QStringLiteral("收费"), QStringLiteral("SHOUFEIBIAOZHI"), 40},
         {QStringLiteral("医嘱者"), QStringLiteral("USERNAME"), 80},
         {QStringLiteral("个人编号"), QStringLiteral("AAC001"), 70},
         {QStringLiteral("性别"), QStringLiteral("XB"), 40},
         {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
         {QStringLiteral("优惠前"), QStringLiteral("JINE_K1"), 80},
         {QStringLiteral("优惠后"), QStringLiteral("JINE_K2"), 80},
         {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN"), 160},
         {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 100},
         {QStringLiteral("用药医嘱"), QStringLiteral("YONGYAOYIZHU"), 160},
         {QStringLiteral("联系地址"), QStringLiteral("LXDZ_TXDZ"), 160}});
    DanJu->SetFilterFields({{QStringLiteral("AAC003")}});
    DanJu->SetExport(m_export, m_pUSD);
    LayOutResult(c1, DanJu);
    Button3 = MakeButton(tab1, QStringLiteral("Button3"), QStringLiteral("显示医嘱单明细"));
    c1->addWidget(Button3, 0, Qt::AlignRight);
    // The detail panel shares tab 1 with the sheet grid. Its hidden flag is the only record of
    // whether details are wanted; there is no separate variable to keep in step.
    Rectangle_YiZhuDanMingXi = new QWidget(tab1);
    Rectangle_YiZhuDanMingXi->setObjectName(QStringLiteral("Rectangle_YiZhuDanMingXi"));
    auto *panel = new QVBoxLayout(Rectangle_YiZhuDanMingXi);
    auto *head = new QHBoxLayout;
    Edit_MX_YiSheng = shownBox(Rectangle_YiZhuDanMingXi, "Edit_MX_YiSheng");
    Edit_MX_BingRen = shownBox(Rectangle_YiZhuDanMingXi, "Edit_MX_BingRen");
    Edit_MX_DanHao = shownBox(Rectangle_YiZhuDanMingXi, "Edit_MX_DanHao");
    Edit_MX_ShiJian = shownBox(Rectangle_YiZhuDanMingXi, "Edit_MX_ShiJian");
    Edit_MX_JinE = shownBox(Rectangle_YiZhuDanMingXi, "Edit_MX_JinE");
    AddCaptioned(head, QStringLiteral("医嘱医生"), Edit_MX_YiSheng);
    AddCaptioned(head, QStringLiteral("病人姓名"), Edit_MX_BingRen);
    AddCaptioned(head, QStringLiteral("医嘱单号"), Edit_MX_DanHao);
    AddCaptioned(head, QStringLiteral("医嘱时间"), Edit_MX_ShiJian);
    AddCaptioned(head, QStringLiteral("合计金额"), Edit_MX_JinE);
    Button2 = MakeButton(Rectangle_YiZhuDanMingXi, QStringLiteral("Button2"), QStringLiteral("关闭明细"));
    head->addWidget(Button2);
    panel->addLayout(head);
    // This result gets only a grid name and a data set name, with no filter fields, export or
    // total label. That is why its grid is added to the panel directly and not through
    // LayOutResult. The sheet number and the two grouping numbers are loaded but have no column.
    DanJuMingXi = new TQueryResult(
        Rectangle_YiZhuDanMingXi, {QStringLiteral("StringGrid_DanJuMingXi"), QStringLiteral("FDQuery_DanJuMingXi")},
        {KeyField(QStringLiteral("YIZHUJILUSN")), KeyField(QStringLiteral("MINGXIJILUSN")), KeyField(QStringLiteral("MLSN")),
         TextField(QStringLiteral("MC")), TextField(QStringLiteral("GG")), TextField(QStringLiteral("DW")),
         TextField(QStringLiteral("FENLEI")), IntegerField(QStringLiteral("YONGLIANG")), IntegerField(QStringLiteral("PINDU")),
         IntegerField(QStringLiteral("TIANSHU")), TextField(QStringLiteral("YONGFA")), PriceField(QStringLiteral("DANJIA_K2")),
         IntegerField(QStringLiteral("FENZUDADANHAO")), IntegerField(QStringLiteral("ZUNEIPAIXUHAO")),
         FlagField(QStringLiteral("SHIFOUZIBEI"))},
        {{QStringLiteral("自备"), QStringLiteral("SHIFOUZIBEI"), 40},
         {QStringLiteral("分类"), QStringLiteral("FENLEI"), 60},
         {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
         {QStringLiteral("名称"), QStringLiteral("MC"), 160},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("单价"), QStringLiteral("DANJIA_K2"), 70},
         {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 50},
         {QStringLiteral("频度"), QStringLiteral("PINDU"), 50},
         {QStringLiteral("天数"), QStringLiteral("TIANSHU"), 50},
         {QStringLiteral("用法"), QStringLiteral("YONGFA"), 120}});
    panel->addWidget(DanJuMingXi->Grid, 1);
    c1->addWidget(Rectangle_YiZhuDanMingXi, 1);
    // The explicit hide matters: Qt shows child widgets together with their parent unless they
    // were hidden on purpose, so without it the panel would open with the window.
    Rectangle_YiZhuDanMingXi->hide();
    TabControl1->addTab(tab1, QStringLiteral("处方医嘱单统计"));

    // Tab 2: the lines.
    auto *tab2 = new QWidget(TabControl1);
    auto *c2 = new QVBoxLayout(tab2);
    // The prefix keeps the object names of this tab apart from those of tab 1, for example
    // DateEdit_MX_Dt1 against DateEdit_Dt1. This is the only tab that passes true for
    // headingSetsToday.
    c2->addWidget(conditionPanel(tab2, QStringLiteral("查询医嘱明细项目组合条件"), MingXiTiaoJian, QStringLiteral("MX_"),
                                 true, true, Button1, QStringLiteral("执行查询")));
    c2->addWidget(new QLabel(QStringLiteral("处方医嘱明细查询结果:"), tab2));
    // SHIFOUZIBEI, SL, JINE_K1 and JINE_K2 are read by name in Button1Click for the totals, so
    // they must stay in this field list even if their columns are dropped.
    MX = new TQueryResult(
        tab2,
        {QStringLiteral("StringGrid_MX"), QStringLiteral("FDQuery_MX"), QStringLiteral("Edit_MX_JieGuoZhongJianSuo"),
         QStringLiteral("Label_MingXi"), QStringLiteral("CornerButton3")},
        {DateTimeField(QStringLiteral("YIZHUSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         FlagField(QStringLiteral("SHOUFEIBIAOZHI")), KeyField(QStringLiteral("YIZHUZHESN")),
         KeyField(QStringLiteral("YIZHUJILUSN")), KeyField(QStringLiteral("AAC001")), TextField(QStringLiteral("AAC002")),
         TextField(QStringLiteral("AAC003")), TextField(QStringLiteral("XB")), DateField(QStringLiteral("CSRQ")),
         TextField(QStringLiteral("LXDZ_TXDZ")), TextField(QStringLiteral("USERNAME")),
         FlagField(QStringLiteral("SHIFOUZIBEI")), TextField(QStringLiteral("DW")), TextField(QStringLiteral("MC")),
         TextField(QStringLiteral("GG")), FlagField(QStringLiteral("YPSFJY")), TextField(QStringLiteral("YBLB")),
         TextField(QStringLiteral("YONGFA")), IntegerField(QStringLiteral("SL")), AmountField(QStringLiteral("JINE_K2")),
         AmountField(QStringLiteral("JINE_K1"))},
        {{QStringLiteral("医嘱时间"), QStringLiteral("YIZHUSHIJIAN"), 130},
         {QStringLiteral("医嘱单号"), QStringLiteral("YIZHUJILUSN"), 70},
         {QStringLiteral("收费"), QStringLiteral("SHOUFEIBIAOZHI"), 40},
         {QStringLiteral("个人编号"), QStringLiteral("AAC001"), 70},
         {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
         {QStringLiteral("性别"), QStringLiteral("XB"), 40},
         {QStringLiteral("医嘱者"), QStringLiteral("USERNAME"), 80},
         {QStringLiteral("自备"), QStringLiteral("SHIFOUZIBEI"), 40},
         {QStringLiteral("名称"), QStringLiteral("MC"), 160},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("总用量"), QStringLiteral("SL"), 60},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("优惠前小计"), QStringLiteral("JINE_K1"), 90},
         {QStringLiteral("优惠后小计"), QStringLiteral("JINE_K2"), 90},
         {QStringLiteral("医保"), QStringLiteral("YBLB"), 50},
         {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 40},
         {QStringLiteral("用法"), QStringLiteral("YONGFA"), 120}});
    MX->SetFilterFields({{QStringLiteral("MC")}});
    MX->SetExport(m_export, m_pUSD);
    LayOutResult(c2, MX);
    TabControl1->addTab(tab2, QStringLiteral("处方医嘱项目明细查询"));

    // Tab 3: the item summary.
    auto *tab3 = new QWidget(TabControl1);
    auto *c3 = new QVBoxLayout(tab3);
    c3->addWidget(conditionPanel(tab3, QStringLiteral("医嘱明细项目汇总统计组合条件"), HuiZongTiaoJian,
                                 QStringLiteral("MingXiHuiZong_"), true, false, Button4, QStringLiteral("执行汇总")));
    c3->addWidget(new QLabel(QStringLiteral("处方医嘱项目汇总结果(不含自备):"), tab3));
    TMemField average{QStringLiteral("PJJG"), QMetaType::Double, QString(),
                      [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 3); }};
    // The fourth name, which is the total label on the other two tabs, is empty here, and
    // Button4Click accordingly writes no total.
    MingXiHuiZong = new TQueryResult(
        tab3,
        {QStringLiteral("StringGrid_MingXiHuiZong"), QStringLiteral("FDQuery_MingXiHuiZong"),
         QStringLiteral("Edit_MXHZ_JieGuoZhongJianSuo"), QString(), QStringLiteral("CornerButton6")},
        {TextField(QStringLiteral("LB_3MDLB")), TextField(QStringLiteral("DW")), TextField(QStringLiteral("MC")),
         TextField(QStringLiteral("GG")), IntegerField(QStringLiteral("HJSL")), AmountField(QStringLiteral("HJJE")), average,
         IntegerField(QStringLiteral("KDCS"))},
        {{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 60},
         {QStringLiteral("项目名称"), QStringLiteral("MC"), 180},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("开单次数"), QStringLiteral("KDCS"), 70},
         {QStringLiteral("平均价格"), QStringLiteral("PJJG"), 80},
         {QStringLiteral("合计数量"), QStringLiteral("HJSL"), 80},
         {QStringLiteral("合计金额"), QStringLiteral("HJJE"), 90}});
    MingXiHuiZong->SetFilterFields({{QStringLiteral("MC")}});
    MingXiHuiZong->SetExport(m_export, m_pUSD);
    LayOutResult(c3, MingXiHuiZong);
    TabControl1->addTab(tab3, QStringLiteral("处方医嘱项目汇总统计"));
    TabControl1->setCurrentIndex(0);

    // conditionPanel creates the run buttons without a name, since their names do not follow the
    // prefix pattern. They are named here, once all three exist.
    Button_TongJi->setObjectName(QStringLiteral("Button_TongJi"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button4->setObjectName(QStringLiteral("Button4"));
    // The three doctor lists in one read.
    const TQueryRows doctors = TQueryKitData(*MyDataModule).ReadDoctorList();
    // This has to come after the three conditionPanel calls, because they create the Doctor boxes
    // that are filled here.
    for (TTabConditions *c : {&DanJuTiaoJian, &MingXiTiaoJian, &HuiZongTiaoJian})
        FillDoctorList(c->Doctor, doctors);

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    connect(Button_TongJi, &QPushButton::clicked, this, &TYiZhuDanChaXunTongJiFrm::Button_TongJiClick);
    connect(Button3, &QPushButton::clicked, this, &TYiZhuDanChaXunTongJiFrm::Button3Click);
    // A double click runs the same toggle as Button3, so it closes the panel if it is already
    // open. The slot takes no argument and therefore works on the current record, not on the
    // clicked index.
    connect(DanJu->Grid, &QAbstractItemView::doubleClicked, this, &TYiZhuDanChaXunTongJiFrm::Button3Click);
    // Closing needs no slot of its own: hiding the panel is enough to stop the updates, since the
    // other methods test its hidden flag before they load lines.
    connect(Button2, &QPushButton::clicked, Rectangle_YiZhuDanMingXi, &QWidget::hide);
    connect(Button1, &QPushButton::clicked, this, &TYiZhuDanChaXunTongJiFrm::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TYiZhuDanChaXunTongJiFrm::Button4Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // While the lines are shown they follow the current sheet.
    connect(DanJu->DataSet, &TMemDataSet::RecNoChanged, this, [this] {
        if (!Rectangle_YiZhuDanMingXi->isHidden())
            showSheetLines();
    });
    // Sends WM_ZengJia for this window; the destructor sends the matching WM_ShanChu. Keep the two
    // paired, and keep this one at the end, when the window is fully built.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TYiZhuDanChaXunTongJiFrm::~TYiZhuDanChaXunTongJiFrm()
{
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

// Builds the condition row of one tab and stores its widgets in c. The run button is handed back
// through the reference, so the caller's member is set only after this call. The prefix goes into
// the middle of each object name: "MX_" gives Edit_MX_BingRenXingMing and ComboBox_MX_YiSheng. The
// Doctor box is left empty for the constructor to fill.
QWidget *TYiZhuDanChaXunTongJiFrm::conditionPanel(QWidget *tab, const QString &caption, TTabConditions &c,
                                                  const QString &prefix, bool withItem, bool headingSetsToday,
                                                  QPushButton *&run, const QString &runText)
{
    auto *expander = new TExpander(tab, QStringLiteral("Expander_") + prefix + QStringLiteral("TiaoJian"), caption);
    QWidget *box = expander->Content();
    auto *row = new QHBoxLayout(box);
    c.Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_") + prefix + QStringLiteral("Dt1"));
    c.Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_") + prefix + QStringLiteral("Dt2"));
    // The menu is given both date boxes, so they must be created before it.
    c.Presets = new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_") + prefix + QStringLiteral("ShiJianDuanXuanZe"),
                                      c.Dt1, c.Dt2, headingSetsToday);
    AddCaptioned(row, QStringLiteral("医嘱起始日期"), c.Dt1);
    AddCaptioned(row, QStringLiteral("医嘱截至日期"), c.Dt2);
    c.Patient = new TPickEdit(box, QStringLiteral("Edit_") + prefix + QStringLiteral("BingRenXingMing"),
                              QStringLiteral("CornerButton_") + prefix + QStringLiteral("BingRen"));
    AddCaptioned(row, QStringLiteral("指定病人"), c.Patient);
    c.Doctor = new QComboBox(box);
    c.Doctor->setObjectName(QStringLiteral("ComboBox_") + prefix + QStringLiteral("YiSheng"));
    AddCaptioned(row, QStringLiteral("指定开单医生"), c.Doctor);
    // Without an item box c.Item keeps its null default, which conditionsOf reads as no item
    // condition.
    if (withItem) {
        c.Item = new TPickEdit(box, QStringLiteral("Edit_") + prefix + QStringLiteral("3ML"),
                               QStringLiteral("CornerButton_") + prefix + QStringLiteral("3ML"));
        AddCaptioned(row, QStringLiteral("指定项目"), c.Item);
        // The lambda takes a copy of the pointer, so it does not depend on the parameter c after
        // this method returns. The same is done for the patient box below.
        TPickEdit *item = c.Item;
        connect(item->Button(), &QPushButton::clicked, this, [this, item] { PickItem(this, m_pUSD, item); });
    }
    c.Charged = new QComboBox(box);
    c.Charged->setObjectName(QStringLiteral("ComboBox_") + prefix + QStringLiteral("ShouFeiBiaoZhi"));
    FillYesNoList(c.Charged);
    AddCaptioned(row, QStringLiteral("医嘱收费标志"), c.Charged);
    // The empty name is temporary; the constructor sets the real one.
    run = MakeButton(box, QString(), runText);
    row->addWidget(run);
    row->addStretch(1);
    TPickEdit *patient = c.Patient;
    connect(patient->Button(), &QPushButton::clicked, this, [this, patient] { PickPatient(this, m_pUSD, patient); });
    return expander;
}

// Collects the choices of one tab into the form that all three queries take. The period is not
// part of it: each caller reads that from the date boxes with PeriodOf.
TOrderConditions TYiZhuDanChaXunTongJiFrm::conditionsOf(const TTabConditions &c) const
{
    TOrderConditions o;
    o.Patient = c.Patient->Tag();
    o.Doctor = ChosenKey(c.Doctor);
    // The sheet tab has no item box, so the null test is needed before Tag is read. Its condition
    // is then -1.
    o.Item = c.Item ? c.Item->Tag() : -1;
    o.Charged = yesNo(c.Charged);
    return o;
}

// Runs the sheet query and writes the number of sheets, the value before and after discount, and
// the difference. Two sheets of 100 and 50 before discount, and 90 and 50 after, give 2, 150, 140
// and 10.
void TYiZhuDanChaXunTongJiFrm::Button_TongJiClick()
{
    DanJu->Close();
    DanJu->Show(TOrderSheetQuery(*MyDataModule)
                    .Run(PeriodOf(DanJuTiaoJian.Dt1, DanJuTiaoJian.Dt2), conditionsOf(DanJuTiaoJian)));
    TMemDataSet &rows = *DanJu->DataSet;
    // The field positions are looked up once, before the walk, so that the lambda does not search
    // by name for each row.
    const int k1 = rows.FindField(QStringLiteral("JINE_K1")), k2 = rows.FindField(QStringLiteral("JINE_K2"));
    double before = 0, after = 0;
    WalkRows(rows, [&](int r) {
        before += rows.Value(r, k1).toDouble();
        after += rows.Value(r, k2).toDouble();
    });
    DanJu->TotalLabel->setText(
        FormatText(_ucsvYiZhuDanChaXunTongJi_HuiZong, {DanJu->RecordCount(), before, after, before - after}));
    // An open detail panel must be refilled from the new result, or it could go on showing a sheet
    // from the previous run.
    if (!Rectangle_YiZhuDanMingXi->isHidden())
        showSheetLines();
}

// Toggles the detail panel and loads the lines only when it has just been opened.
void TYiZhuDanChaXunTongJiFrm::Button3Click()
{
    // isHidden reports the panel's own flag. isVisible would also be false whenever a parent is
    // not showing, for example when another tab is in front, and would then give the wrong state.
    Rectangle_YiZhuDanMingXi->setHidden(!Rectangle_YiZhuDanMingXi->isHidden());
    if (!Rectangle_YiZhuDanMingXi->isHidden())
        showSheetLines();
}

// Fills the head boxes and the line grid from the current sheet. With no current sheet it leaves
// both empty, so callers need not check for one first.
void TYiZhuDanChaXunTongJiFrm::showSheetLines()
{
    // Closing comes first so that the old lines are gone even when no new ones are loaded below.
    DanJuMingXi->Close();
    TMemDataSet &rows = *DanJu->DataSet;
    const int r = rows.RecNo();
    // All three tests are needed: the result must be open, must have rows, and must have a current
    // record, as a negative number cannot index a row.
    const bool any = DanJu->IsOpen() && DanJu->RecordCount() > 0 && r >= 0;
    // Uses the display text, so the boxes show the same formats as the fields define, such as
    // yyyy-MM-dd HH:mm for the order time. Without a sheet it returns an empty text and touches no
    // row.
    auto text = [&](const char *field) { return any ? rows.DisplayText(r, rows.FindField(QLatin1String(field))) : QString(); };
    Edit_MX_YiSheng->setText(text("USERNAME"));
    Edit_MX_BingRen->setText(text("AAC003"));
    Edit_MX_DanHao->setText(text("YIZHUJILUSN"));
    Edit_MX_ShiJian->setText(text("YIZHUSHIJIAN"));
    // The amount shown is the one after discount.
    Edit_MX_JinE->setText(text("JINE_K2"));
    if (any)
        DanJuMingXi->Show(
            TOrderSheetQuery(*MyDataModule).Lines(rows.Value(r, rows.FindField(QStringLiteral("YIZHUJILUSN"))).toLongLong()));
}

// Runs the line query and totals it. Self-provided lines stay in the grid but are left out of
// every figure, so the label can report fewer lines than the grid holds: with three lines, one of
// them self-provided, it reports 2.
void TYiZhuDanChaXunTongJiFrm::Button1Click()
{
    MX->Close();
    MX->Show(TOrderLineQuery(*MyDataModule).Run(PeriodOf(MingXiTiaoJian.Dt1, MingXiTiaoJian.Dt2), conditionsOf(MingXiTiaoJian)));
    TMemDataSet &rows = *MX->DataSet;
    const int own = rows.FindField(QStringLiteral("SHIFOUZIBEI")), sl = rows.FindField(QStringLiteral("SL"));
    const int k1 = rows.FindField(QStringLiteral("JINE_K1")), k2 = rows.FindField(QStringLiteral("JINE_K2"));
    int lines = 0;
    qint64 quantity = 0;
    double before = 0, after = 0;
    WalkRows(rows, [&](int r) {
        // The test comes before any adding, so that the count, the quantity and both amounts skip
        // the same rows.
        if (rows.Value(r, own).toBool())
            return; // self-provided: no value
        ++lines;
        quantity += rows.Value(r, sl).toLongLong();
        before += rows.Value(r, k1).toDouble();
        after += rows.Value(r, k2).toDouble();
    });
    MX->TotalLabel->setText(FormatText(_ucsvYiZhuDanChaXunTongJi_MX_HuiZong,
                                       {lines, quantity, before, after, before - after}));
}

// Runs the summary query. There are no totals to work out here, since each row already carries its
// own sums, average and count.
void TYiZhuDanChaXunTongJiFrm::Button4Click()
{
    MingXiHuiZong->Close();
    MingXiHuiZong->Show(TOrderItemSummaryQuery(*MyDataModule)
                            .Run(PeriodOf(HuiZongTiaoJian.Dt1, HuiZongTiaoJian.Dt2), conditionsOf(HuiZongTiaoJian)));
}
