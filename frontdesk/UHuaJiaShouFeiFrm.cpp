/*
 * Runs a desk window where a bill is built in memory, shown in a grid, priced, split between an
 * outside payer and the person, then posted and printed. FDMemTable_MXNR is the shared state:
 * lines reach it from the catalogue search, the scan dialog or a whole order. Handlers that change
 * lines or prices end in afterBillChange, which redraws the grid and resets the amounts. After a
 * successful posting the edit handlers refuse or ignore further changes to that bill. The person's
 * number, the diagnosis code and the member ratio are kept as dynamic properties on the widgets
 * that show them.
 */
#include "UHuaJiaShouFeiFrm.h"

#include "UChargePosting.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UJiDaFaPiaoTaoDaGeShiFrm.h"
#include "UMainDataModule.h"
#include "UOneClickChargeData.h"
#include "UOperationFailed.h"
#include "UTextFormat.h"
#include "UTiaoMaSaoMiaoFrm.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>

// Points to the open window. The destructor sets it back to null, because the window deletes
// itself when it closes and the pointer would otherwise dangle.
THuaJiaShouFeiFrm *HuaJiaShouFeiFrm = nullptr;

namespace {

constexpr QRgb kGold = 0xFFFFD700;
const QString kCoral = QStringLiteral("coral");

// The bill grid's columns.
enum BillColumn { cJiYao, cYiBao, cDaLeiBie, cMuLuId, cMingCheng, cGuiGe, cDanWei, cShuLiang, cZhiXingJia, cXiaoJi,
                  // cBillColumns must stay last: it is then the number of columns, and it sizes
                  // both the grid and its width array. A new column also needs a header label, a
                  // width and a cell in showBill.
                  cKuCunFanKui, cBillColumns };

// The catalogue grid's columns.
const QStringList kCatalogueHeaders = {QStringLiteral("大类"),   QStringLiteral("项目ID"),  QStringLiteral("名称"),
                                       QStringLiteral("剂型"),   QStringLiteral("规格"),    QStringLiteral("库存量"),
                                       QStringLiteral("单位"),   QStringLiteral("单价"),    QStringLiteral("厂家产地"),
                                       QStringLiteral("医保类"), QStringLiteral("基药"),    QStringLiteral("处方药")};

// Gives the display value of one catalogue cell. The case numbers follow the order of
// kCatalogueHeaders and of the width list in buildForm, and lessByColumn and the setCurrentIndex
// calls use the same numbers, so a moved column has to be moved in all of these places.
QVariant catalogueValue(const TOrderCatalogueItem &i, int column)
{
    switch (column) {
    case 0: return i.LB_3MDLB.trimmed();
    case 1: return i.MLSN;
    case 2: return i.MC.trimmed();
    case 3: return i.JX.trimmed();
    case 4: return i.GG.trimmed();
    case 5: return i.KCSL;
    case 6: return i.DW.trimmed();
    // Price is the one number returned as formatted text, with three decimals, so 12.5 reads
    // 12.500. That text is unfit for ordering, which is why lessByColumn goes back to DJ_SJ.
    case 7: return FormatMoney(i.DJ_SJ, QStringLiteral("#0.000"));
    case 8: return i.SCDWDZ.trimmed();
    case 9: return i.YBLB.trimmed();
    case 10: return i.YPSFJY ? QStringLiteral("是") : QString();
    case 11: return i.YPSFCFY ? QStringLiteral("是") : QString();
    default: return QVariant();
    }
}

// Numbers and flags are compared by their raw fields, the rest by the displayed text in locale
// order. Compared as text, a price of 10.000 would come before 9.000. For the two flags false
// sorts before true, so an ascending sort puts the blank cells first.
bool lessByColumn(const TOrderCatalogueItem &a, const TOrderCatalogueItem &b, int column)
{
    switch (column) {
    case 1: return a.MLSN < b.MLSN;
    case 5: return a.KCSL < b.KCSL;
    case 7: return a.DJ_SJ < b.DJ_SJ;
    case 10: return a.YPSFJY < b.YPSFJY;
    case 11: return a.YPSFCFY < b.YPSFCFY;
    default: return catalogueValue(a, column).toString().localeAwareCompare(catalogueValue(b, column).toString()) < 0;
    }
}

// Reads the answer the input box left in the shared parameter object. Callers run EmptyValue on
// that object before opening the box, so that an earlier answer cannot be read as the new one.
QString inputText(const TjzqParam *p)
{
    return p->val1.toString().trimmed();
}

// An amount edit: at most 8 characters, digits and one point.
void amountEdit(QLineEdit *e)
{
    // The pattern also accepts an empty text and a lone point, so passing the validator does not
    // make the text an amount; Button_SaveClick parses each field again. The validator is a child
    // of the edit and is deleted with it.
    e->setMaxLength(8);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
}

} // namespace

// ---------------------------------------------------------------------------
// The catalogue snapshot

void TDeskCatalogueModel::Load(QVector<TOrderCatalogueItem> items)
{
    // The reset brackets tell the view that its indexes are void. The view drops its current row
    // in response, so after a reload nothing is current until a row is chosen again.
    beginResetModel();
    // Base order is by name, then by stock with the smaller quantity first. SetFilter walks the
    // items in this order, so it is also the order of ties when a column sort is applied later.
    std::stable_sort(items.begin(), items.end(), [](const TOrderCatalogueItem &a, const TOrderCatalogueItem &b) {
        const int c = a.MC.compare(b.MC);
        return c != 0 ? c < 0 : a.KCSL < b.KCSL;
    });
    m_items = std::move(items);
    // A fresh snapshot starts without a column sort. The next header click therefore finds a
    // different sort column and begins ascending, whatever the direction was before.
    m_sortColumn = -1;
    m_shown.clear();
    // The filter text survives a reload, so the new snapshot opens narrowed to what was last
    // typed. The match has to stay the same as the one in SetFilter, or a reload would show other
    // rows than typing does. m_shown holds positions in m_items and is worthless once m_items is
    // replaced, hence the rebuild.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_filter.isEmpty() || m_items[i].MC.contains(m_filter, Qt::CaseInsensitive)
            || m_items[i].JSM.contains(m_filter, Qt::CaseInsensitive))
            m_shown.append(i);
    endResetModel();
}

// Rebuilds the visible rows from the whole snapshot instead of narrowing the previous result, so
// deleting a character brings rows back. An empty text shows everything. An item matches when its
// MC or its JSM contains the text, in either letter case.
void TDeskCatalogueModel::SetFilter(const QString &text)
{
    beginResetModel();
    m_filter = text;
    m_shown.clear();
    for (int i = 0; i < m_items.size(); ++i)
        if (text.isEmpty() || m_items[i].MC.contains(text, Qt::CaseInsensitive)
            || m_items[i].JSM.contains(text, Qt::CaseInsensitive))
            m_shown.append(i);
    if (m_sortColumn >= 0)
        std::stable_sort(m_shown.begin(), m_shown.end(), [this](int a, int b) {
            // Descending order swaps the arguments rather than negating the result. Negation would
            // call equal items less than each other, which breaks the strict ordering
            // std::stable_sort requires; with the swap, ties keep the base order in both
            // directions.
            return m_sortDescending ? lessByColumn(m_items[b], m_items[a], m_sortColumn)
                                    : lessByColumn(m_items[a], m_items[b], m_sortColumn);
        });
    endResetModel();
}

void TDeskCatalogueModel::SortByColumn(int column)
{
    // A second click on the same column flips the direction and another column starts ascending:
    // clicking the price header three times gives ascending, descending, ascending. The direction
    // has to be worked out before m_sortColumn is overwritten on the next line.
    m_sortDescending = (m_sortColumn == column) ? !m_sortDescending : false;
    m_sortColumn = column;
    // Running the current filter again rebuilds m_shown in base order and then sorts it, so one
    // column sort does not build on the one before.
    SetFilter(m_filter);
}

int TDeskCatalogueModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children, so a valid parent gets 0 here and in columnCount, as Qt
    // expects of table models.
    return parent.isValid() ? 0 : int(m_shown.size());
}

int TDeskCatalogueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kCatalogueHeaders.size());
}

QVariant TDeskCatalogueModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shown.size())
        return QVariant();
    // View rows are translated through m_shown: with m_shown holding 4, 7 and 9, row 1 displays
    // m_items[7].
    return catalogueValue(m_items[m_shown[index.row()]], index.column());
}

QVariant TDeskCatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < kCatalogueHeaders.size())
        return kCatalogueHeaders[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Returns null for a row outside the visible ones, including the -1 of an invalid index. The
// pointer refers into m_items and is good only until the next Load, so a caller that opens a
// dialog in between has to copy the item first.
const TOrderCatalogueItem *TDeskCatalogueModel::Item(int row) const
{
    return row >= 0 && row < m_shown.size() ? &m_items[m_shown[row]] : nullptr;
}

// ---------------------------------------------------------------------------
// Construction

THuaJiaShouFeiFrm::THuaJiaShouFeiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_data(*MyDataModule)
{
    // Order matters below. buildForm creates the widgets the later steps fill in, and the member
    // caption must be captured before XianShiHuiYuanXinXi, which writes the menu text from it.
    setObjectName(QStringLiteral("HuaJiaShouFeiFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("划价收费"));
    buildForm();

    // The in-stock switch follows setting 40 without writing it back.
    {
        // Without the blocker, setChecked would fire the toggled handler, which writes the setting
        // back to the configuration and flushes it each time the window opens with the switch on.
        const QSignalBlocker block(CheckBox_ZhiXianShiYouKuCunYaoCai);
        CheckBox_ZhiXianShiYouKuCunYaoCai->setChecked(
            IniCfgDataModule
            && IniCfgDataModule->ReadParamEntryInteger(_TSQLite_IniRec::KaiYiZhu_ShouFei_XianShiYouKuCun).toInt() != 0);
    }
    const int stockOut = ComboBox_YaoPinWeiCaiChuKu->findText(usd ? usd->XiTongGuiZeCanShuRec.LOCAL_ShouFeiDanMoRenChuKuFangShi : QString());
    // A default that is missing or matches neither entry gives -1, and the first entry,
    // _dbFieldValue_ShouFeiChuKu_ChuKu, is used instead.
    ComboBox_YaoPinWeiCaiChuKu->setCurrentIndex(stockOut >= 0 ? stockOut : 0);

    ComboBox_YiShengXinXi->setUpdatesEnabled(false);
    for (const TDeskDoctor &d : m_data.ReadDoctors()) {
        // Each doctor entry carries two values: USERSN in the default user role and DEPTSN, as
        // text, one role above it. Button_SaveClick reads both back for a bill that does not come
        // from an order, so the roles and the text form must match there.
        ComboBox_YiShengXinXi->addItem(d.MC_A0, d.USERSN);
        ComboBox_YiShengXinXi->setItemData(ComboBox_YiShengXinXi->count() - 1, QString::number(d.DEPTSN),
                                           Qt::UserRole + 1);
    }
    ComboBox_YiShengXinXi->setUpdatesEnabled(true);
    ComboBox_YiShengXinXi->setCurrentIndex(ComboBox_YiShengXinXi->count() > 0 ? 0 : -1);

    // The slider handlers and the whole-bill amount handler do not ask for this right themselves;
    // disabling their controls here is what enforces it. The other price actions stay enabled and
    // test their rights when clicked.
    const bool mayAdjust = usd && usd->HasRight(_TQuanXian_Rec::ShouFeiShiTiaoJia);
    TrackBar_DanGeZheKouBiLi->setEnabled(mayAdjust);
    TrackBar_PiLiangKouBiLi->setEnabled(mayAdjust);
    MenuItem_ZheKouHouJinE->setEnabled(mayAdjust);

    // Keeps the plain caption, since XianShiHuiYuanXinXi appends the member ratio to it. Appending
    // to the current menu text instead would pile up one ratio after another.
    m_zhiXingHuiYuanJiaCaption = MenuItem_ZhiXingHuiYuanJia->text();
    XianShiHuiYuanXinXi(-1);
    showBill();
    setMode(true);
    StringGrid_MingXiNeiRong->setColumnHidden(cJiYao, false);
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, 1);
}

THuaJiaShouFeiFrm::~THuaJiaShouFeiFrm()
{
    // Clears the global only when it still refers to this window, so that the end of an older
    // window does not wipe the pointer to a newer one.
    if (HuaJiaShouFeiFrm == this)
        HuaJiaShouFeiFrm = nullptr;
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, 3);
}

// Creates the widgets and connects them, without reading data. The constructor depends on this
// having run before it fills the combos, applies rights and sets the mode.
void THuaJiaShouFeiFrm::buildForm()
{
    auto *root = new QVBoxLayout(this);

    // Modes.
    auto *modes = new QHBoxLayout;
    CornerButton_JiDongShouFei = new QToolButton(this);
    CornerButton_JiDongShouFei->setObjectName(QStringLiteral("CornerButton_JiDongShouFei"));
    CornerButton_JiDongShouFei->setText(QStringLiteral("机动收费"));
    CornerButton_JiDongShouFei->setToolTip(QStringLiteral("点击新开票，方式为机动收费"));
    CornerButton_YiZhuShouFei = new QToolButton(this);
    CornerButton_YiZhuShouFei->setObjectName(QStringLiteral("CornerButton_YiZhuShouFei"));
    CornerButton_YiZhuShouFei->setText(QStringLiteral("医嘱收费"));
    CornerButton_YiZhuShouFei->setToolTip(QStringLiteral("点击新开票，方式为医嘱收费"));
    for (QToolButton *b : {CornerButton_JiDongShouFei, CornerButton_YiZhuShouFei}) {
        // Checkable buttons toggle themselves on a click, before the handler runs. That is why
        // both click handlers call setMode to bring the pressed state back in line with the actual
        // mode.
        b->setCheckable(true);
        b->setMinimumSize(120, 36);
        modes->addWidget(b);
    }
    modes->addStretch();
    root->addLayout(modes);
    connect(CornerButton_JiDongShouFei, &QToolButton::clicked, this, &THuaJiaShouFeiFrm::CornerButton_JiDongShouFeiClick);
    connect(CornerButton_YiZhuShouFei, &QToolButton::clicked, this, &THuaJiaShouFeiFrm::CornerButton_YiZhuShouFeiClick);

    // Patient area.
    Layout_BingRen = new QWidget(this);
    Layout_BingRen->setObjectName(QStringLiteral("Layout_BingRen"));
    auto *patient = new QGridLayout(Layout_BingRen);
    Edit_XM = new QLineEdit(Layout_BingRen);
    Edit_XM->setObjectName(QStringLiteral("Edit_XM"));
    // The tag holds the person's number, and -1 means that nobody was picked from the files. A
    // name typed by hand leaves it at -1, and the save passes the value on as BINGRENSN. It is set
    // as qint64 because the save reads it with toLongLong.
    Edit_XM->setProperty("tag", qint64(-1));
    SearchEditButton1 = Edit_XM->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    SearchEditButton1->setObjectName(QStringLiteral("SearchEditButton1"));
    SearchEditButton1->setToolTip(QStringLiteral("从病人资料库选择人员"));
    connect(SearchEditButton1, &QAction::triggered, this, &THuaJiaShouFeiFrm::SearchEditButton1Click);
    ComboBox_XB = new QComboBox(Layout_BingRen);
    ComboBox_XB->setObjectName(QStringLiteral("ComboBox_XB"));
    ComboBox_XB->addItems({_dbFieldValue_SEX_Male, _dbFieldValue_SEX_Female});
    ComboBox_YiShengXinXi = new QComboBox(Layout_BingRen);
    ComboBox_YiShengXinXi->setObjectName(QStringLiteral("ComboBox_YiShengXinXi"));
    ComboBox_YiShengXinXi->setMinimumWidth(200);
    Edit_MenZhenZhenDuan = new QLineEdit(Layout_BingRen);
    Edit_MenZhenZhenDuan->setObjectName(QStringLiteral("Edit_MenZhenZhenDuan"));
    // tagString holds the ICD code that belongs to the diagnosis text. Code that replaces or
    // clears the text has to set both, or the save would pair a diagnosis with the code of
    // another.
    Edit_MenZhenZhenDuan->setProperty("tagString", QString());
    SearchEditButton2 =
        Edit_MenZhenZhenDuan->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    SearchEditButton2->setObjectName(QStringLiteral("SearchEditButton2"));
    SearchEditButton2->setToolTip(QStringLiteral("从疾病ICD编码库选择疾病诊断"));
    connect(SearchEditButton2, &QAction::triggered, this, &THuaJiaShouFeiFrm::SearchEditButton2Click);
    Label_HuiYuan = new QLabel(Layout_BingRen);
    Label_HuiYuan->setObjectName(QStringLiteral("Label_HuiYuan"));
    Label_HuiYuan->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold;"));
    patient->addWidget(new QLabel(QStringLiteral("人员姓名"), Layout_BingRen), 0, 0);
    patient->addWidget(Edit_XM, 0, 1);
    patient->addWidget(new QLabel(QStringLiteral("性别"), Layout_BingRen), 0, 2);
    patient->addWidget(ComboBox_XB, 0, 3);
    patient->addWidget(new QLabel(QStringLiteral("开单医生"), Layout_BingRen), 0, 4);
    patient->addWidget(ComboBox_YiShengXinXi, 0, 5);
    patient->addWidget(Label_HuiYuan, 0, 6);
    patient->addWidget(new QLabel(QStringLiteral("门诊诊断"), Layout_BingRen), 1, 0);
    patient->addWidget(Edit_MenZhenZhenDuan, 1, 1, 1, 6);
    root->addWidget(Layout_BingRen);

    // Item entry and order tabs.
    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabItem_3ML = new QWidget(TabControl1);
    TabItem_3ML->setObjectName(QStringLiteral("TabItem_3ML"));
    auto *entry = new QHBoxLayout(TabItem_3ML);
    entry->addWidget(new QLabel(QStringLiteral("检索收费项目"), TabItem_3ML));
    Edit_3MLJianSuo = new QLineEdit(TabItem_3ML);
    Edit_3MLJianSuo->setObjectName(QStringLiteral("Edit_3MLJianSuo"));
    Edit_3MLJianSuo->setPlaceholderText(QStringLiteral("输入后按回车键"));
    // Routes the keys of the search box through eventFilter, so the arrow keys can move the
    // popup's current row while the focus stays in the box.
    Edit_3MLJianSuo->installEventFilter(this);
    entry->addWidget(Edit_3MLJianSuo, 1);
    Button_JiDongShouFei_TiChuXiangMu = new QPushButton(QStringLiteral("剔除项目"), TabItem_3ML);
    Button_JiDongShouFei_TiChuXiangMu->setObjectName(QStringLiteral("Button_JiDongShouFei_TiChuXiangMu"));
    Button_SaoMiao = new QPushButton(QStringLiteral("扫描"), TabItem_3ML);
    Button_SaoMiao->setObjectName(QStringLiteral("Button_SaoMiao"));
    entry->addWidget(Button_JiDongShouFei_TiChuXiangMu);
    entry->addWidget(Button_SaoMiao);
    connect(Button_JiDongShouFei_TiChuXiangMu, &QPushButton::clicked, this,
            &THuaJiaShouFeiFrm::Button_JiDongShouFei_TiChuXiangMuClick);
    connect(Button_SaoMiao, &QPushButton::clicked, this, &THuaJiaShouFeiFrm::Button_SaoMiaoClick);
    TabItem_YiZhu = new QWidget(TabControl1);
    TabItem_YiZhu->setObjectName(QStringLiteral("TabItem_YiZhu"));
    auto *order = new QHBoxLayout(TabItem_YiZhu);
    order->addWidget(new QLabel(QStringLiteral("处方医嘱整单收费"), TabItem_YiZhu));
    TabControl1->addWidget(TabItem_3ML);
    TabControl1->addWidget(TabItem_YiZhu);
    TabControl1->setMaximumHeight(48);
    root->addWidget(TabControl1);

    // The catalogue popup floats over the bill under the search box.
    Popup_3ML = new QFrame(this);
    Popup_3ML->setObjectName(QStringLiteral("Popup_3ML"));
    Popup_3ML->setFrameShape(QFrame::StyledPanel);
    Popup_3ML->setAutoFillBackground(true);
    auto *popup = new QVBoxLayout(Popup_3ML);
    StringGrid_3MLJianSuo = new QTableView(Popup_3ML);
    StringGrid_3MLJianSuo->setObjectName(QStringLiteral("StringGrid_3MLJianSuo"));
    FDMT_3ML = new TDeskCatalogueModel(this);
    StringGrid_3MLJianSuo->setModel(FDMT_3ML);
    StringGrid_3MLJianSuo->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_3MLJianSuo->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_3MLJianSuo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_3MLJianSuo->verticalHeader()->setVisible(false);
    {
        const int widths[] = {60, 70, 220, 60, 110, 60, 50, 80, 160, 60, 44, 60};
        for (int c = 0; c < int(std::size(widths)); ++c)
            StringGrid_3MLJianSuo->setColumnWidth(c, widths[c]);
    }
    // The clicked row is passed on explicitly. The popup is hidden first so that it does not cover
    // the bill while the quantity is asked for.
    connect(StringGrid_3MLJianSuo, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        showPopup(false);
        JiDongShouFei_TianJiaXiangMu(i.row());
    });
    connect(StringGrid_3MLJianSuo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { FDMT_3ML->SortByColumn(column); });
    CheckBox_ZhiXianShiYouKuCunYaoCai = new QCheckBox(QStringLiteral("药品、卫材等只显示有库存量的品目"), Popup_3ML);
    CheckBox_ZhiXianShiYouKuCunYaoCai->setObjectName(QStringLiteral("CheckBox_ZhiXianShiYouKuCunYaoCai"));
    connect(CheckBox_ZhiXianShiYouKuCunYaoCai, &QCheckBox::toggled, this,
            &THuaJiaShouFeiFrm::CheckBox_ZhiXianShiYouKuCunYaoCaiChange);
    popup->addWidget(StringGrid_3MLJianSuo);
    popup->addWidget(CheckBox_ZhiXianShiYouKuCunYaoCai);
    Popup_3ML->hide();

    // The bill.
    root->addWidget(new QLabel(QStringLiteral("计费列表："), this));
    StringGrid_MingXiNeiRong = new QTableWidget(0, cBillColumns, this);
    StringGrid_MingXiNeiRong->setObjectName(QStringLiteral("StringGrid_MingXiNeiRong"));
    StringGrid_MingXiNeiRong->setHorizontalHeaderLabels(
        {QStringLiteral("基药"), QStringLiteral("医保"), QStringLiteral("大类别"), QStringLiteral("目录ID"),
         QStringLiteral("项目名称"), QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("数量"),
         QStringLiteral("执行价"), QStringLiteral("小计"), QStringLiteral("库存反馈")});
    StringGrid_MingXiNeiRong->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_MingXiNeiRong->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_MingXiNeiRong->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_MingXiNeiRong->verticalHeader()->setVisible(false);
    StringGrid_MingXiNeiRong->horizontalHeader()->setStretchLastSection(true);
    {
        const int widths[cBillColumns] = {44, 60, 70, 70, 220, 120, 50, 60, 90, 90, 120};
        for (int c = 0; c < cBillColumns; ++c)
            StringGrid_MingXiNeiRong->setColumnWidth(c, widths[c]);
    }
    // The custom policy makes the grid emit a signal instead of opening a menu itself.
    // PopupMenu_ShouFeiLieBiaoPopup must run before the menu appears, as it fills in the item name
    // and enables the entries that fit the mode.
    StringGrid_MingXiNeiRong->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(StringGrid_MingXiNeiRong, 1);
    buildBillMenu();
    connect(StringGrid_MingXiNeiRong, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu_ShouFeiLieBiaoPopup();
        PopupMenu_ShouFeiLieBiao->popup(StringGrid_MingXiNeiRong->viewport()->mapToGlobal(p));
    });

    // Amounts.
    auto *amounts = new QGridLayout;
    Edit_JinE_ZongJinE = new QLineEdit(this);
    Edit_JinE_ZongJinE->setObjectName(QStringLiteral("Edit_JinE_ZongJinE"));
    Edit_JinE_ZongJinE->setReadOnly(true);
    ComboBox_JinE_SanFangLeiXing = new QComboBox(this);
    ComboBox_JinE_SanFangLeiXing->setObjectName(QStringLiteral("ComboBox_JinE_SanFangLeiXing"));
    ComboBox_JinE_SanFangLeiXing->addItems({_dbFieldValue_FuKuan_A1_WuDiSanFang, _dbFieldValue_FuKuan_A1_ZhiGongYiBao,
                                            _dbFieldValue_FuKuan_A1_JuMinYiBao, _dbFieldValue_FuKuan_A1_YiLiaoJiuZhu,
                                            _dbFieldValue_FuKuan_A1_ShangYeBaoXian,
                                            _dbFieldValue_FuKuan_A1_QiTaDiSanFang});
    Edit_JinE_SanFangYingFu = new QLineEdit(this);
    Edit_JinE_SanFangYingFu->setObjectName(QStringLiteral("Edit_JinE_SanFangYingFu"));
    // Read-only because the outside share is derived: it follows from the total and from the
    // personal due the cashier types, through Edit_JinE_GeRenYingFuTyping.
    Edit_JinE_SanFangYingFu->setReadOnly(true);
    Edit_JinE_GeRenYingFu = new QLineEdit(this);
    Edit_JinE_GeRenYingFu->setObjectName(QStringLiteral("Edit_JinE_GeRenYingFu"));
    ComboBox_JinE_GeRenFuKuanFangShi = new QComboBox(this);
    ComboBox_JinE_GeRenFuKuanFangShi->setObjectName(QStringLiteral("ComboBox_JinE_GeRenFuKuanFangShi"));
    ComboBox_JinE_GeRenFuKuanFangShi->addItems(
        {_dbFieldValue_FuKuan_A2_XianJin, _dbFieldValue_FuKuan_A2_YinHangKa, _dbFieldValue_FuKuan_A2_ZhiFuBao,
         _dbFieldValue_FuKuan_A2_WeiXin, _dbFieldValue_FuKuan_A2_QiTaYiDongZhiFu, _dbFieldValue_FuKuan_A2_YuFuFeiDiKou,
         _dbFieldValue_FuKuan_A2_QiTa});
    Edit_JinE_GeRenShiFu = new QLineEdit(this);
    Edit_JinE_GeRenShiFu->setObjectName(QStringLiteral("Edit_JinE_GeRenShiFu"));
    Edit_JinE_GeRenShiFu->setPlaceholderText(QStringLiteral("不足额则欠费"));
    ComboBox_YaoPinWeiCaiChuKu = new QComboBox(this);
    ComboBox_YaoPinWeiCaiChuKu->setObjectName(QStringLiteral("ComboBox_YaoPinWeiCaiChuKu"));
    ComboBox_YaoPinWeiCaiChuKu->addItems({_dbFieldValue_ShouFeiChuKu_ChuKu, _dbFieldValue_ShouFeiChuKu_BuChuKu});
    for (QLineEdit *e : {Edit_JinE_ZongJinE, Edit_JinE_SanFangYingFu, Edit_JinE_GeRenYingFu, Edit_JinE_GeRenShiFu})
        amountEdit(e);
    for (QLineEdit *e : {Edit_JinE_ZongJinE, Edit_JinE_SanFangYingFu, Edit_JinE_GeRenYingFu})
        e->setPlaceholderText(QStringLiteral("总计=三方+个人"));
    amounts->addWidget(new QLabel(QStringLiteral("总计费用"), this), 0, 0);
    amounts->addWidget(Edit_JinE_ZongJinE, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("第三方支付方式"), this), 0, 2);
    amounts->addWidget(ComboBox_JinE_SanFangLeiXing, 0, 3);
    amounts->addWidget(new QLabel(QStringLiteral("其中第三方应付额"), this), 0, 4);
    amounts->addWidget(Edit_JinE_SanFangYingFu, 0, 5);
    amounts->addWidget(new QLabel(QStringLiteral("其中个人应付额"), this), 1, 0);
    amounts->addWidget(Edit_JinE_GeRenYingFu, 1, 1);
    amounts->addWidget(new QLabel(QStringLiteral("个人付款方式"), this), 1, 2);
    amounts->addWidget(ComboBox_JinE_GeRenFuKuanFangShi, 1, 3);
    amounts->addWidget(new QLabel(QStringLiteral("个人实付额"), this), 1, 4);
    amounts->addWidget(Edit_JinE_GeRenShiFu, 1, 5);
    amounts->addWidget(new QLabel(QStringLiteral("药品卫材出库"), this), 0, 6);
    amounts->addWidget(ComboBox_YaoPinWeiCaiChuKu, 0, 7);
    root->addLayout(amounts);
    connect(ComboBox_JinE_SanFangLeiXing, &QComboBox::currentIndexChanged, this,
            &THuaJiaShouFeiFrm::ComboBox_JinE_SanFangLeiXingChange);
    // textEdited fires for the user's typing and not for setText. The handler rewrites this same
    // edit, and with textChanged it would trigger itself.
    connect(Edit_JinE_GeRenYingFu, &QLineEdit::textEdited, this, &THuaJiaShouFeiFrm::Edit_JinE_GeRenYingFuTyping);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Save = new QPushButton(QStringLiteral("单据存盘"), this);
    Button_Save->setObjectName(QStringLiteral("Button_Save"));
    Button_DaYin = new QPushButton(QStringLiteral("打单"), this);
    Button_DaYin->setObjectName(QStringLiteral("Button_DaYin"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    for (QPushButton *b : {Button_Save, Button_DaYin, Button_Exit}) {
        b->setMinimumSize(110, 34);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(Button_Save, &QPushButton::clicked, this, &THuaJiaShouFeiFrm::Button_SaveClick);
    connect(Button_DaYin, &QPushButton::clicked, this, &THuaJiaShouFeiFrm::Button_DaYinClick);
    connect(Button_Exit, &QPushButton::clicked, this, &THuaJiaShouFeiFrm::Button_ExitClick);

    PopupMenu_DaYin = new QMenu(this);
    PopupMenu_DaYin->setObjectName(QStringLiteral("PopupMenu_DaYin"));
    auto printItem = [this](const char *name, const QString &text, void (THuaJiaShouFeiFrm::*slot)()) {
        QAction *a = PopupMenu_DaYin->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    printItem("MenuItem11", QStringLiteral("使用格式模板打印"), &THuaJiaShouFeiFrm::MenuItem11Click);
    printItem("MenuItem13", QStringLiteral("设计我的打印格式模板"), &THuaJiaShouFeiFrm::MenuItem13Click);
    PopupMenu_DaYin->addSeparator();
    printItem("MenuItem14", QStringLiteral("机打发票套打"), &THuaJiaShouFeiFrm::MenuItem14Click);
    printItem("MenuItem16", QStringLiteral("设置机打发票套打格式"), &THuaJiaShouFeiFrm::MenuItem16Click);

    Frame_PRN_ShouFeiDan1 = new TFrame_PRN_ShouFeiDan(this);
    Frame_PRN_ShouFeiDan1->setObjectName(QStringLiteral("Frame_PRN_ShouFeiDan1"));
    Frame_PRN_ShouFeiDan1->hide();

    resize(1200, 760);
}

void THuaJiaShouFeiFrm::buildBillMenu()
{
    PopupMenu_ShouFeiLieBiao = new QMenu(this);
    PopupMenu_ShouFeiLieBiao->setObjectName(QStringLiteral("PopupMenu_ShouFeiLieBiao"));
    auto item = [](QMenu *menu, const char *name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // Builds one label and slider pair inside a menu and hands both back through the reference
    // parameters. The range is 5 to 200 percent, with 100 as the list price setting. setValue runs
    // here before valueChanged is connected further down, so building the menu changes no price.
    auto bar = [](QMenu *menu, const char *labelName, const char *barName, QLabel *&label, QSlider *&slider) {
        auto *box = new QWidget(menu);
        auto *layout = new QVBoxLayout(box);
        label = new QLabel(_ucsvHuaJiaShouFei_TiaoJia_Trackbar_TiShi, box);
        label->setObjectName(QString::fromLatin1(labelName));
        slider = new QSlider(Qt::Horizontal, box);
        slider->setObjectName(QString::fromLatin1(barName));
        slider->setRange(5, 200);
        slider->setSingleStep(5);
        slider->setPageStep(5);
        slider->setValue(100);
        slider->setMinimumWidth(220);
        layout->addWidget(label);
        layout->addWidget(slider);
        auto *action = new QWidgetAction(menu);
        // The widget action takes ownership of the box, and with it of the label and the slider
        // inside, so they live as long as the menu that parents the action.
        action->setDefaultWidget(box);
        menu->addAction(action);
    };
    MenuItem_DangQianXiangMu = item(PopupMenu_ShouFeiLieBiao, "MenuItem_DangQianXiangMu", QStringLiteral("..."));
    // Checked and disabled, this entry is a caption rather than a command: it shows the name of
    // the line the menu acts on and cannot be clicked.
    MenuItem_DangQianXiangMu->setCheckable(true);
    MenuItem_DangQianXiangMu->setChecked(true);
    MenuItem_DangQianXiangMu->setEnabled(false);
    PopupMenu_ShouFeiLieBiao->addSeparator();
    MenuItem_JiDongShouFei_TiChu =
        item(PopupMenu_ShouFeiLieBiao, "MenuItem_JiDongShouFei_TiChu", QStringLiteral("机动收费-剔除收费项目"));
    MenuItem_JiDongShouFei_TiaoZhengShuLiang = item(PopupMenu_ShouFeiLieBiao, "MenuItem_JiDongShouFei_TiaoZhengShuLiang",
                                                    QStringLiteral("机动收费-调整当前项目收费数量"));
    connect(MenuItem_JiDongShouFei_TiChu, &QAction::triggered, this,
            &THuaJiaShouFeiFrm::Button_JiDongShouFei_TiChuXiangMuClick);
    connect(MenuItem_JiDongShouFei_TiaoZhengShuLiang, &QAction::triggered, this,
            &THuaJiaShouFeiFrm::MenuItem_JiDongShouFei_TiaoZhengShuLiangClick);
    PopupMenu_ShouFeiLieBiao->addSeparator();

    QMenu *single = PopupMenu_ShouFeiLieBiao->addMenu(QStringLiteral("当前项目单个调价"));
    single->setObjectName(QStringLiteral("MenuItem_DanGeTiaoJia"));
    MenuItem_DanGe_DangQianXiangMu = item(single, "MenuItem_DanGe_DangQianXiangMu", QStringLiteral("当前项目"));
    MenuItem_DanGe_DangQianXiangMu->setEnabled(false);
    QMenu *singleBar = single->addMenu(QStringLiteral("单个调整收费项目折扣比例"));
    bar(singleBar, "Label_DanGeZheKouBiLi", "TrackBar_DanGeZheKouBiLi", Label_DanGeZheKouBiLi, TrackBar_DanGeZheKouBiLi);
    MenuItem_TiaoJia_HuiFuYuanJia = item(single, "MenuItem_TiaoJia_HuiFuYuanJia", QStringLiteral("单个恢复原价"));
    MenuItem_TiaoJia_ShuRuZhiXingJia = item(single, "MenuItem_TiaoJia_ShuRuZhiXingJia", QStringLiteral("输入执行价"));

    QMenu *batch = PopupMenu_ShouFeiLieBiao->addMenu(QStringLiteral("所有项目批量调价"));
    batch->setObjectName(QStringLiteral("MenuItem_PiLiangTiaoJia"));
    QMenu *batchBar = batch->addMenu(QStringLiteral("批量调整收费项目折扣比例"));
    bar(batchBar, "Label_PiLiangZheKouBiLi", "TrackBar_PiLiangKouBiLi", Label_PiLiangZheKouBiLi, TrackBar_PiLiangKouBiLi);
    MenuItem_ZheKouHouJinE = item(batch, "MenuItem_ZheKouHouJinE", QStringLiteral("直接输入优惠后的整单金额"));
    MenuItem_TiaoJia_B_HuiFuYuanJia = item(batch, "MenuItem_TiaoJia_B_HuiFuYuanJia", QStringLiteral("全部恢复原价"));
    PopupMenu_ShouFeiLieBiao->addSeparator();
    MenuItem_ZhiXingHuiYuanJia = item(PopupMenu_ShouFeiLieBiao, "MenuItem_ZhiXingHuiYuanJia", QStringLiteral("执行会员价"));

    // The bars act on every step while dragged (and on keys), in steps of 5.
    auto snap = [](QSlider *s) {
        // Rounds to the nearest multiple of 5 with integer division: 97 gives 99 / 5 = 19 and so
        // 95, while 98 gives 100 / 5 = 20 and so 100. Dragging can stop at values in between,
        // since the single step applies only to keys.
        const int v = ((s->value() + 2) / 5) * 5;
        if (v != s->value())
            s->setValue(v);
        return v == s->value();
    };
    connect(TrackBar_DanGeZheKouBiLi, &QSlider::valueChanged, this, [this, snap] {
        if (snap(TrackBar_DanGeZheKouBiLi))
            TrackBar_DanGeZheKouBiLiTracking();
    });
    connect(TrackBar_PiLiangKouBiLi, &QSlider::valueChanged, this, [this, snap] {
        if (snap(TrackBar_PiLiangKouBiLi))
            TrackBar_PiLiangKouBiLiTracking();
    });
    connect(MenuItem_TiaoJia_HuiFuYuanJia, &QAction::triggered, this, &THuaJiaShouFeiFrm::MenuItem_TiaoJia_HuiFuYuanJiaClick);
    connect(MenuItem_TiaoJia_ShuRuZhiXingJia, &QAction::triggered, this,
            &THuaJiaShouFeiFrm::MenuItem_TiaoJia_ShuRuZhiXingJiaClick);
    connect(MenuItem_ZheKouHouJinE, &QAction::triggered, this, &THuaJiaShouFeiFrm::MenuItem_ZheKouHouJinEClick);
    connect(MenuItem_TiaoJia_B_HuiFuYuanJia, &QAction::triggered, this,
            &THuaJiaShouFeiFrm::MenuItem_TiaoJia_B_HuiFuYuanJiaClick);
    connect(MenuItem_ZhiXingHuiYuanJia, &QAction::triggered, this, &THuaJiaShouFeiFrm::MenuItem_ZhiXingHuiYuanJiaClick);
}

// ---------------------------------------------------------------------------
// Showing the bill

void THuaJiaShouFeiFrm::showBill()
{
    // The current row is read before the grid is resized, but CurrentLine measures it against the
    // bill, which has already changed. A row past the new end therefore comes back as -1, and the
    // clamp at the end turns that into row 0.
    const int current = CurrentLine();
    QTableWidget *g = StringGrid_MingXiNeiRong;
    // Updates are off while the cells are replaced, so the grid repaints once. The call that turns
    // them on again must be reached on each way out of this method.
    g->setUpdatesEnabled(false);
    const QVector<TChargeBillRow> &rows = FDMemTable_MXNR.Rows();
    g->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const TChargeBillRow &r = rows[i];
        auto set = [&](int c, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *cell = new QTableWidgetItem(text);
            cell->setTextAlignment(align);
            // The grid takes ownership of the new cell and deletes the one it replaces, so
            // repeated redraws do not accumulate cells.
            g->setItem(i, c, cell);
        };
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        auto *check = new QTableWidgetItem;
        // Leaving out ItemIsUserCheckable makes the tick display-only; a click selects the row but
        // cannot change the flag.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        check->setCheckState(r.YPSFJY ? Qt::Checked : Qt::Unchecked);
        g->setItem(i, cJiYao, check);
        set(cYiBao, r.YBLB.trimmed());
        set(cDaLeiBie, r.LB_3MDLB.trimmed());
        set(cMuLuId, QString::number(r.MLSN), right);
        set(cMingCheng, r.MC.trimmed());
        set(cGuiGe, r.GG.trimmed());
        set(cDanWei, r.DW.trimmed());
        set(cShuLiang, QString::number(r.SL), right);
        set(cZhiXingJia, FormatMoney(r.DJ_K2, QStringLiteral("#0.000")), right);
        set(cXiaoJi, FormatMoney(r.XJ_K2()), right);
        set(cKuCunFanKui, r.RE_CHUKUSHIBAIYUANYIN);
    }
    g->setUpdatesEnabled(true);
    if (!rows.isEmpty())
        SetCurrentLine(std::clamp(current, 0, int(rows.size()) - 1));
}

// To be called after a change to lines or prices. It also resets the amounts, so a split typed
// earlier is lost. Where the amounts must survive, as after a posting, showBill is called alone.
void THuaJiaShouFeiFrm::afterBillChange()
{
    showBill();
    JiSuanHeJiJinE();
}

// Returns the index of the selected bill line, or -1 if there is none. Checking against the bill
// as well as the grid matters in the moment between a change to the bill and the redraw, when the
// grid can still have more rows than the bill.
int THuaJiaShouFeiFrm::CurrentLine() const
{
    const int row = StringGrid_MingXiNeiRong->currentRow();
    return row >= 0 && row < FDMemTable_MXNR.Rows().size() ? row : -1;
}

void THuaJiaShouFeiFrm::SetCurrentLine(int index)
{
    StringGrid_MingXiNeiRong->setCurrentCell(index, cMingCheng);
}

bool THuaJiaShouFeiFrm::AdHocMode() const
{
    return m_adHoc;
}

// Brings the buttons, the patient area, the popup and the entry tab in line with the mode, and can
// be called again with the current mode to undo a button's own toggle. It does not touch the bill,
// so callers replace or clear that themselves. For an order bill the patient area is locked,
// because person, doctor and diagnosis come from the order.
void THuaJiaShouFeiFrm::setMode(bool adHoc)
{
    m_adHoc = adHoc;
    CornerButton_JiDongShouFei->setChecked(adHoc);
    CornerButton_YiZhuShouFei->setChecked(!adHoc);
    CornerButton_JiDongShouFei->setStyleSheet(adHoc ? QStringLiteral("color: %1; font-weight: bold;").arg(kCoral) : QString());
    CornerButton_YiZhuShouFei->setStyleSheet(adHoc ? QString() : QStringLiteral("color: %1; font-weight: bold;").arg(kCoral));
    Layout_BingRen->setEnabled(adHoc);
    showPopup(false);
    TjzqFunPack::SwitchToTabWithTransition(TabControl1, adHoc ? TabItem_3ML : TabItem_YiZhu);
}

// ---------------------------------------------------------------------------
// Modes, payer and diagnosis

void THuaJiaShouFeiFrm::CornerButton_JiDongShouFeiClick()
{
    // Starts an empty ad hoc bill. Person and diagnosis are cleared along with their hidden number
    // and code, and the member data goes back to non-member. setMode has to come before setFocus:
    // after an order bill the patient area is disabled, and a disabled widget does not accept the
    // focus.
    auto go = [this] {
        FDMemTable_MXNR.Clear();
        afterBillChange();
        StringGrid_MingXiNeiRong->setColumnHidden(cJiYao, true);
        Edit_XM->clear();
        Edit_XM->setProperty("tag", qint64(-1));
        Edit_MenZhenZhenDuan->clear();
        Edit_MenZhenZhenDuan->setProperty("tagString", QString());
        setMode(true);
        Edit_XM->setFocus();
        TjzqFunPack::AppendGlowEffect(Layout_BingRen, 2, kGold);
        XianShiHuiYuanXinXi(-1);
    };
    // An empty or already saved bill has nothing to lose, so the question is skipped.
    if (FDMemTable_MXNR.IsEmpty() || FDMemTable_MXNR.IsSaved()) {
        go();
        return;
    }
    // The callback stores its answer in a local variable that is read right after the call. This
    // pattern, used for the other questions in this window too, depends on MessageBox_Confirm
    // calling back before it returns.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(_ucsvHuaJiaShouFei_QieHuanShouFeiMoShi_TiShi,
                                    [&](int result) { yes = result == mrYes; });
    if (yes)
        go();
    else
        setMode(m_adHoc);
}

void THuaJiaShouFeiFrm::CornerButton_YiZhuShouFeiClick()
{
    // The pressed state follows the bill, not the click.
    setMode(m_adHoc);
    // Agreeing here only opens the order picker. The unsaved bill stays until LoadOrder replaces
    // it, so cancelling the picker, or choosing an order without items, leaves it as it was.
    if (!FDMemTable_MXNR.IsEmpty() && !FDMemTable_MXNR.IsSaved()) {
        bool yes = false;
        TjzqFunPack::MessageBox_Confirm(_ucsvHuaJiaShouFei_YiZhuShouFei_XuanZeQueRen,
                                        [&](int result) { yes = result == mrYes; });
        if (!yes)
            return;
    }
    const std::optional<TOrderChoice> order = TPick::Order(m_pUSD, -1, true);
    if (!order)
        return;
    LoadOrder(order->YIZHUJILUSN);
}

// Replaces the bill, person, diagnosis and doctor with those of an order and switches to order
// mode. Returns false, with the window unchanged, if the order has no lines; for that reason the
// check comes before the first widget is touched.
bool THuaJiaShouFeiFrm::LoadOrder(qint64 yizhujilusn)
{
    const TOrderBill order = OneClickChargeData(*MyDataModule).PrepareOrderBill(yizhujilusn);
    if (order.Lines.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_YiZhuShouFei_YiZhuWuXiangMu);
        return false;
    }
    TChargeBill bill;
    // The two callbacks supply the special price for a catalogue id and a fresh id for a bill
    // line. The bill is filled as a local object and then assigned as a whole, which drops the
    // former lines in one step.
    bill.LoadOrder(
        order, [](qint64 mlsn) { return MyDataModule->SanDaMulu_TeJiaHuoQuJinE(mlsn); }, [this] { return newLineId(); });
    FDMemTable_MXNR = bill;
    Edit_XM->setText(order.XM.trimmed());
    Edit_XM->setProperty("tag", order.BINGRENSN);
    ComboBox_XB->setCurrentIndex(ComboBox_XB->findText(order.XB.trimmed()));
    Edit_MenZhenZhenDuan->setText(order.MENZHENZHENDUAN.trimmed());
    Edit_MenZhenZhenDuan->setProperty("tagString", order.ICDBIANMA.trimmed());
    const int doctor = ComboBox_YiShengXinXi->findData(order.YISHENGSN);
    // A doctor who is not in the list leaves the combo on its earlier entry. The posting does not
    // suffer from that, since for an order bill it takes doctor and department from the first
    // line.
    if (doctor >= 0)
        ComboBox_YiShengXinXi->setCurrentIndex(doctor);
    afterBillChange();
    StringGrid_MingXiNeiRong->setColumnHidden(cJiYao, false);
    setMode(false);
    XianShiHuiYuanXinXi(order.BINGRENSN);
    return true;
}

void THuaJiaShouFeiFrm::SearchEditButton1Click()
{
    // The former person is dropped before the picker opens, so cancelling leaves no person chosen.
    // The bill lines are not touched in that case; they are cleared only when ApplyPayer runs.
    Edit_XM->setProperty("tag", qint64(-1));
    Edit_XM->clear();
    Edit_MenZhenZhenDuan->clear();
    Edit_MenZhenZhenDuan->setProperty("tagString", QString());
    XianShiHuiYuanXinXi(-1);
    const std::optional<TPatientChoice> p = TPick::Patient(this, m_pUSD, QString(), false);
    if (!p)
        return;
    ApplyPayer(p->AAC001, p->AAC003, p->XB);
}

// Makes the chosen person the payer. The diagnosis is emptied first and then filled from today's
// record if there is one, so nothing of the previous person remains. The bill is cleared as well,
// and the member data is read last for the new number.
void THuaJiaShouFeiFrm::ApplyPayer(qint64 bingrensn, const QString &name, const QString &sex)
{
    Edit_XM->setProperty("tag", bingrensn);
    Edit_XM->setText(name);
    // A sex that is neither entry of the combo gives index -1, which shows as no choice and is
    // stored as an empty text by the save.
    ComboBox_XB->setCurrentIndex(ComboBox_XB->findText(sex.trimmed()));
    Edit_MenZhenZhenDuan->clear();
    Edit_MenZhenZhenDuan->setProperty("tagString", QString());
    if (const std::optional<TRecordDiagnosis> d = MyDataModule->ReadTodayRecordDiagnosis(bingrensn)) {
        Edit_MenZhenZhenDuan->setText(d->MENZHENZHENDUAN.trimmed());
        Edit_MenZhenZhenDuan->setProperty("tagString", d->ICDBIANMA.trimmed());
    }
    FDMemTable_MXNR.Clear();
    afterBillChange();
    XianShiHuiYuanXinXi(bingrensn);
}

void THuaJiaShouFeiFrm::SearchEditButton2Click()
{
    if (const std::optional<TIcdChoice> icd = TPick::IcdCode(m_pUSD))
        ApplyDiagnosis(icd->ICD10BIANMA, icd->MINGCHENG);
}

void THuaJiaShouFeiFrm::ApplyDiagnosis(const QString &code, const QString &name)
{
    Edit_MenZhenZhenDuan->setText(name);
    Edit_MenZhenZhenDuan->setProperty("tagString", code);
}

// Loads the member data of a person into Label_HuiYuan, where MemberTypeCode and MemberRatio read
// it. The reset to non-member and 100 percent comes before both early returns, so a missing person
// or a non-member cannot inherit the ratio of the one before. A number of 0 or less means no
// person and skips the lookup.
void THuaJiaShouFeiFrm::XianShiHuiYuanXinXi(qint64 bingrensn)
{
    Label_HuiYuan->hide();
    Label_HuiYuan->clear();
    Label_HuiYuan->setProperty("tagString", _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    Label_HuiYuan->setProperty("tag", QVariant::fromValue(Money::fromInt(100)));
    MenuItem_ZhiXingHuiYuanJia->setText(m_zhiXingHuiYuanJiaCaption);
    if (bingrensn <= 0)
        return;
    QString name;
    QString code;
    Money ratio;
    MyDataModule->HuiYuan_HuoQuGeRenXinXi(int(bingrensn), name, code, ratio);
    if (code.trimmed() == _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan || code.trimmed().isEmpty())
        return;
    Label_HuiYuan->setText(name);
    Label_HuiYuan->setProperty("tagString", code);
    Label_HuiYuan->setProperty("tag", QVariant::fromValue(ratio));
    Label_HuiYuan->show();
    // The ratio is appended to the saved caption with two decimals, so a ratio of 85 appears as
    // 85.00 %.
    MenuItem_ZhiXingHuiYuanJia->setText(m_zhiXingHuiYuanJiaCaption
                                        + FormatText(QStringLiteral(" --%8.2f %%"), {ratio.toDouble()}));
}

QString THuaJiaShouFeiFrm::MemberTypeCode() const
{
    return Label_HuiYuan->property("tagString").toString();
}

Money THuaJiaShouFeiFrm::MemberRatio() const
{
    // The property must hold a Money, as XianShiHuiYuanXinXi stores it. With another type,
    // value<Money>() would return a default Money and not the 100 percent that stands for no
    // reduction.
    return Label_HuiYuan->property("tag").value<Money>();
}

// ---------------------------------------------------------------------------
// Total and split

void THuaJiaShouFeiFrm::JiSuanHeJiJinE()
{
    // Emptying the four fields first leaves them blank for an empty bill. Otherwise the person is
    // put down for the whole sum: a total of 120.00 goes into due and paid alike, and the outside
    // share stays blank until the cashier types a split.
    for (QLineEdit *e : {Edit_JinE_ZongJinE, Edit_JinE_SanFangYingFu, Edit_JinE_GeRenYingFu, Edit_JinE_GeRenShiFu})
        e->clear();
    if (FDMemTable_MXNR.IsEmpty())
        return;
    const QString total = FormatMoney(FDMemTable_MXNR.Total());
    Edit_JinE_ZongJinE->setText(total);
    Edit_JinE_GeRenYingFu->setText(total);
    Edit_JinE_GeRenShiFu->setText(total);
}

void THuaJiaShouFeiFrm::ComboBox_JinE_SanFangLeiXingChange()
{
    // Only the choice of no outside payer settles the split by itself, with 0 outside and the
    // total for the person. For the other choices the share is unknown, so the amounts stay until
    // the personal due is typed.
    if (ComboBox_JinE_SanFangLeiXing->currentText() != _dbFieldValue_FuKuan_A1_WuDiSanFang)
        return;
    Edit_JinE_SanFangYingFu->setText(FormatMoney(Money()));
    Edit_JinE_GeRenYingFu->setText(Edit_JinE_ZongJinE->text());
    Edit_JinE_GeRenShiFu->setText(Edit_JinE_ZongJinE->text());
}

// Recomputes the other amounts at each keystroke in the personal due. If the text yields no split,
// the field glows and the rest keeps its last values, so a half-typed number does no harm to them.
void THuaJiaShouFeiFrm::Edit_JinE_GeRenYingFuTyping()
{
    const bool outsidePayer = ComboBox_JinE_SanFangLeiXing->currentText() != _dbFieldValue_FuKuan_A1_WuDiSanFang;
    const std::optional<TBillSplit> split =
        TChargeBill::SplitForDue(Edit_JinE_ZongJinE->text(), Edit_JinE_GeRenYingFu->text(), outsidePayer);
    if (!split) {
        TjzqFunPack::AppendGlowEffect(Edit_JinE_GeRenYingFu, 2, kGold);
        return;
    }
    Edit_JinE_SanFangYingFu->setText(split->outsideDue);
    // Writes the text back only if the split changed it, since setText moves the cursor to the end
    // and would disturb typing in the middle of the number.
    if (Edit_JinE_GeRenYingFu->text() != split->personalDue)
        Edit_JinE_GeRenYingFu->setText(split->personalDue);
    Edit_JinE_GeRenShiFu->setText(split->personalPaid);
}

// ---------------------------------------------------------------------------
// Saving

bool THuaJiaShouFeiFrm::bringBack(QLineEdit *edit, const QString &message)
{
    TjzqFunPack::BaloonPopup(this, edit, message, TPlacement::Right);
    TjzqFunPack::AppendGlowEffect(edit, 2, kGold);
    return false;
}

// Goes through local checks, the checks of ChargePosting, a confirmation with the figures, and
// then the posting. A stop at an earlier stage leaves the bill unposted and still open to changes.
// The order is needed: the confirmation shows figures computed by Check, and nothing is posted
// before the cashier agrees.
void THuaJiaShouFeiFrm::Button_SaveClick()
{
    // Tested first, so a second click after a success cannot post the same bill twice.
    if (FDMemTable_MXNR.IsSaved()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_YiCunPan_ChongFu_Error);
        return;
    }
    if (FDMemTable_MXNR.IsEmpty() || ComboBox_YiShengXinXi->currentIndex() < 0)
        return;
    const Money total = FDMemTable_MXNR.Total();
    if (total.isZero()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE);
        return;
    }
    // With no outside payer the two due fields are overwritten from the bill itself, whatever they
    // showed. The paid amount is left alone, as the person may pay less than is due.
    if (ComboBox_JinE_SanFangLeiXing->currentText() == _dbFieldValue_FuKuan_A1_WuDiSanFang) {
        Edit_JinE_SanFangYingFu->setText(QStringLiteral("0.0"));
        Edit_JinE_GeRenYingFu->setText(FormatMoney(total));
    }
    // Each amount must read as one; the posting then checks them together.
    const std::optional<Money> outside = TChargeBill::AmountOf(Edit_JinE_SanFangYingFu->text());
    if (!outside || outside->isNegative()) {
        bringBack(Edit_JinE_SanFangYingFu, _ucsvHuaJiaShouFei_CunPan_JinEError_SanFangYingFu);
        return;
    }
    const std::optional<Money> due = TChargeBill::AmountOf(Edit_JinE_GeRenYingFu->text());
    if (!due || due->isNegative()) {
        bringBack(Edit_JinE_GeRenYingFu, _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenYingFu);
        return;
    }
    const std::optional<Money> paid = TChargeBill::AmountOf(Edit_JinE_GeRenShiFu->text());
    // Paying less than the due is allowed and the rest is owed, but paying more is refused. With
    // 100.00 due, 80.00 passes and 100.01 does not. Comparing whole cents avoids rounding
    // differences.
    if (!paid || paid->isNegative() || paid->cents() > due->cents()) {
        bringBack(Edit_JinE_GeRenShiFu, _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenShiFu);
        return;
    }

    ChargeRequest request;
    request.lines = FDMemTable_MXNR.PostingLines();
    request.BINGRENSN = Edit_XM->property("tag").toLongLong();
    request.XM = Edit_XM->text().trimmed();
    // No sex chosen (a payer whose sex is on file as neither) is stored empty.
    request.XB = ComboBox_XB->currentIndex() >= 0 ? ComboBox_XB->currentText() : QString();
    // An order bill takes doctor, department and order number from its first line. Other bills use
    // the doctor combo with the two values stored on its entry; the department was stored as text,
    // hence the toString.
    const bool orderBill = FDMemTable_MXNR.IsOrderBill();
    if (orderBill) {
        const TChargeBillRow &first = FDMemTable_MXNR.Rows().first();
        request.YISHENGSN = first.YISHENGSN;
        request.KESHISN = first.KESHISN;
        request.YIZHUJILUSN = first.YIZHUJILUSN;
    } else {
        request.YISHENGSN = ComboBox_YiShengXinXi->currentData().toLongLong();
        request.KESHISN = ComboBox_YiShengXinXi->currentData(Qt::UserRole + 1).toString().toLongLong();
    }
    request.FUKUAN_A1 = ComboBox_JinE_SanFangLeiXing->currentText();
    request.FUKUAN_A2 = ComboBox_JinE_GeRenFuKuanFangShi->currentText();
    request.outsideDue = *outside;
    request.personalDue = *due;
    request.personalPaid = *paid;
    request.YAOPINCAILIAOCHUKU = ComboBox_YaoPinWeiCaiChuKu->currentText();
    request.CHUKUDANLEIXING =
        orderBill ? _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia : _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia;
    request.SHOUFEIFANGSHI =
        orderBill ? _dbFieldValue_ShouFeiFangShi_YiZhuShouFei : _dbFieldValue_ShouFeiFangShi_JiDongShouFei;
    request.MENZHENZHENDUAN = Edit_MenZhenZhenDuan->text().trimmed();
    request.ICDBIANMA = Edit_MenZhenZhenDuan->property("tagString").toString().trimmed();

    const ChargeCheck check = ChargePosting::Check(request);
    if (!check.Accepted()) {
        // Each refusal is shown at the field that can cure it. Shares that do not add up point to
        // the personal due, because the outside share is read-only and follows from it. Refusals
        // that concern no amount field appear in a message box.
        switch (check.refusal) {
        case ChargeRefusal::OutsideDue:
            bringBack(Edit_JinE_SanFangYingFu, check.reason);
            break;
        case ChargeRefusal::PersonalPaid:
            bringBack(Edit_JinE_GeRenShiFu, check.reason);
            break;
        case ChargeRefusal::PersonalDue:
        case ChargeRefusal::SharesDoNotAddUp:
            bringBack(Edit_JinE_GeRenYingFu, check.reason);
            break;
        default:
            TjzqFunPack::MessageBox_Error(check.reason);
        }
        return;
    }
    const ChargeFigures &f = check.figures;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvHuaJiaShouFei_CunPan_KaiShiTiShi,
                                               {int(request.lines.size()), f.TOTAL.toDouble(), f.XJ_A2K2.toDouble(),
                                                f.Arrears().toDouble(), request.YAOPINCAILIAOCHUKU}),
                                    [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;

    const ChargeOutcome outcome = ChargePosting::Post(*MyDataModule, *m_pUSD, request);
    // The stock feedback is stored before success is tested, because a failed posting can carry
    // reasons per line. The showBill call in either branch makes them visible in the last column.
    FDMemTable_MXNR.SetStockFeedback(outcome.stockFeedback);
    if (!outcome.Succeeded()) {
        // The slip number goes back to -1, so the bill does not pass for saved and can be
        // corrected and posted again.
        FDMemTable_MXNR.m_CurrentShouFeiDanJuHao = -1;
        showBill();
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvHuaJiaShouFei_CunPan_ShiBai, {OneClickChargeData::FailureReason(outcome)}));
        return;
    }
    FDMemTable_MXNR.m_CurrentShouFeiDanJuHao = outcome.SHOUFEIDANJUHAO;
    // A posting can change the stock, so the catalogue is marked stale and read again at the next
    // key in the search box.
    m_b3MLAlreadyLoaded = false;
    // showBill is used rather than afterBillChange, which would put the total back into the amount
    // fields and hide the split that was just posted.
    showBill();
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

// ---------------------------------------------------------------------------
// Printing and closing

void THuaJiaShouFeiFrm::Button_DaYinClick()
{
    PopupMenu_DaYin->popup(Button_DaYin->mapToGlobal(QPoint(0, Button_DaYin->height())));
}

void THuaJiaShouFeiFrm::MenuItem11Click()
{
    // Printing works from the slip number of the posting, which an unsaved bill does not have.
    if (!FDMemTable_MXNR.IsSaved()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_DY_WeiCunPan);
        return;
    }
    if (!FDMemTable_MXNR.IsEmpty())
        Frame_PRN_ShouFeiDan1->DaYinShouFeiDan(m_pUSD, FDMemTable_MXNR.m_CurrentShouFeiDanJuHao);
}

void THuaJiaShouFeiFrm::MenuItem13Click()
{
    Frame_PRN_ShouFeiDan1->SheJiShouFeiDan(m_pUSD);
}

void THuaJiaShouFeiFrm::MenuItem14Click()
{
    if (!FDMemTable_MXNR.IsSaved()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_DY_WeiCunPan);
        return;
    }
    if (!FDMemTable_MXNR.IsEmpty())
        TFrame_PRN_ShouFeiDan::TaoDaFaPiao(m_pUSD, FDMemTable_MXNR.m_CurrentShouFeiDanJuHao, nullptr);
}

void THuaJiaShouFeiFrm::MenuItem16Click()
{
    TJiDaFaPiaoTaoDaGeShiFrm dialog(nullptr);
    dialog.exec();
}

void THuaJiaShouFeiFrm::Button_ExitClick()
{
    close();
}

// Closing an unsaved bill with lines needs a yes. Ignoring the event keeps the window open, while
// accepting it destroys the window and the bill with it, since WA_DeleteOnClose is set.
void THuaJiaShouFeiFrm::closeEvent(QCloseEvent *event)
{
    if (FDMemTable_MXNR.IsEmpty() || FDMemTable_MXNR.IsSaved()) {
        event->accept();
        return;
    }
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(_ucsvHuaJiaShouFei_TuiChu_TiShi, [&](int result) { yes = result == mrYes; });
    if (yes)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------
// The bill's menu and its price actions

void THuaJiaShouFeiFrm::PopupMenu_ShouFeiLieBiaoPopup()
{
    // With no current line the captions show dots. Removing a line and changing its quantity are
    // open in ad hoc mode only, because the lines of an order are charged as a whole.
    const int line = CurrentLine();
    const QString name = line >= 0 ? FDMemTable_MXNR.Rows()[line].MC.trimmed() : QStringLiteral("...");
    MenuItem_DangQianXiangMu->setText(name);
    MenuItem_DanGe_DangQianXiangMu->setText(name);
    MenuItem_JiDongShouFei_TiChu->setEnabled(AdHocMode());
    MenuItem_JiDongShouFei_TiaoZhengShuLiang->setEnabled(AdHocMode());
}

// Turns an answer of the bill into a message. Only a saved bill and a special price have one; the
// other answers are passed over in silence. The name matters only for the special price message.
void THuaJiaShouFeiFrm::refuse(TBillAnswer answer, const QString &name)
{
    switch (answer) {
    case TBillAnswer::Saved:
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_YiCunPan_Error);
        break;
    case TBillAnswer::SpecialPrice:
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvTeJiaGuanHu_JinZhiZheKouTiXing, {name}));
        break;
    default:
        break;
    }
}

void THuaJiaShouFeiFrm::stepTrackBarLabel(QLabel *label, int percent)
{
    label->setText(_ucsvHuaJiaShouFei_TiaoJia_Trackbar_TiShi + QString::number(percent) + QLatin1Char('%'));
}

void THuaJiaShouFeiFrm::TrackBar_DanGeZheKouBiLiTracking()
{
    const int p = TrackBar_DanGeZheKouBiLi->value();
    stepTrackBarLabel(Label_DanGeZheKouBiLi, p);
    if (FDMemTable_MXNR.IsEmpty())
        return;
    const TBillAnswer a = FDMemTable_MXNR.ApplyPercent(CurrentLine(), p);
    // Only a saved bill raises a message. This runs at each step of a drag, so a line with a
    // special price is left unchanged without a box popping up at every step.
    if (a == TBillAnswer::Saved)
        refuse(a);
    else if (a == TBillAnswer::Done)
        afterBillChange();
}

void THuaJiaShouFeiFrm::TrackBar_PiLiangKouBiLiTracking()
{
    const int p = TrackBar_PiLiangKouBiLi->value();
    stepTrackBarLabel(Label_PiLiangZheKouBiLi, p);
    if (FDMemTable_MXNR.IsEmpty())
        return;
    const TBillAnswer a = FDMemTable_MXNR.ApplyPercentToAll(p);
    if (a == TBillAnswer::Saved) {
        refuse(a);
        return;
    }
    if (a == TBillAnswer::Done) {
        afterBillChange();
        // After a change to the whole bill the last line is made current, in place of the line
        // showBill had kept.
        SetCurrentLine(int(FDMemTable_MXNR.Rows().size()) - 1);
    }
}

void THuaJiaShouFeiFrm::MenuItem_TiaoJia_HuiFuYuanJiaClick()
{
    // Either right is enough to go back to the list price: the general one for price changes or
    // the one for member prices. Only when both are missing is the action refused.
    if (!m_pUSD->HasRight(_TQuanXian_Rec::ShouFeiShiTiaoJia) && !m_pUSD->HasRight(_TQuanXian_Rec::ShouFeiShiHuiYuanJia)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::ShouFeiShiTiaoJia));
        return;
    }
    const int line = CurrentLine();
    if (line < 0)
        return;
    const TBillAnswer a = FDMemTable_MXNR.RestoreListPrice(line);
    if (a == TBillAnswer::Done)
        afterBillChange();
    else
        refuse(a, FDMemTable_MXNR.Rows()[line].MC.trimmed());
}

void THuaJiaShouFeiFrm::MenuItem_TiaoJia_ShuRuZhiXingJiaClick()
{
    if (!m_pUSD->HasRight(_TQuanXian_Rec::ShouFeiShiTiaoJia)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::ShouFeiShiTiaoJia));
        return;
    }
    const int line = CurrentLine();
    if (line < 0)
        return;
    // Saved state and special price are checked before the input box opens, so the cashier is not
    // asked for a price that could not be applied.
    if (FDMemTable_MXNR.IsSaved()) {
        refuse(TBillAnswer::Saved);
        return;
    }
    // A copy, not a reference: the values are used again around a modal box, and the copy does not
    // depend on the bill's row storage staying in place.
    const TChargeBillRow row = FDMemTable_MXNR.Rows()[line];
    const QString name = row.MC.trimmed();
    if (row.SHIFOUTEJIA) {
        refuse(TBillAnswer::SpecialPrice, name);
        return;
    }
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Float, row.DJ_K2.toDouble(), QVariant(),
                                FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_LuRuJiaGe, {name}), jzqUParam)
        != mrOk)
        return;
    const std::optional<Money> price = Money::parse(inputText(jzqUParam));
    // Text that is no amount is treated like zero or a negative price and gets the same message.
    if (!price || *price <= Money()) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_LuRuJiaGeCuoWu, {name}));
        return;
    }
    if (FDMemTable_MXNR.SetPrice(line, *price) == TBillAnswer::Done)
        afterBillChange();
}

void THuaJiaShouFeiFrm::MenuItem_ZheKouHouJinEClick()
{
    if (FDMemTable_MXNR.IsEmpty())
        return;
    if (FDMemTable_MXNR.IsSaved()) {
        refuse(TBillAnswer::Saved);
        return;
    }
    // Special prices are fixed, so a reduction can come only out of the ordinary lines. The box
    // proposes the special amount plus the ordinary lines at list price: 30.00 and 100.00 give
    // 130. The special amount is kept for the messages that explain why a sum was refused.
    const Money st = FDMemTable_MXNR.SpecialAmount();
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Float, (st + FDMemTable_MXNR.OrdinaryListAmount()).toDouble(), QVariant(),
                                _ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE, jzqUParam)
        != mrOk)
        return;
    const std::optional<Money> amount = Money::parse(inputText(jzqUParam));
    // Unreadable input is mapped to NotPositive, so it gets the message for a sum that is not
    // above zero and SetWholeBillAmount is not called.
    switch (amount ? FDMemTable_MXNR.SetWholeBillAmount(*amount) : TBillAnswer::NotPositive) {
    case TBillAnswer::Done:
        afterBillChange();
        break;
    case TBillAnswer::NotPositive:
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE_CuoWu1);
        break;
    case TBillAnswer::BelowSpecialAmount:
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE_CuoWu2, {st.toDouble()}));
        break;
    case TBillAnswer::NothingToShare:
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE_CuoWu3, {st.toDouble()}));
        break;
    default:
        break;
    }
}

void THuaJiaShouFeiFrm::MenuItem_TiaoJia_B_HuiFuYuanJiaClick()
{
    if (!m_pUSD->HasRight(_TQuanXian_Rec::ShouFeiShiTiaoJia) && !m_pUSD->HasRight(_TQuanXian_Rec::ShouFeiShiHuiYuanJia)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::ShouFeiShiTiaoJia));
        return;
    }
    const TBillAnswer a = FDMemTable_MXNR.RestoreAllListPrices();
    if (a == TBillAnswer::Done)
        afterBillChange();
    else
        refuse(a);
}

void THuaJiaShouFeiFrm::MenuItem_ZhiXingHuiYuanJiaClick()
{
    if (!m_pUSD->HasRight(_TQuanXian_Rec::ShouFeiShiHuiYuanJia)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::ShouFeiShiHuiYuanJia));
        return;
    }
    // A saved bill and a non-member: nothing happens.
    if (FDMemTable_MXNR.IsSaved() || MemberTypeCode() == _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan)
        return;
    // Applies the ratio of the current member, as last loaded by XianShiHuiYuanXinXi. If the bill
    // answers anything but Done, nothing is redrawn and the typed amounts stay.
    if (FDMemTable_MXNR.ApplyMemberRatio(MemberRatio()) == TBillAnswer::Done)
        afterBillChange();
}

// ---------------------------------------------------------------------------
// Item entry

QString THuaJiaShouFeiFrm::Get3MLJianSuoFilter(const QString &text)
{
    // The text is matched as it stands: no character of it is a wildcard.
    return text.toUpper();
}

void THuaJiaShouFeiFrm::showPopup(bool show)
{
    if (!show) {
        Popup_3ML->hide();
        return;
    }
    // The popup is a child of the window and outside its layout, so its place is worked out here
    // each time from the lower edge of the search box. It is at least 760 wide, and raise puts it
    // above the grid it covers.
    const QPoint below = Edit_3MLJianSuo->mapTo(this, QPoint(0, Edit_3MLJianSuo->height()));
    Popup_3ML->setGeometry(below.x(), below.y(), std::max(760, Edit_3MLJianSuo->width()), 360);
    Popup_3ML->raise();
    Popup_3ML->show();
}

// Reads a new snapshot that respects the in-stock switch. The flag is cleared when the switch
// changes or a posting succeeds, and Edit_3MLJianSuoKeyUp calls this when it finds the flag
// cleared.
void THuaJiaShouFeiFrm::load3ML()
{
    FDMT_3ML->Load(MyDataModule->ReadOrderCatalogue(CheckBox_ZhiXianShiYouKuCunYaoCai->isChecked()));
    m_b3MLAlreadyLoaded = true;
}

// Splits the work between press and release. A press of Up or Down moves the current row, which
// lets a held key repeat; releases go to Edit_3MLJianSuoKeyUp, which by then sees the finished
// text in the box.
bool THuaJiaShouFeiFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_3MLJianSuo) {
        if (event->type() == QEvent::KeyRelease) {
            Edit_3MLJianSuoKeyUp(static_cast<QKeyEvent *>(event)->key());
        } else if (event->type() == QEvent::KeyPress && Popup_3ML->isVisible() && m_b3MLAlreadyLoaded) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up) {
                const int rows = FDMT_3ML->rowCount();
                int row = StringGrid_3MLJianSuo->currentIndex().row();
                // No current row counts as -1, so Down gives 0 and Up gives -2, clamped to 0: both
                // land on the first row. The inner max keeps the upper bound from falling below
                // the lower one when the list is empty, which std::clamp does not allow.
                row = std::clamp(row + (key == Qt::Key_Down ? 1 : -1), 0, std::max(0, rows - 1));
                if (rows > 0)
                    StringGrid_3MLJianSuo->setCurrentIndex(FDMT_3ML->index(row, 2));
                // The press is consumed even with an empty list, so the arrow keys do not reach
                // the search box while the popup is open.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void THuaJiaShouFeiFrm::Edit_3MLJianSuoKeyUp(int key)
{
    if (!m_b3MLAlreadyLoaded)
        load3ML();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter has two meanings: with the popup open it adds the current row, and with the popup
        // closed it opens it. An open popup without rows ignores the key.
        if (Popup_3ML->isVisible() && FDMT_3ML->rowCount() > 0) {
            showPopup(false);
            JiDongShouFei_TianJiaXiangMu();
        } else if (!Popup_3ML->isVisible()) {
            showPopup(true);
        }
        return;
    case Qt::Key_Escape:
        showPopup(false);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The move was already done on the press. Falling through to the filter would put the
        // selection back on the first row at each release.
        return;
    default:
        break;
    }
    StringGrid_3MLJianSuo->setUpdatesEnabled(false);
    // Reached by other keys too, which filter again and select the first match, so typing and then
    // Enter adds the top row. Column 2 is the name.
    FDMT_3ML->SetFilter(Get3MLJianSuoFilter(Edit_3MLJianSuo->text().trimmed()));
    StringGrid_3MLJianSuo->setUpdatesEnabled(true);
    if (FDMT_3ML->rowCount() > 0)
        StringGrid_3MLJianSuo->setCurrentIndex(FDMT_3ML->index(0, 2));
    if (!Popup_3ML->isVisible())
        showPopup(true);
}

void THuaJiaShouFeiFrm::CheckBox_ZhiXianShiYouKuCunYaoCaiChange()
{
    // Only marks the snapshot as stale; the rows on show stay until the next key in the search box
    // reads the catalogue again. The new state is written to the configuration at once, and the
    // constructor restores it from there.
    m_b3MLAlreadyLoaded = false;
    if (IniCfgDataModule) {
        IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::KaiYiZhu_ShouFei_XianShiYouKuCun,
                                                 CheckBox_ZhiXianShiYouKuCunYaoCai->isChecked() ? 1 : 0);
        IniCfgDataModule->FlushAndClose();
    }
}

qint64 THuaJiaShouFeiFrm::newLineId()
{
    return m_data.NewBillLineId();
}

// Adds a catalogue item to the bill after asking for the quantity. A row of 0 or more comes from a
// double click; a negative one means the current row of the popup. A saved bill, a stale
// catalogue, an invalid row or a cancelled box ends it with the bill unchanged.
void THuaJiaShouFeiFrm::JiDongShouFei_TianJiaXiangMu(int catalogueRow)
{
    if (FDMemTable_MXNR.IsSaved()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_YiCunPan_Error);
        return;
    }
    if (!m_b3MLAlreadyLoaded)
        return;
    const int row = catalogueRow >= 0 ? catalogueRow : StringGrid_3MLJianSuo->currentIndex().row();
    const TOrderCatalogueItem *found = FDMT_3ML->Item(row);
    if (!found)
        return;
    // Copied because the pointer refers into the model, and the input box runs its own event loop
    // in which a reload of the catalogue would leave the pointer dangling.
    const TOrderCatalogueItem item = *found;
    const QString name = item.MC.trimmed();
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Integer, item.MRYL, QVariant(),
                                FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_LuRuYongLiang, {name, item.DW.trimmed()}),
                                jzqUParam)
        != mrOk)
        return;
    bool ok = false;
    const int quantity = inputText(jzqUParam).toInt(&ok);
    // The quantity must be a whole number above zero; text that does not convert is refused like
    // 0.
    if (!ok || quantity <= 0) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_LuRuShuLiangCuoWu, {name}));
        return;
    }
    const Money special = MyDataModule->SanDaMulu_TeJiaHuoQuJinE(item.MLSN);
    // The line id is passed as a function, so the bill can draw one at the point where it needs it
    // instead of the caller reserving it beforehand.
    if (FDMemTable_MXNR.AddItem(item, quantity, special, [this] { return newLineId(); }) == TBillAnswer::Done) {
        afterBillChange();
        SetCurrentLine(int(FDMemTable_MXNR.Rows().size()) - 1);
    }
    // The old search text stays but is selected, so the next item can be typed straight over it.
    Edit_3MLJianSuo->selectAll();
    Edit_3MLJianSuo->setFocus();
}

void THuaJiaShouFeiFrm::Button_JiDongShouFei_TiChuXiangMuClick()
{
    if (FDMemTable_MXNR.IsSaved()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_YiCunPan_Error);
        return;
    }
    const int line = CurrentLine();
    // Lines that came from an order cannot be taken out one by one. The handler serves both the
    // button and the menu entry, so it does not rely on either being disabled.
    if (line < 0 || FDMemTable_MXNR.Rows()[line].IsOrderLine())
        return;
    const TChargeBillRow &r = FDMemTable_MXNR.Rows()[line];
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_TiChu_TiShi,
                                               {r.MC.trimmed(), r.GG.trimmed(), r.DW.trimmed(), r.SL,
                                                r.XJ_K2().toDouble()}),
                                    [&](int result) { yes = result == mrYes; });
    // RemoveLine uses the index taken before the question, so the selected line is fixed at that
    // moment. The reference r must not be used after this call, since the row it refers to is
    // gone.
    if (yes && FDMemTable_MXNR.RemoveLine(line) == TBillAnswer::Done)
        afterBillChange();
}

void THuaJiaShouFeiFrm::MenuItem_JiDongShouFei_TiaoZhengShuLiangClick()
{
    const int line = CurrentLine();
    if (line < 0 || FDMemTable_MXNR.IsSaved() || FDMemTable_MXNR.Rows()[line].IsOrderLine())
        return;
    const TChargeBillRow r = FDMemTable_MXNR.Rows()[line];
    const QString name = r.MC.trimmed();
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Integer, r.SL, QVariant(),
                                FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_LuRuYongLiang, {name, r.DW.trimmed()}),
                                jzqUParam)
        != mrOk)
        return;
    bool ok = false;
    const int quantity = inputText(jzqUParam).toInt(&ok);
    // Text that is no whole number is passed on as 0. An answer other than Done leads to the
    // quantity message and leaves the grid and the amounts as they are.
    if (FDMemTable_MXNR.SetQuantity(line, ok ? quantity : 0) == TBillAnswer::Done)
        afterBillChange();
    else
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvHuaJiaShouFei_JiDongShouFei_LuRuShuLiangCuoWu, {name}));
}

void THuaJiaShouFeiFrm::Button_SaoMiaoClick()
{
    if (FDMemTable_MXNR.IsSaved()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuaJiaShouFei_YiCunPan_Error);
        return;
    }
    // The scan dialog works on a list made from the bill, not on the bill itself, so cancelling
    // leaves the bill unchanged. The inner block destroys the dialog before the accepted list
    // replaces the lines.
    QVector<_TSaoMiaoJieGuoRec> list = FDMemTable_MXNR.ScanList();
    {
        TTiaoMaSaoMiaoFrm dialog(this, m_pUSD, list);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    if (FDMemTable_MXNR.ReplaceFromScan(list, [this] { return newLineId(); }) == TBillAnswer::Done)
        afterBillChange();
}
