/*
 * Runs the low-stock reminder window: an optional item and a stock class go to m_query, and the
 * rows it returns fill a single grid that can be filtered and exported. Nothing is read when the
 * window opens; the list is filled on a click of the query button and stays as it is until the
 * next click, even if the conditions change. Changing the stock class resets the picked item, so
 * the two conditions stay consistent.
 */
#include "UKuCunDiLiangTiXingFrm.h"

#include "UExportPopup.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UStockQueryPicks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Holds more than the grid shows. JSM in particular has no column, yet the filter set up in the
// constructor searches it, so it must not be dropped as unused.
QVector<TMemField> fields()
{
    return {KeyField(QStringLiteral("MLSN")),       TextField(QStringLiteral("LB_3MDLB")),
            KeyField(QStringLiteral("LBSN")),       TextField(QStringLiteral("MC")),
            TextField(QStringLiteral("GG")),        TextField(QStringLiteral("DW")),
            PriceField(QStringLiteral("DJ_JJ")),    PriceField(QStringLiteral("DJ_SJ")),
            FlagField(QStringLiteral("ISLOCKED")),  TextField(QStringLiteral("YBLB")),
            TextField(QStringLiteral("YBJKBM")),    TextField(QStringLiteral("JSM")),
            TextField(QStringLiteral("SCDWDZ")),    TextField(QStringLiteral("PZWH")),
            TextField(QStringLiteral("YPCFYF1")),   TextField(QStringLiteral("YPCFYF2")),
            FlagField(QStringLiteral("YPSFCFY")),   FlagField(QStringLiteral("YPSFJY")),
            IntegerField(QStringLiteral("YPSLBJ")), TextField(QStringLiteral("BZXX")),
            IntegerField(QStringLiteral("KCSL")),   TextField(QStringLiteral("JX"))};
}

// KCSL and YPSLBJ stand side by side so that the stock left can be compared directly with the
// threshold that put the item on the list.
QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
            {QStringLiteral("名称"), QStringLiteral("MC"), 180},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
            {QStringLiteral("规格"), QStringLiteral("GG"), 100},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("库存余量"), QStringLiteral("KCSL"), 70},
            {QStringLiteral("库存低量提醒"), QStringLiteral("YPSLBJ"), 90},
            {QStringLiteral("厂家产地"), QStringLiteral("SCDWDZ"), 150},
            {QStringLiteral("批准文号"), QStringLiteral("PZWH"), 120},
            {QStringLiteral("医保类别"), QStringLiteral("YBLB"), 66},
            {QStringLiteral("是否OTC"), QStringLiteral("YPSFCFY"), 62},
            {QStringLiteral("是否基药"), QStringLiteral("YPSFJY"), 62}};
}

} // namespace

// The query object is bound to *MyDataModule before the body runs, so the data module has to exist
// by then.
TKuCunDiLiangTiXingFrm::TKuCunDiLiangTiXingFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_query(*MyDataModule)
{
    setObjectName(QStringLiteral("KuCunDiLiangTiXingFrm"));
    setWindowTitle(QStringLiteral("库存低量提醒"));

    Edit_3ML = new TPickEdit(this, QStringLiteral("Edit_3ML"), QStringLiteral("CornerButton_ZhiDing3ML"));
    ComboBox_3MLDLB = new QComboBox(this);
    ComboBox_3MLDLB->setObjectName(QStringLiteral("ComboBox_3MLDLB"));
    // Filled before the change signal is connected further down, so the first entry does not set
    // off ComboBox_3MLDLBChange.
    FillChoiceList(ComboBox_3MLDLB, StockClasses());
    Button_ChaXun = MakeButton(this, QStringLiteral("Button_ChaXun"), QStringLiteral("显示提醒"));
    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));
    // This window shows no total, so the name list has a gap where the stock query window names
    // its total label. Rows are sorted by major class and, within a class, by name.
    Dict = new TQueryResult(this,
                            {QStringLiteral("StringGrid_Dict"), QStringLiteral("FDQuery_MingXi"),
                             QStringLiteral("Edit_JieGuoZhongJianSuo"), QString(), QStringLiteral("CornerButton2")},
                            fields(), columns(), QStringLiteral("LB_3MDLB:A;MC:A"));
    // The name, or the search code typed in either case.
    Dict->SetFilterFields({{QStringLiteral("MC")}, {QStringLiteral("JSM"), true}});
    Dict->SetExport(Popup_DaoChuShuJu, m_pUSD);
    // Lets the user drag columns into another order. A header view moves only what is seen; the
    // column indexes of the model stay the same.
    Dict->Grid->horizontalHeader()->setSectionsMovable(true);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));

    auto *conditions = new QHBoxLayout;
    AddCaptioned(conditions, QStringLiteral("提醒指定品目"), Edit_3ML);
    AddCaptioned(conditions, QStringLiteral("提醒指定类型"), ComboBox_3MLDLB);
    conditions->addWidget(Button_ChaXun);
    conditions->addStretch(1);
    LayOutStockView(this, QStringLiteral("库存低量提醒"), conditions, QStringLiteral("本批库存低量提醒列表:"), Dict,
                    Button_Exit);
    resize(1200, 700);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TKuCunDiLiangTiXingFrm::Button_ChaXunClick);
    connect(Edit_3ML->Button(), &QPushButton::clicked, this, &TKuCunDiLiangTiXingFrm::CornerButton_ZhiDing3MLClick);
    connect(ComboBox_3MLDLB, &QComboBox::currentIndexChanged, this, &TKuCunDiLiangTiXingFrm::ComboBox_3MLDLBChange);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
}

void TKuCunDiLiangTiXingFrm::Button_ChaXunClick()
{
    // Closed before the new read, so that rows found under earlier conditions are not left
    // standing as the answer to the new ones if the read fails.
    Dict->Close();
    Dict->Show(m_query.Run(Edit_3ML->Tag(), ChosenValue(ComboBox_3MLDLB)));
}

void TKuCunDiLiangTiXingFrm::CornerButton_ZhiDing3MLClick()
{
    // Takes the class list along with the edit, since the query combines the item with the chosen
    // class.
    PickStockItem(this, m_pUSD, Edit_3ML, ComboBox_3MLDLB);
}

void TKuCunDiLiangTiXingFrm::ComboBox_3MLDLBChange()
{
    // Drops an item that was picked under the previous class and might never match the new one.
    Edit_3ML->Reset();
}
