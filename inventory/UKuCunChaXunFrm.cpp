/*
 * Runs the stock query window: a summary tab and a detail tab, each with an item, a stock class
 * and a supplier to narrow by, a query button, a result grid and a total. A click closes the old
 * result, passes the tab's three conditions to m_queries, shows the rows returned and then adds up
 * their value. The total is read from the result's own data set, so it has to come after Show. The
 * tabs keep separate conditions and rows but share the query object, the export popup and the user
 * data. Changing a tab's stock class resets the item picked on that tab.
 */
#include "UKuCunChaXunFrm.h"

#include "UExportPopup.h"
#include "UGloResourceString_Inventory.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UStockQueryPicks.h"
#include "UTextFormat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The batch fields shared with the expiry reminder, plus the one that only this window's detail
// grid shows. detailColumns and the total in Button_ChaXunClick refer to the fields by name, so a
// rename has to be made in all three places.
QVector<TMemField> detailFields()
{
    return StockBatchFields() << TextField(QStringLiteral("RUKUZHE_MC"));
}

// SJ and SHENGYUSHULIANG are more than display columns: Button_ChaXunClick multiplies the same two
// fields to get the total under the grid.
QVector<TLinkGridColumn> detailColumns()
{
    return {{QStringLiteral("入库单号"), QStringLiteral("RUKUDANJUHAO"), 80},
            {QStringLiteral("入库时间"), QStringLiteral("RUKUSHIJIAN"), 90},
            {QStringLiteral("入库类型"), QStringLiteral("RUKUDANLEIXING"), 100},
            {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
            {QStringLiteral("生产单位"), QStringLiteral("SCDWDZ"), 130},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("名称"), QStringLiteral("MC"), 160},
            {QStringLiteral("规格"), QStringLiteral("GG"), 90},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
            {QStringLiteral("库存量"), QStringLiteral("SHENGYUSHULIANG"), 60},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("售价"), QStringLiteral("SJ"), 70},
            {QStringLiteral("批号"), QStringLiteral("CHANPINPIHAO"), 90},
            {QStringLiteral("生产日期"), QStringLiteral("SHENGCHANRIQI"), 90},
            {QStringLiteral("有效日期"), QStringLiteral("YOUXIAORIQI"), 90},
            {QStringLiteral("入库员"), QStringLiteral("RUKUZHE_MC"), 80},
            {QStringLiteral("供货商"), QStringLiteral("GONGHUOSHANG_MC"), 140}};
}

// One row per item, so MLSN is the key. SHENGYUSHOUJIAJINE arrives as a finished amount for the
// item, which is why the summary total needs no price field.
QVector<TMemField> summaryFields()
{
    return {KeyField(QStringLiteral("MLSN")),          TextField(QStringLiteral("MC")),
            TextField(QStringLiteral("GG")),           TextField(QStringLiteral("DW")),
            IntegerField(QStringLiteral("SHENGYUSHULIANG")), AmountField(QStringLiteral("SHENGYUSHOUJIAJINE")),
            TextField(QStringLiteral("LB_3MDLB")),     TextField(QStringLiteral("SCDWDZ")),
            TextField(QStringLiteral("JX"))};
}

// Shows every field of summaryFields, in a different order; the two lists are matched by field
// name, not by position.
QVector<TLinkGridColumn> summaryColumns()
{
    return {{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
            {QStringLiteral("生产单位"), QStringLiteral("SCDWDZ"), 160},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("名称"), QStringLiteral("MC"), 200},
            {QStringLiteral("规格"), QStringLiteral("GG"), 110},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 70},
            {QStringLiteral("库存量"), QStringLiteral("SHENGYUSHULIANG"), 70},
            {QStringLiteral("单位"), QStringLiteral("DW"), 50},
            {QStringLiteral("库存售价余额"), QStringLiteral("SHENGYUSHOUJIAJINE"), 110}};
}

// Lays out one tab: the conditions in their panel, then the result.
void layOutTab(QWidget *tab, const QString &expanderName, TPickEdit *item, QComboBox *stockClass,
               TPickEdit *supplier, QPushButton *run, TQueryResult *result)
{
    // The conditions go into the expander's Content(), not onto the expander itself, so that they
    // belong to the part under its heading.
    auto *expander = new TExpander(tab, expanderName, QStringLiteral("查询组合条件"));
    auto *row = new QHBoxLayout(expander->Content());
    row->setContentsMargins(4, 2, 4, 2);
    AddCaptioned(row, QStringLiteral("指定库存品目"), item);
    AddCaptioned(row, QStringLiteral("指定品目类型"), stockClass);
    AddCaptioned(row, QStringLiteral("指定供货商"), supplier);
    // The button was built as a child of the tab. Adding it to this row makes it a child of the
    // content widget, because a Qt layout re-parents what it is given.
    row->addWidget(run);
    row->addStretch(1);
    auto *column = new QVBoxLayout(tab);
    column->addWidget(expander);
    LayOutResult(column, result);
}

// The value of the batches or items shown: one pass over every row.
Money stockValue(TQueryResult *result, const QString &value, const QString &quantity = QString())
{
    // Taken by reference: the walk reads the result's own rows and no copy is made.
    TMemDataSet &rows = *result->DataSet;
    const int v = rows.FindField(value);
    // -1 stands for "no quantity given". The caller then wants the value field summed as it is, as
    // the summary does.
    const int q = quantity.isEmpty() ? -1 : rows.FindField(quantity);
    Money sum;
    // Both column indexes are looked up before the walk, so the names are not searched again for
    // each row. With a quantity, rows of 2.50 x 4 and 1.20 x 10 give 10.00 + 12.00 = 22.00;
    // without one, amounts of 10.00 and 12.00 are simply added.
    WalkRows(rows, [&](int row) {
        // A null value converts to 0 and so adds nothing. Each value becomes Money before it is
        // multiplied or added, so the running sum is kept in Money and not in a double.
        const Money amount = Money::fromDouble(rows.Value(row, v).toDouble());
        sum += q < 0 ? amount : amount * rows.Value(row, q).toLongLong();
    });
    return sum;
}

} // namespace

// MyDataModule is dereferenced in the initialiser list, so the data module must exist before this
// window is created. The usd pointer is stored and handed on to the exports and pickers, so it has
// to stay valid as long as the window is in use.
TKuCunChaXunFrm::TKuCunChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_queries(*MyDataModule)
{
    setObjectName(QStringLiteral("KuCunChaXunFrm"));
    setWindowTitle(QStringLiteral("当前库存查询"));

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // The pages are created without a parent; addTab below passes them to the tab widget, which
    // then owns them.
    TabItem_HuiZong = new QWidget;
    TabItem_HuiZong->setObjectName(QStringLiteral("TabItem_HuiZong"));
    TabItem_MingXi = new QWidget;
    TabItem_MingXi->setObjectName(QStringLiteral("TabItem_MingXi"));
    TabControl1->addTab(TabItem_HuiZong, QStringLiteral("库存总量查询"));
    TabControl1->addTab(TabItem_MingXi, QStringLiteral("库存明细查询"));

    // Created ahead of both results because each SetExport call needs it. One popup serves the two
    // tabs.
    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));

    // The detail tab.
    Edit_MX_3ML = new TPickEdit(TabItem_MingXi, QStringLiteral("Edit_MX_3ML"), QStringLiteral("CornerButton_ZhiDing3ML"));
    ComboBox_MX_3MLDLB = new QComboBox(TabItem_MingXi);
    ComboBox_MX_3MLDLB->setObjectName(QStringLiteral("ComboBox_MX_3MLDLB"));
    FillChoiceList(ComboBox_MX_3MLDLB, StockClasses());
    Edit_MingXi_GongHuoShang = new TPickEdit(TabItem_MingXi, QStringLiteral("Edit_MingXi_GongHuoShang"),
                                             QStringLiteral("CornerButton3"));
    Button_ChaXun = MakeButton(TabItem_MingXi, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    // The sort text names MC first and MLSN second, so items that share a name are still kept
    // apart by catalogue number.
    MingXi = new TQueryResult(TabItem_MingXi,
                              {QStringLiteral("StringGrid_MingXi"), QStringLiteral("FDQuery_MingXi"),
                               QStringLiteral("Edit_MX_JieGuoZhongJianSuo"), QStringLiteral("Label_MingXi_ZongJi"),
                               QStringLiteral("CornerButton2")},
                              detailFields(), detailColumns(), QStringLiteral("MC:A;MLSN:A"));
    MingXi->SetFilterFields({{QStringLiteral("MC")}});
    MingXi->SetExport(Popup_DaoChuShuJu, m_pUSD);
    layOutTab(TabItem_MingXi, QStringLiteral("Expander_MX_ChaXunTiaoJian"), Edit_MX_3ML, ComboBox_MX_3MLDLB,
              Edit_MingXi_GongHuoShang, Button_ChaXun, MingXi);

    // The summary tab.
    Edit_HZ_3ML = new TPickEdit(TabItem_HuiZong, QStringLiteral("Edit_HZ_3ML"), QStringLiteral("CornerButton1"));
    ComboBox_HZ_3MLDLB = new QComboBox(TabItem_HuiZong);
    ComboBox_HZ_3MLDLB->setObjectName(QStringLiteral("ComboBox_HZ_3MLDLB"));
    FillChoiceList(ComboBox_HZ_3MLDLB, StockClasses());
    Edit_HuiZong_GongHuoShang = new TPickEdit(TabItem_HuiZong, QStringLiteral("Edit_HuiZong_GongHuoShang"),
                                              QStringLiteral("CornerButton4"));
    Button1 = MakeButton(TabItem_HuiZong, QStringLiteral("Button1"), QStringLiteral("执行查询"));
    // Built like the detail result but under its own object names, so that the two grids, filters
    // and totals can be told apart.
    HuiZong = new TQueryResult(TabItem_HuiZong,
                               {QStringLiteral("StringGrid_HuiZong"), QStringLiteral("FDQuery_HuiZong"),
                                QStringLiteral("Edit_HZ_JieGuoZhongJianSuo"), QStringLiteral("Label_HuiZong_ZongJi"),
                                QStringLiteral("CornerButton_ExportToXls")},
                               summaryFields(), summaryColumns(), QStringLiteral("MC:A;MLSN:A"));
    HuiZong->SetFilterFields({{QStringLiteral("MC")}});
    HuiZong->SetExport(Popup_DaoChuShuJu, m_pUSD);
    layOutTab(TabItem_HuiZong, QStringLiteral("Expander_HZ_ChaXunTiaoJian"), Edit_HZ_3ML, ComboBox_HZ_3MLDLB,
              Edit_HuiZong_GongHuoShang, Button1, HuiZong);

    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->addWidget(MakeTitleBanner(this, QStringLiteral("当前库存查询")));
    main->addWidget(TabControl1, 1);
    main->addLayout(bottom);
    // The first page added is current anyway; setting it here keeps the summary in front even if
    // the order of the tabs changes.
    TabControl1->setCurrentWidget(TabItem_HuiZong);
    resize(1280, 760);

    // The signals are connected after the lists are filled. A combo box emits currentIndexChanged
    // when its first entry is added, so connecting earlier would run the reset slots while the
    // window is still being built.
    connect(Button_ChaXun, &QPushButton::clicked, this, &TKuCunChaXunFrm::Button_ChaXunClick);
    connect(Button1, &QPushButton::clicked, this, &TKuCunChaXunFrm::Button1Click);
    connect(Edit_MX_3ML->Button(), &QPushButton::clicked, this, &TKuCunChaXunFrm::CornerButton_ZhiDing3MLClick);
    connect(Edit_HZ_3ML->Button(), &QPushButton::clicked, this, &TKuCunChaXunFrm::CornerButton1Click);
    connect(Edit_MingXi_GongHuoShang->Button(), &QPushButton::clicked, this, &TKuCunChaXunFrm::CornerButton3Click);
    connect(Edit_HuiZong_GongHuoShang->Button(), &QPushButton::clicked, this, &TKuCunChaXunFrm::CornerButton4Click);
    connect(ComboBox_MX_3MLDLB, &QComboBox::currentIndexChanged, this, &TKuCunChaXunFrm::ComboBox_MX_3MLDLBChange);
    connect(ComboBox_HZ_3MLDLB, &QComboBox::currentIndexChanged, this, &TKuCunChaXunFrm::ComboBox_HZ_3MLDLBChange);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);

    // Sent last, when the window already has its title, contents and size. The destructor sends
    // the matching WM_ShanChu, so the two calls must stay paired.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TKuCunChaXunFrm::~TKuCunChaXunFrm()
{
    // At this point the members and child widgets still exist; QWidget's own destructor deletes
    // the children later.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

void TKuCunChaXunFrm::Button_ChaXunClick()
{
    MingXi->Close(); // a failed read leaves the result closed
    MingXi->Show(m_queries.Detail({Edit_MX_3ML->Tag(), ChosenValue(ComboBox_MX_3MLDLB), Edit_MingXi_GongHuoShang->Tag()}));
    // Value of the batches: selling price times remaining quantity, row by row.
    const Money sum = stockValue(MingXi, QStringLiteral("SJ"), QStringLiteral("SHENGYUSHULIANG"));
    // The sum is rounded to cents once, at the end, so rounding differences of single rows do not
    // pile up. The count comes before the amount, and the resource text has to expect them in that
    // order.
    MingXi->TotalLabel->setText(
        FormatText(_ucsvKuCunChaXun_MingXi_ZongJi, {MingXi->RecordCount(), sum.roundedToCents().toDouble()}));
}

void TKuCunChaXunFrm::Button1Click()
{
    HuiZong->Close();
    HuiZong->Show(m_queries.Summary({Edit_HZ_3ML->Tag(), ChosenValue(ComboBox_HZ_3MLDLB), Edit_HuiZong_GongHuoShang->Tag()}));
    // No quantity is passed: the field already holds the item's whole value, and multiplying again
    // would count the quantity twice.
    const Money sum = stockValue(HuiZong, QStringLiteral("SHENGYUSHOUJIAJINE"));
    HuiZong->TotalLabel->setText(
        FormatText(_ucsvKuCunChaXun_HuiZong_ZongJi, {HuiZong->RecordCount(), sum.roundedToCents().toDouble()}));
}

void TKuCunChaXunFrm::CornerButton_ZhiDing3MLClick()
{
    // The edit and the class list must come from the same tab, as the detail query reads both
    // together.
    PickStockItem(this, m_pUSD, Edit_MX_3ML, ComboBox_MX_3MLDLB);
}

void TKuCunChaXunFrm::CornerButton1Click()
{
    PickStockItem(this, m_pUSD, Edit_HZ_3ML, ComboBox_HZ_3MLDLB);
}

void TKuCunChaXunFrm::CornerButton3Click()
{
    PickSupplier(m_pUSD, Edit_MingXi_GongHuoShang);
}

void TKuCunChaXunFrm::CornerButton4Click()
{
    PickSupplier(m_pUSD, Edit_HuiZong_GongHuoShang);
}

void TKuCunChaXunFrm::ComboBox_MX_3MLDLBChange()
{
    // The picked item may not belong to the newly chosen class. Keeping it would join two
    // conditions that can contradict each other and leave the result empty.
    Edit_MX_3ML->Reset();
}

void TKuCunChaXunFrm::ComboBox_HZ_3MLDLBChange()
{
    Edit_HZ_3ML->Reset();
}
