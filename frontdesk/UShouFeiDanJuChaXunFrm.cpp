/*
 * Runs four charge queries in one window, one to a tab: documents, charged lines, totals per item
 * and totals per class. The constructor builds each tab from conditionPanel, which leaves its
 * controls in that tab's TTabConditions, and a TQueryResult that holds the rows and the grid. A
 * click on a run button turns the controls into a period and a TChargeConditions, runs the query
 * and shows the rows. The first tab also remembers the period and conditions last run, so the list
 * can be read again after a revocation, and shows the lines of the current document in a panel
 * that can be hidden. Its menu actions take their document from CurrentDocument.
 */
#include "UShouFeiDanJuChaXunFrm.h"

#include "UChargeActionDialogs.h"
#include "UChargeDocumentList.h"
#include "UChargeDocumentActions.h"
#include "UChargeQueryData.h"
#include "UExportPopup.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a box that only displays a value; showDocumentLines writes the texts. The parent owns it,
// and the caller still has to place it in a layout.
QLineEdit *shownBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// Makes a combo box whose entries are the database's own field values, so the chosen entry can go
// into the query conditions through ChosenValue without a translation.
QComboBox *choiceBox(QWidget *parent, const char *name, const QStringList &values)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    FillChoiceList(box, values);
    return box;
}

} // namespace

// The order of the steps matters. Each conditionPanel call sets the run button and the condition
// controls through references, so naming the buttons, filling the operator lists and connecting
// the signals can only follow once all four panels exist.
TShouFeiDanJuChaXunFrm::TShouFeiDanJuChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("ShouFeiDanJuChaXunFrm"));
    setWindowTitle(QStringLiteral("收费单据查询"));
    resize(1280, 780);
    auto *layout = new QVBoxLayout(this);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1, 1);
    // One export menu serves all four results, so it is made before the first SetExport call hands
    // it on.
    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));
    Frame_PRN_ShouFeiDan1 = new TFrame_PRN_ShouFeiDan(this);
    Frame_PRN_ShouFeiDan1->setObjectName(QStringLiteral("Frame_PRN_ShouFeiDan1"));
    // The print frame is in no layout and stays hidden; it is here only to be handed to the
    // template reprint.
    Frame_PRN_ShouFeiDan1->hide();

    // Tab 1: the documents, their totals and one document's lines.
    auto *tab1 = new QWidget(TabControl1);
    tab1->setObjectName(QStringLiteral("TabItem_QianFeiChuZhi"));
    auto *c1 = new QVBoxLayout(tab1);
    // Receives the content box of the condition panel. Only this tab asks for it, because only
    // this tab adds a second row of conditions: stock handling, personal payment and third-party
    // payment.
    QWidget *more = nullptr;
    c1->addWidget(conditionPanel(tab1, QStringLiteral("查询当前单据组合条件"), DanJuTiaoJian, QString(), true, false,
                                 Button_ChaXun, QStringLiteral("执行查询"), &more));
    auto *moreRow = new QHBoxLayout;
    ComboBox_YAOPINCAILIAOCHUKU = choiceBox(more, "ComboBox_YAOPINCAILIAOCHUKU",
                                            {_dbFieldValue_ShouFeiChuKu_ChuKu, _dbFieldValue_ShouFeiChuKu_BuChuKu});
    ComboBox_FuKuan_A2 = choiceBox(more, "ComboBox_FuKuan_A2",
                                   {_dbFieldValue_FuKuan_A2_XianJin, _dbFieldValue_FuKuan_A2_YinHangKa,
                                    _dbFieldValue_FuKuan_A2_ZhiFuBao, _dbFieldValue_FuKuan_A2_WeiXin,
                                    _dbFieldValue_FuKuan_A2_QiTaYiDongZhiFu, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou,
                                    _dbFieldValue_FuKuan_A2_QiTa});
    ComboBox_FuKuan_A1 = choiceBox(more, "ComboBox_FuKuan_A1",
                                   {_dbFieldValue_FuKuan_A1_WuDiSanFang, _dbFieldValue_FuKuan_A1_ZhiGongYiBao,
                                    _dbFieldValue_FuKuan_A1_JuMinYiBao, _dbFieldValue_FuKuan_A1_YiLiaoJiuZhu,
                                    _dbFieldValue_FuKuan_A1_ShangYeBaoXian, _dbFieldValue_FuKuan_A1_QiTaDiSanFang});
    AddCaptioned(moreRow, QStringLiteral("库存处理"), ComboBox_YAOPINCAILIAOCHUKU);
    AddCaptioned(moreRow, QStringLiteral("个人支付"), ComboBox_FuKuan_A2);
    AddCaptioned(moreRow, QStringLiteral("三方支付"), ComboBox_FuKuan_A1);
    moreRow->addStretch(1);
    // The cast relies on conditionPanel giving its content box a QVBoxLayout. If that layout's
    // type changes there, this line must change with it, since static_cast checks nothing at run
    // time.
    static_cast<QVBoxLayout *>(more->layout())->addLayout(moreRow);
    c1->addWidget(new QLabel(QStringLiteral("收费单据查询(双击看明细):"), tab1));
    // The columns below name their fields, each with a title and a width. The detail panel and
    // CurrentDocument look the same fields up by name in the dataset, not in the grid, so a column
    // can be moved without touching them, but a field they use must stay in ChargeDocumentFields.
    DanJu = new TQueryResult(
        tab1,
        {QStringLiteral("StringGrid_ShouFeiDanJu"), QStringLiteral("FDQuery_DanJu"),
         QStringLiteral("Edit_JieGuoZhongJianSuo"), QStringLiteral("Label_ZongJi"), QStringLiteral("CornerButton3")},
        ChargeDocumentFields(),
        {{QStringLiteral("收费单据号"), QStringLiteral("SHOUFEIDANJUHAO"), 80},
         {QStringLiteral("收费时间"), QStringLiteral("SHOUFEISHIJIAN"), 130},
         {QStringLiteral("人员ID"), QStringLiteral("BINGRENSN"), 70},
         {QStringLiteral("姓名"), QStringLiteral("XM"), 80},
         {QStringLiteral("性别"), QStringLiteral("XB"), 40},
         {QStringLiteral("已优惠额"), QStringLiteral("YHJE"), 80},
         {QStringLiteral("应收合计"), QStringLiteral("ZJE"), 80},
         {QStringLiteral("三方支付"), QStringLiteral("FUKUAN_A1"), 120},
         {QStringLiteral("三方应付额"), QStringLiteral("XJ_A1K2"), 80},
         {QStringLiteral("个人支付"), QStringLiteral("FUKUAN_A2"), 80},
         {QStringLiteral("个人应付额"), QStringLiteral("XJ_A2K2"), 80},
         {QStringLiteral("个人欠费"), QStringLiteral("GERENQIANFEIJINE"), 80},
         {QStringLiteral("收费方式"), QStringLiteral("SHOUFEIFANGSHI"), 80},
         {QStringLiteral("库存处理"), QStringLiteral("YAOPINCAILIAOCHUKU"), 90},
         {QStringLiteral("开单医生"), QStringLiteral("YISHENGMINGCHENG"), 80},
         {QStringLiteral("开单科室"), QStringLiteral("DEPTNAME"), 80},
         {QStringLiteral("收费员"), QStringLiteral("SHOUFEIYUANMINGCHENG"), 80},
         {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), 160},
         {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 100}});
    DanJu->SetFilterFields({{QStringLiteral("XM")}});
    DanJu->SetExport(Popup_DaoChuShuJu, m_pUSD);
    LayOutResult(c1, DanJu);
    auto *actionsRow = new QHBoxLayout;
    actionsRow->addStretch(1);
    Button3 = MakeButton(tab1, QStringLiteral("Button3"), QStringLiteral("显示收费单明细"));
    Button_ShouFeiDanGuanHu = MakeButton(tab1, QStringLiteral("Button_ShouFeiDanGuanHu"), QStringLiteral("收费单管护"));
    actionsRow->addWidget(Button3);
    actionsRow->addWidget(Button_ShouFeiDanGuanHu);
    c1->addLayout(actionsRow);
    // The same menu opens from a right click on the grid and from the button
    // Button_ShouFeiDanGuanHu, so the actions need to be connected only once.
    PopupMenu_DanJuGuanHu = new QMenu(this);
    PopupMenu_DanJuGuanHu->setObjectName(QStringLiteral("PopupMenu_DanJuGuanHu"));
    QAction *revoke = PopupMenu_DanJuGuanHu->addAction(QStringLiteral("撤销当前收费单"));
    revoke->setObjectName(QStringLiteral("MenuItem_CheXiaoShouFeiDan"));
    PopupMenu_DanJuGuanHu->addSeparator();
    QAction *reprint = PopupMenu_DanJuGuanHu->addAction(QStringLiteral("重新用模板打印当前收费单"));
    reprint->setObjectName(QStringLiteral("MenuItem_ChongXinDaYinShouFeiDan"));
    PopupMenu_DanJuGuanHu->addSeparator();
    QAction *invoice = PopupMenu_DanJuGuanHu->addAction(QStringLiteral("重新用机打票套打当前收费单"));
    invoice->setObjectName(QStringLiteral("MenuItem37"));
    // Qt sends customContextMenuRequested only under this policy; with the default policy the
    // connection below would never fire.
    DanJu->Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives the point in viewport coordinates, so the viewport has to map
    // it; mapping by the grid itself would be off by the header and frame. The point only places
    // the menu: the actions work on the current record.
    connect(DanJu->Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_DanJuGuanHu->popup(DanJu->Grid->viewport()->mapToGlobal(at)); });

    // The detail panel of one document. Whether it is hidden is the only record of whether details
    // are wanted: Button3Click, readDocuments and the record-change handler all ask isHidden
    // before they read lines.
    Rectangle_ShouFeiDanMingXi = new QWidget(tab1);
    Rectangle_ShouFeiDanMingXi->setObjectName(QStringLiteral("Rectangle_ShouFeiDanMingXi"));
    auto *panel = new QVBoxLayout(Rectangle_ShouFeiDanMingXi);
    auto *head = new QHBoxLayout;
    Edit_DanJuMingXi_ShouFeiShiJian = shownBox(Rectangle_ShouFeiDanMingXi, "Edit_DanJuMingXi_ShouFeiShiJian");
    Edit_DanJuMingXi_ShouFeiDanJuHao = shownBox(Rectangle_ShouFeiDanMingXi, "Edit_DanJuMingXi_ShouFeiDanJuHao");
    Edit_DanJuMingXi_XM = shownBox(Rectangle_ShouFeiDanMingXi, "Edit_DanJuMingXi_XM");
    Edit_DanJuMingXi_YaoCaiChuKu = shownBox(Rectangle_ShouFeiDanMingXi, "Edit_DanJuMingXi_YaoCaiChuKu");
    Edit_DanJuMingXi_GeRenYingFu = shownBox(Rectangle_ShouFeiDanMingXi, "Edit_DanJuMingXi_GeRenYingFu");
    AddCaptioned(head, QStringLiteral("收费时间"), Edit_DanJuMingXi_ShouFeiShiJian);
    AddCaptioned(head, QStringLiteral("单据号"), Edit_DanJuMingXi_ShouFeiDanJuHao);
    AddCaptioned(head, QStringLiteral("姓名"), Edit_DanJuMingXi_XM);
    AddCaptioned(head, QStringLiteral("库存处理"), Edit_DanJuMingXi_YaoCaiChuKu);
    AddCaptioned(head, QStringLiteral("个人应付"), Edit_DanJuMingXi_GeRenYingFu);
    Button2 = MakeButton(Rectangle_ShouFeiDanMingXi, QStringLiteral("Button2"), QStringLiteral("关闭明细"));
    head->addWidget(Button2);
    panel->addLayout(head);
    // MINGXIJILUSN is held in the dataset but has no column, so the operator does not see it.
    DanJuMingXi = new TQueryResult(
        Rectangle_ShouFeiDanMingXi, {QStringLiteral("StringGrid_DanJuMingXi"), QStringLiteral("FDQuery_DanJuMingXi")},
        {KeyField(QStringLiteral("MINGXIJILUSN")), KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("MC")),
         TextField(QStringLiteral("GG")), TextField(QStringLiteral("DW")), IntegerField(QStringLiteral("SL")),
         PriceField(QStringLiteral("DJ_K2")), AmountField(QStringLiteral("XJJE")), TextField(QStringLiteral("LB_3MDLB"))},
        {{QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
         {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 60},
         {QStringLiteral("项目名称"), QStringLiteral("MC"), 180},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("数量"), QStringLiteral("SL"), 60},
         {QStringLiteral("单价"), QStringLiteral("DJ_K2"), 70},
         {QStringLiteral("小计"), QStringLiteral("XJJE"), 80}});
    // Only the grid is placed, without LayOutResult, because this result is given no filter box,
    // total label or export button.
    panel->addWidget(DanJuMingXi->Grid, 1);
    c1->addWidget(Rectangle_ShouFeiDanMingXi, 1);
    // The panel starts hidden, so the first query reads documents only and no lines until the
    // operator asks for them.
    Rectangle_ShouFeiDanMingXi->hide();
    TabControl1->addTab(tab1, QStringLiteral("收费单据查询"));

    // Tab 2: the lines.
    auto *tab2 = new QWidget(TabControl1);
    tab2->setObjectName(QStringLiteral("TabItem1"));
    auto *c2 = new QVBoxLayout(tab2);
    // Both pickers are wanted here, so this tab can be narrowed to one person and one charge item.
    // The prefix MX_ keeps the object names of its controls apart from those of the other tabs.
    c2->addWidget(conditionPanel(tab2, QStringLiteral("查询单据明细数据组合条件"), MingXiTiaoJian, QStringLiteral("MX_"),
                                 true, true, Button1, QStringLiteral("执行查询")));
    c2->addWidget(new QLabel(QStringLiteral("收费项目明细查询结果:"), tab2));
    // The field list and the column list are matched by name, so their orders may differ.
    // FUKUAN_A1 is among the fields but has no column here.
    MingXi = new TQueryResult(
        tab2,
        {QStringLiteral("StringGrid_MingXi"), QStringLiteral("FDQuery_MingXi"), QStringLiteral("Edit_MX_JieGuoZhongJianSuo"),
         QString(), QStringLiteral("CornerButton2")},
        {KeyField(QStringLiteral("SHOUFEIDANJUHAO")), DateTimeField(QStringLiteral("SHOUFEISHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         ChargePersonField(QStringLiteral("BINGRENSN")), TextField(QStringLiteral("XM")), TextField(QStringLiteral("XB")),
         TextField(QStringLiteral("FUKUAN_A1")), TextField(QStringLiteral("FUKUAN_A2")),
         TextField(QStringLiteral("SHOUFEIFANGSHI")), TextField(QStringLiteral("YAOPINCAILIAOCHUKU")),
         KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("MC")), TextField(QStringLiteral("GG")),
         TextField(QStringLiteral("DW")), IntegerField(QStringLiteral("SL")), PriceField(QStringLiteral("DJ_K2")),
         AmountField(QStringLiteral("YHJE")), AmountField(QStringLiteral("XJJE")), TextField(QStringLiteral("YISHENGMINGCHENG")),
         TextField(QStringLiteral("SHOUFEIYUANMINGCHENG")), TextField(QStringLiteral("DEPTNAME")),
         TextField(QStringLiteral("LB_3MDLB"))},
        {{QStringLiteral("收费单据号"), QStringLiteral("SHOUFEIDANJUHAO"), 80},
         {QStringLiteral("收费时间"), QStringLiteral("SHOUFEISHIJIAN"), 130},
         {QStringLiteral("人员ID"), QStringLiteral("BINGRENSN"), 70},
         {QStringLiteral("姓名"), QStringLiteral("XM"), 80},
         {QStringLiteral("性别"), QStringLiteral("XB"), 40},
         {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 60},
         {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
         {QStringLiteral("名称"), QStringLiteral("MC"), 160},
         {QStringLiteral("规格"), QStringLiteral("GG"), 90},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("数量"), QStringLiteral("SL"), 60},
         {QStringLiteral("单价"), QStringLiteral("DJ_K2"), 70},
         {QStringLiteral("小计额"), QStringLiteral("XJJE"), 80},
         {QStringLiteral("已优惠"), QStringLiteral("YHJE"), 70},
         {QStringLiteral("收费方式"), QStringLiteral("SHOUFEIFANGSHI"), 80},
         {QStringLiteral("个人支付"), QStringLiteral("FUKUAN_A2"), 80},
         {QStringLiteral("开单医生"), QStringLiteral("YISHENGMINGCHENG"), 80},
         {QStringLiteral("开单科室"), QStringLiteral("DEPTNAME"), 80},
         {QStringLiteral("收费员"), QStringLiteral("SHOUFEIYUANMINGCHENG"), 80},
         {QStringLiteral("库存处理"), QStringLiteral("YAOPINCAILIAOCHUKU"), 90}});
    // The first tab filters by the person's name; here and in the next tab the filter goes by the
    // item's name, MC.
    MingXi->SetFilterFields({{QStringLiteral("MC")}});
    MingXi->SetExport(Popup_DaoChuShuJu, m_pUSD);
    LayOutResult(c2, MingXi);
    TabControl1->addTab(tab2, QStringLiteral("收费项目明细查询"));

    // Tab 3: per item.
    auto *tab3 = new QWidget(TabControl1);
    tab3->setObjectName(QStringLiteral("TabItem2"));
    auto *c3 = new QVBoxLayout(tab3);
    // Totals per item have a picker for the item but none for the person, so conditionsOf gives -1
    // for the patient of this tab.
    c3->addWidget(conditionPanel(tab3, QStringLiteral("按收费项目汇总条件"), MingXiHuiZongTiaoJian,
                                 QStringLiteral("MingXiHuiZong_"), false, true, Button4, QStringLiteral("执行汇总")));
    c3->addWidget(new QLabel(QStringLiteral("收费项目汇总统计:"), tab3));
    // The average price gets a field of its own making because it shows three decimals: 12.5 reads
    // 12.500. A null average shows as blank text, not as a price of zero.
    TMemField average{QStringLiteral("PJSJ"), QMetaType::Double, QString(),
                      [](const QVariant &v) {
                          return v.isNull() ? QString() : FormatMoney(Money::fromVariant(v), QStringLiteral("#0.000"));
                      }};
    MingXiHuiZong = new TQueryResult(
        tab3,
        {QStringLiteral("StringGrid_MingXiHuiZong"), QStringLiteral("FDQuery_MingXiHuiZong"),
         QStringLiteral("Edit_MXHZ_JieGuoZhongJianSuo"), QString(), QStringLiteral("CornerButton6")},
        {TextField(QStringLiteral("LB_3MDLB")), KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("MC")),
         TextField(QStringLiteral("GG")), TextField(QStringLiteral("DW")), IntegerField(QStringLiteral("SL")), average,
         AmountField(QStringLiteral("HJJE")), IntegerField(QStringLiteral("KDCS"))},
        {{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 60},
         {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
         {QStringLiteral("名称"), QStringLiteral("MC"), 180},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("开单次数"), QStringLiteral("KDCS"), 70},
         {QStringLiteral("平均售价"), QStringLiteral("PJSJ"), 80},
         {QStringLiteral("合计数量"), QStringLiteral("SL"), 80},
         {QStringLiteral("合计金额"), QStringLiteral("HJJE"), 90}});
    MingXiHuiZong->SetFilterFields({{QStringLiteral("MC")}});
    MingXiHuiZong->SetExport(Popup_DaoChuShuJu, m_pUSD);
    LayOutResult(c3, MingXiHuiZong);
    TabControl1->addTab(tab3, QStringLiteral("收费项目汇总统计"));

    // Tab 4: per class.
    auto *tab4 = new QWidget(TabControl1);
    tab4->setObjectName(QStringLiteral("TabItem3"));
    auto *c4 = new QVBoxLayout(tab4);
    // This tab has neither picker; its totals can be narrowed only by period, cashier and doctor.
    c4->addWidget(conditionPanel(tab4, QStringLiteral("按收费大类别汇总条件"), DLBHuiZongTiaoJian,
                                 QStringLiteral("DLBHuiZong_"), false, false, Button5, QStringLiteral("执行汇总")));
    c4->addWidget(new QLabel(QStringLiteral("收费大类别汇总统计:"), tab4));
    DLBHuiZong = new TQueryResult(
        tab4,
        {QStringLiteral("StringGrid_DLBHuiZong"), QStringLiteral("FDQuery_DLBHuiZong"), QString(), QString(),
         QStringLiteral("CornerButton7")},
        {TextField(QStringLiteral("LB_3MDLB")), AmountField(QStringLiteral("HJJE"))},
        {{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 120}, {QStringLiteral("合计金额"), QStringLiteral("HJJE"), 120}});
    // No filter fields are set for the class totals, and no filter box is named for them above.
    DLBHuiZong->SetExport(Popup_DaoChuShuJu, m_pUSD);
    LayOutResult(c4, DLBHuiZong);
    TabControl1->addTab(tab4, QStringLiteral("收费大类别汇总"));
    TabControl1->setCurrentIndex(0);

    // conditionPanel makes the run buttons without a name, because their names follow no prefix.
    // They get them here, after the last panel is built.
    Button_ChaXun->setObjectName(QStringLiteral("Button_ChaXun"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5->setObjectName(QStringLiteral("Button5"));
    // The eight operator lists from one read: every unlocked operator.
    const TQueryRows operators = ChargeQueryOperators(*MyDataModule);
    // The loop goes over pointers so that it reaches the members themselves. The operators are
    // read while the window is being built, so MyDataModule must be ready before that, and an
    // operator added later does not appear in the lists of a window already open.
    for (TTabConditions *c : {&DanJuTiaoJian, &MingXiTiaoJian, &MingXiHuiZongTiaoJian, &DLBHuiZongTiaoJian}) {
        FillDoctorList(c->Cashier, operators);
        FillDoctorList(c->Doctor, operators);
    }

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TShouFeiDanJuChaXunFrm::Button_ChaXunClick);
    connect(Button1, &QPushButton::clicked, this, &TShouFeiDanJuChaXunFrm::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TShouFeiDanJuChaXunFrm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TShouFeiDanJuChaXunFrm::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TShouFeiDanJuChaXunFrm::Button3Click);
    // A double click runs the same toggle as the button, so it also closes the panel when the
    // lines are already shown. The slot takes no argument; Qt drops the index the signal carries.
    connect(DanJu->Grid, &QAbstractItemView::doubleClicked, this, &TShouFeiDanJuChaXunFrm::Button3Click);
    // Closing only hides the panel. The old lines may stay in it, because showDocumentLines closes
    // them before the panel is filled again.
    connect(Button2, &QPushButton::clicked, Rectangle_ShouFeiDanMingXi, &QWidget::hide);
    connect(Button_ShouFeiDanGuanHu, &QPushButton::clicked, this, [this] {
        PopupMenu_DanJuGuanHu->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_ShouFeiDanGuanHu).toPoint());
    });
    connect(revoke, &QAction::triggered, this, &TShouFeiDanJuChaXunFrm::MenuItem_CheXiaoShouFeiDanClick);
    connect(reprint, &QAction::triggered, this, &TShouFeiDanJuChaXunFrm::MenuItem_ChongXinDaYinShouFeiDanClick);
    connect(invoice, &QAction::triggered, this, &TShouFeiDanJuChaXunFrm::MenuItem37Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // While the lines are shown they follow the current document.
    connect(DanJu->DataSet, &TMemDataSet::RecNoChanged, this, [this] {
        // With the panel hidden, moving through the list costs no query; Button3Click reads the
        // lines of the current document when the panel is opened. isHidden is used because
        // isVisible would also be false whenever another tab is in front.
        if (!Rectangle_ShouFeiDanMingXi->isHidden())
            showDocumentLines();
    });
}

// Builds one tab's condition panel and returns the expander for the caller to lay out. The
// controls go into c and the run button into run; the caller must name and connect the button. A
// picker that is not wanted leaves its pointer in c untouched, which is why conditionsOf tests
// both pointers before using them.
QWidget *TShouFeiDanJuChaXunFrm::conditionPanel(QWidget *tab, const QString &caption, TTabConditions &c,
                                                const QString &prefix, bool withPatient, bool withItem,
                                                QPushButton *&run, const QString &runText, QWidget **extra)
{
    // The prefix decides the expander's name: MX_ gives Expander1, DLBHuiZong_ gives Expander3,
    // and any other prefix that is not empty gives Expander2. A further tab would need a case of
    // its own, or it would share that last name.
    const QString expanderName = prefix.isEmpty()                    ? QStringLiteral("Expander_ChaXunTiaoJian")
                                 : prefix == QLatin1String("MX_")     ? QStringLiteral("Expander1")
                                 : prefix == QLatin1String("DLBHuiZong_") ? QStringLiteral("Expander3")
                                                                      : QStringLiteral("Expander2");
    auto *expander = new TExpander(tab, expanderName, caption);
    QWidget *box = expander->Content();
    auto *column = new QVBoxLayout(box);
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    // The date edits keep the names of their tab (tab 3's are MXHZ_).
    const QString datePrefix = prefix == QLatin1String("MingXiHuiZong_") ? QStringLiteral("MXHZ_")
                               : prefix == QLatin1String("DLBHuiZong_")  ? QStringLiteral("DLB_")
                                                                        : prefix;
    // So MX_ gives DateEdit_MX_Dt1, while MingXiHuiZong_ gives DateEdit_MXHZ_Dt1 and DLBHuiZong_
    // gives DateEdit_DLB_Dt1.
    c.Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_") + datePrefix + QStringLiteral("Dt1"));
    c.Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_") + datePrefix + QStringLiteral("Dt2"));
    // The preset menu is handed both date edits, so it has to be made after them.
    c.Presets = new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_") + datePrefix + QStringLiteral("ShiJianDuanXuanZe"),
                                      c.Dt1, c.Dt2);
    AddCaptioned(row, QStringLiteral("收费起始日期"), c.Dt1);
    AddCaptioned(row, QStringLiteral("收费截至日期"), c.Dt2);
    if (withPatient) {
        c.Patient = new TPickEdit(box, QStringLiteral("Edit_") + prefix + QStringLiteral("JiaoFeiRenXingMing"),
                                  prefix.isEmpty() ? QStringLiteral("CornerButton_ZhiDingJiaoFeiRen")
                                                   : QStringLiteral("CornerButton_HK_ZhiDingJiaoFeiRen"));
        AddCaptioned(row, QStringLiteral("指定缴费人"), c.Patient);
        // The lambda keeps a copy of the pointer to the edit, so it does not depend on the
        // parameter c once this call has returned.
        TPickEdit *patient = c.Patient;
        connect(patient->Button(), &QPushButton::clicked, this, [this, patient] { PickPatient(this, m_pUSD, patient); });
    }
    if (withItem) {
        // Only two names are possible: Edit_MX_3ML for the prefix MX_, and Edit_MingXiHuiZong_3ML
        // for whatever else asks for an item.
        c.Item = new TPickEdit(box, QStringLiteral("Edit_") + (prefix == QLatin1String("MX_") ? prefix : QStringLiteral("MingXiHuiZong_")) + QStringLiteral("3ML"),
                               prefix == QLatin1String("MX_") ? QStringLiteral("CornerButton1") : QStringLiteral("CornerButton5"));
        AddCaptioned(row, QStringLiteral("指定收费项目"), c.Item);
        TPickEdit *item = c.Item;
        connect(item->Button(), &QPushButton::clicked, this, [this, item] { PickItem(this, m_pUSD, item); });
    }
    const QString &operatorPrefix = prefix;
    // Both operator lists stay empty here. The constructor fills those of all four tabs together,
    // so the operators are read once and not once per panel.
    c.Cashier = new QComboBox(box);
    c.Cashier->setObjectName(QStringLiteral("ComboBox_") + operatorPrefix + QStringLiteral("ShouFeiYuan"));
    AddCaptioned(row, QStringLiteral("收费员"), c.Cashier);
    c.Doctor = new QComboBox(box);
    // The two summary tabs use another ending: DLBHuiZong_ gives
    // ComboBox_DLBHuiZong_KaiDanYiSheng, whereas MX_ gives ComboBox_MX_YiSheng.
    c.Doctor->setObjectName(QStringLiteral("ComboBox_") + operatorPrefix
                            + (prefix.endsWith(QLatin1String("HuiZong_")) ? QStringLiteral("KaiDanYiSheng")
                                                                         : QStringLiteral("YiSheng")));
    AddCaptioned(row, QStringLiteral("开单医生"), c.Doctor);
    run = MakeButton(box, QString(), runText);
    row->addWidget(run);
    row->addStretch(1);
    // Hands out the content box, not the expander, so that rows the caller adds end up inside the
    // part that folds.
    if (extra)
        *extra = box;
    return expander;
}

// Reads the controls as they stand at this moment. A tab without a picker gets -1 in its place, so
// one method serves all four tabs. The stock and payment conditions are not set here, because only
// the first tab has controls for them; Button_ChaXunClick adds them.
TChargeConditions TShouFeiDanJuChaXunFrm::conditionsOf(const TTabConditions &c) const
{
    TChargeConditions o;
    o.Patient = c.Patient ? c.Patient->Tag() : -1;
    o.Item = c.Item ? c.Item->Tag() : -1;
    o.Cashier = ChosenKey(c.Cashier);
    o.Doctor = ChosenKey(c.Doctor);
    return o;
}

void TShouFeiDanJuChaXunFrm::Button_ChaXunClick()
{
    // Conditions and period are stored, not passed on directly, because readDocuments also runs
    // after a revocation. If the list was run for 1 to 31 March and the dates were then set to
    // April without a new query, that later read still covers March.
    m_lastConditions = conditionsOf(DanJuTiaoJian);
    m_lastConditions.StockOut = ChosenValue(ComboBox_YAOPINCAILIAOCHUKU);
    m_lastConditions.PersonalPay = ChosenValue(ComboBox_FuKuan_A2);
    m_lastConditions.ThirdParty = ChosenValue(ComboBox_FuKuan_A1);
    m_lastPeriod = PeriodOf(DanJuTiaoJian.Dt1, DanJuTiaoJian.Dt2);
    readDocuments();
}

// Reads the documents for the stored period and conditions, then brings the totals and, if shown,
// the lines into step. It must not look at the controls, since the revocation counts on getting
// the same query again. The old result is closed first, so it is no longer open if the query
// fails.
void TShouFeiDanJuChaXunFrm::readDocuments()
{
    DanJu->Close();
    DanJu->Show(TChargeDocumentQuery(*MyDataModule).Run(m_lastPeriod, m_lastConditions));
    XianShiShouFeiDanHuiZong();
    // Asked for directly, without relying on RecNoChanged: the first record may be current both
    // before and after the read while the document in it is another one.
    if (!Rectangle_ShouFeiDanMingXi->isHidden())
        showDocumentLines();
}

// Takes its figures from the result DanJu itself and needs no query, so it can simply be called
// again when the filter has changed the rows shown.
void TShouFeiDanJuChaXunFrm::XianShiShouFeiDanHuiZong()
{
    ShowChargeDocumentTotals(DanJu);
}

// The conditions come straight from the controls at each click. Unlike the document list, this
// result is not read again by other code here, so nothing has to be remembered.
void TShouFeiDanJuChaXunFrm::Button1Click()
{
    MingXi->Close();
    MingXi->Show(TChargeLineQuery(*MyDataModule).Run(PeriodOf(MingXiTiaoJian.Dt1, MingXiTiaoJian.Dt2), conditionsOf(MingXiTiaoJian)));
}

// Works like Button1Click on the third tab's controls and result; the patient in the conditions is
// -1, as the tab has no such picker.
void TShouFeiDanJuChaXunFrm::Button4Click()
{
    MingXiHuiZong->Close();
    MingXiHuiZong->Show(TChargeItemSummaryQuery(*MyDataModule)
                            .Run(PeriodOf(MingXiHuiZongTiaoJian.Dt1, MingXiHuiZongTiaoJian.Dt2),
                                 conditionsOf(MingXiHuiZongTiaoJian)));
}

// Works the same way for the class totals, with -1 for both patient and item.
void TShouFeiDanJuChaXunFrm::Button5Click()
{
    DLBHuiZong->Close();
    DLBHuiZong->Show(TChargeClassSummaryQuery(*MyDataModule)
                         .Run(PeriodOf(DLBHuiZongTiaoJian.Dt1, DLBHuiZongTiaoJian.Dt2), conditionsOf(DLBHuiZongTiaoJian)));
}

// Switches the panel first and then tests the new state, so lines are read only on opening.
// Opening always reads them afresh, because the current record may have changed while the panel
// was hidden.
void TShouFeiDanJuChaXunFrm::Button3Click()
{
    Rectangle_ShouFeiDanMingXi->setHidden(!Rectangle_ShouFeiDanMingXi->isHidden());
    if (!Rectangle_ShouFeiDanMingXi->isHidden())
        showDocumentLines();
}

// Fills the panel for the current document. The old lines are closed before anything else, so when
// there is no document the panel ends up with empty boxes and no lines, not with those of the
// document before.
void TShouFeiDanJuChaXunFrm::showDocumentLines()
{
    DanJuMingXi->Close();
    TMemDataSet &rows = *DanJu->DataSet;
    const int r = rows.RecNo();
    // All three tests are needed: the list may not have been queried yet, may have found nothing,
    // or may have no current record, in which case r is negative and must not be used as a row
    // index.
    const bool any = DanJu->IsOpen() && DanJu->RecordCount() > 0 && r >= 0;
    // The boxes take the display text, so times and amounts look as they do in the grid. The query
    // for the lines further down takes the raw value of the document number instead.
    auto text = [&](const char *field) { return any ? rows.DisplayText(r, rows.FindField(QLatin1String(field))) : QString(); };
    Edit_DanJuMingXi_ShouFeiShiJian->setText(text("SHOUFEISHIJIAN"));
    Edit_DanJuMingXi_ShouFeiDanJuHao->setText(text("SHOUFEIDANJUHAO"));
    Edit_DanJuMingXi_XM->setText(text("XM"));
    Edit_DanJuMingXi_YaoCaiChuKu->setText(text("YAOPINCAILIAOCHUKU"));
    Edit_DanJuMingXi_GeRenYingFu->setText(text("XJ_A2K2"));
    if (any)
        DanJuMingXi->Show(TChargeDocumentQuery(*MyDataModule)
                              .Lines(rows.Value(r, rows.FindField(QStringLiteral("SHOUFEIDANJUHAO"))).toLongLong()));
}

// Copies the current row into a document for the menu actions, or returns nullopt if there is no
// open result, row or current record. The menu handlers pass that empty value on without testing
// it, so the functions they call have to deal with it.
std::optional<TChargeActionDocument> TShouFeiDanJuChaXunFrm::CurrentDocument() const
{
    const TMemDataSet &rows = *DanJu->DataSet;
    if (!DanJu->IsOpen() || rows.RecordCount() == 0 || rows.RecNo() < 0)
        return std::nullopt;
    TChargeActionDocument d;
    // Numbers, time and amounts are taken as values and not as display text, so the formatting of
    // the columns cannot alter them.
    d.SHOUFEIDANJUHAO = CurrentValue(rows, QStringLiteral("SHOUFEIDANJUHAO")).toLongLong();
    d.SHOUFEISHIJIAN = CurrentValue(rows, QStringLiteral("SHOUFEISHIJIAN")).toDateTime();
    d.XM = CurrentText(rows, QStringLiteral("XM"));
    d.BINGRENSN = CurrentValue(rows, QStringLiteral("BINGRENSN")).toLongLong();
    d.ZJE = CurrentMoney(rows, QStringLiteral("ZJE"));
    d.arrears = CurrentMoney(rows, QStringLiteral("GERENQIANFEIJINE"));
    return d;
}

void TShouFeiDanJuChaXunFrm::MenuItem_CheXiaoShouFeiDanClick()
{
    // Static, so one dialogs object is made at the first use and serves every later revocation,
    // also from another window of this class.
    static TChargeActionDialogs dialogs;
    // A successful revocation reads the list again as it was last run (not
    // with conditions changed since), keeps the filter in force, and sums
    // the rows then shown.
    TChargeDocumentActions(*MyDataModule, m_pUSD, TChargeActionHost::DocumentQuery, dialogs, [this] {
        readDocuments();
        DanJu->Filter->Apply();
        // readDocuments has already summed, but before the filter was applied again; without this
        // second call the totals would still be those of the unfiltered list.
        XianShiShouFeiDanHuiZong();
    })
        .Revoke(CurrentDocument());
}

// Prints through the hidden print frame of this window, using the current document; the list is
// not read again afterwards.
void TShouFeiDanJuChaXunFrm::MenuItem_ChongXinDaYinShouFeiDanClick()
{
    ReprintChargeDocument(Frame_PRN_ShouFeiDan1, m_pUSD, CurrentDocument());
}

// The print on invoice paper is given no print frame, only the user data and the current document.
void TShouFeiDanJuChaXunFrm::MenuItem37Click()
{
    ReprintChargeDocumentOnInvoicePaper(m_pUSD, CurrentDocument());
}
