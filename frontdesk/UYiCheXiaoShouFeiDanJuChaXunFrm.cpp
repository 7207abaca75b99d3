/*
 * Lists revoked charge documents and, on request, the lines of the current one. A query run fills
 * DanJu from the period and the chosen payer, cashier and revoker, then the totals are shown. The
 * lines panel below starts hidden; while it is open, showLines refills it after each run and
 * whenever the current row changes. While it is closed no lines are read, so browsing the list
 * costs no extra query. Both reads go through a TRevokedChargeDocumentQuery made for the single
 * call.
 */
#include "UYiCheXiaoShouFeiDanJuChaXunFrm.h"

#include "UChargeDocumentList.h"
#include "UChargeQueryData.h"
#include "UExportPopup.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A box that only displays a value of the current document. It gets its object name here and its
// text from showLines.
QLineEdit *shownBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

// Builds the conditions, the result list, the hidden lines panel and the button bar from top to
// bottom, and connects the signals last, when all the widgets they use exist. Qt::Window gives the
// form a window of its own even when it has an owner.
TYiCheXiaoShouFeiDanJuChaXunFrm::TYiCheXiaoShouFeiDanJuChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("YiCheXiaoShouFeiDanJuChaXunFrm"));
    setWindowTitle(QStringLiteral("已撤销收费单据查询"));
    resize(1240, 740);
    auto *layout = new QVBoxLayout(this);
    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));

    auto *expander = new TExpander(this, QStringLiteral("Expander_ChaXunTiaoJian"), QStringLiteral("查询当前单据组合条件"));
    QWidget *box = expander->Content();
    auto *row = new QHBoxLayout(box);
    DateEdit_Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt2"));
    // The preset menu works on the two date boxes, so both have to exist before it is made. The
    // query later reads the period from the same boxes.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(row, QStringLiteral("撤单起始日期"), DateEdit_Dt1);
    AddCaptioned(row, QStringLiteral("撤单截至日期"), DateEdit_Dt2);
    Edit_JiaoFeiRenXingMing =
        new TPickEdit(box, QStringLiteral("Edit_JiaoFeiRenXingMing"), QStringLiteral("CornerButton_ZhiDingJiaoFeiRen"));
    AddCaptioned(row, QStringLiteral("指定缴费人"), Edit_JiaoFeiRenXingMing);
    ComboBox_ShouFeiYuan = new QComboBox(box);
    ComboBox_ShouFeiYuan->setObjectName(QStringLiteral("ComboBox_ShouFeiYuan"));
    AddCaptioned(row, QStringLiteral("指定单据收费员"), ComboBox_ShouFeiYuan);
    ComboBox_CheXiaoZhe = new QComboBox(box);
    ComboBox_CheXiaoZhe->setObjectName(QStringLiteral("ComboBox_CheXiaoZhe"));
    AddCaptioned(row, QStringLiteral("指定撤销者"), ComboBox_CheXiaoZhe);
    Button_ChaXun = MakeButton(box, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    row->addWidget(Button_ChaXun);
    row->addStretch(1);
    layout->addWidget(expander);
    // The operators are read once and fill both lists, since the cashier of a document and the
    // person who revoked it are chosen from the same people. This read happens on opening, so
    // operators added later appear only in a newly opened window.
    const TQueryRows operators = ChargeQueryOperators(*MyDataModule);
    FillDoctorList(ComboBox_ShouFeiYuan, operators);
    FillDoctorList(ComboBox_CheXiaoZhe, operators);

    layout->addWidget(new QLabel(QStringLiteral("已撤销收费单据查询结果:"), this));
    // Starts from the field list of ordinary charge documents and adds the time, key, remark and
    // name of the revocation. The grid columns and showLines refer to these fields by name, so a
    // renamed field must be changed there as well.
    QVector<TMemField> fields = ChargeDocumentFields();
    fields << DateTimeField(QStringLiteral("CHEXIAOSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm"))
           << KeyField(QStringLiteral("CHEXIAOZHESN")) << TextField(QStringLiteral("CHEXIAOBEIZHUXINXI"))
           << TextField(QStringLiteral("CHEXIAOZHEMINGCHNEG"));
    // Each column gives its caption, the field it shows and its width. The revoker's key is a
    // field without a column, and the revocation time and revoker come first because the period
    // applies to the revocation.
    DanJu = new TQueryResult(this,
                             {QStringLiteral("StringGrid_ShouFeiDanJu"), QStringLiteral("FDQuery_DanJu"),
                              QStringLiteral("Edit_JieGuoZhongJianSuo"), QStringLiteral("Label_ZongJi"),
                              QStringLiteral("CornerButton3")},
                             fields,
                             {{QStringLiteral("撤销时间"), QStringLiteral("CHEXIAOSHIJIAN"), 130},
                              {QStringLiteral("撤销者"), QStringLiteral("CHEXIAOZHEMINGCHNEG"), 80},
                              {QStringLiteral("收费单据号"), QStringLiteral("SHOUFEIDANJUHAO"), 80},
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
                              {QStringLiteral("单据撤销备注"), QStringLiteral("CHEXIAOBEIZHUXINXI"), 160},
                              {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), 160},
                              {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 100}});
    // The search box within the results looks at the name field only.
    DanJu->SetFilterFields({{QStringLiteral("XM")}});
    DanJu->SetExport(Popup_DaoChuShuJu, m_pUSD);
    LayOutResult(layout, DanJu);

    // Head boxes and line grid share this one widget, so hiding or showing it switches the whole
    // detail view. Its hidden state is also the flag that tells the other methods whether lines
    // are wanted.
    Rectangle_ShouFeiDanNeiRong = new QWidget(this);
    Rectangle_ShouFeiDanNeiRong->setObjectName(QStringLiteral("Rectangle_ShouFeiDanNeiRong"));
    auto *panel = new QVBoxLayout(Rectangle_ShouFeiDanNeiRong);
    auto *head = new QHBoxLayout;
    Edit_CheXiaoShiJian = shownBox(Rectangle_ShouFeiDanNeiRong, "Edit_CheXiaoShiJian");
    Edit_ShouFeiDanJuHao = shownBox(Rectangle_ShouFeiDanNeiRong, "Edit_ShouFeiDanJuHao");
    Edit_XM = shownBox(Rectangle_ShouFeiDanNeiRong, "Edit_XM");
    Edit_ShouFeiShiJian = shownBox(Rectangle_ShouFeiDanNeiRong, "Edit_ShouFeiShiJian");
    AddCaptioned(head, QStringLiteral("撤销时间"), Edit_CheXiaoShiJian);
    AddCaptioned(head, QStringLiteral("收费单号"), Edit_ShouFeiDanJuHao);
    AddCaptioned(head, QStringLiteral("病人姓名"), Edit_XM);
    AddCaptioned(head, QStringLiteral("收费时间"), Edit_ShouFeiShiJian);
    Button1 = MakeButton(Rectangle_ShouFeiDanNeiRong, QStringLiteral("Button1"), QStringLiteral("关闭明细"));
    head->addWidget(Button1);
    panel->addLayout(head);
    // Only two object names are given here, against five for the document list, and just the grid
    // is placed in the panel. The lines therefore come without the search box, totals label and
    // export button of the upper list.
    MingXi = new TQueryResult(
        Rectangle_ShouFeiDanNeiRong, {QStringLiteral("StringGrid_MingXI"), QStringLiteral("FDQuery_MingXi")},
        {KeyField(QStringLiteral("MINGXIJILUSN")), KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("MC")),
         TextField(QStringLiteral("GG")), TextField(QStringLiteral("DW")), IntegerField(QStringLiteral("SL")),
         PriceField(QStringLiteral("DJ_K2")), AmountField(QStringLiteral("XJJE"))},
        {{QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
         {QStringLiteral("名称"), QStringLiteral("MC"), 180},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("数量"), QStringLiteral("SL"), 60},
         {QStringLiteral("单价"), QStringLiteral("DJ_K2"), 70},
         {QStringLiteral("小计"), QStringLiteral("XJJE"), 80}});
    panel->addWidget(MingXi->Grid, 1);
    layout->addWidget(Rectangle_ShouFeiDanNeiRong, 1);
    // Hidden explicitly, so isHidden is true from the start and the first click on Button2 opens
    // the panel.
    Rectangle_ShouFeiDanNeiRong->hide();

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("显示收费单明细"));
    bar->addWidget(Button2);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    // The picker works on the edit itself. Button_ChaXunClick later takes the edit's Tag, not its
    // text, as the payer condition.
    connect(Edit_JiaoFeiRenXingMing->Button(), &QPushButton::clicked, this,
            [this] { PickPatient(this, m_pUSD, Edit_JiaoFeiRenXingMing); });
    connect(Button_ChaXun, &QPushButton::clicked, this, &TYiCheXiaoShouFeiDanJuChaXunFrm::Button_ChaXunClick);
    connect(Button2, &QPushButton::clicked, this, &TYiCheXiaoShouFeiDanJuChaXunFrm::Button2Click);
    // Closing only hides the panel. The old lines stay in it until Button2Click shows it again and
    // showLines reads afresh.
    connect(Button1, &QPushButton::clicked, Rectangle_ShouFeiDanNeiRong, &QWidget::hide);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // Keeps the panel in step with the list while it is open. isHidden is asked rather than
    // isVisible because it reports only the panel's own state, whatever the state of the window
    // around it.
    connect(DanJu->DataSet, &TMemDataSet::RecNoChanged, this, [this] {
        if (!Rectangle_ShouFeiDanNeiRong->isHidden())
            showLines();
    });
}

// Closes the old result before running the query and computes the totals only after the new rows
// are in place. The conditions are read from the controls at each click.
void TYiCheXiaoShouFeiDanJuChaXunFrm::Button_ChaXunClick()
{
    DanJu->Close();
    DanJu->Show(TRevokedChargeDocumentQuery(*MyDataModule)
                    .Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_JiaoFeiRenXingMing->Tag(),
                         ChosenKey(ComboBox_ShouFeiYuan), ChosenKey(ComboBox_CheXiaoZhe)));
    ShowChargeDocumentTotals(DanJu);
    // Needed even when the new result is empty: showLines then clears the head boxes and the lines
    // of the document shown before.
    if (!Rectangle_ShouFeiDanNeiRong->isHidden())
        showLines();
}

void TYiCheXiaoShouFeiDanJuChaXunFrm::Button2Click()
{
    // Flips the panel: hidden gives setHidden(false) and opens it, shown gives setHidden(true) and
    // closes it. The test below sees the new state, so lines are read on opening only.
    Rectangle_ShouFeiDanNeiRong->setHidden(!Rectangle_ShouFeiDanNeiRong->isHidden());
    if (!Rectangle_ShouFeiDanNeiRong->isHidden())
        showLines();
}

// Fills the panel from the current row of the document list. The head values come from the row
// already in memory; only the lines need a query.
void TYiCheXiaoShouFeiDanJuChaXunFrm::showLines()
{
    // Closed first, so that without a current document the grid doesn't keep the lines of another
    // one.
    MingXi->Close();
    TMemDataSet &rows = *DanJu->DataSet;
    const int r = rows.RecNo();
    // All three conditions are needed before a row is touched: the list may not have been run yet,
    // may be empty or may have no current row, which is a negative number. In each case the head
    // boxes become empty and no query runs.
    const bool any = DanJu->IsOpen() && DanJu->RecordCount() > 0 && r >= 0;
    // Uses the display text, so the times appear in the format set for the field, as they do in
    // the list.
    auto text = [&](const char *field) { return any ? rows.DisplayText(r, rows.FindField(QLatin1String(field))) : QString(); };
    Edit_CheXiaoShiJian->setText(text("CHEXIAOSHIJIAN"));
    Edit_ShouFeiDanJuHao->setText(text("SHOUFEIDANJUHAO"));
    Edit_XM->setText(text("XM"));
    Edit_ShouFeiShiJian->setText(text("SHOUFEISHIJIAN"));
    // The document number is taken as the stored value and not as its display text, so formatting
    // can't affect the key of the query.
    if (any)
        MingXi->Show(TRevokedChargeDocumentQuery(*MyDataModule)
                         .Lines(rows.Value(r, rows.FindField(QStringLiteral("SHOUFEIDANJUHAO"))).toLongLong()));
}
