/*
 * Runs a window with two tabs: one collects destruction lines in an in-memory list and saves them
 * as a batch, the other queries saved lines and revokes them one at a time. On the entry side a
 * picked catalogue item and the typed inputs are checked, appended to HSNR as a row of plain
 * values, and turned into records only when the sheet is saved. On the query side the period and
 * the picked item go to m_query, and its rows fill the result grid. Both sides share the data
 * module and the logged-in user, which writes and revocations are given. The constructor must
 * create the tab pages before either tab is built, since both builders place their widgets on
 * them.
 */
#include "UYiLiaoYongPinHuiSunDengJiFrm.h"

#include "UFrame_3MLJianSuo.h"
#include "UGloResourceString_Inventory.h"
#include "UInventoryWidgets.h"
#include "UItemEntryPanel.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UQueryKitData.h"
#include "URegisterWindowParts.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order here is a contract: Button_NaRuDengJiClick appends its values by position, 19 values
// for these 19 fields. A field added, dropped or moved here needs the same change there, or values
// land under the wrong names. Saving looks fields up by name instead, so it follows the order by
// itself.
QVector<TMemField> entryFields()
{
    // The quantity's field is spelled HUISNSHULIANG in the entry list.
    return {KeyField(QStringLiteral("MINGXIJILUHAO")), DateField(QStringLiteral("HUISUNRIQI")),
            DateField(QStringLiteral("YOUXIAORIQI")),  KeyField(QStringLiteral("CAOZUOYUANSN")),
            KeyField(QStringLiteral("JIANDUYUANSN")),  KeyField(QStringLiteral("MLSN")),
            TextField(QStringLiteral("MC")),           TextField(QStringLiteral("GG")),
            TextField(QStringLiteral("DW")),           IntegerField(QStringLiteral("HUISNSHULIANG")),
            TextField(QStringLiteral("SCDWDZ")),       TextField(QStringLiteral("CHANPINPIHAO")),
            KeyField(QStringLiteral("GONGHUOSHANGSN")), TextField(QStringLiteral("XIAODUFANGSHI")),
            TextField(QStringLiteral("HUISUNFANGSHI")), TextField(QStringLiteral("ZHONGMOCHULI")),
            TextField(QStringLiteral("BEIZHUXINXI")),  TextField(QStringLiteral("R_GUID")),
            DateTimeField(QStringLiteral("R_LASMODIFYTIME"), QString())};
}

// Each column finds its value by field name, so the names must match entryFields(), including the
// odd spelling of the quantity. Operator, supervisor and supplier are held in the rows as keys
// only and get no column here.
QVector<TLinkGridColumn> entryColumns()
{
    return {{QStringLiteral("毁损日期"), QStringLiteral("HUISUNRIQI"), 90},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("名称"), QStringLiteral("MC"), 150},
            {QStringLiteral("规格"), QStringLiteral("GG"), 90},
            {QStringLiteral("毁损数量"), QStringLiteral("HUISNSHULIANG"), 66},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("生产厂家"), QStringLiteral("SCDWDZ"), 120},
            {QStringLiteral("有效日期"), QStringLiteral("YOUXIAORIQI"), 90},
            {QStringLiteral("产品批号"), QStringLiteral("CHANPINPIHAO"), 90},
            {QStringLiteral("消毒方式"), QStringLiteral("XIAODUFANGSHI"), 120},
            {QStringLiteral("毁损方式"), QStringLiteral("HUISUNFANGSHI"), 80},
            {QStringLiteral("终末处理"), QStringLiteral("ZHONGMOCHULI"), 140},
            {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), 120}};
}

// Unlike the entry list, this one spells the quantity HUISUNSHULIANG and also carries the names of
// operator, supervisor and supplier beside their keys. The revoke question and the revoke call
// read MLSN, MC, HUISUNSHULIANG, HUISUNRIQI and MINGXIJILUHAO from it by name, so renaming one of
// these means changing Button_CheXiaoDengJiClick too.
QVector<TMemField> queryFields()
{
    return {KeyField(QStringLiteral("MINGXIJILUHAO")),   DateField(QStringLiteral("HUISUNRIQI")),
            DateField(QStringLiteral("YOUXIAORIQI")),    KeyField(QStringLiteral("CAOZUOYUANSN")),
            KeyField(QStringLiteral("JIANDUYUANSN")),    KeyField(QStringLiteral("MLSN")),
            TextField(QStringLiteral("MC")),             TextField(QStringLiteral("GG")),
            TextField(QStringLiteral("DW")),             IntegerField(QStringLiteral("HUISUNSHULIANG")),
            TextField(QStringLiteral("SCDWDZ")),         TextField(QStringLiteral("CHANPINPIHAO")),
            KeyField(QStringLiteral("GONGHUOSHANGSN")),  TextField(QStringLiteral("XIAODUFANGSHI")),
            TextField(QStringLiteral("HUISUNFANGSHI")),  TextField(QStringLiteral("ZHONGMOCHULI")),
            TextField(QStringLiteral("BEIZHUXINXI")),    TextField(QStringLiteral("CAOZUOYUANMINGCHENG")),
            TextField(QStringLiteral("JIANDUYUANMINGCHENG")), TextField(QStringLiteral("GONGHUOSHANGMINGCHENG"))};
}

// The people and the supplier appear by their name fields, not by their keys. MINGXIJILUHAO has no
// column but must stay in the fields, because revoking identifies the line by it.
QVector<TLinkGridColumn> queryColumns()
{
    return {{QStringLiteral("毁损日期"), QStringLiteral("HUISUNRIQI"), 90},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("名称"), QStringLiteral("MC"), 150},
            {QStringLiteral("规格"), QStringLiteral("GG"), 90},
            {QStringLiteral("毁损数量"), QStringLiteral("HUISUNSHULIANG"), 66},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("生产单位"), QStringLiteral("SCDWDZ"), 120},
            {QStringLiteral("有效日期"), QStringLiteral("YOUXIAORIQI"), 90},
            {QStringLiteral("产品批号"), QStringLiteral("CHANPINPIHAO"), 90},
            {QStringLiteral("消毒方式"), QStringLiteral("XIAODUFANGSHI"), 120},
            {QStringLiteral("毁损方式"), QStringLiteral("HUISUNFANGSHI"), 80},
            {QStringLiteral("终末处理"), QStringLiteral("ZHONGMOCHULI"), 140},
            {QStringLiteral("供货商"), QStringLiteral("GONGHUOSHANGMINGCHENG"), 120},
            {QStringLiteral("操作员"), QStringLiteral("CAOZUOYUANMINGCHENG"), 70},
            {QStringLiteral("监督员"), QStringLiteral("JIANDUYUANMINGCHENG"), 70},
            {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), 120}};
}

// Builds a box that offers set phrases but also takes free text. Callers pass an empty text as the
// first choice, so the box starts blank and a line can be entered without choosing.
QComboBox *choiceEdit(QWidget *parent, const char *name, const QStringList &choices)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Without this, pressing Enter on typed text would add it to the drop-down list; the text
    // still counts, because it is read with currentText().
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(choices);
    box->setCurrentIndex(0);
    return box;
}

// Limits typing to the digits 0 to 9 and to a fixed length. The pattern also accepts an empty
// text, so whether a value is required, and whether eight digits form a real date, is checked when
// the line is entered.
QLineEdit *digitsEdit(QWidget *parent, const char *name, int digits, const QString &prompt = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(digits);
    // The edit is the validator's parent and deletes it, so nothing else has to keep track of it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setPlaceholderText(prompt);
    return edit;
}

} // namespace

// Qt::Window keeps this a top-level window even when it has an owner; without the flag it would be
// drawn inside the owner. The data readers are built from m_dm, so m_dm has to stay declared
// before them in the class.
TYiLiaoYongPinHuiSunDengJiFrm::TYiLiaoYongPinHuiSunDengJiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_dm(*MyDataModule), m_data(m_dm), m_query(m_dm)
{
    setObjectName(QStringLiteral("YiLiaoYongPinHuiSunDengJiFrm"));
    setWindowTitle(QStringLiteral("医疗用品毁损登记"));
    const TRegisterTabs tabs = MakeRegisterTabs(this, QStringLiteral("医疗用品毁损登记"),
                                                QStringLiteral("医疗用品毁损登记"), QStringLiteral("毁损登记数据查询"));
    TabControl1 = tabs.TabControl1;
    TabItem_DengJi = tabs.TabItem_DengJi;
    TabItem_ChaXun = tabs.TabItem_ChaXun;
    buildEntryTab();
    buildQueryTab();
    resize(1360, 780);
}

// Creates the input panel on the left and the list of unsaved lines on the right. The supplier and
// people lists are read here, once per window, so a supplier added while the window is open
// appears only after it is opened anew.
void TYiLiaoYongPinHuiSunDengJiFrm::buildEntryTab()
{
    QWidget *tab = TabItem_DengJi;
    EntryPanel = new TItemEntryPanel(tab, m_dm, T3MLClassSet::Destruction, QStringLiteral("已选毁损品目名称"));
    EntryPanel->setFixedWidth(360);
    Frame_3MLJianSuo = EntryPanel->Picker;
    Frame_3MLJianSuo->Label_3MLJianSuo->setText(QStringLiteral("检索毁损品目"));
    // These four are the panel's own edits, kept here under short names; this window does not
    // create them. Entering a line takes name, size, unit and maker from the picker's current row,
    // not from these edits.
    Edit_MC = EntryPanel->Edit_MC;
    Edit_GG = EntryPanel->Edit_GG;
    Edit_DW = EntryPanel->Edit_DW;
    Edit_SCDWDZ = EntryPanel->Edit_SCDWDZ;

    ComboBox_GongHuoShang = new QComboBox(EntryPanel);
    ComboBox_GongHuoShang->setObjectName(QStringLiteral("ComboBox_GongHuoShang"));
    FillKeyedList(ComboBox_GongHuoShang, m_data.ReadActiveSuppliers(), QStringLiteral("GONGHUOSHANGSN"),
              QStringLiteral("MINGCHENG"));
    ComboBox_CaoZuoYuan = new QComboBox(EntryPanel);
    ComboBox_CaoZuoYuan->setObjectName(QStringLiteral("ComboBox_CaoZuoYuan"));
    ComboBox_JianDuYuan = new QComboBox(EntryPanel);
    ComboBox_JianDuYuan->setObjectName(QStringLiteral("ComboBox_JianDuYuan"));
    // One read serves both boxes, so operator and supervisor are chosen from the same people, and
    // KeyOf() later gives the USERSN of each.
    const TQueryRows operators = TQueryKitData(m_dm).ReadDoctorList();
    FillKeyedList(ComboBox_CaoZuoYuan, operators, QStringLiteral("USERSN"), QStringLiteral("MC_A0"));
    FillKeyedList(ComboBox_JianDuYuan, operators, QStringLiteral("USERSN"), QStringLiteral("MC_A0"));
    Edit_ChanPinPiHao = MakeTextEdit(EntryPanel, "Edit_ChanPinPiHao", 100);
    Edit_YouXiaoRiQi = digitsEdit(EntryPanel, "Edit_YouXiaoRiQi", 8, QStringLiteral("形如20200501"));
    Edit_HuiSunRiQi = digitsEdit(EntryPanel, "Edit_HuiSunRiQi", 8, QStringLiteral("形如20201230"));
    // Starts with the workstation's current day in the eight-digit form the user would type: 30
    // December 2020 becomes 20201230. The expiry date has no such default and must be typed for
    // each line.
    Edit_HuiSunRiQi->setText(QueryKit::WorkstationNow().date().toString(QStringLiteral("yyyyMMdd")));
    ComboEdit_XiaoDuFangShi = choiceEdit(EntryPanel, "ComboEdit_XiaoDuFangShi",
                                         {QString(), QStringLiteral("含氯消毒液浸泡消毒"), QStringLiteral("高温消毒"),
                                          QStringLiteral("紫外线消毒")});
    ComboEdit_HuiSunFangShi = choiceEdit(EntryPanel, "ComboEdit_HuiSunFangShi",
                                         {QString(), QStringLiteral("剪切毁型"), QStringLiteral("粉碎毁型"),
                                          QStringLiteral("外观毁型")});
    // Three digits cap a line at 999, which also keeps the later toInt() far from overflow.
    Edit_HuiSunShuLiang = digitsEdit(EntryPanel, "Edit_HuiSunShuLiang", 3);
    Edit_BeiZhuXinXi = MakeTextEdit(EntryPanel, "Edit_BeiZhuXinXi", 50);
    ComboEdit_ZhongMoChuLi = choiceEdit(EntryPanel, "ComboEdit_ZhongMoChuLi",
                                        {QString(), QStringLiteral("毁型后送医疗垃圾站"),
                                         QStringLiteral("焚烧后送医疗垃圾站"), QStringLiteral("送医疗垃圾站统一处理"),
                                         QStringLiteral("定点医疗垃圾回收统一处理")});
    // Typed phrases are held to 50 characters, the same limit as the remark. lineEdit() exists
    // only because choiceEdit() made the boxes editable; on a fixed list it would be null.
    for (QComboBox *box : {ComboEdit_XiaoDuFangShi, ComboEdit_HuiSunFangShi, ComboEdit_ZhongMoChuLi})
        box->lineEdit()->setMaxLength(50);
    EntryPanel->AddInput(QStringLiteral("产品供货商"), ComboBox_GongHuoShang);
    EntryPanel->AddInput(QStringLiteral("操作者"), ComboBox_CaoZuoYuan);
    EntryPanel->AddInput(QStringLiteral("监督者"), ComboBox_JianDuYuan);
    EntryPanel->AddInput(QStringLiteral("产品批号"), Edit_ChanPinPiHao);
    EntryPanel->AddInput(QStringLiteral("有效日期"), Edit_YouXiaoRiQi);
    EntryPanel->AddInput(QStringLiteral("毁损日期"), Edit_HuiSunRiQi);
    EntryPanel->AddInput(QStringLiteral("消毒方式"), ComboEdit_XiaoDuFangShi);
    EntryPanel->AddInput(QStringLiteral("毁损方式"), ComboEdit_HuiSunFangShi);
    EntryPanel->AddInput(QStringLiteral("毁损数量"), Edit_HuiSunShuLiang);
    EntryPanel->AddInput(QStringLiteral("备注信息"), Edit_BeiZhuXinXi);
    EntryPanel->AddInput(QStringLiteral("终末处理"), ComboEdit_ZhongMoChuLi);
    Button_NaRuDengJi = MakeButton(EntryPanel, QStringLiteral("Button_NaRuDengJi"), QStringLiteral("纳入登记"));
    EntryPanel->Finish(Button_NaRuDengJi);

    // Rows are keyed by the register line number, since that is drawn anew for each line, and are
    // listed by item name.
    HSNR = new TEntryList(tab, QStringLiteral("StringGrid_HSNR"), QStringLiteral("FDMemTable_HSNR"), entryFields(),
                          entryColumns(), QStringLiteral("MINGXIJILUHAO"), QStringLiteral("MC:A"));
    Button_TiChuPinMu = MakeButton(tab, QStringLiteral("Button_TiChuPinMu"), QStringLiteral("剔除品目"));
    Button_BenDanCunPan = MakeButton(tab, QStringLiteral("Button_BenDanCunPan"), QStringLiteral("本单存盘"));
    Button_Exit = MakeButton(tab, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("本单毁损品目:"), tab));
    buttons->addStretch(1);
    buttons->addWidget(Button_TiChuPinMu);
    buttons->addWidget(Button_BenDanCunPan);
    buttons->addWidget(Button_Exit);
    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(HSNR->Grid, 1);
    // The panel has a fixed width, so the list takes up whatever width the window gains.
    auto *row = new QHBoxLayout(tab);
    row->addWidget(EntryPanel);
    row->addLayout(right, 1);

    connect(Frame_3MLJianSuo, &TFrame_3MLJianSuo::Picked, this, &TYiLiaoYongPinHuiSunDengJiFrm::Frame_3MLJianSuoPicked);
    connect(Button_NaRuDengJi, &QPushButton::clicked, this, &TYiLiaoYongPinHuiSunDengJiFrm::Button_NaRuDengJiClick);
    connect(Button_TiChuPinMu, &QPushButton::clicked, this, &TYiLiaoYongPinHuiSunDengJiFrm::Button_TiChuPinMuClick);
    connect(Button_BenDanCunPan, &QPushButton::clicked, this,
            &TYiLiaoYongPinHuiSunDengJiFrm::Button_BenDanCunPanClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
}

// Creates the query tab and wires its buttons. The item edit has to exist first because the
// register tab is given it as its filter input.
void TYiLiaoYongPinHuiSunDengJiFrm::buildQueryTab()
{
    Edit_3ML = new TPickEdit(TabItem_ChaXun, QStringLiteral("Edit_3ML"), QStringLiteral("CornerButton_ZhiDing3ML"));
    ChaXun = new TRegisterQueryTab(TabItem_ChaXun, m_pUSD, QStringLiteral("毁损起始日期"), QStringLiteral("毁损截至日期"),
                                   Edit_3ML, QStringLiteral("指定毁损品目"), queryFields(), queryColumns(),
                                   QStringLiteral("HUISUNRIQI:A"), QStringLiteral("MC"));
    connect(ChaXun->Button_ChaXun, &QPushButton::clicked, this, &TYiLiaoYongPinHuiSunDengJiFrm::Button_ChaXunClick);
    connect(ChaXun->Button_CheXiaoDengJi, &QPushButton::clicked, this,
            &TYiLiaoYongPinHuiSunDengJiFrm::Button_CheXiaoDengJiClick);
    connect(ChaXun->Button_ChaXun_Exit, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit_3ML->Button(), &QPushButton::clicked, this, &TYiLiaoYongPinHuiSunDengJiFrm::CornerButton_ZhiDing3MLClick);
}

// Clears the quantity left from the previous item, so it cannot be entered for the new one by
// mistake, and moves the cursor there as the next thing to type.
void TYiLiaoYongPinHuiSunDengJiFrm::Frame_3MLJianSuoPicked()
{
    Edit_HuiSunShuLiang->clear();
    Edit_HuiSunShuLiang->setFocus();
}

// Checks run in the order item, duplicate, quantity, expiry date, destruction date. The first
// failure marks its input and returns, leaving both the list and the typed values as they were, so
// the user corrects one input and tries again.
void TYiLiaoYongPinHuiSunDengJiFrm::Button_NaRuDengJiClick()
{
    // Must come first, because everything below reads the picker's current row.
    if (!Frame_3MLJianSuo->HasCurrentRow()) {
        MarkInput(this, Frame_3MLJianSuo->Edit_3MLJianSuo, _ucsvYiLiaoYongPinHuiSun_XuanZe_Error);
        return;
    }
    const qint64 mlsn = Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong();
    const QString mc = Frame_3MLJianSuo->CurrentText(QStringLiteral("MC"));
    // An item may stand on the sheet once only, whatever its batch or expiry date. To change a
    // line it is removed and entered again.
    if (HSNR->Holds(QStringLiteral("MLSN"), mlsn)) {
        MarkInput(this, Edit_MC, FormatText(_ucsvYiLiaoYongPinHuiSun_XuanZe_ChongFu, {mc}));
        return;
    }
    // An empty text converts to 0 and is refused by the same test as a typed 0, so an accepted
    // quantity lies between 1 and 999.
    const int quantity = TrimBlanks(Edit_HuiSunShuLiang->text()).toInt(); // "007" is 7
    if (quantity <= 0) {
        MarkInput(this, Edit_HuiSunShuLiang, _ucsvYiLiaoYongPinHuiSun_XuanZe_Error);
        Edit_HuiSunShuLiang->setFocus();
        return;
    }
    // Eight digits alone are not enough: 20200231 passes the edit's validator but names no day in
    // the calendar.
    const QDate expiry = TypedDate(Edit_YouXiaoRiQi->text());
    if (!expiry.isValid()) {
        MarkInput(this, Edit_YouXiaoRiQi, _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error);
        Edit_YouXiaoRiQi->setFocus();
        return;
    }
    const QDate destroyed = TypedDate(Edit_HuiSunRiQi->text());
    if (!destroyed.isValid()) {
        MarkInput(this, Edit_HuiSunRiQi, _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error);
        Edit_HuiSunRiQi->setFocus();
        return;
    }
    // Values go in by position and must follow entryFields(). The line number is taken now rather
    // than at saving, and the same number goes into the saved record. The two empty values at the
    // end fill R_GUID and R_LASMODIFYTIME, which saving does not read.
    HSNR->Append({m_data.NewRegisterLineId(),
                  destroyed,
                  expiry,
                  KeyOf(ComboBox_CaoZuoYuan),
                  KeyOf(ComboBox_JianDuYuan),
                  mlsn,
                  mc,
                  Frame_3MLJianSuo->CurrentText(QStringLiteral("GG")),
                  Frame_3MLJianSuo->CurrentText(QStringLiteral("DW")),
                  quantity,
                  Frame_3MLJianSuo->CurrentText(QStringLiteral("SCDWDZ")),
                  TrimBlanks(Edit_ChanPinPiHao->text()),
                  KeyOf(ComboBox_GongHuoShang),
                  TrimBlanks(ComboEdit_XiaoDuFangShi->currentText()),
                  TrimBlanks(ComboEdit_HuiSunFangShi->currentText()),
                  TrimBlanks(ComboEdit_ZhongMoChuLi->currentText()),
                  TrimBlanks(Edit_BeiZhuXinXi->text()),
                  QVariant(),
                  QVariant()});
    // The day, the methods, the remark and the people stay for the next line.
    Edit_HuiSunShuLiang->clear();
    // Expiry date and batch belong to one item, so they are cleared to make the user type them
    // afresh.
    Edit_YouXiaoRiQi->clear();
    Edit_ChanPinPiHao->clear();
    // With the old search text selected, the next typed character replaces it and the keyboard can
    // go straight on to the next item.
    Frame_3MLJianSuo->Edit_3MLJianSuo->selectAll();
    Frame_3MLJianSuo->Edit_3MLJianSuo->setFocus();
}

// Takes the current line off the unsaved sheet after a confirmation. Nothing in the database
// changes, since these lines have not been written yet.
void TYiLiaoYongPinHuiSunDengJiFrm::Button_TiChuPinMuClick()
{
    if (HSNR->IsEmpty())
        return;
    const QString question = FormatText(
        _ucsvYiLiaoYongPinHuiSun_TiChu_TiShi,
        {TrimBlanks(HSNR->Current(QStringLiteral("MC")).toString()), TrimBlanks(HSNR->Current(QStringLiteral("GG")).toString()),
         TrimBlanks(HSNR->Current(QStringLiteral("DW")).toString()), HSNR->Current(QStringLiteral("HUISNSHULIANG"))});
    // The removal sits in the callback, so it happens only once the answer is known, and any
    // answer other than mrYes leaves the line in place.
    TjzqFunPack::MessageBox_Confirm(question, [this](int answer) {
        if (answer == mrYes)
            HSNR->RemoveCurrent();
    });
}

// Hands SaveEntryList the work of writing: the lambda converts each list row to a record and
// passes all of them to the data module in one call, whose result it returns.
void TYiLiaoYongPinHuiSunDengJiFrm::Button_BenDanCunPanClick()
{
    SaveEntryList(*HSNR, _ucsvYiLiaoYongPinHuiSun_CunPan_TiShi, [this] {
        QVector<_YiLiaoYongPinHuiSunDengJiRec> records;
        // Looking fields up by name keeps this independent of their order. A wrong name would not
        // fail loudly: value() gives an empty variant for an index outside the row, which then
        // converts to 0, an empty text or an invalid date.
        auto f = [this](const char *name) { return HSNR->FieldIndex(QString::fromLatin1(name)); };
        for (const QVector<QVariant> &e : HSNR->Entries()) {
            _YiLiaoYongPinHuiSunDengJiRec r;
            r.MINGXIJILUHAO = e.value(f("MINGXIJILUHAO")).toLongLong();
            r.HUISUNRIQI = e.value(f("HUISUNRIQI")).toDate();
            r.YOUXIAORIQI = e.value(f("YOUXIAORIQI")).toDate();
            r.CAOZUOYUANSN = e.value(f("CAOZUOYUANSN")).toLongLong();
            r.JIANDUYUANSN = e.value(f("JIANDUYUANSN")).toLongLong();
            r.MLSN = e.value(f("MLSN")).toLongLong();
            r.MC = e.value(f("MC")).toString();
            r.GG = e.value(f("GG")).toString();
            r.DW = e.value(f("DW")).toString();
            // The two spellings meet here: the list's HUISNSHULIANG fills the record's
            // HUISUNSHULIANG.
            r.HUISUNSHULIANG = e.value(f("HUISNSHULIANG")).toInt();
            r.SCDWDZ = e.value(f("SCDWDZ")).toString();
            r.CHANPINPIHAO = e.value(f("CHANPINPIHAO")).toString();
            r.GONGHUOSHANGSN = e.value(f("GONGHUOSHANGSN")).toLongLong();
            r.XIAODUFANGSHI = e.value(f("XIAODUFANGSHI")).toString();
            r.HUISUNFANGSHI = e.value(f("HUISUNFANGSHI")).toString();
            r.ZHONGMOCHULI = e.value(f("ZHONGMOCHULI")).toString();
            r.BEIZHUXINXI = e.value(f("BEIZHUXINXI")).toString();
            records << r;
        }
        return m_dm.YiLiaoYongPinHuiSunDengJi_ZengJia(m_pUSD, records);
    });
}

// Also serves as the refresh after a revocation, so it reads period and item from the inputs each
// time rather than remembering the last query.
void TYiLiaoYongPinHuiSunDengJiFrm::Button_ChaXunClick()
{
    // The old result is closed before the new rows are shown.
    ChaXun->ChaXun->Close();
    // The item filter is the Tag of the edit, the key behind the displayed name, not its visible
    // text.
    ChaXun->ChaXun->Show(m_query.Run(PeriodOf(ChaXun->DateEdit_Dt1, ChaXun->DateEdit_Dt2), Edit_3ML->Tag()));
}

// Supplies RevokeResultRow with three steps: the question's text, the deletion, and the reload of
// the result. The first two borrow local variables of this method, so they may be called only
// while it is running.
void TYiLiaoYongPinHuiSunDengJiFrm::Button_CheXiaoDengJiClick()
{
    TMemDataSet &rows = *ChaXun->ChaXun->DataSet;
    // Looks up the row number at each call, so a value comes from whichever row is current at that
    // moment.
    auto current = [&rows](const char *field) {
        return rows.Value(rows.RecNo(), rows.FindField(QString::fromLatin1(field)));
    };
    RevokeResultRow(
        *ChaXun->ChaXun,
        [&] {
            // The question names item, quantity and day so the user can recognise the line, with
            // the day written like 2020-12-30. The deletion itself goes by MINGXIJILUHAO, because
            // one item can have many lines in the register.
            return FormatText(_ucsvYiLiaoYongPinHuiSun_CheXiaoDengJi_QueRen,
                              {current("MLSN"), TrimBlanks(current("MC").toString()), current("HUISUNSHULIANG"),
                               current("HUISUNRIQI").toDate().toString(QStringLiteral("yyyy-MM-dd"))});
        },
        [&] { return m_dm.YiLiaoYongPinHuiSunDengJi_ShanChu(m_pUSD, current("MINGXIJILUHAO").toLongLong()); },
        [this] { Button_ChaXunClick(); });
}

// Only sets the filter; the result on screen stays as it is until the query button is clicked.
void TYiLiaoYongPinHuiSunDengJiFrm::CornerButton_ZhiDing3MLClick()
{
    PickItem(this, m_pUSD, Edit_3ML);
}
