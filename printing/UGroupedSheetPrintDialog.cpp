/*
 * Shows a patient's orders in a grid and the current order as a tree of tickable groups, and
 * prints the ticked ones. Open loads the orders and selects one; each change of row reads that
 * order's lines again and rebuilds the tree. Ticks, print numbers and amounts live in the tree's
 * items, so printing walks the tree and not the lines read. CurrentOrderChanged, BeforePrint,
 * PrintSheet and DesignSheet are the points where a particular sheet adds its own work.
 */
#include "UGroupedSheetPrintDialog.h"

#include "UMainDataModule.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// The columns of the order list with their widths in characters.
struct OrderColumn {
    const char *header;
    int width;
};
// Column 0 is the tick for a charged order; the other headers must stay in the order of the texts
// that fillOrderGrid writes. The grid takes its column count from this array.
const OrderColumn kOrderColumns[] = {
    {"收费", 7}, {"开具时间", 20}, {"医嘱者", 10}, {"临床诊断", 30}, {"医嘱单号", 12}, {"处方类型", 12},
};

QLabel *patientLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Shown for reading and copying; the keyboard starts on the lists.
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// The cast is unchecked. It holds because the code here puts only TGroupedSheetTreeItem objects
// into the tree, as groups and as lines; a plain QTreeWidgetItem added there would break every
// caller.
TGroupedSheetTreeItem *sheetItem(QTreeWidgetItem *item)
{
    return static_cast<TGroupedSheetTreeItem *>(item);
}

// Shows a patient's value after its caption (an empty value shows the
// caption alone).
QString captioned(const QString &caption, const QVariant &value)
{
    return caption + QStringLiteral(": ") + value.toString();
}

} // namespace

TGroupedSheetPrintDialog::TGroupedSheetPrintDialog(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd,
                                                   const TGroupedSheetTraits &traits)
    : QDialog(Owner), m_pUSD(usd), m_CurrentPatientData(pd), m_traits(traits)
{
    setWindowTitle(traits.Caption);
    resize(traits.ClientWidth, 680);

    auto *titleBand = new QLabel(traits.Caption, this);
    titleBand->setObjectName(QStringLiteral("Label_BiaoTi"));
    QFont titleFont = titleBand->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleBand->setFont(titleFont);
    titleBand->setMinimumHeight(40);
    titleBand->setContentsMargins(14, 0, 14, 0);
    titleBand->setStyleSheet(QStringLiteral(
        "color: white; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1F4E79, stop:1 #9DC3E6);"));

    // The patient's orders.
    Layout_YiZhuLieBiao = new QWidget(this);
    Layout_YiZhuLieBiao->setObjectName(QStringLiteral("Layout_YiZhuLieBiao"));
    StringGrid_YZ = new QTableWidget(0, int(std::size(kOrderColumns)), Layout_YiZhuLieBiao);
    StringGrid_YZ->setObjectName(QStringLiteral("StringGrid_YZ"));
    StringGrid_YZ->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_YZ->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_YZ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_YZ->verticalHeader()->setVisible(false);
    // The widths in the table count characters, so they are scaled by the grid's own font: 20
    // characters at 7 pixels each make a column of 140 pixels.
    const int charWidth = QFontMetrics(StringGrid_YZ->font()).averageCharWidth();
    QStringList headers;
    for (int c = 0; c < int(std::size(kOrderColumns)); ++c) {
        headers << QString::fromUtf8(kOrderColumns[c].header);
        StringGrid_YZ->setColumnWidth(c, kOrderColumns[c].width * charWidth);
    }
    StringGrid_YZ->setHorizontalHeaderLabels(headers);
    auto *listLayout = new QVBoxLayout(Layout_YiZhuLieBiao);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(QStringLiteral("当前人员历次门诊医嘱:"), Layout_YiZhuLieBiao));
    listLayout->addWidget(StringGrid_YZ, 1);

    // The current order.
    Label_TouBu = new QLabel(traits.Heading, this);
    Label_TouBu->setObjectName(QStringLiteral("Label_TouBu"));
    Label_TouBu->setWordWrap(true);
    Edit_YiZhuShiJian = readOnlyEdit(QStringLiteral("Edit_YiZhuShiJian"), this);
    Edit_YiZhuZheMingCheng = readOnlyEdit(QStringLiteral("Edit_YiZhuZheMingCheng"), this);
    Edit_LinChuangZhenDuan = readOnlyEdit(QStringLiteral("Edit_LinChuangZhenDuan"), this);
    Button_DaYin = button(QStringLiteral("Button_DaYin"), QStringLiteral("打印"), this);
    Button_DaYinSheJi = button(QStringLiteral("Button_DaYinSheJi"), QStringLiteral("设计打印样式"), this);
    Button_Exit = button(QStringLiteral("Button_Exit"), QStringLiteral("退出"), this);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click on a group opens the menu for its print order, so it must not fold the group
    // as well.
    TreeView1->setExpandsOnDoubleClick(false);

    PopupMenu_TiaoZhengZuShunXu = new QMenu(this);
    PopupMenu_TiaoZhengZuShunXu->setObjectName(QStringLiteral("PopupMenu_TiaoZhengZuShunXu"));
    MenuItem_XiangQianYiDongDaYinShunXu = PopupMenu_TiaoZhengZuShunXu->addAction(QStringLiteral("本组向前移动打印顺序"));
    MenuItem_XiangQianYiDongDaYinShunXu->setObjectName(QStringLiteral("MenuItem_XiangQianYiDongDaYinShunXu"));
    // Both menu entries lead to the same slot, which tells them apart by the sign of this value:
    // positive moves the group towards the front, negative towards the back.
    MenuItem_XiangQianYiDongDaYinShunXu->setData(1);
    PopupMenu_TiaoZhengZuShunXu->addSeparator();
    MenuItem_XiangHouYiDongDaYinShunXu = PopupMenu_TiaoZhengZuShunXu->addAction(QStringLiteral("本组向后移动打印顺序"));
    MenuItem_XiangHouYiDongDaYinShunXu->setObjectName(QStringLiteral("MenuItem_XiangHouYiDongDaYinShunXu"));
    MenuItem_XiangHouYiDongDaYinShunXu->setData(-1);

    auto *values = new QFormLayout;
    values->addRow(QStringLiteral("开具时间:"), Edit_YiZhuShiJian);
    values->addRow(QStringLiteral("医嘱者:"), Edit_YiZhuZheMingCheng);
    values->addRow(QStringLiteral("临床诊断:"), Edit_LinChuangZhenDuan);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button_DaYin);
    buttons->addWidget(Button_DaYinSheJi);
    buttons->addStretch(1);
    buttons->addWidget(Button_Exit);
    // This layout gets no widgets here and takes no room while empty. It keeps a place between the
    // buttons and the tree for controls that only some sheets have.
    m_extraArea = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    right->addWidget(Label_TouBu);
    right->addLayout(values);
    right->addLayout(buttons);
    right->addLayout(m_extraArea);
    right->addWidget(TreeView1, 1);

    auto *body = new QHBoxLayout;
    body->addWidget(Layout_YiZhuLieBiao, 5);
    body->addLayout(right, 4);

    // The patient, as a status row.
    Label_XingMing = patientLabel(QStringLiteral("Label_XingMing"), QStringLiteral("姓名"), this);
    Label_XingBie = patientLabel(QStringLiteral("Label_XingBie"), QStringLiteral("性别"), this);
    Label_NianLing = patientLabel(QStringLiteral("Label_NianLing"), QStringLiteral("年龄"), this);
    Label_TongXunDiZhi = patientLabel(QStringLiteral("Label_TongXunDiZhi"), QStringLiteral("通讯地址"), this);
    Label_JiWangShi = patientLabel(QStringLiteral("Label_JiWangShi"), QStringLiteral("既往史"), this);
    Label_GuoMinShi = patientLabel(QStringLiteral("Label_GuoMinShi"), QStringLiteral("过敏史"), this);
    auto *status = new QHBoxLayout;
    status->addWidget(Label_XingMing);
    status->addSpacing(16);
    status->addWidget(Label_XingBie);
    status->addSpacing(16);
    status->addWidget(Label_NianLing);
    status->addStretch(1);
    status->addWidget(Label_TongXunDiZhi);
    status->addSpacing(16);
    status->addWidget(Label_JiWangShi);
    status->addSpacing(16);
    status->addWidget(Label_GuoMinShi);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 6);
    main->addWidget(titleBand);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(8, 0, 8, 0);
    inner->addLayout(body, 1);
    inner->addLayout(status);
    main->addLayout(inner, 1);

    // The signal also comes when only the column changes. Rebuilding the tree then would throw
    // away the operator's ticks and print order, so only a new row counts.
    connect(StringGrid_YZ, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            BindSourceDB_YZSubDataSourceDataChange();
    });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { OnFenZuNodeDblClick(item); });
    // itemChanged reports new texts as well as ticks. Copying the group's tick to its lines again
    // after a mere title change does no harm, and the flag keeps this quiet while the tree is
    // being filled or reordered.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (!m_building && sheetItem(item)->NodeData.IsFenZuNode)
            setChildrenChecked(item);
    });
    connect(MenuItem_XiangQianYiDongDaYinShunXu, &QAction::triggered, this,
            &TGroupedSheetPrintDialog::MenuItem_XiangQianYiDongDaYinShunXuClick);
    connect(MenuItem_XiangHouYiDongDaYinShunXu, &QAction::triggered, this,
            &TGroupedSheetPrintDialog::MenuItem_XiangQianYiDongDaYinShunXuClick);
    connect(Button_DaYin, &QPushButton::clicked, this, &TGroupedSheetPrintDialog::Button_DaYinClick);
    connect(Button_DaYinSheJi, &QPushButton::clicked, this, &TGroupedSheetPrintDialog::Button_DaYinSheJiClick);
    connect(Button_Exit, &QPushButton::clicked, this, [this] { done(1); });
}

// Hiding the order list only squeezes it to no width and disables the grid. The grid is still
// filled and its current row still decides which order is shown, so both ways of opening share the
// same loading code.
void TGroupedSheetPrintDialog::Open(qint64 chushijiluhao, bool bXianShiYiZhuLieBiao)
{
    if (!bXianShiYiZhuLieBiao) {
        Layout_YiZhuLieBiao->setFixedWidth(0);
        StringGrid_YZ->setEnabled(false);
    }
    // Without a patient the dialog stays empty.
    if (TrimBlanks(m_CurrentPatientData.aac001.toString()).isEmpty())
        return;
    XianShiBingRenYiZhu(chushijiluhao);
}

// Grid rows and FDQuery_YZ have the same order, so the row number serves as the index. The pointer
// leads into that list and must not be kept once the orders are read again; it is null when no row
// is current.
const TPrintableOrderRow *TGroupedSheetPrintDialog::CurrentOrder() const
{
    const int row = StringGrid_YZ->currentRow();
    if (row < 0 || row >= FDQuery_YZ.size())
        return nullptr;
    return &FDQuery_YZ[row];
}

void TGroupedSheetPrintDialog::XianShiBingRenYiZhu(qint64 chushijiluhao)
{
    const TPatientData &pd = m_CurrentPatientData;
    FDQuery_YZ = MyDataModule->ReadPrintableOrders(pd.aac001.toLongLong());
    fillOrderGrid();
    // The order asked for, or else the newest one.
    int target = FDQuery_YZ.isEmpty() ? -1 : 0;
    for (int i = 0; i < FDQuery_YZ.size(); ++i)
        if (FDQuery_YZ[i].YIZHUJILUSN == chushijiluhao)
            target = i;
    {
        // With the grid's signals blocked, selecting the row does not load the order. The explicit
        // call below does it exactly once, even if the wanted row was already the current one.
        const QSignalBlocker block(StringGrid_YZ);
        if (target >= 0)
            StringGrid_YZ->setCurrentCell(target, 1);
    }
    BindSourceDB_YZSubDataSourceDataChange();

    Label_XingMing->setText(captioned(QStringLiteral("姓名"), pd.aac003));
    Label_XingBie->setText(captioned(QStringLiteral("性别"), pd.xb));
    Label_NianLing->setText(captioned(QStringLiteral("年龄"), TjzqFunPack::jzqConvertBirthdayToAge(pd.csrq.toDate())));
    Label_TongXunDiZhi->setText(captioned(QStringLiteral("通讯地址"), pd.lxdz_txdz));
    Label_JiWangShi->setText(captioned(QStringLiteral("既往史"), pd.PastIllness));
    Label_GuoMinShi->setText(captioned(QStringLiteral("过敏史"), pd.AllergyDrug));
}

void TGroupedSheetPrintDialog::fillOrderGrid()
{
    const QSignalBlocker block(StringGrid_YZ);
    StringGrid_YZ->setRowCount(FDQuery_YZ.size());
    for (int i = 0; i < FDQuery_YZ.size(); ++i) {
        const TPrintableOrderRow &o = FDQuery_YZ[i];
        auto *charged = new QTableWidgetItem;
        // Without Qt::ItemIsUserCheckable the box is drawn, but the operator cannot change it.
        charged->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        charged->setCheckState(o.SHOUFEIBIAOZHI ? Qt::Checked : Qt::Unchecked);
        StringGrid_YZ->setItem(i, 0, charged);
        const QString texts[] = {o.YIZHUSHIJIAN.toString(kTimeFormat), o.USERNAME, o.LINCHUANGZHENDUAN,
                                 QString::number(o.YIZHUJILUSN), o.YONGYAOLEIXING};
        // Texts start at column 1, after the tick: index 0, the time, goes to column 1 and index 4
        // to column 5. The grid takes ownership of each item.
        for (int c = 0; c < int(std::size(texts)); ++c)
            StringGrid_YZ->setItem(i, c + 1, new QTableWidgetItem(texts[c]));
    }
}

void TGroupedSheetPrintDialog::BindSourceDB_YZSubDataSourceDataChange()
{
    FDQuery_YiZhuMingXi.clear();
    const TPrintableOrderRow *order = CurrentOrder();
    if (!order)
        return;
    Edit_YiZhuShiJian->setText(order->YIZHUSHIJIAN.toString(kTimeFormat));
    Edit_YiZhuZheMingCheng->setText(order->USERNAME);
    Edit_LinChuangZhenDuan->setText(order->LINCHUANGZHENDUAN);
    CurrentOrderChanged(*order);

    ShiFangJieDianShuJu();
    const qint64 yizhujilusn = order->YIZHUJILUSN;
    // The sorted lines are kept in the member because TianChongFenZuShu searches them again for
    // every node.
    FDQuery_YiZhuMingXi = GroupedSheetLines(m_traits, MyDataModule->ReadOrderLines(yizhujilusn));
    m_building = true;
    TreeView1->setUpdatesEnabled(false);
    // The flag is needed because lastGroup starts at -1: without it, a first group that is itself
    // numbered -1 would be taken for a continuation and get no node.
    bool first = true;
    qint64 lastGroup = -1;
    int printNumber = 0;
    for (const _YiZhuMingXiRec &row : FDQuery_YiZhuMingXi) {
        if (!first && row.FENZUDADANHAO == lastGroup)
            continue;
        first = false;
        lastGroup = row.FENZUDADANHAO;
        // An infusion group given N times a day gets N nodes, each printed
        // on its own.
        for (int k = 0; k < GroupNodeCount(m_traits, row); ++k) {
            // The number runs on across groups. In an infusion order whose groups have frequencies
            // 2 and 1, the first group gets nodes 1 and 2 and the second gets node 3. The numbers
            // thus run from 1 to the node count without gaps, which the moving code relies on.
            auto *node = new TGroupedSheetTreeItem(GroupNodeData(row, yizhujilusn, ++printNumber));
            node->setText(0, GroupTitle(m_traits, node->NodeData));
            node->Tag = row.FENZUDADANHAO;
            node->TagString = TrimBlanks(row.YONGFA);
            node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            node->setCheckState(0, Qt::Checked);
            TreeView1->addTopLevelItem(node);
            // Expansion is kept by the view and not by the item, so this only works after the node
            // has been added to the tree.
            node->setExpanded(true);
            TianChongFenZuShu(node, row.FENZUDADANHAO);
        }
    }
    TreeView1->setUpdatesEnabled(true);
    m_building = false;
}

// Finds the first line with this group number and takes lines until the number changes, so it
// needs the sorted list with a group's lines next to each other. Nodes for several doses of one
// group each get their own full set of line items. A number that is not in the list adds nothing.
void TGroupedSheetPrintDialog::TianChongFenZuShu(TGroupedSheetTreeItem *node, qint64 fenzudadanhao)
{
    const auto begin = std::find_if(FDQuery_YiZhuMingXi.cbegin(), FDQuery_YiZhuMingXi.cend(),
                                    [fenzudadanhao](const _YiZhuMingXiRec &r) { return r.FENZUDADANHAO == fenzudadanhao; });
    for (auto it = begin; it != FDQuery_YiZhuMingXi.cend() && it->FENZUDADANHAO == fenzudadanhao; ++it) {
        auto *line = new TGroupedSheetTreeItem(LineNodeData(m_traits, *it, node->NodeData.YIZHUJILUSN));
        line->setText(0, LineText(m_traits, *it));
        line->Tag = it->MINGXIJILUSN;
        line->TagString = TrimBlanks(it->YONGFA);
        // A line goes with its group: it can be neither selected nor ticked
        // on its own; its grey tick shows whether its group prints.
        line->setFlags(Qt::ItemIsUserCheckable);
        // The node must already have its tick when this runs, since the line copies it.
        line->setCheckState(0, node->checkState(0));
        node->addChild(line);
    }
}

void TGroupedSheetPrintDialog::setChildrenChecked(QTreeWidgetItem *group)
{
    // Keeps the ticks set below from raising itemChanged once per line; the viewport is then
    // repainted once for all of them.
    const QSignalBlocker block(TreeView1);
    for (int i = 0; i < group->childCount(); ++i)
        group->child(i)->setCheckState(0, group->checkState(0));
    TreeView1->viewport()->update();
}

void TGroupedSheetPrintDialog::ShiFangJieDianShuJu()
{
    // Every node owns its data: clearing the tree frees both.
    TreeView1->clear();
}

void TGroupedSheetPrintDialog::OnFenZuNodeDblClick(QTreeWidgetItem *item)
{
    if (!item || !sheetItem(item)->NodeData.IsFenZuNode)
        return;
    // popup() returns at once and the menu's slot runs later, working on the tree's current item.
    // The clicked group therefore has to be made current first.
    TreeView1->setCurrentItem(item);
    PopupMenu_TiaoZhengZuShunXu->popup(QCursor::pos());
}

// Moves the current group one place by swapping print numbers with its neighbour. Moving group 3
// forward gives it number 2, and the former 2 becomes 3. Since it is a swap, the numbers stay
// unique and without gaps.
void TGroupedSheetPrintDialog::MenuItem_XiangQianYiDongDaYinShunXuClick()
{
    const auto *entry = qobject_cast<QAction *>(sender());
    const bool forward = entry && entry->data().toInt() > 0;
    auto *selected = TreeView1->currentItem() ? sheetItem(TreeView1->currentItem()) : nullptr;
    if (!selected || !selected->NodeData.IsFenZuNode)
        return;
    const int n = selected->NodeData.FenZuDaYinShunXuHao;
    // Limits the target to the existing numbers: with 5 groups, number 1 moved forward stays 1 and
    // number 5 moved back stays 5, and the call then ends without a change.
    const int t = forward ? std::max(n - 1, 1) : std::min(n + 1, TreeView1->topLevelItemCount());
    if (t == n)
        return;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        auto *other = sheetItem(TreeView1->topLevelItem(i));
        if (other->NodeData.FenZuDaYinShunXuHao != t)
            continue;
        other->NodeData.FenZuDaYinShunXuHao = n;
        other->setText(0, GroupTitle(m_traits, other->NodeData));
        selected->NodeData.FenZuDaYinShunXuHao = t;
        selected->setText(0, GroupTitle(m_traits, selected->NodeData));
        reorderGroups();
        // Taking the items out of the tree lost the current one, so it is set again and the
        // operator can go on moving the same group. The loop must end here, as the items now stand
        // in a different order.
        TreeView1->setCurrentItem(selected);
        return;
    }
}

void TGroupedSheetPrintDialog::reorderGroups()
{
    // The groups print in tree order: put them in the order of their numbers.
    // Lines and ticks move with their group; the view forgets what was
    // expanded, so that is put back.
    m_building = true;
    TreeView1->setUpdatesEnabled(false);
    QVector<QPair<TGroupedSheetTreeItem *, bool>> groups;
    while (TreeView1->topLevelItemCount() > 0) {
        QTreeWidgetItem *item = TreeView1->topLevelItem(0);
        // Has to be read before the item is taken out, because an item outside a tree has no
        // expanded state.
        const bool expanded = item->isExpanded();
        // A taken item no longer belongs to the tree, and until it is added back only this list
        // knows it. Leaving the function between the two loops would leak the groups with their
        // lines.
        groups.append({sheetItem(TreeView1->takeTopLevelItem(0)), expanded});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        return a.first->NodeData.FenZuDaYinShunXuHao < b.first->NodeData.FenZuDaYinShunXuHao;
    });
    for (const auto &g : groups) {
        TreeView1->addTopLevelItem(g.first);
        g.first->setExpanded(g.second);
    }
    TreeView1->setUpdatesEnabled(true);
    m_building = false;
}

void TGroupedSheetPrintDialog::Button_DaYinClick()
{
    const TPrintableOrderRow *order = CurrentOrder();
    if (!order)
        return;
    // The number is copied before BeforePrint runs, so nothing after that call depends on the
    // pointer into the order list.
    const qint64 yizhujilusn = order->YIZHUJILUSN;
    BeforePrint(yizhujilusn);
    QVector<TTickedGroup> ticked;
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        auto *node = sheetItem(TreeView1->topLevelItem(i));
        if (node->checkState(0) != Qt::Checked)
            continue;
        TTickedGroup g;
        g.Node = node->NodeData;
        for (int c = 0; c < node->childCount(); ++c) {
            // The printed text is the one shown in the tree, so paper and screen agree. The amount
            // comes from the item's data, where it was worked out when the tree was built.
            g.LineTexts << node->child(c)->text(0);
            g.LineAmounts << sheetItem(node->child(c))->NodeData._XiangMuJinE;
        }
        ticked.append(g);
    }
    // Groups arrive in tree order, which reorderGroups keeps equal to the order of their numbers.
    // Unticked groups leave a gap: with 2 unticked, groups 1 and 3 print under their own numbers.
    PrintSheet(yizhujilusn, ComposeGroupedSheet(m_traits, ticked));
}

void TGroupedSheetPrintDialog::Button_DaYinSheJiClick()
{
    DesignSheet();
}

void TGroupedSheetPrintDialog::FormClose()
{
    ShiFangJieDianShuJu();
}

void TGroupedSheetPrintDialog::closeEvent(QCloseEvent *event)
{
    // The nodes are freed before QDialog handles the event, so ticks and print order do not
    // outlast a closed window.
    FormClose();
    QDialog::closeEvent(event);
}
