/*
 * Puts the stock movement of a chosen period on screen, one row per catalogue item. The
 * constructor builds the date edits with their preset menu, the result list JG with its search and
 * export, and the exit button, but runs no query. Button_TongJiClick turns the two dates into a
 * period, has m_movement work out the rows and hands them to JG. fields() says what JG holds and
 * columns() what it shows; the two are joined by field name alone, so a renamed field has to
 * change in both and in the rows that m_movement delivers.
 */
#include "UYaoCaiRuKuChuKuZongHeChaXunFrm.h"

#include "UExportPopup.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UStockQueryPicks.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// JSM has no column in the grid but must stay in this list, because the constructor names it as a
// search field. The other fields each have a column in columns().
QVector<TMemField> fields()
{
    return {KeyField(QStringLiteral("MLSN")),           TextField(QStringLiteral("LB_3MDLB")),
            TextField(QStringLiteral("MC")),            TextField(QStringLiteral("GG")),
            TextField(QStringLiteral("DW")),            TextField(QStringLiteral("YBLB")),
            TextField(QStringLiteral("JX")),            TextField(QStringLiteral("JSM")),
            TextField(QStringLiteral("SCDWDZ")),        FlagField(QStringLiteral("YPSFJY")),
            FlagField(QStringLiteral("YPSFCFY")),       IntegerField(QStringLiteral("QICHU_SL")),
            IntegerField(QStringLiteral("QIJIAN_R_SL")), PriceField(QStringLiteral("QIJIAN_R_JJ_AVG")),
            AmountField(QStringLiteral("QIJIAN_R_JINE")), IntegerField(QStringLiteral("QIJIAN_C_SL")),
            PriceField(QStringLiteral("QIJIAN_C_SJ_AVG")), AmountField(QStringLiteral("QIJIAN_C_JINE")),
            IntegerField(QStringLiteral("QIMO_SL"))};
}

// Each entry is caption, field name and width. The order here is the order on screen and is
// independent of fields(): SCDWDZ, for example, stands ninth there but fifteenth here, behind the
// quantities.
QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
            {QStringLiteral("名称"), QStringLiteral("MC"), 170},
            {QStringLiteral("规格"), QStringLiteral("GG"), 100},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("期初数量"), QStringLiteral("QICHU_SL"), 70},
            {QStringLiteral("当期入库"), QStringLiteral("QIJIAN_R_SL"), 70},
            {QStringLiteral("当期进价"), QStringLiteral("QIJIAN_R_JJ_AVG"), 70},
            {QStringLiteral("当期进货额"), QStringLiteral("QIJIAN_R_JINE"), 84},
            {QStringLiteral("当期出库"), QStringLiteral("QIJIAN_C_SL"), 70},
            {QStringLiteral("当期售价"), QStringLiteral("QIJIAN_C_SJ_AVG"), 70},
            {QStringLiteral("当期售货额"), QStringLiteral("QIJIAN_C_JINE"), 84},
            {QStringLiteral("期末数量"), QStringLiteral("QIMO_SL"), 70},
            {QStringLiteral("生产单位"), QStringLiteral("SCDWDZ"), 140},
            {QStringLiteral("医保"), QStringLiteral("YBLB"), 50},
            {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 44},
            {QStringLiteral("处方药"), QStringLiteral("YPSFCFY"), 50}};
}

} // namespace

// MyDataModule is dereferenced to build m_movement, so the data module must exist before this
// window is created.
TYaoCaiRuKuChuKuZongHeChaXunFrm::TYaoCaiRuKuChuKuZongHeChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_movement(*MyDataModule)
{
    setObjectName(QStringLiteral("YaoCaiRuKuChuKuZongHeChaXunFrm"));
    setWindowTitle(QStringLiteral("药材入库出库及存量综合查询"));

    auto *period = new QGroupBox(QStringLiteral("当前综合查询期间条件"), this);
    period->setObjectName(QStringLiteral("GroupBox_QiJian"));
    DateEdit_Dt1 = MakeDateEdit(period, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(period, QStringLiteral("DateEdit_Dt2"));
    // The menu is given both date edits, so they have to be created before it.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    // This window opens on last month, the period a stock keeper reports.
    PopupMenu_ShiJianDuanXuanZe->Preset(6);
    Button_TongJi = MakeButton(period, QStringLiteral("Button_TongJi"), QStringLiteral("执行查询"));
    auto *periodRow = new QHBoxLayout(period);
    AddCaptioned(periodRow, QStringLiteral("业务期间起始日期"), DateEdit_Dt1);
    AddCaptioned(periodRow, QStringLiteral("业务期间截至日期"), DateEdit_Dt2);
    periodRow->addWidget(Button_TongJi);

    // Created ahead of JG because SetExport below takes the finished popup.
    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));
    JG = new TQueryResult(this,
                          {QStringLiteral("StringGrid_JG"), QStringLiteral("FDMemTable_JG"),
                           QStringLiteral("Edit_JieGuoZhongJianSuo"), QString(), QStringLiteral("CornerButton2")},
                          fields(), columns(), QStringLiteral("LB_3MDLB:A;MC:A"));
    // Searching within the result looks at the item's name and at JSM, whichever columns the grid
    // shows.
    JG->SetFilterFields({{QStringLiteral("MC")}, {QStringLiteral("JSM"), true}});
    JG->SetExport(Popup_DaoChuShuJu, m_pUSD);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(period);
    top->addStretch(1);
    LayOutStockView(this, QStringLiteral("药材入库出库及存量综合查询"), top, QStringLiteral("综合查询结果:"), JG,
                    Button_Exit);
    resize(1320, 740);

    connect(Button_TongJi, &QPushButton::clicked, this, &TYaoCaiRuKuChuKuZongHeChaXunFrm::Button_TongJiClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
}

// The dates are read at the click, so changing them or choosing a preset leaves the list as it is
// until the button is pressed. The old result is closed before the query runs, so that rows of the
// earlier period do not stand under the new dates in the meantime.
void TYaoCaiRuKuChuKuZongHeChaXunFrm::Button_TongJiClick()
{
    JG->Close();
    JG->Show(m_movement.Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2)));
}
