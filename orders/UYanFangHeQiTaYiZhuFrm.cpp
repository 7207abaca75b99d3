/*
 * Runs the window in which a user keeps three kinds of order templates, one page each: herbal
 * prescriptions, single common items and collected whole orders. A page reads the user's rows
 * through MyDataModule into a memory data set, which a link object shows in a grid; on the first
 * and third page a move of the current row refills the details beside the list. Changes follow one
 * course: take the key of the current row, ask the user, write to the database, report a failure,
 * then reload. The data sets are not edited in place, so the lists show what was read back.
 */
#include "UYanFangHeQiTaYiZhuFrm.h"
#include "UOrderWindowParts.h"

#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UOrderData.h"
#include "UOrderSheetWidgets.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

// Points at the window constructed last and goes back to null when that one is destroyed. Check it
// for null before use, as the window deletes itself on closing.
TYanFangHeQiTaYiZhuFrm *YanFangHeQiTaYiZhuFrm = nullptr;

namespace {

// Makes a named push button that Enter does not trigger by default; the tooltip is set only when a
// hint is given, so callers may leave the last argument out.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint = QString())
{
    auto *b = Named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Makes the fields that only show a value of the current row or the chosen item. Their text is set
// by code, while the user can still select and copy it.
QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *e = Named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

// Turns a stored flag into the text of its cell. False and null both give an empty cell, so the
// grid does not tell a missing flag from one that is off.
QString checkText(const QVariant &v)
{
    return v.toBool() ? QStringLiteral("√") : QString();
}

// A null date gives an empty cell; other values are cut down to year, month and day, without a
// time.
QString dateText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Expects the raw integer of a Money value, as BindSourceDB_ZhengDanYiZhuSubDataSourceDataChange
// puts it in with raw(). Handing it an amount in ordinary currency units would show a wrong price.
// Null gives an empty cell, while a raw zero is still formatted as a price.
QString priceText(const QVariant &raw)
{
    return raw.isNull() ? QString() : FormatMoney(Money::fromRaw(raw.toLongLong()), QStringLiteral("#0.000"));
}

// Creates an empty data set owned by the window. The order of the fields given here is the order
// in which AppendRecord takes its values and the order of the matching enum below, so the three
// must be changed together.
TMemDataSet *dataSet(QObject *owner, const char *name, const QVector<TMemField> &fields)
{
    auto *d = Named(new TMemDataSet(owner), name);
    d->SetFields(fields);
    return d;
}

// Joins a data set to the grid that shows it. A column gives its title, the name of the field and
// its width; the field name must be one from the list passed to dataSet. Fields without a column
// stay readable by code, which is how the keys are kept out of sight.
TLinkGridToDataSource *link(QObject *owner, TMemDataSet *data, QTableView *grid, const QVector<TLinkGridColumn> &columns)
{
    auto *l = new TLinkGridToDataSource(owner);
    l->SetDataSource(data);
    l->SetColumns(columns);
    l->SetGridControl(grid);
    return l;
}

// The row whose field holds the key, or -1.
int rowOf(const TMemDataSet *d, int field, qint64 key)
{
    // Scans from the top and stops at the first match. Callers pass -1 when there is no row to
    // return to; it matches nothing, because the keys handed out on creation are accepted only
    // when they are above zero.
    for (int r = 0; r < d->RecordCount(); ++r)
        if (d->Value(r, field).toLongLong() == key)
            return r;
    return -1;
}

// The pinyin initials of a name as stored: the column holds 20.
QString initials(const QString &name)
{
    // A name that yields 25 initials is cut to its first 20, so that a long name still fits the
    // column.
    return TjzqFunPack::jzqGetHZPinYin(name).left(20);
}

// A write that changed nothing says so; the list shows what is stored.
void written(bool ok)
{
    // Only reports. The callers reload their list after this call whether the write succeeded or
    // not, so a row the write left alone appears again with its stored values.
    if (!ok)
        ShowOperationFailed();
}

// Fields of the lists, in their order.
enum YanFangField { yfLIUSHUISN, yfGONGXIANG, yfZIDINGFENLEI, yfMINGCHENG, yfYONGFA, yfBZXX, yfJIANLIRIQI };
// Positions in FDQuery_YanFangYaoPin, counted from 0: ypMC is 1, the second field. ypMINGXIJILUSN
// has no grid column and serves as the key when a herb is deleted.
enum YaoPinField { ypISLOCKED, ypMC, ypGG, ypYONGLIANG, ypDW, ypCAOYAOPAOZHI, ypMINGXIJILUSN };
// Positions in FDQuery_ChangYongYao. The first ten, 0 to 9, are shown in the grid; cyLIUSHUISN
// (10), cyMINGXIJILUSN (11) and cyMINGCHENG (12) are not. Two different keys are in use: deleting
// goes by cyLIUSHUISN, while finding a row again after a reload goes by cyMINGXIJILUSN.
enum ChangYongField {
    cyISLOCKED, cyYIZHUFENLEI, cyGONGXIANG, cyZIDINGFENLEI, cyMC, cyGG, cyYONGLIANG, cyDW, cyYONGFA, cyJIANLIRIQI,
    cyLIUSHUISN, cyMINGXIJILUSN, cyMINGCHENG
};
// Positions in FDQuery_ZhengDanYiZhu. zdYIZHUJILUSN is the key and has no column; zdBZXX has none
// either, since the remark is shown in the memo beside the list.
enum ZhengDanField { zdGONGXIANG, zdZIDINGFENLEI, zdMINGCHENG, zdJIANLIRIQI, zdYIZHUJILUSN, zdBZXX };

} // namespace

// Builds the whole window and then loads its three lists. The user data is kept as a pointer and
// used in reads and writes as long as the window lives, so it must outlive the window.
TYanFangHeQiTaYiZhuFrm::TYanFangHeQiTaYiZhuFrm(QWidget *Owner, TmyUserSecurityData *usd) : QWidget(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("YanFangHeQiTaYiZhuFrm"));
    // Makes this a window of its own even when it has an Owner; without the flag it would be drawn
    // inside the owner as a child.
    setWindowFlags(Qt::Window);
    // Closing destroys the object, so a pointer to it held elsewhere dangles afterwards; the
    // global one is reset by the destructor.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("验方和常用医嘱配置管护"));
    resize(1100, 680);
    YanFangHeQiTaYiZhuFrm = this;

    auto *layout = new QVBoxLayout(this);
    auto *pages = Named(new QWidget(this), "Layout_AnNiu");
    auto *top = new QHBoxLayout(pages);
    top->setContentsMargins(0, 0, 0, 0);
    CornerButton_YanFang = button(pages, "CornerButton_YanFang", QStringLiteral("中药验方配置"));
    CornerButton_ChangYongYiZhu = button(pages, "CornerButton_ChangYongYiZhu", QStringLiteral("常用医嘱条目配置"));
    CornerButton_ZhengDanYiZhu = button(pages, "CornerButton_ZhengDanYiZhu", QStringLiteral("我收藏的整单医嘱"));
    // Checkable, so that the pressed button marks the page in view. They are not in a button
    // group; switchTo keeps just one of them down.
    for (QPushButton *b : {CornerButton_YanFang, CornerButton_ChangYongYiZhu, CornerButton_ZhengDanYiZhu}) {
        b->setCheckable(true);
        b->setMinimumWidth(150);
        top->addWidget(b);
    }
    top->addStretch(1);
    Button_Exit = button(this, "Button_Exit", QStringLiteral("退出"));
    // Joining this layout moves the button from the window to the pages widget, which makes it a
    // sibling of the three page buttons.
    top->addWidget(Button_Exit);
    layout->addWidget(pages);
    connect(CornerButton_YanFang, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::CornerButton_YanFangClick);
    connect(CornerButton_ChangYongYiZhu, &QPushButton::clicked, this,
            &TYanFangHeQiTaYiZhuFrm::CornerButton_ChangYongYiZhuClick);
    connect(CornerButton_ZhengDanYiZhu, &QPushButton::clicked, this,
            &TYanFangHeQiTaYiZhuFrm::CornerButton_ZhengDanYiZhuClick);
    connect(Button_Exit, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button_ExitClick);

    // Stays hidden and is not used for typing. It only holds the list of preparations that
    // Button_YanFang_JiaYaoPinClick offers in an input box.
    ComboEdit_CaoYaoPaoZhi = Named(new TComboEdit(this), "ComboEdit_CaoYaoPaoZhi");
    // The order counts: the input box answers with an index into this list, and index 0 is taken
    // as no preparation. New entries may go anywhere after the first.
    ComboEdit_CaoYaoPaoZhi->SetItems({QStringLiteral("(无炮制)"), QStringLiteral("碾碎"), QStringLiteral("先煎"),
                                      QStringLiteral("后下"), QStringLiteral("包煎"), QStringLiteral("烊化"),
                                      QStringLiteral("冲服"), QStringLiteral("吞服"), QStringLiteral("打碎"),
                                      QStringLiteral("另包"), QStringLiteral("另煎")});
    ComboEdit_CaoYaoPaoZhi->hide();

    TabControl1 = Named(new QStackedWidget(this), "TabControl1");
    // The pages are created without a parent; adding them to the stacked widget below gives them
    // their owner.
    TabItem_YanFang = buildPrescriptionPage();
    TabItem_ChangYongYiZhu = buildCommonItemPage();
    TabItem_ZhengDanYiZhu = buildCollectionPage();
    TabControl1->addWidget(TabItem_YanFang);
    TabControl1->addWidget(TabItem_ChangYongYiZhu);
    TabControl1->addWidget(TabItem_ZhengDanYiZhu);
    layout->addWidget(TabControl1, 1);
    // setChecked does not emit clicked, so no page change runs here. None is needed, as a stacked
    // widget shows the page added first.
    CornerButton_YanFang->setChecked(true);

    // Loading comes last because the refresh methods write into the data sets and detail fields
    // made by the page builders. There is no earlier row to go back to, hence -1.
    refreshYanFang(-1);
    refreshChangYongYao(-1);
    refreshZhengDanYiZhu(-1);
}

// The test matters when a second window was opened meanwhile: the global then points at the newer
// one, and closing the older one must not clear it.
TYanFangHeQiTaYiZhuFrm::~TYanFangHeQiTaYiZhuFrm()
{
    if (YanFangHeQiTaYiZhuFrm == this)
        YanFangHeQiTaYiZhuFrm = nullptr;
}

// Builds the herbal prescription page: the searchable list with its menu on the left, the details
// and herbs of the current row on the right. The row-change signal is connected before the right
// side exists, so FDQuery_YanFang must stay unopened until this method has returned.
QWidget *TYanFangHeQiTaYiZhuFrm::buildPrescriptionPage()
{
    auto *page = Named(new QWidget, "TabItem_YanFang");
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *bar = new QHBoxLayout;
    Edit_YanFangJianSuo = Named(new QLineEdit(page), "Edit_YanFangJianSuo");
    Edit_YanFangJianSuo->setPlaceholderText(QStringLiteral("智能检索验方"));
    Edit_YanFangJianSuo->setMaxLength(kTemplateSearchTextMax);
    // textChanged fires on each edit of the text, so every keystroke reads the list from the
    // database again.
    connect(Edit_YanFangJianSuo, &QLineEdit::textChanged, this, &TYanFangHeQiTaYiZhuFrm::Edit_YanFangJianSuoChangeTracking);
    Button_JianLiYanFang = button(page, "Button_JianLiYanFang", QStringLiteral("创建验方"));
    Button_YanFangGuanHu = button(page, "Button_YanFangGuanHu", QStringLiteral("验方管护"));
    connect(Button_JianLiYanFang, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button_JianLiYanFangClick);
    connect(Button_YanFangGuanHu, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button_YanFangGuanHuClick);
    bar->addWidget(Edit_YanFangJianSuo, 1);
    bar->addWidget(Button_JianLiYanFang);
    bar->addWidget(Button_YanFangGuanHu);
    left->addLayout(bar);

    PopupMenu_YanFangGuanHu = Named(new QMenu(this), "PopupMenu_YanFangGuanHu");
    // A disabled entry that serves as the heading of the menu.
    PopupMenu_YanFangGuanHu->addAction(QStringLiteral("当前验方管护"))->setEnabled(false);
    PopupMenu_YanFangGuanHu->addSeparator();
    // Adds a menu entry, stores its action in the member passed by reference and connects it. The
    // lambda is used only while the page is built, but the connections it makes last as long as
    // the window.
    auto entry = [this](QMenu *menu, QAction *&member, const char *name, const QString &text, void (TYanFangHeQiTaYiZhuFrm::*slot)()) {
        member = Named(menu->addAction(text), name);
        connect(member, &QAction::triggered, this, slot);
    };
    entry(PopupMenu_YanFangGuanHu, MenuItem_YanFang_XiuGaiMingCheng, "MenuItem_YanFang_XiuGaiMingCheng",
          QStringLiteral("修改验方名称"), &TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiMingChengClick);
    entry(PopupMenu_YanFangGuanHu, MenuItem_YanFang_XiuGaiFenLei, "MenuItem_YanFang_XiuGaiFenLei",
          QStringLiteral("修改验方自定分类"), &TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiFenLeiClick);
    entry(PopupMenu_YanFangGuanHu, MenuItem_YanFang_XiuGaiYongFa, "MenuItem_YanFang_XiuGaiYongFa",
          QStringLiteral("修改验方用法"), &TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiYongFaClick);
    entry(PopupMenu_YanFangGuanHu, MenuItem_YanFang_XiuGaiBeiZhuXinXi, "MenuItem_YanFang_XiuGaiBeiZhuXinXi",
          QStringLiteral("修改验方备注信息"), &TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiBeiZhuXinXiClick);
    PopupMenu_YanFangGuanHu->addSeparator();
    entry(PopupMenu_YanFangGuanHu, MenuItem_YanFang_GongXiang, "MenuItem_YanFang_GongXiang",
          QStringLiteral("共享/取消共享  给其他操作员使用"), &TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_GongXiangClick);
    PopupMenu_YanFangGuanHu->addSeparator();
    entry(PopupMenu_YanFangGuanHu, MenuItem_ShanChuYanFang, "MenuItem_ShanChuYanFang", QStringLiteral("删除当前验方"),
          &TYanFangHeQiTaYiZhuFrm::MenuItem_ShanChuYanFangClick);

    // LIUSHUISN is kept as the key that CurrentYanFang reads and is left out of the grid columns
    // below.
    FDQuery_YanFang = dataSet(this, "FDQuery_YanFang",
                              {{QStringLiteral("LIUSHUISN"), QMetaType::LongLong},
                               {QStringLiteral("GONGXIANG"), QMetaType::Bool, QString(), checkText},
                               {QStringLiteral("ZIDINGFENLEI")},
                               {QStringLiteral("MINGCHENG")},
                               {QStringLiteral("YONGFA")},
                               {QStringLiteral("BZXX")},
                               {QStringLiteral("JIANLIRIQI"), QMetaType::QDate, QString(), dateText}});
    StringGrid_YanFang = ListGrid(page, "StringGrid_YanFang");
    StringGrid_YanFang->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a table view the signal gives its position in viewport coordinates, so the viewport does
    // the mapping; mapping through the grid itself would shift the menu by the height of the
    // header. The entries work on the current record, not on the point that was clicked.
    connect(StringGrid_YanFang, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_YanFangGuanHu->popup(StringGrid_YanFang->viewport()->mapToGlobal(at)); });
    m_yanFangLink = link(this, FDQuery_YanFang, StringGrid_YanFang,
                         {{QStringLiteral("共享"), QStringLiteral("GONGXIANG"), 40},
                          {QStringLiteral("自定分类"), QStringLiteral("ZIDINGFENLEI"), 90},
                          {QStringLiteral("中药验方名称"), QStringLiteral("MINGCHENG"), 150},
                          {QStringLiteral("用法"), QStringLiteral("YONGFA"), 150},
                          {QStringLiteral("备注信息"), QStringLiteral("BZXX"), 120},
                          {QStringLiteral("建立日期"), QStringLiteral("JIANLIRIQI"), 90}});
    // Moving to another row refills the name, category, remark and herbs on the right.
    connect(FDQuery_YanFang, &TMemDataSet::RecNoChanged, this, &TYanFangHeQiTaYiZhuFrm::BindSourceDB_YanFangSubDataSourceDataChange);
    left->addWidget(StringGrid_YanFang, 1);
    h->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    auto *names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("验方名称"), page));
    Edit_YanFangMingCheng = readOnly(page, "Edit_YanFangMingCheng");
    names->addWidget(Edit_YanFangMingCheng, 2);
    names->addWidget(new QLabel(QStringLiteral("分类"), page));
    Edit_YanFangFenLei = readOnly(page, "Edit_YanFangFenLei");
    names->addWidget(Edit_YanFangFenLei, 1);
    right->addLayout(names);
    Memo_YanFangBeiZhu = Named(new QPlainTextEdit(page), "Memo_YanFangBeiZhu");
    Memo_YanFangBeiZhu->setReadOnly(true);
    Memo_YanFangBeiZhu->setMaximumHeight(60);
    right->addWidget(Memo_YanFangBeiZhu);
    // Holds the herbs of the current prescription only. It is closed while there is none, which
    // the add and delete buttons test through Active.
    FDQuery_YanFangYaoPin = dataSet(this, "FDQuery_YanFangYaoPin",
                                    {{QStringLiteral("ISLOCKED"), QMetaType::Bool, QString(), checkText},
                                     {QStringLiteral("MC")},
                                     {QStringLiteral("GG")},
                                     {QStringLiteral("YONGLIANG"), QMetaType::Int},
                                     {QStringLiteral("DW")},
                                     {QStringLiteral("CAOYAOPAOZHI")},
                                     {QStringLiteral("MINGXIJILUSN"), QMetaType::LongLong}});
    StringGrid_YanFangYaoPin = ListGrid(page, "StringGrid_YanFangYaoPin");
    m_yaoPinLink = link(this, FDQuery_YanFangYaoPin, StringGrid_YanFangYaoPin,
                        {{QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 40},
                         {QStringLiteral("名称"), QStringLiteral("MC"), 120},
                         {QStringLiteral("规格"), QStringLiteral("GG"), 80},
                         {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 50},
                         {QStringLiteral("单位"), QStringLiteral("DW"), 40},
                         {QStringLiteral("炮制"), QStringLiteral("CAOYAOPAOZHI"), 60}});
    right->addWidget(StringGrid_YanFangYaoPin, 1);
    auto *herbButtons = new QHBoxLayout;
    Button_YanFang_JiaYaoPin = button(page, "Button_YanFang_JiaYaoPin", QStringLiteral("加药品"),
                                      QStringLiteral("向验方中添加草药,如有重复则新的覆盖旧的"));
    Button_YanFang_ShanChuYaoPin = button(page, "Button_YanFang_ShanChuYaoPin", QStringLiteral("删药品"));
    Button1 = button(page, "Button1", QStringLiteral("复制病人处方"),
                     QStringLiteral("将病人处方的草药整体添加到验方,如有重复则新的覆盖旧的"));
    connect(Button_YanFang_JiaYaoPin, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button_YanFang_JiaYaoPinClick);
    connect(Button_YanFang_ShanChuYaoPin, &QPushButton::clicked, this,
            &TYanFangHeQiTaYiZhuFrm::Button_YanFang_ShanChuYaoPinClick);
    connect(Button1, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button1Click);
    for (QPushButton *b : {Button_YanFang_JiaYaoPin, Button_YanFang_ShanChuYaoPin, Button1})
        herbButtons->addWidget(b);
    right->addLayout(herbButtons);
    h->addLayout(right, 2);
    return page;
}

// Builds the common item page: a searchable list and, below it, a line of fields for adding one
// item. This list has no detail side, so no row-change signal is connected; the delete button
// reads the current row when it is pressed.
QWidget *TYanFangHeQiTaYiZhuFrm::buildCommonItemPage()
{
    auto *page = Named(new QWidget, "TabItem_ChangYongYiZhu");
    auto *v = new QVBoxLayout(page);
    Edit_ChangYongYaoJianSuo = Named(new QLineEdit(page), "Edit_ChangYongYaoJianSuo");
    Edit_ChangYongYaoJianSuo->setPlaceholderText(QStringLiteral("智能检索"));
    Edit_ChangYongYaoJianSuo->setMaxLength(kTemplateSearchTextMax);
    connect(Edit_ChangYongYaoJianSuo, &QLineEdit::textChanged, this,
            &TYanFangHeQiTaYiZhuFrm::Edit_ChangYongYaoJianSuoChangeTracking);
    v->addWidget(Edit_ChangYongYaoJianSuo);
    // The last three fields are for code alone and have no column below.
    FDQuery_ChangYongYao = dataSet(this, "FDQuery_ChangYongYao",
                                   {{QStringLiteral("ISLOCKED"), QMetaType::Bool, QString(), checkText},
                                    {QStringLiteral("YIZHUFENLEI")},
                                    {QStringLiteral("GONGXIANG"), QMetaType::Bool, QString(), checkText},
                                    {QStringLiteral("ZIDINGFENLEI")},
                                    {QStringLiteral("MC")},
                                    {QStringLiteral("GG")},
                                    {QStringLiteral("YONGLIANG"), QMetaType::Int},
                                    {QStringLiteral("DW")},
                                    {QStringLiteral("YONGFA")},
                                    {QStringLiteral("JIANLIRIQI"), QMetaType::QDate, QString(), dateText},
                                    {QStringLiteral("LIUSHUISN"), QMetaType::LongLong},
                                    {QStringLiteral("MINGXIJILUSN"), QMetaType::LongLong},
                                    {QStringLiteral("MINGCHENG")}});
    StringGrid_ChangYongYao = ListGrid(page, "StringGrid_ChangYongYao");
    m_changYongLink = link(this, FDQuery_ChangYongYao, StringGrid_ChangYongYao,
                           {{QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 40},
                            {QStringLiteral("医嘱分类"), QStringLiteral("YIZHUFENLEI"), 70},
                            {QStringLiteral("共享"), QStringLiteral("GONGXIANG"), 40},
                            {QStringLiteral("自定分类"), QStringLiteral("ZIDINGFENLEI"), 90},
                            {QStringLiteral("名称"), QStringLiteral("MC"), 180},
                            {QStringLiteral("规格"), QStringLiteral("GG"), 100},
                            {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 50},
                            {QStringLiteral("单位"), QStringLiteral("DW"), 50},
                            {QStringLiteral("用法"), QStringLiteral("YONGFA"), 180},
                            {QStringLiteral("建立日期"), QStringLiteral("JIANLIRIQI"), 90}});
    v->addWidget(StringGrid_ChangYongYao, 1);

    auto *editor = new QHBoxLayout;
    Button_ChangYongYao_XuanYaoPin = button(page, "Button_ChangYongYao_XuanYaoPin", QStringLiteral("选项目"));
    connect(Button_ChangYongYao_XuanYaoPin, &QPushButton::clicked, this,
            &TYanFangHeQiTaYiZhuFrm::Button_ChangYongYao_XuanYaoPinClick);
    editor->addWidget(Button_ChangYongYao_XuanYaoPin);
    // Name, specification and unit can only be filled by picking a catalogue item. Edit_MC also
    // carries the number of that item as its tag, which is what Button4Click stores from.
    Edit_MC = readOnly(page, "Edit_MC");
    Edit_GG = readOnly(page, "Edit_GG");
    Edit_DW = readOnly(page, "Edit_DW");
    Edit_YL = Named(new QLineEdit(QStringLiteral("0"), page), "Edit_YL");
    // Four digits allow at most 9999, so converting the text to int cannot overflow.
    Edit_YL->setMaxLength(4);
    // The pattern also accepts an empty text, so the user can clear the field. An empty amount
    // converts to 0 and is refused in Button4Click.
    Edit_YL->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_YL));
    Edit_YF = Named(new QLineEdit(page), "Edit_YF");
    Edit_YF->setMaxLength(30);
    Edit_YF->setPlaceholderText(QStringLiteral("用法必填"));
    Edit_FL = Named(new QLineEdit(page), "Edit_FL");
    Edit_FL->setMaxLength(20); // the category column holds 20
    Edit_FL->setPlaceholderText(QStringLiteral("选填分类"));
    // Only the fields that are typed in are watched; eventFilter turns Enter in them into a move
    // to the next field.
    for (QLineEdit *e : {Edit_YL, Edit_YF, Edit_FL})
        e->installEventFilter(this);
    editor->addWidget(Edit_MC, 3);
    editor->addWidget(Edit_GG, 2);
    editor->addWidget(Edit_DW, 1);
    editor->addWidget(new QLabel(QStringLiteral("用量"), page));
    editor->addWidget(Edit_YL, 1);
    editor->addWidget(new QLabel(QStringLiteral("用法"), page));
    editor->addWidget(Edit_YF, 3);
    editor->addWidget(new QLabel(QStringLiteral("分类"), page));
    editor->addWidget(Edit_FL, 2);
    Button4 = button(page, "Button4", QStringLiteral("加入医嘱条目"));
    Button2 = button(page, "Button2", QStringLiteral("删医嘱条目"));
    connect(Button4, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button2Click);
    editor->addWidget(Button4);
    editor->addWidget(Button2);
    v->addLayout(editor);
    // Must follow the creation of all six fields, since it writes to each of them. It also puts
    // the tag of Edit_MC at -1, meaning that no item is chosen.
    clearCommonItemEditor();
    return page;
}

// Builds the page of collected orders in the same shape as the prescription page: list and menu on
// the left, details of the current row on the right. Here too the row-change signal is connected
// before the detail widgets exist, so the list may be loaded only after the page is complete.
QWidget *TYanFangHeQiTaYiZhuFrm::buildCollectionPage()
{
    auto *page = Named(new QWidget, "TabItem_ZhengDanYiZhu");
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *bar = new QHBoxLayout;
    Edit_ZhengDanYiZhuJianSuo = Named(new QLineEdit(page), "Edit_ZhengDanYiZhuJianSuo");
    Edit_ZhengDanYiZhuJianSuo->setPlaceholderText(QStringLiteral("智能检索"));
    Edit_ZhengDanYiZhuJianSuo->setMaxLength(kTemplateSearchTextMax);
    connect(Edit_ZhengDanYiZhuJianSuo, &QLineEdit::textChanged, this,
            &TYanFangHeQiTaYiZhuFrm::Edit_ZhengDanYiZhuJianSuoChangeTracking);
    Button3 = button(page, "Button3", QStringLiteral("收藏整单医嘱"));
    Button_ZhengDanYiZhuGuanHu = button(page, "Button_ZhengDanYiZhuGuanHu", QStringLiteral("医嘱管护"));
    connect(Button3, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button3Click);
    connect(Button_ZhengDanYiZhuGuanHu, &QPushButton::clicked, this, &TYanFangHeQiTaYiZhuFrm::Button_ZhengDanYiZhuGuanHuClick);
    bar->addWidget(Edit_ZhengDanYiZhuJianSuo, 1);
    bar->addWidget(Button3);
    bar->addWidget(Button_ZhengDanYiZhuGuanHu);
    left->addLayout(bar);

    PopupMenu_ZhengDanYiZhuXiuGai = Named(new QMenu(this), "PopupMenu_ZhengDanYiZhuXiuGai");
    PopupMenu_ZhengDanYiZhuXiuGai->addAction(QStringLiteral("当前整单医嘱管护"))->setEnabled(false);
    PopupMenu_ZhengDanYiZhuXiuGai->addSeparator();
    // Does the same as its namesake on the prescription page, but is tied to this one menu.
    auto entry = [this](QAction *&member, const char *name, const QString &text, void (TYanFangHeQiTaYiZhuFrm::*slot)()) {
        member = Named(PopupMenu_ZhengDanYiZhuXiuGai->addAction(text), name);
        connect(member, &QAction::triggered, this, slot);
    };
    entry(MenuItem5, "MenuItem5", QStringLiteral("修改整单医嘱收藏名称"), &TYanFangHeQiTaYiZhuFrm::MenuItem5Click);
    entry(MenuItem7, "MenuItem7", QStringLiteral("修改整单医嘱自定分类"), &TYanFangHeQiTaYiZhuFrm::MenuItem7Click);
    entry(MenuItem11, "MenuItem11", QStringLiteral("修改整单医嘱备注信息"), &TYanFangHeQiTaYiZhuFrm::MenuItem11Click);
    PopupMenu_ZhengDanYiZhuXiuGai->addSeparator();
    entry(MenuItem13, "MenuItem13", QStringLiteral("共享/取消共享  给其他操作员使用"), &TYanFangHeQiTaYiZhuFrm::MenuItem13Click);
    PopupMenu_ZhengDanYiZhuXiuGai->addSeparator();
    entry(MenuItem_ShanChuZhengDanYiZhu, "MenuItem_ShanChuZhengDanYiZhu", QStringLiteral("删除当前整单医嘱"),
          &TYanFangHeQiTaYiZhuFrm::MenuItem_ShanChuZhengDanYiZhuClick);

    // YIZHUJILUSN is the key of a collected order and BZXX its remark; both are read by code and
    // have no column.
    FDQuery_ZhengDanYiZhu = dataSet(this, "FDQuery_ZhengDanYiZhu",
                                    {{QStringLiteral("GONGXIANG"), QMetaType::Bool, QString(), checkText},
                                     {QStringLiteral("ZIDINGFENLEI")},
                                     {QStringLiteral("MINGCHENG")},
                                     {QStringLiteral("JIANLIRIQI"), QMetaType::QDate, QString(), dateText},
                                     {QStringLiteral("YIZHUJILUSN"), QMetaType::LongLong},
                                     {QStringLiteral("BZXX")}});
    StringGrid_ZhengDanYiZhu = ListGrid(page, "StringGrid_ZhengDanYiZhu");
    StringGrid_ZhengDanYiZhu->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid_ZhengDanYiZhu, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu_ZhengDanYiZhuXiuGai->popup(StringGrid_ZhengDanYiZhu->viewport()->mapToGlobal(at));
    });
    m_zhengDanLink = link(this, FDQuery_ZhengDanYiZhu, StringGrid_ZhengDanYiZhu,
                          {{QStringLiteral("共享"), QStringLiteral("GONGXIANG"), 40},
                           {QStringLiteral("自定分类"), QStringLiteral("ZIDINGFENLEI"), 90},
                           {QStringLiteral("医嘱单收藏名"), QStringLiteral("MINGCHENG"), 160},
                           {QStringLiteral("收藏日期"), QStringLiteral("JIANLIRIQI"), 90}});
    // Moving to another row reloads the remark and the lines of the order on the right.
    connect(FDQuery_ZhengDanYiZhu, &TMemDataSet::RecNoChanged, this,
            &TYanFangHeQiTaYiZhuFrm::BindSourceDB_ZhengDanYiZhuSubDataSourceDataChange);
    left->addWidget(StringGrid_ZhengDanYiZhu, 1);
    h->addLayout(left, 2);

    auto *right = new QVBoxLayout;
    auto *names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("收藏名"), page));
    Edit_ZhengDanYiZhuMingCheng = readOnly(page, "Edit_ZhengDanYiZhuMingCheng");
    names->addWidget(Edit_ZhengDanYiZhuMingCheng, 2);
    names->addWidget(new QLabel(QStringLiteral("分类"), page));
    Edit_ZhengDanYiZhuFenLei = readOnly(page, "Edit_ZhengDanYiZhuFenLei");
    names->addWidget(Edit_ZhengDanYiZhuFenLei, 1);
    right->addLayout(names);
    Memo_ZhengDanYiZhuBeiZhu = Named(new QPlainTextEdit(page), "Memo_ZhengDanYiZhuBeiZhu");
    Memo_ZhengDanYiZhuBeiZhu->setReadOnly(true);
    Memo_ZhengDanYiZhuBeiZhu->setMaximumHeight(60);
    right->addWidget(Memo_ZhengDanYiZhuBeiZhu);
    // The menu of this page matches the note: its entries change the name, category, remark or
    // sharing, or delete the collection, but none touches a line of the order.
    auto *note = new QLabel(QStringLiteral("收藏的整单医嘱不能修改内容项目。如果这个收藏已不合用,可删除该收藏，重新收藏一个更合适的整单医嘱。"), page);
    note->setWordWrap(true);
    SetTextColor(note, 0xFF8B4513);
    right->addWidget(note);
    // These fields are only displayed, so they have no enum; the order must still agree with the
    // AppendRecord call that fills them. DANJIA_K2 holds the raw integer of the price, and
    // priceText makes it readable.
    FDQuery_YiZhuMingXi = dataSet(this, "FDQuery_YiZhuMingXi",
                                  {{QStringLiteral("ISLOCKED"), QMetaType::Bool, QString(), checkText},
                                   {QStringLiteral("FENLEI")},
                                   {QStringLiteral("SHIFOUZIBEI"), QMetaType::Bool, QString(), checkText},
                                   {QStringLiteral("MC")},
                                   {QStringLiteral("YONGLIANG"), QMetaType::Int},
                                   {QStringLiteral("DW")},
                                   {QStringLiteral("GG")},
                                   {QStringLiteral("DANJIA_K2"), QMetaType::LongLong, QString(), priceText},
                                   {QStringLiteral("PINDU"), QMetaType::Int},
                                   {QStringLiteral("TIANSHU"), QMetaType::Int},
                                   {QStringLiteral("YONGFA")},
                                   {QStringLiteral("CAOYAOPAOZHI")},
                                   {QStringLiteral("LINCHUANGYONGLIANG")}});
    StringGrid_ZhengDanYiZhuMingXi = ListGrid(page, "StringGrid_ZhengDanYiZhuMingXi");
    m_mingXiLink = link(this, FDQuery_YiZhuMingXi, StringGrid_ZhengDanYiZhuMingXi,
                        {{QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 40},
                         {QStringLiteral("分类"), QStringLiteral("FENLEI"), 45},
                         {QStringLiteral("自备"), QStringLiteral("SHIFOUZIBEI"), 40},
                         {QStringLiteral("名称"), QStringLiteral("MC"), 120},
                         {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 45},
                         {QStringLiteral("单位"), QStringLiteral("DW"), 40},
                         {QStringLiteral("规格"), QStringLiteral("GG"), 80},
                         {QStringLiteral("单价"), QStringLiteral("DANJIA_K2"), 60},
                         {QStringLiteral("频度"), QStringLiteral("PINDU"), 40},
                         {QStringLiteral("天(副)数"), QStringLiteral("TIANSHU"), 55},
                         {QStringLiteral("用法"), QStringLiteral("YONGFA"), 100},
                         {QStringLiteral("炮制"), QStringLiteral("CAOYAOPAOZHI"), 50},
                         {QStringLiteral("临床用量"), QStringLiteral("LINCHUANGYONGLIANG"), 60}});
    right->addWidget(StringGrid_ZhengDanYiZhuMingXi, 1);
    h->addLayout(right, 3);
    return page;
}

// ---------------------------------------------------------------------------
// Pages and lists

void TYanFangHeQiTaYiZhuFrm::switchTo(QWidget *page, QPushButton *pressed)
{
    // A click on the button of the page already in view has just toggled it off, so it is checked
    // again here. Without this line that page would be shown with no button down.
    pressed->setChecked(true);
    TjzqFunPack::SwitchToTabWithTransition(TabControl1, page);
    // Works on the buttons that share the pressed button's parent, so the page buttons have to
    // stay in one common container.
    TjzqFunPack::UnpressedAllOtherButtonsExcept(pressed->parentWidget(), pressed);
}

void TYanFangHeQiTaYiZhuFrm::CornerButton_YanFangClick()
{
    switchTo(TabItem_YanFang, CornerButton_YanFang);
}

void TYanFangHeQiTaYiZhuFrm::CornerButton_ChangYongYiZhuClick()
{
    switchTo(TabItem_ChangYongYiZhu, CornerButton_ChangYongYiZhu);
}

void TYanFangHeQiTaYiZhuFrm::CornerButton_ZhengDanYiZhuClick()
{
    switchTo(TabItem_ZhengDanYiZhu, CornerButton_ZhengDanYiZhu);
}

void TYanFangHeQiTaYiZhuFrm::Button_ExitClick()
{
    // Besides hiding the window this destroys it, because WA_DeleteOnClose is set.
    close();
}

// Gives the key of the current prescription, or -1 when the list has no current row. Callers test
// for a negative value before they read a field of that row.
qint64 TYanFangHeQiTaYiZhuFrm::CurrentYanFang() const
{
    const int r = FDQuery_YanFang->RecNo();
    return r < 0 ? -1 : FDQuery_YanFang->Value(r, yfLIUSHUISN).toLongLong();
}

// The counterpart of CurrentYanFang for collected orders, with the same -1 for no current row.
qint64 TYanFangHeQiTaYiZhuFrm::CurrentZhengDanYiZhu() const
{
    const int r = FDQuery_ZhengDanYiZhu->RecNo();
    return r < 0 ? -1 : FDQuery_ZhengDanYiZhu->Value(r, zdYIZHUJILUSN).toLongLong();
}

// Reloads the user's own prescriptions that fit the search text, then goes to the row whose key is
// given. The key may be missing from the result: a new prescription that does not fit the text
// still in the search field is not found, and SetRecNo is skipped.
void TYanFangHeQiTaYiZhuFrm::refreshYanFang(qint64 locate)
{
    // Paired with EnableControls below, with the whole reload in between. A return added between
    // the two would leave the controls disabled.
    FDQuery_YanFang->DisableControls();
    FDQuery_YanFang->Close();
    FDQuery_YanFang->Open();
    // The values must stand in the order of YanFangField, since a record is filled by position.
    for (const TProvenPrescriptionRow &r : MyDataModule->ReadOwnProvenPrescriptions(m_pUSD->UserSN, Edit_YanFangJianSuo->text()))
        FDQuery_YanFang->AppendRecord({r.LIUSHUISN, r.GONGXIANG, r.ZIDINGFENLEI, r.MINGCHENG, r.YONGFA, r.BZXX, r.JIANLIRIQI});
    const int at = rowOf(FDQuery_YanFang, yfLIUSHUISN, locate);
    if (at >= 0)
        FDQuery_YanFang->SetRecNo(at);
    FDQuery_YanFang->EnableControls();
    // Called directly, so the right side is brought up to date whether or not the reload led to a
    // row-change signal. It matters most for an empty result, when the old details have to go.
    BindSourceDB_YanFangSubDataSourceDataChange();
}

// Shows the current prescription on the right and loads its herbs. Without a current row the
// fields are blanked, so nothing of an earlier prescription stays in view.
void TYanFangHeQiTaYiZhuFrm::BindSourceDB_YanFangSubDataSourceDataChange()
{
    const int r = FDQuery_YanFang->RecNo();
    Edit_YanFangMingCheng->setText(r < 0 ? QString() : FDQuery_YanFang->Value(r, yfMINGCHENG).toString());
    Edit_YanFangFenLei->setText(r < 0 ? QString() : FDQuery_YanFang->Value(r, yfZIDINGFENLEI).toString());
    Memo_YanFangBeiZhu->setPlainText(r < 0 ? QString() : FDQuery_YanFang->Value(r, yfBZXX).toString());
    refreshYanFangYaoPin();
}

// Reloads only the herbs. It runs on a change of row and after herbs were added, imported or
// deleted, which leaves the list on the left and its current row as they are.
void TYanFangHeQiTaYiZhuFrm::refreshYanFangYaoPin()
{
    // Closing comes before the test, so that the early return leaves the herb list closed instead
    // of showing the herbs of the previous prescription.
    FDQuery_YanFangYaoPin->Close();
    const qint64 current = CurrentYanFang();
    if (current < 0)
        return;
    FDQuery_YanFangYaoPin->Open();
    FDQuery_YanFangYaoPin->DisableControls();
    for (const TProvenPrescriptionLine &l : MyDataModule->ReadProvenPrescriptionLines(current))
        FDQuery_YanFangYaoPin->AppendRecord({l.ISLOCKED, l.MC, l.GG, l.YONGLIANG, l.DW, l.CAOYAOPAOZHI, l.MINGXIJILUSN});
    FDQuery_YanFangYaoPin->EnableControls();
}

// The row to return to is named by its line number, cyMINGXIJILUSN, which is what adding an item
// hands back. The number that deleting uses, cyLIUSHUISN, would be the wrong key here.
void TYanFangHeQiTaYiZhuFrm::refreshChangYongYao(qint64 locateLine)
{
    FDQuery_ChangYongYao->DisableControls();
    FDQuery_ChangYongYao->Close();
    FDQuery_ChangYongYao->Open();
    for (const TCommonItemRow &r : MyDataModule->ReadOwnCommonItems(m_pUSD->UserSN, Edit_ChangYongYaoJianSuo->text()))
        FDQuery_ChangYongYao->AppendRecord({r.ISLOCKED, r.YIZHUFENLEI, r.GONGXIANG, r.ZIDINGFENLEI, r.MC, r.GG, r.YONGLIANG,
                                            r.DW, r.YONGFA, r.JIANLIRIQI, r.LIUSHUISN, r.MINGXIJILUSN, r.MINGCHENG});
    const int at = rowOf(FDQuery_ChangYongYao, cyMINGXIJILUSN, locateLine);
    if (at >= 0)
        FDQuery_ChangYongYao->SetRecNo(at);
    FDQuery_ChangYongYao->EnableControls();
}

// Works as refreshYanFang does, for collected orders: reload with the search text, return to the
// key if it is in the result, then refill the details.
void TYanFangHeQiTaYiZhuFrm::refreshZhengDanYiZhu(qint64 locate)
{
    FDQuery_ZhengDanYiZhu->DisableControls();
    FDQuery_ZhengDanYiZhu->Close();
    FDQuery_ZhengDanYiZhu->Open();
    for (const TCollectedOrderRow &r : MyDataModule->ReadOwnCollectedOrders(m_pUSD->UserSN, Edit_ZhengDanYiZhuJianSuo->text()))
        FDQuery_ZhengDanYiZhu->AppendRecord({r.GONGXIANG, r.ZIDINGFENLEI, r.MINGCHENG, r.JIANLIRIQI, r.YIZHUJILUSN, r.BZXX});
    const int at = rowOf(FDQuery_ZhengDanYiZhu, zdYIZHUJILUSN, locate);
    if (at >= 0)
        FDQuery_ZhengDanYiZhu->SetRecNo(at);
    FDQuery_ZhengDanYiZhu->EnableControls();
    BindSourceDB_ZhengDanYiZhuSubDataSourceDataChange();
}

// Shows the current collected order on the right and reads its lines. It serves both as the
// handler of a row change and as the last step of a reload.
void TYanFangHeQiTaYiZhuFrm::BindSourceDB_ZhengDanYiZhuSubDataSourceDataChange()
{
    const int r = FDQuery_ZhengDanYiZhu->RecNo();
    Edit_ZhengDanYiZhuMingCheng->setText(r < 0 ? QString() : FDQuery_ZhengDanYiZhu->Value(r, zdMINGCHENG).toString());
    Edit_ZhengDanYiZhuFenLei->setText(r < 0 ? QString() : FDQuery_ZhengDanYiZhu->Value(r, zdZIDINGFENLEI).toString());
    Memo_ZhengDanYiZhuBeiZhu->setPlainText(r < 0 ? QString() : FDQuery_ZhengDanYiZhu->Value(r, zdBZXX).toString());
    // Emptied before the test for a row, so that no lines of the previous order remain when the
    // list has become empty.
    FDQuery_YiZhuMingXi->Close();
    if (r < 0)
        return;
    FDQuery_YiZhuMingXi->Open();
    FDQuery_YiZhuMingXi->DisableControls();
    // The price goes in as its raw integer because the field is a LongLong and priceText rebuilds
    // the Money value from it. The other values are passed as read, in the order of the field
    // list.
    for (const TCollectedOrderLine &l : MyDataModule->ReadCollectedOrderLines(CurrentZhengDanYiZhu()))
        FDQuery_YiZhuMingXi->AppendRecord({l.ISLOCKED, l.FENLEI, l.SHIFOUZIBEI, l.MC, l.YONGLIANG, l.DW, l.GG,
                                           QVariant::fromValue<qint64>(l.DANJIA_K2.raw()), l.PINDU, l.TIANSHU, l.YONGFA,
                                           l.CAOYAOPAOZHI, l.LINCHUANGYONGLIANG});
    FDQuery_YiZhuMingXi->EnableControls();
}

// The row that was current is not looked up again after the search text changes; the same holds
// for the other two search fields.
void TYanFangHeQiTaYiZhuFrm::Edit_YanFangJianSuoChangeTracking()
{
    refreshYanFang(-1);
}

void TYanFangHeQiTaYiZhuFrm::Edit_ChangYongYaoJianSuoChangeTracking()
{
    refreshChangYongYao(-1);
}

void TYanFangHeQiTaYiZhuFrm::Edit_ZhengDanYiZhuJianSuoChangeTracking()
{
    refreshZhengDanYiZhu(-1);
}

// Asks for one text, with the current one as the starting value, and returns true only if it
// should be stored. Cancelling returns false silently; an empty answer to a required question
// shows the refusal first. With required false an empty answer is accepted, and the refusal text
// is not used.
bool TYanFangHeQiTaYiZhuFrm::askText(const QString &prompt, const QString &current, bool required,
                                     const QString &refusal, QString &value)
{
    // jzqUParam is shared by the input boxes of this window, so the answer of an earlier one is
    // cleared before the next is opened.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Text, current, QVariant(), prompt, jzqUParam) != mrOk)
        return false;
    // Trimming comes before the test, so an answer of blanks alone counts as empty.
    value = jzqUParam->val1.toString().trimmed();
    if (required && value.isEmpty()) {
        TjzqFunPack::MessageBox_Error(refusal);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Proven prescriptions

void TYanFangHeQiTaYiZhuFrm::Button_JianLiYanFangClick()
{
    // Asks for two texts and goes on in the callback. The first answer is the name, which is
    // required; the second may be empty.
    TjzqFunPack::InputQuery_Multi(
        _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1,
        {_ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1_1, _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1_2},
        {QString(), QString()}, [this](int result, const QStringList &values) {
            if (result != mrOk)
                return;
            const QString name = values.value(0).trimmed();
            if (name.isEmpty()) {
                TjzqFunPack::MessageBox_Error(_ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A12);
                return;
            }
            // Note the order of the arguments: the second answer goes before the name here,
            // whereas the call that stores a collected order takes the name first.
            const qint64 key = MyDataModule->YanFangChangYongYiZhu_YanFang_ZengJia(m_pUSD, values.value(1).trimmed(), name,
                                                                                   initials(name));
            // Creation hands back the key of the new row, and zero or less means that nothing was
            // created. The list is then left as it is.
            if (key <= 0) {
                ShowOperationFailed();
                return;
            }
            // With the new key the list opens on the prescription just created, ready for herbs to
            // be added.
            refreshYanFang(key);
        });
}

void TYanFangHeQiTaYiZhuFrm::Button_YanFangGuanHuClick()
{
    PopupMenu_YanFangGuanHu->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_YanFangGuanHu).toPoint());
}

// The four text entries of this menu follow the same steps: take the key, ask with the stored text
// as a start, write, reload and return to the same row. The test of sn must come first in the
// condition, because it keeps askText from being given a field of row -1.
void TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiMingChengClick()
{
    const qint64 sn = CurrentYanFang();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A1,
                           FDQuery_YanFang->Value(FDQuery_YanFang->RecNo(), yfMINGCHENG).toString(), true,
                           _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A12, value))
        return;
    // After the key come name, category, usage, sharing and remark, in this order. Each entry
    // fills the one place it is about and passes {} for the others.
    written(MyDataModule->YanFangChangYongYiZhu_YanFang_XiuGai(m_pUSD, sn, value, {}, {}, {}, {}));
    refreshYanFang(sn);
}

// The category is optional: an empty answer passes, and therefore no refusal text is given.
void TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiFenLeiClick()
{
    const qint64 sn = CurrentYanFang();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A2,
                           FDQuery_YanFang->Value(FDQuery_YanFang->RecNo(), yfZIDINGFENLEI).toString(), false, QString(),
                           value))
        return;
    written(MyDataModule->YanFangChangYongYiZhu_YanFang_XiuGai(m_pUSD, sn, {}, value, {}, {}, {}));
    refreshYanFang(sn);
}

// The usage is required, as the name is; an empty answer ends in a message and nothing is written.
void TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiYongFaClick()
{
    const qint64 sn = CurrentYanFang();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A3,
                           FDQuery_YanFang->Value(FDQuery_YanFang->RecNo(), yfYONGFA).toString(), true,
                           _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A30, value))
        return;
    written(MyDataModule->YanFangChangYongYiZhu_YanFang_XiuGai(m_pUSD, sn, {}, {}, value, {}, {}));
    refreshYanFang(sn);
}

// The remark may be emptied. It is the last argument of the update call, after the sharing flag.
void TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_XiuGaiBeiZhuXinXiClick()
{
    const qint64 sn = CurrentYanFang();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A5,
                           FDQuery_YanFang->Value(FDQuery_YanFang->RecNo(), yfBZXX).toString(), false, QString(), value))
        return;
    written(MyDataModule->YanFangChangYongYiZhu_YanFang_XiuGai(m_pUSD, sn, {}, {}, {}, {}, value));
    refreshYanFang(sn);
}

// The answer itself is the new value: mrYes writes true and any other answer writes false. Unlike
// the delete prompts, this one writes after every answer.
void TYanFangHeQiTaYiZhuFrm::MenuItem_YanFang_GongXiangClick()
{
    const qint64 sn = CurrentYanFang();
    if (sn < 0)
        return;
    // The key is copied into the callback, so the write goes to the prescription the question was
    // asked about even if the current row is another one when the answer arrives.
    TjzqFunPack::MessageBox_Confirm(_ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A4, [this, sn](int answer) {
        written(MyDataModule->YanFangChangYongYiZhu_YanFang_XiuGai(m_pUSD, sn, {}, {}, {}, answer == mrYes, {}));
        refreshYanFang(sn);
    });
}

void TYanFangHeQiTaYiZhuFrm::MenuItem_ShanChuYanFangClick()
{
    const qint64 sn = CurrentYanFang();
    if (sn < 0)
        return;
    // Read before the prompt opens, so that the question names the prescription that will be
    // deleted.
    const QString name = FDQuery_YanFang->Value(FDQuery_YanFang->RecNo(), yfMINGCHENG).toString();
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvYanFangChangYongYao_YanFang_ShanChuTiShi_A1, {name}),
                                    [this, sn](int answer) {
                                        if (answer != mrYes)
                                            return;
                                        written(MyDataModule->YanFangChangYongYiZhu_YanFang_ShanChu(m_pUSD, sn));
                                        // The deleted key can no longer be found, so the reload is
                                        // asked for no particular row.
                                        refreshYanFang(-1);
                                    });
}

// Deletes one herb of the current prescription. Two keys are needed, that of the prescription and
// that of the line, and both are taken before the prompt so that the answer applies to the herb
// named in it.
void TYanFangHeQiTaYiZhuFrm::Button_YanFang_ShanChuYaoPinClick()
{
    const qint64 sn = CurrentYanFang();
    const int r = FDQuery_YanFangYaoPin->RecNo();
    if (sn < 0 || !FDQuery_YanFangYaoPin->Active() || r < 0)
        return;
    const qint64 line = FDQuery_YanFangYaoPin->Value(r, ypMINGXIJILUSN).toLongLong();
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvYanFangChangYongYao_YanFang_ShanYaoPinTiShi_A3, {FDQuery_YanFangYaoPin->Value(r, ypMC)}),
        [this, sn, line](int answer) {
            if (answer != mrYes)
                return;
            written(MyDataModule->YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(m_pUSD, sn, line));
            // Only the herbs have changed, so the prescription list is not reloaded and keeps its
            // current row.
            refreshYanFangYaoPin();
        });
}

// ---------------------------------------------------------------------------
// Common order items

void TYanFangHeQiTaYiZhuFrm::clearCommonItemEditor()
{
    // The tag is the number of the chosen catalogue item, and -1 stands for none. Clearing the
    // visible texts alone would not be enough: Button4Click goes by the tag and would add the
    // earlier item again.
    SetTag(Edit_MC, -1);
    SetTagString(Edit_MC, QString());
    Edit_MC->clear();
    Edit_GG->clear();
    Edit_DW->clear();
    // Zero is refused on adding, so the user has to enter an amount for each new item.
    Edit_YL->setText(QStringLiteral("0"));
    Edit_YF->clear();
    Edit_FL->clear();
}

bool TYanFangHeQiTaYiZhuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on to the next field, as Tab does.
    if ((watched == Edit_YL || watched == Edit_YF || watched == Edit_FL) && event->type() == QEvent::KeyPress) {
        // Key_Return is the main key and Key_Enter the one on the number pad; both have to be
        // tested.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Focus follows the order in which the widgets were created, so Enter leads from
            // Edit_YL over Edit_YF and Edit_FL to Button4.
            focusNextChild();
            // True marks the key press as handled, so the field does not see it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Points out a missing entry at its control: a balloon with the message, a glow, and the focus
// placed there so that the user can correct it at once. The caller must still return by itself.
void TYanFangHeQiTaYiZhuFrm::refuseAt(QWidget *control, const QString &message)
{
    TjzqFunPack::BaloonPopup(this, control, message, TPlacement::Bottom);
    TjzqFunPack::AppendGlowEffect(control, 3, 0xFFFFD700);
    control->setFocus();
}

// Adds the item in the editor to the common items. Item, amount and usage are tested in this order
// and the first one missing stops the work, so the user is led to one control at a time. The
// category is optional and is not tested.
void TYanFangHeQiTaYiZhuFrm::Button4Click()
{
    const qint64 mlsn = TagOf(Edit_MC);
    // Covers both -1, set when the editor is cleared, and 0, which TagOf gives for a tag that was
    // not set. The message points at the pick button, because the name field itself is read-only.
    if (mlsn <= 0) {
        refuseAt(Button_ChangYongYao_XuanYaoPin, _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A10);
        return;
    }
    // An empty text converts to 0 and is refused with the same message as a typed 0; 0012 becomes
    // 12.
    const int amount = Edit_YL->text().toInt();
    if (amount <= 0) {
        refuseAt(Edit_YL, _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A11);
        return;
    }
    const QString usage = Edit_YF->text().trimmed();
    if (usage.isEmpty()) {
        refuseAt(Edit_YF, _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A12);
        return;
    }
    // What the item is (name, unit, order category) is read from the
    // catalogue by its number, not taken from the editor.
    const qint64 line = OrderData(*MyDataModule).AddCommonItemOfCatalogue(m_pUSD, mlsn, amount, usage, Edit_FL->text().trimmed());
    if (line <= 0) {
        // Nothing was stored (a name longer than a template's name may be,
        // for one): the doctor's entries stay for another try.
        ShowOperationFailed();
        return;
    }
    // Cleared only after the item was stored; the returned line number then makes the new row the
    // current one.
    clearCommonItemEditor();
    refreshChangYongYao(line);
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

// Deletes the common item of the current row. The prompt shows its name, amount, unit and usage,
// since the same item may be listed with different amounts or usages.
void TYanFangHeQiTaYiZhuFrm::Button2Click()
{
    const int r = FDQuery_ChangYongYao->RecNo();
    if (!FDQuery_ChangYongYao->Active() || r < 0)
        return;
    // Deleting goes by the number of the item, not by the line number that refreshChangYongYao
    // looks for.
    const qint64 sn = FDQuery_ChangYongYao->Value(r, cyLIUSHUISN).toLongLong();
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvYanFangChangYongYao_ChangYongYao_ShanYaoPinTiShi_A1,
                   {FDQuery_ChangYongYao->Value(r, cyMC), FDQuery_ChangYongYao->Value(r, cyYONGLIANG),
                    FDQuery_ChangYongYao->Value(r, cyDW), FDQuery_ChangYongYao->Value(r, cyYONGFA)}),
        [this, sn](int answer) {
            if (answer != mrYes)
                return;
            written(MyDataModule->YanFangChangYongYiZhu_ShanChuChangYongYiZhu(m_pUSD, sn));
            refreshChangYongYao(-1);
        });
}

// ---------------------------------------------------------------------------
// Collected whole orders

void TYanFangHeQiTaYiZhuFrm::Button_ZhengDanYiZhuGuanHuClick()
{
    // Opens the same menu as a right click on the list, placed at the button instead of at the
    // mouse.
    PopupMenu_ZhengDanYiZhuXiuGai->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_ZhengDanYiZhuGuanHu).toPoint());
}

// Renames the current collected order, in the same steps as the entries of the prescription menu;
// the name may not be empty.
void TYanFangHeQiTaYiZhuFrm::MenuItem5Click()
{
    const qint64 sn = CurrentZhengDanYiZhu();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A1,
                           FDQuery_ZhengDanYiZhu->Value(FDQuery_ZhengDanYiZhu->RecNo(), zdMINGCHENG).toString(), true,
                           _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A12, value))
        return;
    // This update call has no place for a usage: after the key come name, category, sharing and
    // remark. Take care when copying a call from the prescription entries, which pass one argument
    // more.
    written(MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(m_pUSD, sn, value, {}, {}, {}));
    refreshZhengDanYiZhu(sn);
}

// Changes the category, which may be emptied.
void TYanFangHeQiTaYiZhuFrm::MenuItem7Click()
{
    const qint64 sn = CurrentZhengDanYiZhu();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A2,
                           FDQuery_ZhengDanYiZhu->Value(FDQuery_ZhengDanYiZhu->RecNo(), zdZIDINGFENLEI).toString(), false,
                           QString(), value))
        return;
    written(MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(m_pUSD, sn, {}, value, {}, {}));
    refreshZhengDanYiZhu(sn);
}

// Changes the remark, which may be emptied. The reload shows it in the memo, as the list has no
// column for it.
void TYanFangHeQiTaYiZhuFrm::MenuItem11Click()
{
    const qint64 sn = CurrentZhengDanYiZhu();
    QString value;
    if (sn < 0 || !askText(_ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A3,
                           FDQuery_ZhengDanYiZhu->Value(FDQuery_ZhengDanYiZhu->RecNo(), zdBZXX).toString(), false,
                           QString(), value))
        return;
    written(MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(m_pUSD, sn, {}, {}, {}, value));
    refreshZhengDanYiZhu(sn);
}

// As with prescriptions, mrYes writes true and any other answer writes false, so the question does
// not end without a write.
void TYanFangHeQiTaYiZhuFrm::MenuItem13Click()
{
    const qint64 sn = CurrentZhengDanYiZhu();
    if (sn < 0)
        return;
    TjzqFunPack::MessageBox_Confirm(_ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A4, [this, sn](int answer) {
        written(MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(m_pUSD, sn, {}, {}, answer == mrYes, {}));
        refreshZhengDanYiZhu(sn);
    });
}

// Deletes the collected order that was current when the prompt opened. Key and name are both taken
// beforehand, so the question and the deletion concern the same order.
void TYanFangHeQiTaYiZhuFrm::MenuItem_ShanChuZhengDanYiZhuClick()
{
    const qint64 sn = CurrentZhengDanYiZhu();
    if (sn < 0)
        return;
    const QString name = FDQuery_ZhengDanYiZhu->Value(FDQuery_ZhengDanYiZhu->RecNo(), zdMINGCHENG).toString();
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvYanFangChangYongYao_ZhengDanYiZhu_ShanChuTiShi_A1, {name}),
                                    [this, sn](int answer) {
                                        if (answer != mrYes)
                                            return;
                                        written(MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(m_pUSD, sn));
                                        refreshZhengDanYiZhu(-1);
                                    });
}

// ---------------------------------------------------------------------------
// The picks (catalogue items and orders)

void TYanFangHeQiTaYiZhuFrm::Button_YanFang_JiaYaoPinClick()
{
    // Adding a herb takes three questions in a row: which herb, how much, and which preparation.
    // Nothing is written until the last one is answered, so cancelling any of them leaves the
    // prescription unchanged.
    const qint64 sn = CurrentYanFang();
    if (sn < 0 || !FDQuery_YanFangYaoPin->Active())
        return;
    // The last argument limits the pick to the herb class, since a prescription on this page is
    // made up of herbs. The common item page passes an empty text there and turns herbs away
    // afterwards.
    const std::optional<TItemChoice> herb = TPick::Item(this, m_pUSD, QString(), false, _dbFieldValue_3MDLB_CaoYao);
    if (!herb)
        return;
    jzqUParam->EmptyValue();
    // The 6 is the amount the box starts with, not a limit.
    if (TjzqFunPack::DoInputBox(eIT_Integer, 6, QVariant(), _ucsvYanFangChangYongYao_YanFang_JiaYaoPinTiShi_A1, jzqUParam)
        != mrOk)
        return;
    const int amount = jzqUParam->val1.toInt();
    if (amount <= 0) {
        TjzqFunPack::MessageBox_Error(_ucsvYanFangChangYongYao_YanFang_JiaYaoPinTiShi_A11);
        return;
    }
    const QStringList &preparations = ComboEdit_CaoYaoPaoZhi->Items();
    // Cleared once more because val1 still holds the amount from the box before. An amount of 6
    // read as an index would mean the seventh entry, 冲服.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_SingleList, preparations, 0, _ucsvYanFangChangYongYao_YanFang_JiaYaoPinTiShi_A3,
                                jzqUParam)
        != mrOk)
        return;
    // The answer is an index into the list: 3 gives 后下. Zero, a negative index or one past the
    // last of the 11 entries gives an empty text.
    const int chosen = jzqUParam->val1.toInt();
    // The first entry stands for no preparation.
    const QString preparation = chosen > 0 && chosen < preparations.size() ? preparations.at(chosen) : QString();
    written(MyDataModule->YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(m_pUSD, sn, herb->MLSN, amount, preparation));
    refreshYanFangYaoPin();
}

// Copies the herbs of an order picked by the user into the current prescription. The order is only
// read from here by its number; the copying itself is done by the data module in one call.
void TYanFangHeQiTaYiZhuFrm::Button1Click()
{
    const qint64 sn = CurrentYanFang();
    if (sn < 0)
        return;
    const std::optional<TOrderChoice> order = TPick::Order(m_pUSD, -1, true);
    if (!order)
        return;
    // Three results are told apart: below zero the import failed, zero has a message of its own,
    // and above zero the reloaded herb list is the only answer.
    const qint64 imported = MyDataModule->YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(m_pUSD, sn, order->YIZHUJILUSN);
    if (imported < 0)
        ShowOperationFailed();
    else if (imported == 0)
        TjzqFunPack::MessageBox_Error(_ucsvYanFangChangYongYao_YanFang_FuZhiYiZhu_CuoWu);
    // Reloaded after every outcome of the import, so the herbs shown are those stored.
    refreshYanFangYaoPin();
}

// Chooses the catalogue item to be added. It only fills the editor; storing is left to
// Button4Click.
void TYanFangHeQiTaYiZhuFrm::Button_ChangYongYao_XuanYaoPinClick()
{
    const std::optional<TItemChoice> item = TPick::Item(this, m_pUSD, QString(), false, QString());
    // Leaving the pick without a choice also drops the item chosen earlier, tag included. Amount,
    // usage and category stay as typed.
    if (!item) {
        SetTag(Edit_MC, -1);
        SetTagString(Edit_MC, QString());
        Edit_MC->clear();
        Edit_GG->clear();
        Edit_DW->clear();
        return;
    }
    // The class is trimmed first, so that padding blanks do not hide a match.
    if (item->LB_3MDLB.trimmed() == _dbFieldValue_3MDLB_CaoYao) {
        // Herbs are written as proven prescriptions; the earlier choice stays.
        TjzqFunPack::MessageBox_Error(_ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A1);
        return;
    }
    SetTag(Edit_MC, item->MLSN);
    // The item's class is shown with it; what is stored is read from the catalogue.
    SetTagString(Edit_MC, item->LB_3MDLB);
    Edit_MC->setText(item->MC);
    Edit_GG->setText(item->GG);
    Edit_DW->setText(item->DW);
    // Amount and usage belong to the item before and are reset. The category is kept, which helps
    // when several items are entered under the same one.
    Edit_YL->setText(QStringLiteral("0"));
    Edit_YF->clear();
    Edit_YL->setFocus();
}

// Collects a whole order: first the order is picked, then a name and a second text are asked for,
// and the data module stores the collection from the number of the order.
void TYanFangHeQiTaYiZhuFrm::Button3Click()
{
    const std::optional<TOrderChoice> order = TPick::Order(m_pUSD, -1, false);
    if (!order)
        return;
    // The number is copied out because the callback captures it by value; the picked order is
    // local to this method and may be gone when the callback runs.
    const qint64 source = order->YIZHUJILUSN;
    TjzqFunPack::InputQuery_Multi(
        _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1,
        {_ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1_1, _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1_2},
        {QString(), QString()}, [this, source](int result, const QStringList &values) {
            if (result != mrOk)
                return;
            // The name is tested after trimming, so blanks alone are refused. The user then has to
            // press the button and pick the order again.
            const QString name = values.value(0).trimmed();
            if (name.isEmpty()) {
                TjzqFunPack::MessageBox_Error(_ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A12);
                return;
            }
            const qint64 key = MyDataModule->YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(
                m_pUSD, source, name, values.value(1).trimmed(), initials(name));
            // As with a new prescription, zero or less means that nothing was stored; the list is
            // reloaded only for a valid key, which also makes the new collection current.
            if (key <= 0) {
                ShowOperationFailed();
                return;
            }
            refreshZhengDanYiZhu(key);
        });
}
