/*
 * Totals the stock received in a period per item and shows the result with a grand total. The
 * constructor builds the condition inputs and the result view and connects them; from then on
 * every action starts from a click or a changed choice. Running the statistics passes the period
 * and the four conditions to m_query, hands the returned rows to HuiZong, and then walks those
 * same rows for the summary label. The picked item and the stock class belong together, so
 * changing the class drops the item.
 */
#include "UWuPinRuKuHuiZongFrm.h"

#include "UExportPopup.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Inventory.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UStockQueryPicks.h"
#include "UTextFormat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The names here are what the grid columns, the sort text, the search field and the total refer
// to. Renaming one means changing it in those places as well.
QVector<TMemField> fields()
{
    return {KeyField(QStringLiteral("MLSN")),         TextField(QStringLiteral("MC")),
            TextField(QStringLiteral("GG")),          TextField(QStringLiteral("DW")),
            KeyField(QStringLiteral("ZONGRUKUSHULIANG")), PriceField(QStringLiteral("JJ_MAX")),
            PriceField(QStringLiteral("JJ_MIN")),     AmountField(QStringLiteral("RUKUJINE")),
            TextField(QStringLiteral("LB_3MDLB")),    FlagField(QStringLiteral("YPSFJY")),
            TextField(QStringLiteral("YBLB")),        TextField(QStringLiteral("SCDWDZ")),
            TextField(QStringLiteral("JX"))};
}

// Columns are tied to fields by name, not by position: MLSN is first in fields() but fourth here,
// and the lowest price comes before the highest here but after it there. The two lists can
// therefore be reordered independently.
QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
            {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 44},
            {QStringLiteral("生产单位"), QStringLiteral("SCDWDZ"), 140},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("名称"), QStringLiteral("MC"), 170},
            {QStringLiteral("规格"), QStringLiteral("GG"), 100},
            {QStringLiteral("总入库量"), QStringLiteral("ZONGRUKUSHULIANG"), 70},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
            {QStringLiteral("入库金额"), QStringLiteral("RUKUJINE"), 90},
            {QStringLiteral("最低进价"), QStringLiteral("JJ_MIN"), 70},
            {QStringLiteral("最高进价"), QStringLiteral("JJ_MAX"), 70},
            {QStringLiteral("医保类别"), QStringLiteral("YBLB"), 60}};
}

} // namespace

// m_query is bound to *MyDataModule, so the data module must exist before this window is created.
// Qt::Window gives the form its own top-level window, while Owner still deletes it as a child.
TWuPinRuKuHuiZongFrm::TWuPinRuKuHuiZongFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_query(*MyDataModule)
{
    setObjectName(QStringLiteral("WuPinRuKuHuiZongFrm"));
    setWindowTitle(QStringLiteral("入库汇总统计"));

    auto *conditions = new TExpander(this, QStringLiteral("Expander_TongJiTiaoJian"), QStringLiteral("汇总统计组合条件"));
    QWidget *box = conditions->Content();
    DateEdit_Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt2"));
    // The preset menu is handed both date edits, so it has to be created after them.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    Edit_3ML = new TPickEdit(box, QStringLiteral("Edit_3ML"), QStringLiteral("CornerButton_ZhiDing3ML"));
    ComboBox_3MLDLB = new QComboBox(box);
    ComboBox_3MLDLB->setObjectName(QStringLiteral("ComboBox_3MLDLB"));
    FillChoiceList(ComboBox_3MLDLB, StockClasses());
    ComboBox_RuKuLeiXing = new QComboBox(box);
    ComboBox_RuKuLeiXing->setObjectName(QStringLiteral("ComboBox_RuKuLeiXing"));
    FillChoiceList(ComboBox_RuKuLeiXing, {_dbFieldValue_RuKuDanLeiXing_PuTongRuKu, _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu,
                                          _dbFieldValue_RuKuDanLeiXing_PanYingBuShangZhang});
    Edit_GongHuoShang = new TPickEdit(box, QStringLiteral("Edit_GongHuoShang"), QStringLiteral("CornerButton_GongHuoShang"),
                                      _dbFieldValue_SuoYou_DummyForQueryAll, QStringLiteral("快选"));
    Button_TongJi = MakeButton(box, QStringLiteral("Button_TongJi"), QStringLiteral("执行统计"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(4, 2, 4, 2);
    AddCaptioned(row, QStringLiteral("入库起始日期"), DateEdit_Dt1);
    AddCaptioned(row, QStringLiteral("入库截至日期"), DateEdit_Dt2);
    AddCaptioned(row, QStringLiteral("指定入库品目"), Edit_3ML);
    AddCaptioned(row, QStringLiteral("指定品目类型"), ComboBox_3MLDLB);
    AddCaptioned(row, QStringLiteral("指定入库类型"), ComboBox_RuKuLeiXing);
    AddCaptioned(row, QStringLiteral("指定供货商"), Edit_GongHuoShang);
    row->addWidget(Button_TongJi);
    row->addStretch(1);

    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));
    // The sort text names LB_3MDLB and then MC; both must stay in fields().
    HuiZong = new TQueryResult(this,
                               {QStringLiteral("StringGrid_RUKUHUIZONG"), QStringLiteral("FDQuery_RUKUHUIZONG"),
                                QStringLiteral("Edit_JieGuoZhongJianSuo"), QStringLiteral("Label_ZongJi"),
                                QStringLiteral("CornerButton_ExportToXls")},
                               fields(), columns(), QStringLiteral("LB_3MDLB:A;MC:A"));
    HuiZong->SetFilterFields({{QStringLiteral("MC")}});
    HuiZong->SetExport(Popup_DaoChuShuJu, m_pUSD);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(conditions, 1);
    LayOutStockView(this, QStringLiteral("入库汇总统计"), top, QStringLiteral("入库汇总统计结果:"), HuiZong, Button_Exit);
    resize(1320, 740);

    connect(Button_TongJi, &QPushButton::clicked, this, &TWuPinRuKuHuiZongFrm::Button_TongJiClick);
    connect(Edit_3ML->Button(), &QPushButton::clicked, this, &TWuPinRuKuHuiZongFrm::CornerButton_ZhiDing3MLClick);
    connect(Edit_GongHuoShang->Button(), &QPushButton::clicked, this,
            &TWuPinRuKuHuiZongFrm::CornerButton_GongHuoShangClick);
    // Connected after FillChoiceList has filled the box, so the index change caused by filling
    // does not run the slot during construction.
    connect(ComboBox_3MLDLB, &QComboBox::currentIndexChanged, this, &TWuPinRuKuHuiZongFrm::ComboBox_3MLDLBChange);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // Sent last, when the window has its title and contents. The destructor sends the matching
    // WM_ShanChu, and the two must stay paired.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

// The QWidget part still exists while this body runs, so the object passed along is still a usable
// widget.
TWuPinRuKuHuiZongFrm::~TWuPinRuKuHuiZongFrm()
{
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

void TWuPinRuKuHuiZongFrm::Button_TongJiClick()
{
    HuiZong->Close();
    // The braces fill the conditions by position: item, stock class, stock-in type, supplier.
    // Swapping two of them could still compile and would filter on the wrong thing.
    HuiZong->Show(m_query.Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2),
                              {Edit_3ML->Tag(), ChosenValue(ComboBox_3MLDLB), ChosenValue(ComboBox_RuKuLeiXing),
                               Edit_GongHuoShang->Tag()}));
    TMemDataSet &rows = *HuiZong->DataSet;
    const int amount = rows.FindField(QStringLiteral("RUKUJINE"));
    // Amounts are added unrounded and only the finished sum is rounded to cents. Two rows of
    // 10.004 give 20.008 and show as 20.01, where rounding each row first would give 20.00.
    Money sum;
    WalkRows(rows, [&](int row) { sum += Money::fromDouble(rows.Value(row, amount).toDouble()); });
    HuiZong->TotalLabel->setText(
        FormatText(_ucsvWuPinRuKuHuiZong_TongJiHuiZong, {HuiZong->RecordCount(), sum.roundedToCents().toDouble()}));
}

void TWuPinRuKuHuiZongFrm::CornerButton_ZhiDing3MLClick()
{
    PickStockItem(this, m_pUSD, Edit_3ML, ComboBox_3MLDLB);
}

void TWuPinRuKuHuiZongFrm::CornerButton_GongHuoShangClick()
{
    PickSupplier(m_pUSD, Edit_GongHuoShang);
}

// The statistics send both the item and the class. An item kept from the previous class would be
// combined with a class it does not belong to, and the result would come out empty.
void TWuPinRuKuHuiZongFrm::ComboBox_3MLDLBChange()
{
    Edit_3ML->Reset();
}
