/*
 * Builds a popup with two tabs, one listing a patient's earlier orders above the lines of the
 * current order, the other listing earlier outpatient records above the text of the current
 * record. ShowFor fills both upper lists from the data module on its first call; after that
 * RecNoChanged refills the lower half whenever the current row moves. Rows are appended and read
 * back by position, so the field lists, the AppendRecord calls and the column numbers given to
 * Value must be changed together.
 */
#include "UEarlierTreatmentPopup.h"

#include "UControlEffects.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UMoney.h"
#include "UOrderWindowParts.h"
#include "URecordText.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Display text for the date columns: null gives an empty cell, anything else is cut to the minute,
// so 14:05:59 shows as 14:05.
QString dateTimeText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The data set carries prices as Money's raw integer. fromRaw undoes the raw() call made when the
// order lines are appended, and the result is shown with three decimals.
QString priceText(const QVariant &raw)
{
    return raw.isNull() ? QString() : FormatMoney(Money::fromRaw(raw.toLongLong()), QStringLiteral("#0.000"));
}

} // namespace

// Qt closes a window of type Popup by itself when the user clicks outside it, so the constructor
// adds no close button.
TEarlierTreatmentPopup::TEarlierTreatmentPopup(QWidget *owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Popup_JiWangZhenLiao"));
    // Needed for the partly transparent fill below to let the window behind show through, and for
    // the area around the callout's outline to stay clear.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(400, 521);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *callout = new TCalloutRectangle(this);
    callout->SetCallout(TCalloutRectangle::Side::Top);
    // Alpha is the leading byte: E0 is 224 of 255, about 88 percent opaque, while the stroke's FF
    // is fully opaque.
    callout->Fill = 0xE0065B79;
    callout->Stroke = 0xFFCD853F; // peru
    outer->addWidget(callout);
    auto *v = new QVBoxLayout(callout);
    v->setContentsMargins(8, 16, 8, 8);
    TabControl_JiWangZhenLiao = Named(new QTabWidget(callout), "TabControl_JiWangZhenLiao");
    v->addWidget(TabControl_JiWangZhenLiao);

    // Created without a parent; addTab hands the page to the tab control, which then owns it.
    auto *orders = new QWidget;
    auto *ov = new QVBoxLayout(orders);
    ov->setContentsMargins(2, 2, 2, 2);
    FDQuery_JiWangYiZhuDanJu = Named(new TMemDataSet(this), "FDQuery_JiWangYiZhuDanJu");
    // YIZHUJILUSN must stay at position 3, where the row-change handler reads it to fetch the
    // order's lines. BINGRENSN is stored but has no grid column.
    FDQuery_JiWangYiZhuDanJu->SetFields({{QStringLiteral("BINGRENSN"), QMetaType::LongLong},
                                         {QStringLiteral("YIZHUSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
                                         {QStringLiteral("LINCHUANGZHENDUAN")},
                                         {QStringLiteral("YIZHUJILUSN"), QMetaType::LongLong},
                                         {QStringLiteral("USERNAME")}});
    StringGrid_JiWangYiZhuDanJu = ListGrid(orders, "StringGrid_JiWangYiZhuDanJu");
    m_ordersLink = new TLinkGridToDataSource(this);
    m_ordersLink->SetDataSource(FDQuery_JiWangYiZhuDanJu);
    // Columns find their field by name, so their order on screen is free to differ from the field
    // order above.
    m_ordersLink->SetColumns({{QStringLiteral("开具时间"), QStringLiteral("YIZHUSHIJIAN"), 128},
                              {QStringLiteral("医嘱者"), QStringLiteral("USERNAME"), 70},
                              {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN"), 120},
                              {QStringLiteral("医嘱单号"), QStringLiteral("YIZHUJILUSN"), 70}});
    m_ordersLink->SetGridControl(StringGrid_JiWangYiZhuDanJu);
    // Each move to another order reloads the lower grid.
    connect(FDQuery_JiWangYiZhuDanJu, &TMemDataSet::RecNoChanged, this,
            &TEarlierTreatmentPopup::BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange);
    ov->addWidget(StringGrid_JiWangYiZhuDanJu, 1);
    FDQuery_JiWangYiZhuDanJuMingXi = Named(new TMemDataSet(this), "FDQuery_JiWangYiZhuDanJuMingXi");
    FDQuery_JiWangYiZhuDanJuMingXi->SetFields({{QStringLiteral("MC")},
                                               {QStringLiteral("YONGLIANG"), QMetaType::Int},
                                               {QStringLiteral("DW")},
                                               {QStringLiteral("GG")},
                                               {QStringLiteral("DANJIA_K2"), QMetaType::LongLong, QString(), priceText},
                                               {QStringLiteral("PINDU"), QMetaType::Int},
                                               {QStringLiteral("TIANSHU"), QMetaType::Int},
                                               {QStringLiteral("YONGFA")}});
    StringGrid_JiWangYiZhuMingXI = ListGrid(orders, "StringGrid_JiWangYiZhuMingXI");
    m_linesLink = new TLinkGridToDataSource(this);
    m_linesLink->SetDataSource(FDQuery_JiWangYiZhuDanJuMingXi);
    m_linesLink->SetColumns({{QStringLiteral("名称"), QStringLiteral("MC"), 120},
                             {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 40},
                             {QStringLiteral("单位"), QStringLiteral("DW"), 40},
                             {QStringLiteral("规格"), QStringLiteral("GG"), 80},
                             {QStringLiteral("单价"), QStringLiteral("DANJIA_K2"), 60},
                             {QStringLiteral("频度"), QStringLiteral("PINDU"), 40},
                             {QStringLiteral("天(副)数"), QStringLiteral("TIANSHU"), 60},
                             {QStringLiteral("用法"), QStringLiteral("YONGFA"), 120}});
    m_linesLink->SetGridControl(StringGrid_JiWangYiZhuMingXI);
    ov->addWidget(StringGrid_JiWangYiZhuMingXI, 1);
    TabControl_JiWangZhenLiao->addTab(orders, QStringLiteral("查既往处方医嘱"));

    auto *records = new QWidget;
    auto *rv = new QVBoxLayout(records);
    rv->setContentsMargins(2, 2, 2, 2);
    FDQuery_JiWangMZRZ = Named(new TMemDataSet(this), "FDQuery_JiWangMZRZ");
    // NEIRONG, at position 5, has no grid column: its text appears in the memo below the list.
    FDQuery_JiWangMZRZ->SetFields({{QStringLiteral("MENZHENSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
                                   {QStringLiteral("SHUXIEZHE")},
                                   {QStringLiteral("MENZHENZHENDUAN")},
                                   {QStringLiteral("MENZHENJILUSN"), QMetaType::LongLong},
                                   {QStringLiteral("ICDBIANMA")},
                                   {QStringLiteral("NEIRONG")}});
    StringGrid_JiWangMZRZ = ListGrid(records, "StringGrid_JiWangMZRZ");
    m_recordsLink = new TLinkGridToDataSource(this);
    m_recordsLink->SetDataSource(FDQuery_JiWangMZRZ);
    m_recordsLink->SetColumns({{QStringLiteral("就诊时间"), QStringLiteral("MENZHENSHIJIAN"), 128},
                               {QStringLiteral("门诊医师"), QStringLiteral("SHUXIEZHE"), 70},
                               {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), 120},
                               {QStringLiteral("门诊登记号"), QStringLiteral("MENZHENJILUSN"), 70},
                               {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 80}});
    m_recordsLink->SetGridControl(StringGrid_JiWangMZRZ);
    connect(FDQuery_JiWangMZRZ, &TMemDataSet::RecNoChanged, this, &TEarlierTreatmentPopup::BindSourceDB_JiWangMZRZSubDataSourceDataChange);
    rv->addWidget(StringGrid_JiWangMZRZ, 1);
    Memo_JiWangRiZhiNeiRong = Named(new QPlainTextEdit(records), "Memo_JiWangRiZhiNeiRong");
    Memo_JiWangRiZhiNeiRong->setReadOnly(true);
    Memo_JiWangRiZhiNeiRong->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    rv->addWidget(Memo_JiWangRiZhiNeiRong, 1);
    TabControl_JiWangZhenLiao->addTab(records, QStringLiteral("查既往门诊日志"));
}

// Index 0 is the orders tab and 1 the records tab, following the order of the addTab calls.
void TEarlierTreatmentPopup::SetFirstTab(int index)
{
    TabControl_JiWangZhenLiao->setCurrentIndex(index);
}

// Active serves as the mark that a list has been loaded, so bingrensn counts only on the first
// call and one popup belongs to one patient. The button must not be null, as the position is
// worked out from it.
void TEarlierTreatmentPopup::ShowFor(qint64 bingrensn, QWidget *button)
{
    // Read once per window: the lists stay as they were when first opened.
    if (!FDQuery_JiWangYiZhuDanJu->Active()) {
        FDQuery_JiWangYiZhuDanJu->Open();
        FDQuery_JiWangYiZhuDanJu->DisableControls();
        // Orders with SHIFOUDAIBAN set are left out of the list.
        for (const TOrderListRow &o : MyDataModule->ReadPatientOrders(bingrensn))
            if (!o.SHIFOUDAIBAN)
                FDQuery_JiWangYiZhuDanJu->AppendRecord(
                    {o.BINGRENSN, o.YIZHUSHIJIAN, o.LINCHUANGZHENDUAN, o.YIZHUJILUSN, o.USERNAME});
        FDQuery_JiWangYiZhuDanJu->EnableControls();
        // Called by hand so that the lines match the current order even if no row change was
        // signalled during the load. Calling it once too often does no harm, because it starts by
        // closing the lines.
        BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange();
    }
    if (!FDQuery_JiWangMZRZ->Active()) {
        FDQuery_JiWangMZRZ->Open();
        FDQuery_JiWangMZRZ->DisableControls();
        // An invalid time is stored as a null value, which dateTimeText shows as an empty cell.
        // The full record text is composed here once, so moving through the records later needs no
        // further read.
        for (const TPatientRecordRow &r : MyDataModule->ReadPatientRecords(bingrensn))
            FDQuery_JiWangMZRZ->AppendRecord({r.MENZHENSHIJIAN.isValid() ? QVariant(r.MENZHENSHIJIAN) : QVariant(),
                                              r.SHUXIEZHE, r.MENZHENZHENDUAN, r.MENZHENJILUSN, r.ICDBIANMA,
                                              FormatMenZhenRiZhiText(r, false)});
        FDQuery_JiWangMZRZ->EnableControls();
        BindSourceDB_JiWangMZRZSubDataSourceDataChange();
    }
    // Puts the popup directly under the button with their right edges in line. For a button 100
    // wide and the popup's 400, x is -300, so the popup starts 300 pixels left of the button.
    // Global coordinates are needed because a popup is a window of its own.
    move(button->mapToGlobal(QPoint(button->width() - width(), button->height())));
    show();
}

// Refills the lower grid for the current order. The lines are closed before the row is checked, so
// without a current order they stay closed instead of keeping those of the order shown before.
void TEarlierTreatmentPopup::BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange()
{
    FDQuery_JiWangYiZhuDanJuMingXi->Close();
    const int r = FDQuery_JiWangYiZhuDanJu->RecNo();
    if (!FDQuery_JiWangYiZhuDanJu->Active() || r < 0)
        return;
    FDQuery_JiWangYiZhuDanJuMingXi->Open();
    FDQuery_JiWangYiZhuDanJuMingXi->DisableControls();
    // Unlike the record texts, order lines are read from the data module again on every row
    // change. The price goes in as its raw qint64 to fit the LongLong field, whose formatter turns
    // it back into money.
    for (const _YiZhuMingXiRec &l :
         MyDataModule->ReadOrderLines(FDQuery_JiWangYiZhuDanJu->Value(r, 3).toLongLong()))
        FDQuery_JiWangYiZhuDanJuMingXi->AppendRecord({l.MC, l.YONGLIANG, l.DW, l.GG, QVariant::fromValue<qint64>(l.DANJIA_K2.raw()),
                                                      l.PINDU, l.TIANSHU, l.YONGFA});
    FDQuery_JiWangYiZhuDanJuMingXi->EnableControls();
}

// Shows the current record's text. The memo is cleared first, so it is empty when the list has no
// current row.
void TEarlierTreatmentPopup::BindSourceDB_JiWangMZRZSubDataSourceDataChange()
{
    Memo_JiWangRiZhiNeiRong->clear();
    const int r = FDQuery_JiWangMZRZ->RecNo();
    if (!FDQuery_JiWangMZRZ->Active() || r < 0)
        return;
    // Set as plain text, so that characters such as "<" in a record appear as they were written.
    Memo_JiWangRiZhiNeiRong->setPlainText(FDQuery_JiWangMZRZ->Value(r, 5).toString());
}
