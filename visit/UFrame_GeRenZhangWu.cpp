/*
 * Lists the charge documents of one patient, or of the patient's whole family, for a period, shows
 * totals under the list, and offers revoking, writing off, repaying, reprinting and export for the
 * current row. AttachToData must come first, as a query without a patient does nothing. The button
 * builds a query from the controls and open() runs it, filling m_rows, the dataset behind the grid
 * and the totals. The query is remembered in m_query, so that requery() can repeat it after an
 * action, even if the controls have been changed since.
 */
#include "UFrame_GeRenZhangWu.h"

#include "UChargeActionDialogs.h"
#include "UExportPopup.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UOrderWindowParts.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"
#include "UVisitLists.h"
#include "UVisitPatientData.h"
#include "UjzqFunPack.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Display text for the amount columns. A null value gives an empty cell, so a missing amount can
// be told apart from a real zero, which goes through FormatMoney.
QString moneyText(const QVariant &v)
{
    return v.isNull() ? QString() : FormatMoney(Money::fromVariant(v));
}

} // namespace

// Builds the controls, the dataset, the grid link and the menus, then connects the signals. No
// data is read here. The order matters in places, because later objects are handed pointers to
// earlier ones.
TFrame_GeRenZhangWu::TFrame_GeRenZhangWu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_GeRenZhangWu"));
    m_CurrentPatientData.EmptyAllValues();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    const auto dateEdit = [this](const char *name) {
        auto *d = Named(new QDateEdit(this), name);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    DateEdit_Dt1 = dateEdit("DateEdit_Dt1");
    DateEdit_Dt2 = dateEdit("DateEdit_Dt2");
    // The preset menu is given both date edits, so they have to exist before this line.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    CheckBox_JiaTingChengYuan = Named(new QCheckBox(QStringLiteral("查询含家庭成员"), this), "CheckBox_JiaTingChengYuan");
    CheckBox_ZhiXianShiQianFeiDanJu =
        Named(new QCheckBox(QStringLiteral("只显示欠费单据"), this), "CheckBox_ZhiXianShiQianFeiDanJu");
    Button_ChaXun = Named(new QPushButton(QStringLiteral("查询账单"), this), "Button_ChaXun");
    Button_ShouFeiDanGuanHu = Named(new QPushButton(QStringLiteral("收费单管护"), this), "Button_ShouFeiDanGuanHu");
    top->addWidget(new QLabel(QStringLiteral("缴费起始日期"), this));
    top->addWidget(DateEdit_Dt1);
    top->addWidget(new QLabel(QStringLiteral("缴费截至日期"), this));
    top->addWidget(DateEdit_Dt2);
    top->addWidget(CheckBox_JiaTingChengYuan);
    top->addWidget(CheckBox_ZhiXianShiQianFeiDanJu);
    top->addWidget(Button_ChaXun);
    top->addStretch(1);
    top->addWidget(Button_ShouFeiDanGuanHu);
    layout->addLayout(top);

    Label2 = Named(new QLabel(QStringLiteral("历次费用账单查询结果:"), this), "Label2");
    layout->addWidget(Label2);

    FDQuery_DanJu = Named(new TMemDataSet(this), "FDQuery_DanJu");
    // The order of these 17 fields is a contract with open(), which appends its values by
    // position. A field added or moved here must be added or moved there as well. Amounts are held
    // as doubles and turned into text by moneyText.
    FDQuery_DanJu->SetFields({{QStringLiteral("SHOUFEIDANJUHAO"), QMetaType::LongLong},
                              {QStringLiteral("SHOUFEISHIJIAN"), QMetaType::QDateTime, QStringLiteral("yyyy-MM-dd HH:mm")},
                              {QStringLiteral("XM")},
                              {QStringLiteral("XB")},
                              {QStringLiteral("YHJE"), QMetaType::Double, QString(), moneyText},
                              {QStringLiteral("ZJE"), QMetaType::Double, QString(), moneyText},
                              {QStringLiteral("FUKUAN_A1")},
                              {QStringLiteral("XJ_A1K2"), QMetaType::Double, QString(), moneyText},
                              {QStringLiteral("FUKUAN_A2")},
                              {QStringLiteral("XJ_A2K2"), QMetaType::Double, QString(), moneyText},
                              {QStringLiteral("GERENQIANFEIJINE"), QMetaType::Double, QString(), moneyText},
                              {QStringLiteral("YISHENGMINGCHENG")},
                              {QStringLiteral("DEPTNAME")},
                              {QStringLiteral("SHOUFEIYUANMINGCHENG")},
                              {QStringLiteral("SHOUFEIFANGSHI")},
                              {QStringLiteral("YAOPINCAILIAOCHUKU")},
                              {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_ShouFeiDanJu = ListGrid(this, "StringGrid_ShouFeiDanJu");
    // Without this policy Qt does not emit customContextMenuRequested, and the right-click menu
    // connected below would not appear.
    StringGrid_ShouFeiDanJu->setContextMenuPolicy(Qt::CustomContextMenu);
    // Columns are bound by field name, with a title and a width. ROW is left out on purpose of the
    // display: it is a bookkeeping index and not something for the user to read.
    LinkGridToDataSource_ShouFeiDanJu = LinkGrid(this, "LinkGridToDataSource_ShouFeiDanJu", FDQuery_DanJu,
                                                 {{QStringLiteral("收费单据号"), QStringLiteral("SHOUFEIDANJUHAO"), 80},
                                                  {QStringLiteral("收费时间"), QStringLiteral("SHOUFEISHIJIAN"), 128},
                                                  {QStringLiteral("姓名"), QStringLiteral("XM"), 70},
                                                  {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                                                  {QStringLiteral("已优惠额"), QStringLiteral("YHJE"), 70},
                                                  {QStringLiteral("应收合计"), QStringLiteral("ZJE"), 70},
                                                  {QStringLiteral("三方支付"), QStringLiteral("FUKUAN_A1"), 80},
                                                  {QStringLiteral("三方应付额"), QStringLiteral("XJ_A1K2"), 76},
                                                  {QStringLiteral("个人支付"), QStringLiteral("FUKUAN_A2"), 80},
                                                  {QStringLiteral("个人应付额"), QStringLiteral("XJ_A2K2"), 76},
                                                  {QStringLiteral("个人欠费"), QStringLiteral("GERENQIANFEIJINE"), 70},
                                                  {QStringLiteral("开单医生"), QStringLiteral("YISHENGMINGCHENG"), 70},
                                                  {QStringLiteral("开单科室"), QStringLiteral("DEPTNAME"), 80},
                                                  {QStringLiteral("收费员"), QStringLiteral("SHOUFEIYUANMINGCHENG"), 70},
                                                  {QStringLiteral("收费方式"), QStringLiteral("SHOUFEIFANGSHI"), 80},
                                                  {QStringLiteral("库存处理"), QStringLiteral("YAOPINCAILIAOCHUKU"), 80}},
                                                 StringGrid_ShouFeiDanJu);
    layout->addWidget(StringGrid_ShouFeiDanJu, 1);
    Label_ZongJi = Named(new QLabel(QStringLiteral("总计:"), this), "Label_ZongJi");
    layout->addWidget(Label_ZongJi);

    PopupMenu_DanJuGuanHu = Named(new QMenu(this), "PopupMenu_DanJuGuanHu");
    // Appends an entry to the end of the menu and names it. The order of the calls below, with the
    // separators between them, is therefore the order the user sees.
    const auto item = [this](const char *name, const QString &text) {
        QAction *a = PopupMenu_DanJuGuanHu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    MenuItem36 = item("MenuItem36", QStringLiteral("导出查询结果到Excel"));
    PopupMenu_DanJuGuanHu->addSeparator();
    MenuItem_CheXiaoShouFeiDan = item("MenuItem_CheXiaoShouFeiDan", QStringLiteral("撤销当前收费单"));
    PopupMenu_DanJuGuanHu->addSeparator();
    MenuItem6 = item("MenuItem6", QStringLiteral("核销当前收费单的欠费"));
    MenuItem10 = item("MenuItem10", QStringLiteral("当前收费单欠费回款登记"));
    PopupMenu_DanJuGuanHu->addSeparator();
    MenuItem_ChongXinDaYinShouFeiDan = item("MenuItem_ChongXinDaYinShouFeiDan", QStringLiteral("重新打印当前收费单"));

    Frame_PRN_ShouFeiDan1 = Named(new TFrame_PRN_ShouFeiDan(this), "Frame_PRN_ShouFeiDan1");
    // The print frame is a child widget outside the layout. Unless hidden explicitly it would be
    // shown together with its parent and cover part of the tab.
    Frame_PRN_ShouFeiDan1->hide();
    Popup_DaoChuShuJu = Named(new TExportPopup(this), "Popup_DaoChuShuJu");

    connect(Button_ChaXun, &QPushButton::clicked, this, &TFrame_GeRenZhangWu::Button_ChaXunClick);
    connect(Button_ShouFeiDanGuanHu, &QPushButton::clicked, this, &TFrame_GeRenZhangWu::Button_ShouFeiDanGuanHuClick);
    connect(StringGrid_ShouFeiDanJu, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // A table view reports the click position in the coordinates of its viewport, not of the
        // whole widget. Mapping from the widget itself would shift the menu by the size of the
        // headers.
        PopupMenu_DanJuGuanHu->popup(StringGrid_ShouFeiDanJu->viewport()->mapToGlobal(at));
    });
    connect(MenuItem36, &QAction::triggered, this, &TFrame_GeRenZhangWu::MenuItem36Click);
    connect(MenuItem_CheXiaoShouFeiDan, &QAction::triggered, this, &TFrame_GeRenZhangWu::MenuItem_CheXiaoShouFeiDanClick);
    connect(MenuItem6, &QAction::triggered, this, &TFrame_GeRenZhangWu::MenuItem6Click);
    connect(MenuItem10, &QAction::triggered, this, &TFrame_GeRenZhangWu::MenuItem10Click);
    connect(MenuItem_ChongXinDaYinShouFeiDan, &QAction::triggered, this,
            &TFrame_GeRenZhangWu::MenuItem_ChongXinDaYinShouFeiDanClick);
}

// Switches the tab to another patient without running a query: the list stays closed until the
// user asks for it. Rows and remembered query are dropped together, so that requery() cannot bring
// back the documents of the previous patient.
void TFrame_GeRenZhangWu::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd)
{
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    const QDateTime now = QDateTime::currentDateTime();
    // The period starts 8760 hours, that is 365 days, before now. Across a leap day this is not
    // the same calendar date: from 2024-03-01 it gives 2023-03-02.
    DateEdit_Dt1->setDate(now.addSecs(-8760 * 3600).date());
    DateEdit_Dt2->setDate(now.date());
    FDQuery_DanJu->Close();
    m_rows.clear();
    m_query.reset();
}

// True only for an id that is present, not null and greater than zero. An id that converts to 0 or
// to a negative number counts as no patient.
bool TFrame_GeRenZhangWu::patientSet() const
{
    return m_CurrentPatientData.aac001.isValid() && !m_CurrentPatientData.aac001.isNull()
        && m_CurrentPatientData.aac001.toLongLong() > 0;
}

// Collects the patient, the family option, the arrears option and the period into a new query and
// hands it to open(). With no patient attached it returns silently and leaves the list as it is.
void TFrame_GeRenZhangWu::Button_ChaXunClick()
{
    if (!patientSet())
        return;
    FDQuery_DanJu->Close();
    TPersonalAccountQuery query;
    query.bingrensn = m_CurrentPatientData.aac001.toLongLong();
    // The family the archive belongs to now, as the database says: documents
    // of a member who left are no longer listed, those of one who joined are,
    // whenever they were charged.
    if (CheckBox_JiaTingChengYuan->isChecked())
        query.family = TVisitPatientData(*MyDataModule).ReadFamilyOf(query.bingrensn);
    // The arrears option is passed on as part of the query, so a later requery() keeps the filter
    // even if the box has been changed meanwhile.
    query.arrearsOnly = CheckBox_ZhiXianShiQianFeiDanJu->isChecked();
    query.from = DateEdit_Dt1->date();
    query.to = DateEdit_Dt2->date();
    open(query);
}

// Runs the query and rebuilds rows, dataset and totals from it. Both a new search and a repeat
// through requery() end here.
void TFrame_GeRenZhangWu::open(const TPersonalAccountQuery &query)
{
    // Has to be taken before the dataset is closed and m_rows replaced, because CurrentDocument()
    // depends on both.
    const std::optional<TChargeActionDocument> before = CurrentDocument();
    FDQuery_DanJu->Close();
    m_rows = TPersonalAccountData(*MyDataModule).ReadDocuments(query);
    // When called from requery(), the parameter refers to the value inside m_query itself. So
    // m_query must not be reset before the read above has used it.
    m_query = query;
    QVector<QVector<QVariant>> values;
    values.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const TChargeDocumentRow &d = m_rows[i];
        // Values follow the field order set in the constructor. The last one, i, is the index into
        // m_rows: the dataset is sorted below while m_rows keeps the order it was read in, so
        // position in the grid says nothing about position in m_rows.
        values.append({d.SHOUFEIDANJUHAO, d.SHOUFEISHIJIAN, d.XM, d.XB, d.YHJE.toDouble(), d.ZJE.toDouble(), d.FUKUAN_A1,
                       d.XJ_A1K2.toDouble(), d.FUKUAN_A2, d.XJ_A2K2.toDouble(), d.GERENQIANFEIJINE.toDouble(),
                       d.YISHENGMINGCHENG, d.DEPTNAME, d.SHOUFEIYUANMINGCHENG, d.SHOUFEIFANGSHI, d.YAOPINCAILIAOCHUKU,
                       i});
    }
    FDQuery_DanJu->Open();
    FDQuery_DanJu->AppendRecords(values);
    // Sorts by charge time first and by document number second, which gives documents charged at
    // the same moment a fixed order.
    FDQuery_DanJu->SetIndexFieldNames(QStringLiteral("SHOUFEISHIJIAN:D;SHOUFEIDANJUHAO:D"));
    // Done after filling and sorting, so that the cursor is placed in the final order. The
    // document number is used as key because the row's position may have changed.
    if (before)
        StandOnKey(FDQuery_DanJu, QStringLiteral("SHOUFEIDANJUHAO"), before->SHOUFEIDANJUHAO);
    XianShiGeRenZhangWuHuiZong();
}

// Repeats the last query with its stored patient, family and period. Does nothing when no query
// has run since the patient was attached.
void TFrame_GeRenZhangWu::requery()
{
    if (m_query)
        open(*m_query);
}

// Condenses the current row into the form the charge actions and the reprint take, or gives
// nullopt when there is no current row.
std::optional<TChargeActionDocument> TFrame_GeRenZhangWu::CurrentDocument() const
{
    const TChargeDocumentRow *row = CurrentRow(FDQuery_DanJu, m_rows);
    if (!row)
        return std::nullopt;
    const TChargeDocumentRow &d = *row;
    // The fields are filled by position. The last two are both amounts, the total first and the
    // arrears second, so a swap could go unnoticed by the compiler.
    return TChargeActionDocument{d.SHOUFEIDANJUHAO, d.SHOUFEISHIJIAN, d.XM, d.BINGRENSN, d.ZJE, d.GERENQIANFEIJINE};
}

// Recomputes the totals from m_rows, starting from zero each time; a closed list gives zero
// totals. Sums are kept in Money and become doubles only for the text. Three documents with
// arrears of 0, 12.50 and 7.50 count as 3 documents, 2 of them in arrears, with 20.00 owed.
void TFrame_GeRenZhangWu::XianShiGeRenZhangWuHuiZong()
{
    m_totals = TAccountTotals();
    if (FDQuery_DanJu->Active()) {
        for (const TChargeDocumentRow &d : m_rows) {
            ++m_totals.documents;
            m_totals.discount += d.YHJE;
            m_totals.total += d.ZJE;
            m_totals.arrears += d.GERENQIANFEIJINE;
            if (d.GERENQIANFEIJINE > Money())
                ++m_totals.inArrears;
        }
    }
    // The five values are given by position and must stay in step with the placeholders of the
    // format text.
    Label_ZongJi->setText(FormatText(_ucsvGeRenZhangWu_ZongJi,
                                     {m_totals.documents, m_totals.discount.toDouble(), m_totals.total.toDouble(),
                                      m_totals.inArrears, m_totals.arrears.toDouble()}));
}

void TFrame_GeRenZhangWu::Button_ShouFeiDanGuanHuClick()
{
    // Opens the same menu as a right click on the grid, placed at the button.
    PopupMenu_DanJuGuanHu->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_ShouFeiDanGuanHu).toPoint());
}

void TFrame_GeRenZhangWu::MenuItem36Click()
{
    Popup_DaoChuShuJu->Popup(Label2, m_pUSD, LinkGridToDataSource_ShouFeiDanJu);
}

// Makes a new action object for each call, so it takes the user data attached at that moment.
// requery() is handed over as the callback through which the list can be read again.
TChargeDocumentActions TFrame_GeRenZhangWu::actions()
{
    // Static, so the dialogs object outlives the action object returned here and is shared by all
    // calls.
    static TChargeActionDialogs dialogs;
    return TChargeDocumentActions(*MyDataModule, m_pUSD, TChargeActionHost::PersonalAccount, dialogs,
                                  [this] { requery(); });
}

void TFrame_GeRenZhangWu::MenuItem_CheXiaoShouFeiDanClick()
{
    // An empty selection is not checked here: the optional is passed on as it is, and so it is in
    // the handlers below.
    actions().Revoke(CurrentDocument());
}

void TFrame_GeRenZhangWu::MenuItem6Click()
{
    actions().WriteOff(CurrentDocument());
}

void TFrame_GeRenZhangWu::MenuItem10Click()
{
    actions().Repay(CurrentDocument());
}

void TFrame_GeRenZhangWu::MenuItem_ChongXinDaYinShouFeiDanClick()
{
    // Reprinting does not go through actions(), and no callback is passed, so the list is not read
    // again from here.
    ReprintChargeDocument(Frame_PRN_ShouFeiDan1, m_pUSD, CurrentDocument());
}
