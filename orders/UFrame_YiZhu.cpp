/*
 * Shows one patient's outpatient orders beside the lines of the selected order, and starts the
 * work done on them: writing, copying, changing, deleting, pushing to the backlog, printing,
 * collecting and charging. AttachToData sets the user and patient and fills the list through
 * refreshOrders; each change of current row then runs BindSourceDB_YZSubDataSourceDataChange,
 * which reloads the lines and the panel's labels. Handlers find their order through CurrentOrder,
 * so the list's current row is the state they share. Actions that depend on the charge or backlog
 * flag read it again from the database, and successful changes end in another refreshOrders.
 */
#include "UFrame_YiZhu.h"
#include "UOrderWindowParts.h"

#include "UFrame_PRN_JianYaoKa.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UFrame_PRN_YiZhu.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UJianChaJianYanShenQingDanDaYinFrm.h"
#include "UMainDataModule.h"
#include "UOneClickChargeData.h"
#include "UOrderData.h"
#include "UPardexaError.h"
#include "UShuYeDanDaYinFrm.h"
#include "UTextFormat.h"
#include "UYiZhuShuXieFrm.h"
#include "UZhiLiaoDanDaYinFrm.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A column of booleans drawn as read-only check boxes.
class TCheckColumnDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell in two passes: first the style's normal item, for background and selection,
    // then a check box centred over it. Nothing here handles clicks, so the box only displays the
    // value.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Work on a copy because option is const. initStyleOption fills in the cell's text, which
        // is cleared so that the box does not stand on top of a word.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget *view = option.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);
        QStyleOptionButton box;
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
        // The indicator is square and centred by hand: with a cell centre at x = 50 and a side of
        // 16 its left edge is 50 - 8 = 42.
        box.rect = QRect(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
        // The state comes from the edit role, since the display text of these columns is empty
        // (see boolText). A null value converts to false and shows an unchecked box.
        box.state = QStyle::State_ReadOnly | (index.data(Qt::EditRole).toBool() ? QStyle::State_On : QStyle::State_Off);
        if (option.state & QStyle::State_Enabled)
            box.state |= QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, view);
    }
};

// The order list's grids: columns movable, a context menu of their own.
QTableView *grid(QWidget *parent, const char *name)
{
    // Interactive sizing lets the widths from setColumnWidths stand and the user change them. The
    // custom menu policy makes the grid emit customContextMenuRequested, which the constructor
    // connects to the management menu.
    auto *g = ListGrid(parent, name);
    g->horizontalHeader()->setSectionsMovable(true);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// Column widths are given in characters of the grid's font.
void setColumnWidths(QTableView *g, const QVector<int> &characters)
{
    // The 8 added pixels are padding. With an average character of 7 pixels, a width of 20 gives
    // 20 * 7 + 8 = 148 pixels. The list is matched to columns by position, so it must follow the
    // order given to SetColumns.
    const int unit = g->fontMetrics().averageCharWidth();
    for (int i = 0; i < characters.size(); ++i)
        g->setColumnWidth(i, characters[i] * unit + 8);
}

// Also used outside the grid, for the panel's label and the confirmation texts. A null or invalid
// value gives an empty string, which blanks the label when no order is current.
QString dateTimeText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The dataset holds prices as the raw integer of Money, not as a decimal number; this turns it
// back into Money before formatting with three decimals. The line loader must therefore store
// raw(), or the shown price would be wrong.
QString priceText(const QVariant &raw)
{
    return raw.isNull() ? QString() : FormatMoney(Money::fromRaw(raw.toLongLong()), QStringLiteral("#0.000"));
}

// Gives boolean fields an empty display text, leaving the cell to TCheckColumnDelegate. A column
// that uses this without the delegate would look blank.
QString boolText(const QVariant &)
{
    return QString();
}

} // namespace

// ---------------------------------------------------------------------------
// The print-and-charge panel

TPrintAndChargePanel::TPrintAndChargePanel(QWidget *parent) : QFrame(parent)
{
    // Fill $BB065B79 with a Peru border, rounded, with a shadow.
    setStyleSheet(QStringLiteral("TPrintAndChargePanel { background-color: rgba(6, 91, 121, 187); "
                                 "border: 2px solid rgb(205, 133, 63); border-radius: 12px; }"));
    // The effect belongs to the panel once set, so it needs no deletion here.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(3, 3);
    setGraphicsEffect(shadow);
}

// Both scale setters place the panel again at once, so every step of the animation started by
// showPanel becomes a visible change of size.
void TPrintAndChargePanel::SetScaleX(double s)
{
    m_scaleX = s;
    place();
}

void TPrintAndChargePanel::SetScaleY(double s)
{
    m_scaleY = s;
    place();
}

// The home is the rectangle at full scale. It can change while an animation runs: the scales are
// kept apart from it, and the next step works from the new rectangle.
void TPrintAndChargePanel::SetHome(const QRect &home)
{
    m_home = home;
    place();
}

void TPrintAndChargePanel::place()
{
    // Before the first SetHome there is nothing to scale, and a scale set that early is just
    // remembered.
    if (m_home.isEmpty())
        return;
    // Rounded, and at least 1 pixel, so that a tiny scale cannot give an empty rectangle.
    const int w = qMax(1, int(std::lround(m_home.width() * m_scaleX)));
    const int h = qMax(1, int(std::lround(m_home.height() * m_scaleY)));
    setGeometry(m_home.center().x() - w / 2, m_home.center().y() - h / 2, w, h);
}

// ---------------------------------------------------------------------------
// The frame

TFrame_YiZhu::TFrame_YiZhu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_YiZhu"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The banner.
    auto *banner = Named(new QWidget(this), "Layout_BiaoTi");
    auto *bl = new QHBoxLayout(banner);
    bl->setContentsMargins(6, 2, 6, 2);
    Label_BiaoTi = Named(new QLabel(QStringLiteral("当前人员历次门诊处方医嘱:"), banner), "Label_BiaoTi");
    QFont bold = Label_BiaoTi->font();
    bold.setBold(true);
    Label_BiaoTi->setFont(bold);
    bl->addWidget(Label_BiaoTi);
    bl->addStretch(1);
    Button_KaiYiZhu = Named(new QPushButton(QStringLiteral("开处方医嘱"), banner), "Button_KaiYiZhu");
    Button_YiZhuGuanLi = Named(new QPushButton(QStringLiteral("处方医嘱管护"), banner), "Button_YiZhuGuanLi");
    // autoDefault is switched off so that Enter does not press one of these buttons when the frame
    // sits in a dialog.
    for (QPushButton *b : {Button_KaiYiZhu, Button_YiZhuGuanLi}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        bl->addWidget(b);
    }
    layout->addWidget(banner);

    // The orders and the lines of the current one.
    Splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
    // The orders take the left half and the lines of the current order the right; equal stretch
    // factors share out extra width evenly.
    StringGrid_YZ = grid(Splitter1, "StringGrid_YZ");
    StringGrid_MingXI = grid(Splitter1, "StringGrid_MingXI");
    Splitter1->addWidget(StringGrid_YZ);
    Splitter1->addWidget(StringGrid_MingXI);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    layout->addWidget(Splitter1, 1);

    FDQuery_YZ = Named(new TMemDataSet(this), "FDQuery_YZ");
    // refreshOrders appends its values by position, so a field added or moved here must be added
    // or moved there as well. The last three fields have no grid column; YIZHUZHESN among them
    // tells the deletion whether the order is the user's own.
    FDQuery_YZ->SetFields({{QStringLiteral("SHIFOUDAIBAN"), QMetaType::Bool, QString(), boolText},
                           {QStringLiteral("SHOUFEIBIAOZHI"), QMetaType::Bool, QString(), boolText},
                           {QStringLiteral("YAOPINCAILIAOCHUKU")},
                           {QStringLiteral("YIZHUSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
                           {QStringLiteral("USERNAME")},
                           {QStringLiteral("YONGYAOLEIXING")},
                           {QStringLiteral("YIZHUJILUSN"), QMetaType::LongLong},
                           {QStringLiteral("LINCHUANGZHENDUAN")},
                           {QStringLiteral("ICDBIANMA")},
                           {QStringLiteral("BINGRENSN"), QMetaType::LongLong},
                           {QStringLiteral("YIZHUZHESN"), QMetaType::LongLong},
                           {QStringLiteral("YONGYAOYIZHU")}});
    m_ordersLink = new TLinkGridToDataSource(this);
    m_ordersLink->SetDataSource(FDQuery_YZ);
    m_ordersLink->SetColumns({{QStringLiteral("待办"), QStringLiteral("SHIFOUDAIBAN")},
                              {QStringLiteral("收费"), QStringLiteral("SHOUFEIBIAOZHI")},
                              {QStringLiteral("出库"), QStringLiteral("YAOPINCAILIAOCHUKU")},
                              {QStringLiteral("医嘱时间"), QStringLiteral("YIZHUSHIJIAN")},
                              {QStringLiteral("医嘱者"), QStringLiteral("USERNAME")},
                              {QStringLiteral("处方类型"), QStringLiteral("YONGYAOLEIXING")},
                              {QStringLiteral("医嘱单号"), QStringLiteral("YIZHUJILUSN")},
                              {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN")},
                              {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA")}});
    // The grid is linked before widths are set, because a header ignores a width for a section it
    // does not have yet.
    m_ordersLink->SetGridControl(StringGrid_YZ);
    // One delegate serves three columns in both grids. The views do not own it, so the frame does.
    // The column numbers are logical ones: they follow SetColumns and still hold after the user
    // drags a column elsewhere.
    auto *checks = new TCheckColumnDelegate(this);
    StringGrid_YZ->setItemDelegateForColumn(0, checks);
    StringGrid_YZ->setItemDelegateForColumn(1, checks);
    setColumnWidths(StringGrid_YZ, {7, 7, 10, 20, 10, 12, 12, 30, 20});
    // Ten characters of the grid's font do not hold the longer stock-out mode.
    StringGrid_YZ->setColumnWidth(2, qMax(StringGrid_YZ->columnWidth(2),
                                          StringGrid_YZ->fontMetrics().horizontalAdvance(_dbFieldValue_ShouFeiChuKu_BuChuKu) + 14));

    FDQuery_YiZhuMingXi = Named(new TMemDataSet(this), "FDQuery_YiZhuMingXi");
    // Filled by position in BindSourceDB_YZSubDataSourceDataChange, so both lists must keep the
    // same order. The numbers for grouping and for the place within a group are not shown but
    // serve as sort keys.
    FDQuery_YiZhuMingXi->SetFields({{QStringLiteral("YIZHUJILUSN"), QMetaType::LongLong},
                                    {QStringLiteral("MINGXIJILUSN"), QMetaType::LongLong},
                                    {QStringLiteral("MLSN"), QMetaType::LongLong},
                                    {QStringLiteral("MC")},
                                    {QStringLiteral("GG")},
                                    {QStringLiteral("DW")},
                                    {QStringLiteral("FENLEI")},
                                    {QStringLiteral("YONGLIANG"), QMetaType::Int},
                                    {QStringLiteral("PINDU"), QMetaType::Int},
                                    {QStringLiteral("TIANSHU"), QMetaType::Int},
                                    {QStringLiteral("LINCHUANGYONGLIANG")},
                                    {QStringLiteral("YONGFA")},
                                    {QStringLiteral("DANJIA_K2"), QMetaType::LongLong, QString(), priceText},
                                    {QStringLiteral("FENZUDADANHAO"), QMetaType::LongLong},
                                    {QStringLiteral("ZUNEIPAIXUHAO"), QMetaType::LongLong},
                                    {QStringLiteral("SHIFOUZIBEI"), QMetaType::Bool, QString(), boolText},
                                    {QStringLiteral("CAOYAOPAOZHI")},
                                    {QStringLiteral("SHIFOUZHENGDAN"), QMetaType::Bool},
                                    {QStringLiteral("ZHENGDANLEIXINGSN"), QMetaType::LongLong}});
    m_linesLink = new TLinkGridToDataSource(this);
    m_linesLink->SetDataSource(FDQuery_YiZhuMingXi);
    m_linesLink->SetColumns({{QStringLiteral("分类"), QStringLiteral("FENLEI")},
                             {QStringLiteral("自备"), QStringLiteral("SHIFOUZIBEI")},
                             {QStringLiteral("名称"), QStringLiteral("MC")},
                             {QStringLiteral("用量"), QStringLiteral("YONGLIANG")},
                             {QStringLiteral("单位"), QStringLiteral("DW")},
                             {QStringLiteral("规格"), QStringLiteral("GG")},
                             {QStringLiteral("单价"), QStringLiteral("DANJIA_K2")},
                             {QStringLiteral("频度"), QStringLiteral("PINDU")},
                             {QStringLiteral("天(副)数"), QStringLiteral("TIANSHU")},
                             {QStringLiteral("用法"), QStringLiteral("YONGFA")},
                             {QStringLiteral("炮制"), QStringLiteral("CAOYAOPAOZHI")},
                             {QStringLiteral("临床用量"), QStringLiteral("LINCHUANGYONGLIANG")}});
    m_linesLink->SetGridControl(StringGrid_MingXI);
    StringGrid_MingXI->setItemDelegateForColumn(1, checks);
    setColumnWidths(StringGrid_MingXI, {6, 6, 30, 8, 10, 12, 10, 8, 11, 15, 10, 12});

    // The menus.
    PopupMenu_KaiYiZhu = Named(new QMenu(this), "PopupMenu_KaiYiZhu");
    // Creates an action, stores it in the member passed by reference and connects it to a slot
    // without parameters, so the checked flag of triggered is dropped.
    auto item = [this](QMenu *menu, QAction *&action, const char *name, const QString &text, void (TFrame_YiZhu::*slot)()) {
        action = Named(menu->addAction(text), name);
        connect(action, &QAction::triggered, this, slot);
    };
    item(PopupMenu_KaiYiZhu, MenuItem_ZhiJieXinKaiYiZhu, "MenuItem_ZhiJieXinKaiYiZhu", QStringLiteral("直接新开处方医嘱"),
         &TFrame_YiZhu::MenuItem_ZhiJieXinKaiYiZhuClick);
    item(PopupMenu_KaiYiZhu, MenuItem_KaiYiZhu_KeLongDangQianYiZhu, "MenuItem_KaiYiZhu_KeLongDangQianYiZhu",
         QStringLiteral("原价套用当前医嘱新开医嘱(已下架品目不套用)"),
         &TFrame_YiZhu::MenuItem_KaiYiZhu_KeLongDangQianYiZhuClick);
    item(PopupMenu_KaiYiZhu, MenuItem27, "MenuItem27", QStringLiteral("最新价套用当前医嘱新开医嘱(已下架品目不套用)"),
         &TFrame_YiZhu::MenuItem27Click);
    PopupMenu_YiZhuGuanLi = Named(new QMenu(this), "PopupMenu_YiZhuGuanLi");
    item(PopupMenu_YiZhuGuanLi, MenuItem5, "MenuItem5", QStringLiteral("刷新处方医嘱列表"), &TFrame_YiZhu::MenuItem5Click);
    PopupMenu_YiZhuGuanLi->addSeparator();
    item(PopupMenu_YiZhuGuanLi, MenuItem3, "MenuItem3", QStringLiteral("查看当前处方医嘱"), &TFrame_YiZhu::MenuItem3Click);
    item(PopupMenu_YiZhuGuanLi, MenuItem11, "MenuItem11", QStringLiteral("将当前处方医嘱推送待办"),
         &TFrame_YiZhu::MenuItem11Click);
    item(PopupMenu_YiZhuGuanLi, MenuItem2, "MenuItem2", QStringLiteral("修改处方医嘱(仅未收费)"),
         &TFrame_YiZhu::MenuItem2Click);
    item(PopupMenu_YiZhuGuanLi, MenuItem_ShanChuYiZhu, "MenuItem_ShanChuYiZhu", QStringLiteral("删除处方医嘱(仅未收费)"),
         &TFrame_YiZhu::MenuItem_ShanChuYiZhuClick);
    PopupMenu_YiZhuGuanLi->addSeparator();
    // Handler names do not follow item names. This item opens the panel through MenuItem30Click,
    // while MenuItem1Click belongs to Button2 and designs the prescription form.
    item(PopupMenu_YiZhuGuanLi, MenuItem1, "MenuItem1", QStringLiteral("打印及收费"), &TFrame_YiZhu::MenuItem30Click);
    PopupMenu_YiZhuGuanLi->addSeparator();
    item(PopupMenu_YiZhuGuanLi, MenuItem23, "MenuItem23", QStringLiteral("将当前处方医嘱包含的草药收藏为我的中药验方"),
         &TFrame_YiZhu::MenuItem23Click);
    item(PopupMenu_YiZhuGuanLi, MenuItem25, "MenuItem25", QStringLiteral("将当前处方医嘱整单收藏为我医嘱"),
         &TFrame_YiZhu::MenuItem25Click);
    // Both grids open the same menu, which acts on the current order even when it is opened over
    // the lines. The position arrives in viewport coordinates, hence the mapping through the
    // viewport and not through the grid.
    for (QTableView *g : {StringGrid_YZ, StringGrid_MingXI})
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &at) { PopupMenu_YiZhuGuanLi->popup(g->viewport()->mapToGlobal(at)); });

    // The print-and-charge panel.
    Rectangle_DaYinHeShouFei = Named(new TPrintAndChargePanel(this), "Rectangle_DaYinHeShouFei");
    auto *pl = new QGridLayout(Rectangle_DaYinHeShouFei);
    pl->setContentsMargins(16, 14, 16, 14);
    pl->setHorizontalSpacing(10);
    pl->setVerticalSpacing(8);
    // Adds one caption and its value label to a row. The value spans the three columns that the
    // buttons below use separately.
    auto caption = [&](int row, const QString &text, QLabel *&value, const char *name) {
        auto *c = new QLabel(text, Rectangle_DaYinHeShouFei);
        // Pale goldenrod captions.
        c->setStyleSheet(QStringLiteral("color: #EEE8AA; background: transparent; border: none;"));
        pl->addWidget(c, row, 0);
        value = Named(new QLabel(Rectangle_DaYinHeShouFei), name);
        value->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
        pl->addWidget(value, row, 1, 1, 3);
    };
    caption(0, QStringLiteral("医嘱时间:"), Label_YiZhuShiJian, "Label_YiZhuShiJian");
    caption(1, QStringLiteral("医  嘱  者:"), Label_YiZhuZhe, "Label_YiZhuZhe");
    caption(2, QStringLiteral("医嘱诊断:"), Label_YiZhuZhenDuan, "Label_YiZhuZhenDuan");
    // Creates a panel button in the given cell and connects it. It works like the menu helper, so
    // a button and a menu item can share the same kind of slot.
    auto button = [&](QPushButton *&b, const char *name, const QString &text, int row, int column,
                      void (TFrame_YiZhu::*slot)()) {
        b = Named(new QPushButton(text, Rectangle_DaYinHeShouFei), name);
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        pl->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(Button1, "Button1", QStringLiteral("打印处方单"), 3, 0, &TFrame_YiZhu::MenuItem10Click);
    button(Button2, "Button2", QStringLiteral("设计处方打印样式"), 3, 1, &TFrame_YiZhu::MenuItem1Click);
    button(Button5, "Button5", QStringLiteral("打印中药煎药卡"), 3, 2, &TFrame_YiZhu::MenuItem20Click);
    button(Button6, "Button6", QStringLiteral("设计煎药卡打印样式"), 3, 3, &TFrame_YiZhu::MenuItem21Click);
    button(Button4, "Button4", QStringLiteral("打印输液单"), 4, 0, &TFrame_YiZhu::MenuItem_DaYinShuYeDanClick);
    button(Button3, "Button3", QStringLiteral("打印治疗单"), 4, 1, &TFrame_YiZhu::MenuItem18Click);
    button(Button7, "Button7", QStringLiteral("打印检查申请单"), 4, 2, &TFrame_YiZhu::Button7Click);
    button(Button10, "Button10", QStringLiteral("打印收费单"), 4, 3, &TFrame_YiZhu::MenuItem_DaYinShouFeiDanClick);
    // Button8 and Button9 share one slot, which tells them apart by sender(). Any other caller of
    // that slot is treated like Button9 and charges without stock-out.
    button(Button8, "Button8", QStringLiteral("一键收费(药材同步出库)"), 5, 0,
           &TFrame_YiZhu::MenuItem_YiZhuShouFei_ChuKuClick);
    button(Button9, "Button9", QStringLiteral("一键收费(药材  不  出库)"), 5, 1,
           &TFrame_YiZhu::MenuItem_YiZhuShouFei_ChuKuClick);
    button(Button11, "Button11", QStringLiteral("撤销收费(药材退库)"), 5, 2, &TFrame_YiZhu::MenuItem_CheXiaoShouFeiDanClick);
    button(Button12, "Button12", QStringLiteral("关闭"), 5, 3, &TFrame_YiZhu::Button12Click);
    Rectangle_DaYinHeShouFei->hide();

    // The three print frames, hidden.
    Frame_PRN_YiZhu1 = Named(new TFrame_PRN_YiZhu(this), "Frame_PRN_YiZhu1");
    Frame_PRN_JianYaoKa1 = Named(new TFrame_PRN_JianYaoKa(this), "Frame_PRN_JianYaoKa1");
    Frame_PRN_ShouFeiDan1 = Named(new TFrame_PRN_ShouFeiDan(this), "Frame_PRN_ShouFeiDan1");
    for (QWidget *f : {static_cast<QWidget *>(Frame_PRN_YiZhu1), static_cast<QWidget *>(Frame_PRN_JianYaoKa1),
                       static_cast<QWidget *>(Frame_PRN_ShouFeiDan1)})
        f->hide();

    // The connections come last, once the datasets, labels and panel exist, because the row
    // handler uses all of them.
    connect(Button_KaiYiZhu, &QPushButton::clicked, this, &TFrame_YiZhu::Button_KaiYiZhuClick);
    connect(Button_YiZhuGuanLi, &QPushButton::clicked, this, &TFrame_YiZhu::Button_YiZhuGuanLiClick);
    connect(StringGrid_YZ, &QTableView::doubleClicked, this, &TFrame_YiZhu::StringGrid_YZCellDblClick);
    connect(FDQuery_YZ, &TMemDataSet::RecNoChanged, this, &TFrame_YiZhu::BindSourceDB_YZSubDataSourceDataChange);
}

TFrame_YiZhu::~TFrame_YiZhu() = default;

// Must be called before the frame can show anything, and again for another patient. The panel is
// hidden first, so that its labels and buttons do not stay open over the previous patient's order.
// usd is kept as a pointer and must outlive its use here.
void TFrame_YiZhu::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd)
{
    hidePanel();
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    FDQuery_YZ->Close();
    // A patient without a number is read as -1. The handlers that write or copy an order test
    // aac001 again themselves.
    SQLBINGRENSN = pd.aac001.isValid() && !pd.aac001.isNull() ? pd.aac001.toLongLong() : -1;
    refreshOrders(-1);
}

// ---------------------------------------------------------------------------
// The lists

void TFrame_YiZhu::refreshOrders(qint64 locate)
{
    // Reloads the list and selects the order numbered locate. With -1, or a number no longer in
    // the list, the first row is selected, which is the newest order. The rows are read before the
    // dataset is touched, so an exception while reading leaves the old list standing.
    const QVector<TOrderListRow> rows = MyDataModule->ReadPatientOrders(SQLBINGRENSN);
    // Controls stay disabled while the dataset is emptied and refilled, so the grid does not
    // follow each single row.
    FDQuery_YZ->DisableControls();
    FDQuery_YZ->EmptyDataSet();
    for (const TOrderListRow &r : rows)
        FDQuery_YZ->AppendRecord({r.SHIFOUDAIBAN, r.SHOUFEIBIAOZHI, r.YAOPINCAILIAOCHUKU, r.YIZHUSHIJIAN, r.USERNAME,
                                  r.YONGYAOLEIXING, r.YIZHUJILUSN, r.LINCHUANGZHENDUAN, r.ICDBIANMA, r.BINGRENSN,
                                  r.YIZHUZHESN, r.YONGYAOYIZHU});
    // Descending by order time. The index is set before the search below, so that the position
    // found there is one in the sorted list.
    FDQuery_YZ->SetIndexFieldNames(QStringLiteral("YIZHUSHIJIAN:D"));
    FDQuery_YZ->Open();
    // Row 0 is the default, or -1 for an empty list, which listHasRows later reads as no current
    // order.
    int at = FDQuery_YZ->RecordCount() > 0 ? 0 : -1;
    const int number = FDQuery_YZ->FindField(QStringLiteral("YIZHUJILUSN"));
    for (int i = 0; locate > 0 && i < FDQuery_YZ->RecordCount(); ++i)
        if (FDQuery_YZ->Value(i, number).toLongLong() == locate)
            at = i;
    FDQuery_YZ->SetRecNo(at);
    FDQuery_YZ->EnableControls();
    // Every refresh reloads the lines and closes the panel, also when the
    // current row stayed where it was.
    BindSourceDB_YZSubDataSourceDataChange();
}

// Brings everything that depends on the current order in line with it: the panel closes, the lines
// are reloaded and the labels rewritten. It runs on a change of row and directly from
// refreshOrders. Closing the panel here keeps it from staying open while the order under its
// buttons changes.
void TFrame_YiZhu::BindSourceDB_YZSubDataSourceDataChange()
{
    hidePanel();
    FDQuery_YiZhuMingXi->Close();
    FDQuery_YiZhuMingXi->EmptyDataSet();
    SQLYIZHUJILUSN = CurrentOrder();
    // Without a current order the number is -1, and the lines dataset stays closed and empty.
    if (SQLYIZHUJILUSN > 0) {
        for (const _YiZhuMingXiRec &l : MyDataModule->ReadOrderLines(SQLYIZHUJILUSN))
            FDQuery_YiZhuMingXi->AppendRecord(
                {SQLYIZHUJILUSN, l.MINGXIJILUSN, l.MLSN, l.MC, l.GG, l.DW, l.FENLEI, l.YONGLIANG, l.PINDU, l.TIANSHU,
                 l.LINCHUANGYONGLIANG, l.YONGFA, qlonglong(l.DANJIA_K2.raw()), l.FENZUDADANHAO, l.ZUNEIPAIXUHAO,
                 l.SHIFOUZIBEI, l.CAOYAOPAOZHI, l.SHIFOUZHENGDAN, l.ZHENGDANLEIXINGSN});
        // Sorts by class, then group, then place in the group, which keeps the lines of one group
        // together.
        FDQuery_YiZhuMingXi->SetIndexFieldNames(QStringLiteral("FENLEI;FENZUDADANHAO;ZUNEIPAIXUHAO"));
        FDQuery_YiZhuMingXi->Open();
    }
    // With no current row these values are invalid variants and the three labels become empty, so
    // nothing of an earlier order remains.
    Label_YiZhuShiJian->setText(dateTimeText(current("YIZHUSHIJIAN")));
    Label_YiZhuZhe->setText(current("USERNAME").toString());
    Label_YiZhuZhenDuan->setText(current("LINCHUANGZHENDUAN").toString());
}

// The guard at the start of nearly every order action. It asks for an open dataset and a valid
// position as well as rows, so a true result means that current and CurrentOrder refer to a real
// row.
bool TFrame_YiZhu::listHasRows() const
{
    return FDQuery_YZ->Active() && FDQuery_YZ->RecordCount() > 0 && FDQuery_YZ->RecNo() >= 0;
}

// Gives the value as the list shows it, which may be older than the database. Without a current
// row the variant is invalid and converts to an empty string, or to 0 as a number.
QVariant TFrame_YiZhu::current(const char *field) const
{
    if (!listHasRows())
        return QVariant();
    return FDQuery_YZ->Value(FDQuery_YZ->RecNo(), FDQuery_YZ->FindField(QString::fromLatin1(field)));
}

// Returns -1 without a current row, not the 0 an invalid variant would convert to. Once an action
// has refreshed the list, this may name another order, so handlers that need the number afterwards
// keep it in a local.
qint64 TFrame_YiZhu::CurrentOrder() const
{
    const QVariant v = current("YIZHUJILUSN");
    return v.isValid() ? v.toLongLong() : -1;
}

// True means refused, and the user has already been told, so callers simply return. A missing user
// is refused as well; after a false result m_pUSD is therefore not null.
bool TFrame_YiZhu::refusedWithout(int right)
{
    if (m_pUSD && m_pUSD->HasRight(right))
        return false;
    TjzqFunPack::MessageBox_Error(m_pUSD ? m_pUSD->NoPermitWarning(right) : _ucsvT_CaoZuo_ShiBai);
    return true;
}

// Runs the window modally and returns its result code. Order number -1 opens it for a new order;
// browse opens it for viewing. Refreshing the list is left to the caller, since each one wants a
// different row selected.
int TFrame_YiZhu::openWritingWindow(qint64 yizhujilusn, bool browse)
{
    TYiZhuShuXieFrm frm(window(), m_pUSD, m_CurrentPatientData, yizhujilusn, browse);
    return frm.exec();
}

// ---------------------------------------------------------------------------
// The panel

bool TFrame_YiZhu::PanelShown() const
{
    return Rectangle_DaYinHeShouFei->isVisible();
}

// Computes the full-size rectangle, centred over the two grids. The panel wants at least 620 x 260
// but shrinks to the grids less a margin, down to 200 x 120. If its hint is no larger, grids of
// 500 x 100 give a width of min(620, 480) = 480 and a height of min(260, max(120, 90)) = 120.
void TFrame_YiZhu::placePanel()
{
    const QSize size = Rectangle_DaYinHeShouFei->sizeHint().expandedTo(QSize(620, 260));
    const QRect area = Splitter1->geometry();
    const QSize fit(qMin(size.width(), qMax(200, area.width() - 20)), qMin(size.height(), qMax(120, area.height() - 10)));
    Rectangle_DaYinHeShouFei->SetHome(QRect(area.center() - QPoint(fit.width() / 2, fit.height() / 2), fit));
}

void TFrame_YiZhu::showPanel()
{
    // The home must be set before the scales, since place() does nothing without it. Starting at
    // 0.8 before show() means the panel first appears small and then grows to full size instead of
    // flashing at full size.
    placePanel();
    Rectangle_DaYinHeShouFei->SetScaleX(0.8);
    Rectangle_DaYinHeShouFei->SetScaleY(0.8);
    Rectangle_DaYinHeShouFei->show();
    Rectangle_DaYinHeShouFei->raise();
    TjzqFunPack::AnimateFloat(Rectangle_DaYinHeShouFei, "ScaleX", 1.0, 0.3, TAnimationType::InOut,
                              TInterpolationType::Linear);
    TjzqFunPack::AnimateFloat(Rectangle_DaYinHeShouFei, "ScaleY", 1.0, 0.3, TAnimationType::InOut,
                              TInterpolationType::Linear);
}

void TFrame_YiZhu::hidePanel()
{
    Rectangle_DaYinHeShouFei->hide();
}

void TFrame_YiZhu::resizeEvent(QResizeEvent *event)
{
    // Runs also while the panel is hidden; that does no harm, as showPanel computes the place
    // again.
    QWidget::resizeEvent(event);
    placePanel();
}

// Opens the panel for the current order; the buttons on it check their own rights when pressed.
void TFrame_YiZhu::MenuItem30Click()
{
    if (listHasRows())
        showPanel();
}

// A double click works as a switch: it closes an open panel and otherwise opens it, provided there
// is an order.
void TFrame_YiZhu::StringGrid_YZCellDblClick()
{
    if (PanelShown())
        hidePanel();
    else if (listHasRows())
        showPanel();
}

void TFrame_YiZhu::Button12Click()
{
    hidePanel();
}

// The panel is closed first so that it does not lie open beneath the menu. popup() returns at
// once; the chosen action arrives later through its own signal.
void TFrame_YiZhu::Button_KaiYiZhuClick()
{
    hidePanel();
    PopupMenu_KaiYiZhu->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_KaiYiZhu).toPoint());
}

void TFrame_YiZhu::Button_YiZhuGuanLiClick()
{
    hidePanel();
    PopupMenu_YiZhuGuanLi->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_YiZhuGuanLi).toPoint());
}

// ---------------------------------------------------------------------------
// Writing, copying, viewing, changing, deleting

void TFrame_YiZhu::MenuItem5Click()
{
    // Keeps the current order selected if it is still there; otherwise the first row is taken.
    refreshOrders(CurrentOrder());
}

void TFrame_YiZhu::MenuItem_ZhiJieXinKaiYiZhuClick()
{
    // No current order is needed here, just a patient and the right to write.
    if (!m_CurrentPatientData.aac001.isValid() || m_CurrentPatientData.aac001.isNull())
        return;
    if (refusedWithout(_TQuanXian_Rec::YiZhuShuXie))
        return;
    const int result = openWritingWindow(-1, false);
    // Other results leave the list as it was, together with its selection.
    if (result == TYiZhuShuXieFrm::kSaved || result == TYiZhuShuXieFrm::kSavedAndPushed)
        refreshOrders(-1); // the newest order comes first
}

// Copies the current order to a new one for the patient shown, then opens the copy for editing. As
// the two menu items say, true keeps the prices of the source and false takes the latest ones. The
// copy is stored before the window opens, so cancelling the window does not remove it.
void TFrame_YiZhu::copyCurrentOrder(bool atOldPrices)
{
    if (!m_CurrentPatientData.aac001.isValid() || m_CurrentPatientData.aac001.isNull())
        return;
    if (refusedWithout(_TQuanXian_Rec::YiZhuShuXie))
        return;
    if (!listHasRows())
        return;
    const qint64 source = CurrentOrder();
    // The new number is fetched first and handed to the copying, so the copy can afterwards be
    // found in the list and opened by it.
    const qint64 copy = MyDataModule->NewOrderNumber();
    if (!MyDataModule->MenZhenYiZhu_KeLong(m_pUSD, source, copy, m_CurrentPatientData.aac001.toLongLong(), atOldPrices)) {
        ShowOperationFailed();
        return;
    }
    // Selects the copy before the window opens, so the list behind already shows it and its lines.
    refreshOrders(copy);
    // The copy stays in the list whatever the window's answer.
    const int result = openWritingWindow(copy, false);
    // Cancelling refreshes too, unlike with a new order, because the copy exists already.
    if (result == TYiZhuShuXieFrm::kSaved || result == TYiZhuShuXieFrm::kCancelled
        || result == TYiZhuShuXieFrm::kSavedAndPushed)
        refreshOrders(-1);
}

void TFrame_YiZhu::MenuItem_KaiYiZhu_KeLongDangQianYiZhuClick()
{
    copyCurrentOrder(true);
}

void TFrame_YiZhu::MenuItem27Click()
{
    copyCurrentOrder(false);
}

void TFrame_YiZhu::MenuItem3Click()
{
    // Viewing needs no right here and changes nothing, so the list is not read again.
    if (listHasRows())
        openWritingWindow(CurrentOrder(), true);
}

void TFrame_YiZhu::MenuItem2Click()
{
    if (!listHasRows())
        return;
    if (refusedWithout(_TQuanXian_Rec::YiZhuShuXie))
        return;
    // Held in a local so that the window and the refresh afterwards work on the same order.
    const qint64 order = CurrentOrder();
    // The charge flag and the author as stored now, not as the list shows them.
    const TOrderState state = MyDataModule->ReadOrderState(order);
    // The three refusals run from the most basic on: the order must still exist, must not be
    // charged, and must have been written by this user. The right to write orders alone does not
    // allow changing a colleague's order.
    if (!state.exists) {
        TjzqFunPack::MessageBox_Error(kOrderRefused_NotFound);
        return;
    }
    if (state.SHOUFEIBIAOZHI) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenYiZhu_BianGengError_YiShouFei);
        return;
    }
    if (state.YIZHUZHESN != m_pUSD->UserSN) {
        // The author's name is taken from the list and used just for the message; the decision
        // rests on the number read from the database.
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvMenZhenYiZhu_BianGengError_WuQuanXian, {current("USERNAME").toString().trimmed()}));
        return;
    }
    const int result = openWritingWindow(order, false);
    if (result == TYiZhuShuXieFrm::kSaved || result == TYiZhuShuXieFrm::kSavedAndPushed)
        refreshOrders(order);
}

void TFrame_YiZhu::MenuItem_ShanChuYiZhuClick()
{
    if (!listHasRows())
        return;
    // Deleting one's own order and deleting another's are separate rights, so ownership has to be
    // known before the right is tested.
    const bool own = current("YIZHUZHESN").toLongLong() == m_pUSD->UserSN;
    if (refusedWithout(own ? _TQuanXian_Rec::YiZhuShanChuBenRen : _TQuanXian_Rec::YiZhuShanChuTaRen))
        return;
    // jzqUParam is shared by all the input boxes in this frame. It is emptied before each use, and
    // the answer is copied out before another dialog can overwrite it.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QVariant(), _ucsvMenZhenYiZhu_ShanChuBeiZhuXinXi_TiShi, jzqUParam)
        != mrOk)
        return;
    // An empty remark is accepted; just leaving the box without OK stops the deletion.
    const QString remark = jzqUParam->val1.toString().trimmed();
    // The answer comes through a callback that writes to this local. The code relies on the
    // callback having run when MessageBox_Confirm returns; with a box that answers later, yes
    // would still be false at the test below.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvMenZhenYiZhu_ShanChu_TiShi,
                                               {dateTimeText(current("YIZHUSHIJIAN")),
                                                current("LINCHUANGZHENDUAN").toString().trimmed()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // Deletion can fail in two ways: by returning false, which gives the general message, or by
    // throwing, which shows the exception's own text.
    try {
        if (!MyDataModule->MenZhenYiZhu_ShanChu(m_pUSD, CurrentOrder(), remark))
            ShowOperationFailed();
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(e.message());
    }
    // Runs after a failure too, so the list shows what the database holds now.
    refreshOrders(-1);
}

// ---------------------------------------------------------------------------
// Pushing to the backlog

void TFrame_YiZhu::MenuItem11Click()
{
    if (!listHasRows())
        return;
    // The same three tests as for changing an order, on freshly read state, but with messages of
    // their own. No separate right is asked: being the author is what counts.
    const TOrderState state = MyDataModule->ReadOrderState(CurrentOrder());
    if (!state.exists) {
        TjzqFunPack::MessageBox_Error(kOrderRefused_NotFound);
        return;
    }
    if (state.SHOUFEIBIAOZHI) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenYiZhu_PushBackLogError_YiShouFei);
        return;
    }
    const QString doctor = current("USERNAME").toString().trimmed();
    if (state.YIZHUZHESN != m_pUSD->UserSN) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvMenZhenYiZhu_PushBackLogError_WuQuanXian, {doctor}));
        return;
    }
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvMenZhenYiZhu_PushBackLog_QueRen, {doctor, dateTimeText(current("YIZHUSHIJIAN"))}),
        [&yes](int result) { yes = result == mrYes; });
    if (yes)
        TuiSongYiZhuDaiBan();
}

// Does the push after MenuItem11Click has checked and confirmed it. Only a successful push reloads
// the list, which sets the backlog check box and keeps the order selected.
void TFrame_YiZhu::TuiSongYiZhuDaiBan()
{
    switch (MyDataModule->PushOrderToBacklog(m_pUSD, CurrentOrder())) {
    case TOrderPush::Pushed:
        refreshOrders(CurrentOrder());
        return;
    case TOrderPush::NotPushable:
        // Refused because of the order's own state, which is not a failure of the operation, and
        // so worded differently.
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenYiZhu_PushBackLogError_ChongFu);
        return;
    case TOrderPush::Failed:
        ShowOperationFailed();
        return;
    }
}

// ---------------------------------------------------------------------------
// Printing

void TFrame_YiZhu::MenuItem10Click()
{
    if (!listHasRows())
        return;
    // An order pending in the backlog is not printed. The flag is read from the database because
    // the list may have been loaded before the order was pushed or taken up.
    if (MyDataModule->ReadOrderState(CurrentOrder()).SHIFOUDAIBAN) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenYiZhu_DaYinCuoWu_PushBack);
        return;
    }
    Frame_PRN_YiZhu1->DaYinChuFangDan(m_pUSD, CurrentOrder(), m_CurrentPatientData);
}

void TFrame_YiZhu::MenuItem1Click()
{
    // Designing the form needs no order, so there is no test for a current row.
    Frame_PRN_YiZhu1->SheJiChuFangDan(m_pUSD);
}

void TFrame_YiZhu::MenuItem20Click()
{
    if (!listHasRows())
        return;
    // One number serves the state test, the dose count and the card, so all three concern the same
    // order.
    const qint64 order = CurrentOrder();
    if (MyDataModule->ReadOrderState(order).SHIFOUDAIBAN) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenYiZhu_DaYinCuoWu_PushBack);
        return;
    }
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Integer, 3, QVariant(), _ucsvMenZhenYiZhu_JianYaoKaDaYin_ShuRuBiaoTi, jzqUParam)
        != mrOk)
        return;
    bool number = false;
    // The number of bags must be a whole number above 0. Text that is not a number leaves the flag
    // false, and 0 or -2 fails the second test; both get the same message.
    const int bags = jzqUParam->val1.toInt(&number);
    if (!number || bags <= 0) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenYiZhu_JianYaoKaDaYin_ShuRuCuoWu);
        return;
    }
    // The card gives the doses the prescription prints, 0 without herbs.
    const int doses = HerbDoseCount(MyDataModule->ReadOrderLines(order));
    Frame_PRN_JianYaoKa1->DaYinJianYaoKa(m_pUSD, order, m_CurrentPatientData, doses, bags);
}

void TFrame_YiZhu::MenuItem21Click()
{
    Frame_PRN_JianYaoKa1->SheJiJianYaoKa(m_pUSD);
}

void TFrame_YiZhu::MenuItem_DaYinShuYeDanClick()
{
    // The row is tested first, so with an empty list the user gets no message about rights. The
    // two printing handlers that follow use the same order of tests, each with its own right.
    if (!listHasRows() || refusedWithout(_TQuanXian_Rec::YiZhuShuYeDanDaYin))
        return;
    TShuYeDanDaYinFrm dialog(window(), m_pUSD, m_CurrentPatientData, CurrentOrder(), false);
    dialog.exec();
}

void TFrame_YiZhu::MenuItem18Click()
{
    if (!listHasRows() || refusedWithout(_TQuanXian_Rec::YiZhuZhiLiaoDanDaYin))
        return;
    TZhiLiaoDanDaYinFrm dialog(window(), m_pUSD, m_CurrentPatientData, CurrentOrder(), false);
    dialog.exec();
}

void TFrame_YiZhu::Button7Click()
{
    if (!listHasRows() || refusedWithout(_TQuanXian_Rec::YiZhuJianChaJianYanDanDaYin))
        return;
    TJianChaJianYanShenQingDanDaYinFrm dialog(window(), m_pUSD, m_CurrentPatientData, CurrentOrder(), false);
    dialog.exec();
}

// ---------------------------------------------------------------------------
// Collecting

void TFrame_YiZhu::collect(bool herbsOnly)
{
    if (!listHasRows())
        return;
    // Set by the callback below, which must have run before InputQuery_Multi returns, as with the
    // confirmation boxes.
    bool ok = false;
    QString name, category;
    TjzqFunPack::InputQuery_Multi(
        herbsOnly ? _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1 : _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1,
        herbsOnly ? QStringList{_ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1_1,
                                _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1_2}
                  : QStringList{_ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1_1,
                                _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1_2},
        {QString(), QString()}, [&](int result, const QStringList &values) {
            ok = result == mrOk;
            if (ok) {
                // value() gives an empty string for a missing entry, so a short answer list ends
                // in the check for an empty name and not in an index error.
                name = values.value(0).trimmed();
                category = values.value(1).trimmed();
            }
        });
    if (!ok)
        return;
    // The name is required, and spaces alone do not count. The category may stay empty.
    if (name.isEmpty()) {
        TjzqFunPack::MessageBox_Error(herbsOnly ? _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A12
                                                : _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A12);
        return;
    }
    // Derived from the trimmed name, so stray spaces do not enter it.
    const QString code = TjzqFunPack::jzqGetHZPinYin(name);
    const qint64 order = CurrentOrder();
    if (!herbsOnly) {
        // A result below 1 means failure here, whereas the herb call below gives 0 a meaning of
        // its own. The argument order differs too: name before category here, category before name
        // there. All are strings, so the compiler would not notice a swap.
        if (MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(m_pUSD, order, name, category, code) < 1)
            ShowOperationFailed();
        else
            TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
        return;
    }
    // The prescription and its herbs are written together or not at all.
    const qint64 prescription = OrderData(*MyDataModule).CollectOrderHerbsAsPrescription(m_pUSD, order, category, name, code);
    // Three outcomes: negative is a failed operation, 0 has its own message about the order, and a
    // positive value is success.
    if (prescription < 0)
        ShowOperationFailed();
    else if (prescription == 0)
        TjzqFunPack::MessageBox_Error(_ucsvYanFangChangYongYao_YanFang_FuZhiYiZhu_CuoWu);
    else
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

void TFrame_YiZhu::MenuItem23Click()
{
    collect(true);
}

void TFrame_YiZhu::MenuItem25Click()
{
    collect(false);
}

// ---------------------------------------------------------------------------
// One-click charging, its revocation and the charge slip

void TFrame_YiZhu::MenuItem_YiZhuShouFei_ChuKuClick()
{
    // sender() is valid just during a call made by a signal, so it is read here and passed on as a
    // plain flag.
    chargeCurrentOrder(sender() == Button8);
}

// Charges the whole order in steps: prepare the bill, choose the payment method, enter the amount
// if needed, confirm, post. Nothing is posted before the confirmation, so leaving at any earlier
// question changes nothing.
void TFrame_YiZhu::chargeCurrentOrder(bool withStockOut)
{
    if (!listHasRows())
        return;
    if (refusedWithout(_TQuanXian_Rec::HuaJiaShouFei))
        return;
    // Everything charged is read from the database by the order's number:
    // its flags as stored now, its lines, patient, doctor and diagnosis.
    OneClickChargeData charging(*MyDataModule);
    // The bill is prepared once and the same object is posted at the end, so the total the user
    // confirms is the one handed to PostOrderBill.
    const TOrderBill bill = charging.PrepareOrderBill(CurrentOrder());
    // This refusal makes further questions pointless and is shown at once. Other reasons that keep
    // the bill from being charged are reported after the payment method has been chosen.
    if (bill.Refusal == TOrderBill::TRefusal::NotChargeable) {
        TjzqFunPack::MessageBox_Error(bill.Reason);
        return;
    }
    const QStringList &methods = OneClickChargeData::PaymentMethods();
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_SingleList, methods, 0, _ucsvMenZhenYiZhu_ShouFei_ShouFeiFangShiXuanZe, jzqUParam)
        != mrOk)
        return;
    // The box returns an index into methods. It is checked against the list before use, as at()
    // does not accept an index out of range.
    const int chosen = jzqUParam->val1.toInt();
    if (chosen < 0 || chosen >= methods.size())
        return;
    const QString method = methods.at(chosen);
    if (!bill.Chargeable()) {
        TjzqFunPack::MessageBox_Error(bill.Reason);
        return;
    }

    // What the patient pays now: all of it from his prepayment account, or
    // what he hands over, the rest his arrears.
    const Money total = bill.TOTAL;
    // Paying from the prepayment account covers the full total, so no amount is asked and the
    // arrears are 0.
    Money paid = total;
    if (method != _dbFieldValue_FuKuan_A2_YuFuFeiDiKou) {
        jzqUParam->EmptyValue();
        if (TjzqFunPack::DoInputBox(eIT_Float, total.toDouble(), QVariant(),
                                    FormatText(_ucsvMenZhenYiZhu_ShouFei_GeRenJiaoFeiJinELuRu, {total.toDouble()}),
                                    jzqUParam)
            != mrOk)
            return;
        bool number = false;
        const double typed = jzqUParam->val1.toDouble(&number);
        // Stays empty if the text is not a number or if Money::fromDouble throws. The empty catch
        // is enough, because the test below turns an empty amount into the same message as a wrong
        // one.
        std::optional<Money> amount;
        if (number) {
            try {
                amount = Money::fromDouble(typed);
            } catch (const EPardexaError &) {
            }
        }
        // The amount may run from 0 to the total. For a total of 120.50, paying 100 leaves arrears
        // of 20.50, 0 leaves everything owed, and 121 is refused. The empty case must be tested
        // first, since the other two tests read the value.
        if (!amount || amount->isNegative() || *amount > total) {
            TjzqFunPack::MessageBox_Error(
                FormatText(_ucsvMenZhenYiZhu_ShouFei_GeRenJiaoFeiJinELuRuCuoWu, {total.toDouble()}));
            return;
        }
        paid = *amount;
    }

    // The text is for the confirmation; the posting itself gets the flag withStockOut.
    const QString mode = withStockOut ? _dbFieldValue_ShouFeiChuKu_ChuKu : _dbFieldValue_ShouFeiChuKu_BuChuKu;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvHuaJiaShouFei_CunPan_KaiShiTiShi,
                                               {int(bill.Lines.size()), total.toDouble(), total.toDouble(),
                                                (total - paid).toDouble(), mode}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;

    const ChargeOutcome outcome = charging.PostOrderBill(*m_pUSD, bill, method, paid, withStockOut);
    if (!outcome.Succeeded()) {
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvHuaJiaShouFei_CunPan_ShiBai, {OneClickChargeData::FailureReason(outcome)}));
        return;
    }
    // The list is refreshed before the success message, so the charge mark is already set behind
    // it. The number comes from the bill, not from the list.
    refreshOrders(bill.YIZHUJILUSN);
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

void TFrame_YiZhu::MenuItem_CheXiaoShouFeiDanClick()
{
    if (!listHasRows())
        return;
    if (refusedWithout(_TQuanXian_Rec::CheXiaoShouFeiDan))
        return;
    const qint64 order = CurrentOrder();
    // An order without a charge has nothing to revoke, and the handler ends without a message.
    const auto charge = MyDataModule->ReadOrderCharge(order);
    if (!charge)
        return;
    // The limit comes from the system settings held with the user data, and the same value is
    // shown in the refusal.
    const int limit = m_pUSD->XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOSHOUFEIDAN;
    if (!OneClickChargeData::WithinRevocationLimit(*charge, limit)) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvShouFeiDanJuChaXun_CheXiao_ChaoGuoTianShu, {limit}));
        return;
    }
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QVariant(), _ucsvShouFeiDanJuChaXun_CheXiao_ShuRuBeiZhuXinXi,
                                jzqUParam)
        != mrOk)
        return;
    const QString remark = jzqUParam->val1.toString().trimmed();
    bool yes = false;
    // Shows the charge's date, amount and patient as read from the database, so the user can see
    // which charge is about to be revoked.
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvShouFeiDanJuChaXun_CheXiao_TiShi,
                                               {charge->SHOUFEISHIJIAN.toString(QStringLiteral("yyyy-MM-dd")),
                                                charge->ZJE.toDouble(), charge->XM.trimmed()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    if (MyDataModule->ShouFeiDan_CheXiaoShouFeiDan(m_pUSD, int(charge->SHOUFEIDANJUHAO), remark)) {
        // The revoked order stays selected, and its reloaded row shows the new charge state. After
        // a failure the list is left as it is.
        refreshOrders(order);
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    } else {
        ShowOperationFailed();
    }
}

void TFrame_YiZhu::MenuItem_DaYinShouFeiDanClick()
{
    if (!listHasRows())
        return;
    // An uncharged order has no slip: nothing prints, nothing is said.
    if (const auto charge = MyDataModule->ReadOrderCharge(CurrentOrder()))
        Frame_PRN_ShouFeiDan1->DaYinShouFeiDan(m_pUSD, charge->SHOUFEIDANJUHAO);
}

// Takes the TIANSHU of the last herb line, neither a sum nor a maximum: herb lines with 7 and then
// 5 give 5, and lines of other classes between them do not count. The class is trimmed before
// comparing, so padding from the database does not hide a herb line.
int TFrame_YiZhu::HerbDoseCount(const QVector<_YiZhuMingXiRec> &lines)
{
    int doses = 0;
    for (const _YiZhuMingXiRec &l : lines)
        if (l.FENLEI.trimmed() == _dbFieldValue_YiZhuMingXiFenLei_CaoYao)
            doses = l.TIANSHU;
    return doses;
}
