/*
 * Registers goods received: the user picks a catalogue item, types prices, quantity, dates and
 * batch, and the line joins an in-memory document that is written to the database in one call.
 * Both the entry inputs and the floating modify panel go through checkLine before a value reaches
 * RKNR, which holds the lines and the document number. Each change of the lines is followed by
 * refreshSummary. post() takes a number, locks the header and writes; if the write fails it puts
 * -1 back and unlocks, so the document can be edited again. Printing uses the number, so it comes
 * after posting.
 */
#include "UWuPinRuKuDengJiFrm.h"

#include "UF3MLGuanLiFrm.h"
#include "UFrame_3MLJianSuo.h"
#include "UFrame_PRN_RUKUDAN.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Inventory.h"
#include "UInventoryWidgets.h"
#include "UItemEntryPanel.h"
#include "UListFields.h"
#include "UMainDataModule.h"
#include "UOperationFailed.h"
#include "UPardexaError.h"
#include "UPeriodQueryKit.h"
#include "UPickMenus.h"
#include "UPickerLaunchers.h"
#include "UStockDocumentLines.h"
#include "UStockRegisterData.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The fields of one document line. Their order is a contract with Button_NaRuDengJiClick, which
// appends its 17 values by position. A field added, moved or removed here needs the same change in
// that list, or values land under the wrong name. Other code reaches the fields by name.
QVector<TMemField> lineFields()
{
    return {KeyField(QStringLiteral("MINGXIJILUSN")),   KeyField(QStringLiteral("MLSN")),
            TextField(QStringLiteral("MC")),            TextField(QStringLiteral("GG")),
            TextField(QStringLiteral("DW")),            TextField(QStringLiteral("LB_3MDLB")),
            IntegerField(QStringLiteral("RUKUSHULIANG")), IntegerField(QStringLiteral("SHENGYUSHULIANG")),
            PriceField(QStringLiteral("DJ_JJ")),        PriceField(QStringLiteral("DJ_JJ_before")),
            PriceField(QStringLiteral("DJ_SJ")),        PriceField(QStringLiteral("DJ_SJ_before")),
            AmountField(QStringLiteral("XJ_JJ")),       TextField(QStringLiteral("CHANPINPIHAO")),
            DateField(QStringLiteral("SHENGCHANRIQI")), DateField(QStringLiteral("YOUXIAORIQI")),
            TextField(QStringLiteral("YAOPINDIANZIJIANGUANMA"))};
}

// Columns refer to fields by name, so their order is free of lineFields. The line id, the
// remaining quantity and the two _before prices are left out of the grid on purpose of use: they
// are carried for posting, not for display.
QVector<TLinkGridColumn> lineColumns()
{
    return {{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 54},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 60},
            {QStringLiteral("品目名称"), QStringLiteral("MC"), 150},
            {QStringLiteral("规格"), QStringLiteral("GG"), 90},
            {QStringLiteral("进货量"), QStringLiteral("RUKUSHULIANG"), 56},
            {QStringLiteral("单位"), QStringLiteral("DW"), 40},
            {QStringLiteral("进价"), QStringLiteral("DJ_JJ"), 64},
            {QStringLiteral("进价小计"), QStringLiteral("XJ_JJ"), 72},
            {QStringLiteral("售价"), QStringLiteral("DJ_SJ"), 64},
            {QStringLiteral("生产日期"), QStringLiteral("SHENGCHANRIQI"), 84},
            {QStringLiteral("有效日期"), QStringLiteral("YOUXIAORIQI"), 84},
            {QStringLiteral("批号"), QStringLiteral("CHANPINPIHAO"), 90}};
}

// The columns given to the picker panel. MLSN, MC, GG, DW, LB_3MDLB, DJ_JJ and DJ_SJ are also read
// by name from the picked row when a line is added, so renaming one here does not rename it there.
QVector<TLinkGridColumn> pickerColumns()
{
    return {{QStringLiteral("大类"), QStringLiteral("LB_3MDLB"), 44},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 56},
            {QStringLiteral("项目名称"), QStringLiteral("MC"), 150},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
            {QStringLiteral("规格"), QStringLiteral("GG"), 90},
            {QStringLiteral("库存量"), QStringLiteral("KCSL"), 56},
            {QStringLiteral("单位"), QStringLiteral("DW"), 40},
            {QStringLiteral("最近进价"), QStringLiteral("DJ_JJ"), 64},
            {QStringLiteral("当前售价"), QStringLiteral("DJ_SJ"), 64},
            {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 140},
            {QStringLiteral("医保类"), QStringLiteral("YBLB"), 50},
            {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 40},
            {QStringLiteral("处方药"), QStringLiteral("YPSFCFY"), 50}};
}

// Field set of the past receipts. Prices are called JJ and SJ here but DJ_JJ and DJ_SJ in the
// document lines, so the two field lists cannot stand in for each other.
QVector<TMemField> historyFields()
{
    return {DateField(QStringLiteral("RUKUSHIJIAN")),     TextField(QStringLiteral("GONGHUOSHANGMINGCHENG")),
            TextField(QStringLiteral("MC")),              TextField(QStringLiteral("GG")),
            TextField(QStringLiteral("DW")),              IntegerField(QStringLiteral("RUKUSHULIANG")),
            PriceField(QStringLiteral("JJ")),             PriceField(QStringLiteral("SJ")),
            TextField(QStringLiteral("RUKUDANLEIXING")),  DateField(QStringLiteral("SHENGCHANRIQI")),
            DateField(QStringLiteral("YOUXIAORIQI"))};
}

// Shows each field of historyFields, in the same order. The link is by field name, so a name
// changed in one list has to be changed in the other.
QVector<TLinkGridColumn> historyColumns()
{
    return {{QStringLiteral("入库时间"), QStringLiteral("RUKUSHIJIAN"), 84},
            {QStringLiteral("供货商"), QStringLiteral("GONGHUOSHANGMINGCHENG"), 120},
            {QStringLiteral("名称"), QStringLiteral("MC"), 120},
            {QStringLiteral("规格"), QStringLiteral("GG"), 80},
            {QStringLiteral("单位"), QStringLiteral("DW"), 40},
            {QStringLiteral("进货量"), QStringLiteral("RUKUSHULIANG"), 56},
            {QStringLiteral("进价"), QStringLiteral("JJ"), 64},
            {QStringLiteral("售价"), QStringLiteral("SJ"), 64},
            {QStringLiteral("入库类型"), QStringLiteral("RUKUDANLEIXING"), 90},
            {QStringLiteral("生产日期"), QStringLiteral("SHENGCHANRIQI"), 84},
            {QStringLiteral("有效日期"), QStringLiteral("YOUXIAORIQI"), 84}};
}

// Builds a line edit that filters what is typed. The validator is owned by the edit and goes with
// it; an empty pattern leaves the text free. Qt applies the validator to typing, not to setText,
// while the maximum length cuts both, so text set by code must already fit.
QLineEdit *patternEdit(QWidget *parent, const QString &name, int maxLength, const QString &pattern,
                       const QString &prompt = QString())
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    if (!pattern.isEmpty())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setPlaceholderText(prompt);
    return edit;
}

// Nine characters hold a price up to 99999.999. The pattern is only a filter for keys: an empty
// text or 1.2.3 gets through it, and TypedPrice in checkLine decides whether the text is a price.
QLineEdit *priceEdit(QWidget *parent, const QString &name)
{
    return patternEdit(parent, name, 9, QStringLiteral("[0-9.]*"));
}
// Five digits, so at most 99999, and no sign can be typed. Empty and 0 pass the filter; checkLine
// turns down a quantity below 1.
QLineEdit *quantityEdit(QWidget *parent, const QString &name)
{
    return patternEdit(parent, name, 5, QStringLiteral("[0-9]*"));
}
// Takes eight digits as yyyyMMdd, for example 20200501. The filter knows nothing of the calendar,
// so 20201399 can be typed; whether a date is real is settled by the isValid test in checkLine.
QLineEdit *dateEdit(QWidget *parent, const QString &name, const QString &prompt)
{
    return patternEdit(parent, name, 8, QStringLiteral("[0-9]*"), prompt);
}

// The checks a line's values pass, in order, when it is added or modified:
// cost price, selling price, quantity, production date, expiry date. The
// first that fails is marked at its edit; nothing is taken then.
struct TLineValues {
    // Prices stay in Money through the check and the line total; they become double only when
    // stored in a line.
    Money cost;
    Money selling;
    int quantity = 0;
    // A default QDate is invalid, so the dates count only after checkLine has filled them.
    QDate produced;
    QDate expires;
};

// The five edits checkLine reads, not owned. Both callers fill it by position and all members have
// one type, so two swapped edits would compile and put a value in the wrong place. Keep the order
// cost, selling, quantity, produced, expires.
struct TLineEdits {
    QLineEdit *cost, *selling, *quantity, *produced, *expires;
};

// Shared by adding and modifying, so both accept the same values. A result means that all five
// values passed; nullopt means the user has been told and the focus is at the edit to correct, so
// callers just return. The batch number is not checked here: callers take it trimmed, and it may
// be empty.
std::optional<TLineValues> checkLine(QWidget *window, const TLineEdits &e)
{
    TLineValues v;
    const std::optional<Money> cost = TypedPrice(e.cost->text());
    if (!cost) {
        MarkInput(window, e.cost, _ucsvWuPinRuKuDengJi_XuanZe_Error);
        e.cost->setFocus();
        return std::nullopt;
    }
    const std::optional<Money> selling = TypedPrice(e.selling->text());
    if (!selling) {
        MarkInput(window, e.selling, _ucsvWuPinRuKuDengJi_XuanZe_Error);
        e.selling->setFocus();
        return std::nullopt;
    }
    // Both optionals are known to hold a value from here on, since the failing cases have
    // returned.
    v.cost = *cost;
    v.selling = *selling;
    v.quantity = TypedQuantity(e.quantity->text());
    // The document takes whole units from 1 up; with 0 the line would add nothing to stock or
    // totals.
    if (v.quantity < 1) {
        MarkInput(window, e.quantity, _ucsvWuPinRuKuDengJi_XuanZe_Error);
        e.quantity->setFocus();
        return std::nullopt;
    }
    // Pairs each date edit with the member it fills, so both dates get one rule and one message.
    // The production date comes first; if it fails, the expiry date is not looked at.
    for (auto [edit, date] : {std::pair{e.produced, &v.produced}, std::pair{e.expires, &v.expires}}) {
        *date = TypedDate(edit->text());
        if (!date->isValid()) {
            MarkInput(window, edit, _ucsvWuPinRuKuDengJi_XuanZe_RiQi_Error);
            edit->setFocus();
            return std::nullopt;
        }
    }
    return v;
}

} // namespace

// MyDataModule is dereferenced here, so it must exist before the window is created. The order of
// the body matters: the entry panel comes before the edits placed in it, and the lines and the
// totals label before refreshSummary reads and writes them. usd is kept as a plain pointer and
// must outlive the window.
TWuPinRuKuDengJiFrm::TWuPinRuKuDengJiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_dm(*MyDataModule), m_data(m_dm)
{
    setObjectName(QStringLiteral("WuPinRuKuDengJiFrm"));
    setWindowTitle(QStringLiteral("品目进货登记"));

    EntryPanel = new TItemEntryPanel(this, m_dm, T3MLClassSet::Stock, QStringLiteral("已选入库品目名称"));
    // The picker and the four item edits belong to EntryPanel; the members of this class are
    // shortcuts to them and must not be deleted separately.
    Frame_3MLJianSuo = EntryPanel->Picker;
    Frame_3MLJianSuo->Label_3MLJianSuo->setText(QStringLiteral("检索入库品目"));
    Frame_3MLJianSuo->SetGridColumns(pickerColumns());
    Edit_MC = EntryPanel->Edit_MC;
    Edit_GG = EntryPanel->Edit_GG;
    Edit_DW = EntryPanel->Edit_DW;
    Edit_SCDWDZ = EntryPanel->Edit_SCDWDZ;
    Edit_DJ_JJ = priceEdit(EntryPanel, QStringLiteral("Edit_DJ_JJ"));
    Edit_DJ_SJ = priceEdit(EntryPanel, QStringLiteral("Edit_DJ_SJ"));
    Edit_SL = quantityEdit(EntryPanel, QStringLiteral("Edit_SL"));
    Edit_SCRQ = dateEdit(EntryPanel, QStringLiteral("Edit_SCRQ"), QStringLiteral("形如20200501"));
    Edit_YXRQ = dateEdit(EntryPanel, QStringLiteral("Edit_YXRQ"), QStringLiteral("形如20201230"));
    Edit_ChanPinPiHao = patternEdit(EntryPanel, QStringLiteral("Edit_ChanPinPiHao"), 50, QString(),
                                    QStringLiteral("输入批号"));
    // The inputs are added in the order in which checkLine tests them, with the unchecked batch
    // number last.
    EntryPanel->AddInput(QStringLiteral("进价"), Edit_DJ_JJ);
    EntryPanel->AddInput(QStringLiteral("售价"), Edit_DJ_SJ);
    EntryPanel->AddInput(QStringLiteral("进货量"), Edit_SL);
    EntryPanel->AddInput(QStringLiteral("生产日期"), Edit_SCRQ);
    EntryPanel->AddInput(QStringLiteral("有效日期"), Edit_YXRQ);
    EntryPanel->AddInput(QStringLiteral("批号"), Edit_ChanPinPiHao);
    Button_NaRuDengJi = MakeButton(EntryPanel, QStringLiteral("Button_NaRuDengJi"), QStringLiteral("纳入登记"));
    EntryPanel->Finish(Button_NaRuDengJi);

    auto *header = new QWidget(this);
    buildHeader(header);

    // The document itself: grid, rows and document number together. The rest of the window reads
    // and changes the lines through this object.
    RKNR = new TStockDocumentLines(this, QStringLiteral("StringGrid_RKNR"), QStringLiteral("FDMemTable_RKNR"),
                                   lineFields(), lineColumns());
    Button_TiChuTiaoMu = MakeButton(this, QStringLiteral("Button_TiChuTiaoMu"), QStringLiteral("剔除品目"));
    Button_DanJuCunPan = MakeButton(this, QStringLiteral("Button_DanJuCunPan"), QStringLiteral("本单存盘"));
    Button_DaYinGuanLi = MakeButton(this, QStringLiteral("Button_DaYinGuanLi"), QStringLiteral("打进货单"));
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    CornerButton1 = MakeButton(this, QStringLiteral("CornerButton1"), QStringLiteral("目录管理"),
                               QStringLiteral("进入三大目录管理，修改，增加品目基础信息。"));
    CornerButton_LiShiRuKu = MakeButton(this, QStringLiteral("CornerButton_LiShiRuKu"), QStringLiteral("既往入库"),
                                        QStringLiteral("查看当前选择品目最近20次入库信息"));
    PopupMenu_DaYin = new QMenu(this);
    PopupMenu_DaYin->setObjectName(QStringLiteral("PopupMenu_DaYin"));
    QAction *print = PopupMenu_DaYin->addAction(QStringLiteral("打印当前入库单"));
    print->setObjectName(QStringLiteral("MenuItem_DaYinRuKuDan"));
    QAction *design = PopupMenu_DaYin->addAction(QStringLiteral("设计我的入库单打印格式模板"));
    design->setObjectName(QStringLiteral("MenuItem_SheJiRuKuDan"));
    // Stays hidden; the window only calls its print and design methods.
    Frame_PRN_RUKUDAN1 = new TFrame_PRN_RUKUDAN(this);
    Frame_PRN_RUKUDAN1->hide();

    Label_ZongJi = new QLabel(this);
    Label_ZongJi->setObjectName(QStringLiteral("Label_ZongJi"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(CornerButton1);
    tools->addWidget(CornerButton_LiShiRuKu);
    tools->addStretch(1);
    tools->addWidget(Button_TiChuTiaoMu);
    tools->addWidget(Button_DanJuCunPan);
    tools->addWidget(Button_DaYinGuanLi);
    tools->addWidget(Button_Exit);
    auto *right = new QVBoxLayout;
    right->addWidget(header);
    right->addLayout(tools);
    right->addWidget(new QLabel(QStringLiteral("本单进货入库品目表：(存盘前可双击修改)"), this));
    right->addWidget(RKNR->Grid, 1);
    right->addWidget(Label_ZongJi);
    auto *row = new QHBoxLayout(this);
    row->addWidget(EntryPanel);
    row->addLayout(right, 1);

    // These two panels are children of the window but in no layout. They float over the grid, so
    // the handlers that show them have to place and raise them.
    buildModifyPanel();
    buildHistoryPanel();

    connect(Frame_3MLJianSuo, &TFrame_3MLJianSuo::Picked, this, &TWuPinRuKuDengJiFrm::Frame_3MLJianSuoPicked);
    connect(Button_NaRuDengJi, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::Button_NaRuDengJiClick);
    connect(Button_TiChuTiaoMu, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::Button_TiChuTiaoMuClick);
    connect(Button_DanJuCunPan, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::Button_DanJuCunPanClick);
    // Opens the print menu at the lower left corner of the button. popup() returns at once; the
    // chosen action arrives through the connections below.
    connect(Button_DaYinGuanLi, &QPushButton::clicked, this, [this] {
        PopupMenu_DaYin->popup(Button_DaYinGuanLi->mapToGlobal(QPoint(0, Button_DaYinGuanLi->height())));
    });
    connect(print, &QAction::triggered, this, &TWuPinRuKuDengJiFrm::DaYinRuKuDanClick);
    connect(design, &QAction::triggered, this, &TWuPinRuKuDengJiFrm::SheJiRuKuDanClick);
    connect(CornerButton1, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::CornerButton1Click);
    connect(CornerButton_LiShiRuKu, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::CornerButton_LiShiRuKuClick);
    connect(RKNR->Grid, &QTableView::doubleClicked, this, &TWuPinRuKuDengJiFrm::StringGrid_RKNRCellDblClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);

    // Gives the label its text for an empty document, before a line is added.
    refreshSummary();
    resize(1360, 780);
    // Announces the window with WM_ZengJia; the destructor sends WM_ShanChu for the same pointer.
    // Keep the two calls paired.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

// The notice goes out while the object is still a TWuPinRuKuDengJiFrm; the child widgets are
// deleted later, by the QWidget destructor.
TWuPinRuKuDengJiFrm::~TWuPinRuKuDengJiFrm()
{
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

// The number post() took for this document. After a failed write post() sets it to -1, so a caller
// must not treat each result as a stored document.
qint64 TWuPinRuKuDengJiFrm::CurrentRuKuDanJuHao() const
{
    return RKNR->DocumentNumber();
}

// Builds type, supplier and date. Called before the lines exist, so it must not touch RKNR.
void TWuPinRuKuDengJiFrm::buildHeader(QWidget *box)
{
    ComboBox_RuKuDanLeiXing = new QComboBox(box);
    ComboBox_RuKuDanLeiXing->setObjectName(QStringLiteral("ComboBox_RuKuDanLeiXing"));
    // The third stored type is written by stocktaking only.
    ComboBox_RuKuDanLeiXing->addItems({_dbFieldValue_RuKuDanLeiXing_PuTongRuKu, _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu});
    ComboBox_RuKuDanLeiXing->setCurrentIndex(0);
    Edit_GongHuoShang = new QLineEdit(box);
    Edit_GongHuoShang->setObjectName(QStringLiteral("Edit_GongHuoShang"));
    // Read-only because the posting uses m_gongHuoShangSN, not this text. A typed name would have
    // no number; the menu and the search dialog set both through SetGongHuoShang.
    Edit_GongHuoShang->setReadOnly(true);
    Edit_GongHuoShang->setPlaceholderText(QStringLiteral("必选供货商"));
    CornerButton2 = MakeButton(box, QStringLiteral("CornerButton2"), QStringLiteral("快选"));
    PopupMenu_GongHuoShang = new QMenu(this);
    PopupMenu_GongHuoShang->setObjectName(QStringLiteral("PopupMenu_GongHuoShang"));
    // -1 stands for no supplier chosen, and saving asks for a number above 0. The call has to
    // follow the creation of Edit_GongHuoShang, which it writes to.
    SetGongHuoShang(-1, _dbFieldValue_Kong_DummyForQueryNone);
    // Only the date is displayed, but the value keeps the time at which the window was built, and
    // post() passes the whole dateTime() on.
    DateEdit_JinHuoRiQi = new QDateTimeEdit(QueryKit::WorkstationNow(), box);
    DateEdit_JinHuoRiQi->setObjectName(QStringLiteral("DateEdit_JinHuoRiQi"));
    DateEdit_JinHuoRiQi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_JinHuoRiQi->setCalendarPopup(true);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("入库类型"), box));
    h->addWidget(ComboBox_RuKuDanLeiXing);
    h->addWidget(new QLabel(QStringLiteral("供货商"), box));
    h->addWidget(Edit_GongHuoShang, 1);
    h->addWidget(CornerButton2);
    h->addWidget(new QLabel(QStringLiteral("进货日期"), box));
    h->addWidget(DateEdit_JinHuoRiQi);
    connect(CornerButton2, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::CornerButton2Click);
}

// Builds the panel for changing a line before the document is saved. Its edits are made by the
// same helpers as the entry inputs, so lengths and key filters agree; StringGrid_RKNRCellDblClick
// fills them and Button_XiuGaiCunPanClick takes them back.
void TWuPinRuKuDengJiFrm::buildModifyPanel()
{
    CalloutRectangle_XiuGai = new QFrame(this);
    CalloutRectangle_XiuGai->setObjectName(QStringLiteral("CalloutRectangle_XiuGai"));
    CalloutRectangle_XiuGai->setFrameShape(QFrame::StyledPanel);
    CalloutRectangle_XiuGai->setAutoFillBackground(true);
    // Makes an edit that only shows the item. NoFocus keeps it out of the tab order, so Tab moves
    // between the values that can be changed.
    auto shown = [this](const char *name) {
        auto *e = new QLineEdit(CalloutRectangle_XiuGai);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    Edit_XG_MC = shown("Edit_XG_MC");
    Edit_XG_GG = shown("Edit_XG_GG");
    Edit_XG_DW = shown("Edit_XG_DW");
    Edit_XG_DJ_JJ = priceEdit(CalloutRectangle_XiuGai, QStringLiteral("Edit_XG_DJ_JJ"));
    Edit_XG_DJ_SJ = priceEdit(CalloutRectangle_XiuGai, QStringLiteral("Edit_XG_DJ_SJ"));
    Edit_XG_SL = quantityEdit(CalloutRectangle_XiuGai, QStringLiteral("Edit_XG_SL"));
    Edit_XG_SCRQ = dateEdit(CalloutRectangle_XiuGai, QStringLiteral("Edit_XG_SCRQ"), QStringLiteral("形如20200501"));
    Edit_XG_YXRQ = dateEdit(CalloutRectangle_XiuGai, QStringLiteral("Edit_XG_YXRQ"), QStringLiteral("形如20201230"));
    Edit_XG_ChanPinPiHao = patternEdit(CalloutRectangle_XiuGai, QStringLiteral("Edit_XG_ChanPinPiHao"), 50, QString(),
                                       QStringLiteral("输入批号"));
    Button_XiuGaiCunPan = MakeButton(CalloutRectangle_XiuGai, QStringLiteral("Button_XiuGaiCunPan"),
                                     QStringLiteral("确认修改"));
    Button_GuanBiXiuGai = MakeButton(CalloutRectangle_XiuGai, QStringLiteral("Button_GuanBiXiuGai"),
                                     QStringLiteral("关闭修改"));
    auto *form = new QFormLayout(CalloutRectangle_XiuGai);
    form->addRow(new QLabel(QStringLiteral("存盘前修改当前入库品目信息"), CalloutRectangle_XiuGai));
    form->addRow(QStringLiteral("名称"), Edit_XG_MC);
    form->addRow(QStringLiteral("规格"), Edit_XG_GG);
    form->addRow(QStringLiteral("单位"), Edit_XG_DW);
    form->addRow(QStringLiteral("进价"), Edit_XG_DJ_JJ);
    form->addRow(QStringLiteral("售价"), Edit_XG_DJ_SJ);
    form->addRow(QStringLiteral("进货量"), Edit_XG_SL);
    form->addRow(QStringLiteral("生产日期"), Edit_XG_SCRQ);
    form->addRow(QStringLiteral("有效日期"), Edit_XG_YXRQ);
    form->addRow(QStringLiteral("批号"), Edit_XG_ChanPinPiHao);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button_XiuGaiCunPan);
    buttons->addWidget(Button_GuanBiXiuGai);
    form->addRow(buttons);
    // No layout of the window sizes this frame, so it takes the size of its own form here, once
    // the rows are in.
    CalloutRectangle_XiuGai->adjustSize();
    CalloutRectangle_XiuGai->hide();
    connect(Button_XiuGaiCunPan, &QPushButton::clicked, this, &TWuPinRuKuDengJiFrm::Button_XiuGaiCunPanClick);
    // Closing only hides the panel. What was typed is dropped, since the next double click fills
    // the edits from the line again.
    connect(Button_GuanBiXiuGai, &QPushButton::clicked, CalloutRectangle_XiuGai, &QWidget::hide);
}

// Builds the panel of past receipts with an empty data set. CornerButton_LiShiRuKuClick loads the
// rows for the picked item each time it shows the panel.
void TWuPinRuKuDengJiFrm::buildHistoryPanel()
{
    CalloutRectangle_LiShiRuKuXinXi = new QFrame(this);
    CalloutRectangle_LiShiRuKuXinXi->setObjectName(QStringLiteral("CalloutRectangle_LiShiRuKuXinXi"));
    CalloutRectangle_LiShiRuKuXinXi->setFrameShape(QFrame::StyledPanel);
    CalloutRectangle_LiShiRuKuXinXi->setAutoFillBackground(true);
    FDQuery_LiShiRuKu = new TMemDataSet(CalloutRectangle_LiShiRuKuXinXi);
    FDQuery_LiShiRuKu->setObjectName(QStringLiteral("FDQuery_LiShiRuKu"));
    // The fields are defined before the set is opened, and the set is open before the link and the
    // grid are attached to it.
    FDQuery_LiShiRuKu->SetFields(historyFields());
    FDQuery_LiShiRuKu->Open();
    StringGrid_LiShiRuKu = new QTableView(CalloutRectangle_LiShiRuKuXinXi);
    StringGrid_LiShiRuKu->setObjectName(QStringLiteral("StringGrid_LiShiRuKu"));
    SetUpListView(StringGrid_LiShiRuKu);
    Link_LiShiRuKu = new TLinkGridToDataSource(CalloutRectangle_LiShiRuKuXinXi);
    Link_LiShiRuKu->SetDataSource(FDQuery_LiShiRuKu);
    Link_LiShiRuKu->SetColumns(historyColumns());
    Link_LiShiRuKu->SetGridControl(StringGrid_LiShiRuKu);
    Button_GuanBiLiShi = MakeButton(CalloutRectangle_LiShiRuKuXinXi, QStringLiteral("Button_GuanBiLiShi"),
                                    QStringLiteral("关闭显示"));
    auto *v = new QVBoxLayout(CalloutRectangle_LiShiRuKuXinXi);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前品目既往入库情况："), CalloutRectangle_LiShiRuKuXinXi));
    top->addStretch(1);
    top->addWidget(Button_GuanBiLiShi);
    v->addLayout(top);
    v->addWidget(StringGrid_LiShiRuKu, 1);
    CalloutRectangle_LiShiRuKuXinXi->hide();
    connect(Button_GuanBiLiShi, &QPushButton::clicked, CalloutRectangle_LiShiRuKuXinXi, &QWidget::hide);
}

// Sets number and name together, so the supplier shown is the one that is posted. Use it instead
// of writing either member alone.
void TWuPinRuKuDengJiFrm::SetGongHuoShang(qint64 gonghuoshangsn, const QString &name)
{
    m_gongHuoShangSN = gonghuoshangsn;
    Edit_GongHuoShang->setText(name);
}

// Locks or frees type and supplier. post() locks them before it writes and frees them only on
// failure, so after a successful posting they keep showing what was stored.
void TWuPinRuKuDengJiFrm::setHeaderEnabled(bool enabled)
{
    ComboBox_RuKuDanLeiXing->setEnabled(enabled);
    Edit_GongHuoShang->setEnabled(enabled);
    CornerButton2->setEnabled(enabled);
}

// Copies the picked item's prices into the inputs as a proposal, with three decimals: 2.5 becomes
// 2.500. The user may overtype them; the picked prices can still be read from the picker's row,
// which is where the _before fields of the line come from.
void TWuPinRuKuDengJiFrm::Frame_3MLJianSuoPicked()
{
    // The prices as the popup shows them.
    Edit_DJ_JJ->setText(FormatMoney(Frame_3MLJianSuo->CurrentMoney(QStringLiteral("DJ_JJ")), QStringLiteral("#0.000")));
    Edit_DJ_SJ->setText(FormatMoney(Frame_3MLJianSuo->CurrentMoney(QStringLiteral("DJ_SJ")), QStringLiteral("#0.000")));
    Edit_DJ_JJ->setFocus();
}

// Adds the picked item as a new line. The steps go from cheap to costly: document state, picked
// row, typed values, and only then a line id from the data layer. Each failure returns with the
// lines unchanged.
void TWuPinRuKuDengJiFrm::Button_NaRuDengJiClick()
{
    if (RKNR->RefusePosted(this, Button_NaRuDengJi, _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo))
        return;
    if (!Frame_3MLJianSuo->HasCurrentRow()) {
        MarkInput(this, Frame_3MLJianSuo->Edit_3MLJianSuo, _ucsvWuPinRuKuDengJi_XuanZe_Error);
        Frame_3MLJianSuo->Edit_3MLJianSuo->setFocus();
        return;
    }
    // The item is read from the picker's current row, not from the read-only edits.
    const qint64 mlsn = Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong();
    const QString mc = TrimBlanks(Frame_3MLJianSuo->CurrentText(QStringLiteral("MC")));
    // One item may come in several batches: the duplicate only informs.
    if (RKNR->Holds(QStringLiteral("MLSN"), mlsn))
        TjzqFunPack::MessageBox_Information(FormatText(_ucsvWuPinRuKuDengJi_ChongFuLuRuTiShi, {mc}));
    // The order of the edits must be that of TLineEdits.
    const std::optional<TLineValues> v = checkLine(this, {Edit_DJ_JJ, Edit_DJ_SJ, Edit_SL, Edit_SCRQ, Edit_YXRQ});
    if (!v)
        return;
    // Taken after the checks, so refused input uses up no id. If no id can be had, the message is
    // shown and the inputs stay as typed.
    qint64 lineId = -1;
    try {
        lineId = m_data.NewLineId();
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(QString::fromUtf8(e.what()));
        return;
    }
    // Values in the order of lineFields. The quantity is given twice because all that is received
    // is still remaining. Each current price comes from the inputs and is followed by the picked
    // one as its _before value. For 10 units at 2.5 the cost subtotal is 25. The last field starts
    // empty.
    RKNR->Append({lineId, mlsn, mc, TrimBlanks(Frame_3MLJianSuo->CurrentText(QStringLiteral("GG"))),
                  TrimBlanks(Frame_3MLJianSuo->CurrentText(QStringLiteral("DW"))),
                  Frame_3MLJianSuo->CurrentText(QStringLiteral("LB_3MDLB")), v->quantity, v->quantity,
                  v->cost.toDouble(), Frame_3MLJianSuo->CurrentMoney(QStringLiteral("DJ_JJ")).toDouble(),
                  v->selling.toDouble(), Frame_3MLJianSuo->CurrentMoney(QStringLiteral("DJ_SJ")).toDouble(),
                  (v->cost * v->quantity).toDouble(), TrimBlanks(Edit_ChanPinPiHao->text()), v->produced, v->expires,
                  QString()});
    refreshSummary();
    // Prices, dates and the item stay for the item's next batch.
    Edit_SL->clear();
    Edit_ChanPinPiHao->clear();
    // The old search text is selected, so the next key replaces it and a new item can be searched
    // without clearing.
    Frame_3MLJianSuo->Edit_3MLJianSuo->selectAll();
    Frame_3MLJianSuo->Edit_3MLJianSuo->setFocus();
}

// Removes the current line after a confirmation that names the item, its specification, unit and
// quantity. An empty list returns without a question, as there is no current line to describe.
void TWuPinRuKuDengJiFrm::Button_TiChuTiaoMuClick()
{
    if (RKNR->RefusePosted(this, Button_TiChuTiaoMu, _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo) || RKNR->IsEmpty())
        return;
    const QString question = FormatText(
        _ucsvWuPinRuKuDengJi_TiChu_TiShi,
        {TrimBlanks(RKNR->Current(QStringLiteral("MC")).toString()), TrimBlanks(RKNR->Current(QStringLiteral("GG")).toString()),
         TrimBlanks(RKNR->Current(QStringLiteral("DW")).toString()), RKNR->Current(QStringLiteral("RUKUSHULIANG"))});
    // The removal happens in the callback and only on mrYes. Code placed after this call must not
    // count on the line being gone.
    TjzqFunPack::MessageBox_Confirm(question, [this](int answer) {
        if (answer != mrYes)
            return;
        RKNR->RemoveCurrent();
        refreshSummary();
    });
}

// Opens the modify panel for the current line, or closes it when it is already open. Closing comes
// first, so it works whatever the state of the document, and it discards what was typed.
void TWuPinRuKuDengJiFrm::StringGrid_RKNRCellDblClick()
{
    if (CalloutRectangle_XiuGai->isVisible()) {
        CalloutRectangle_XiuGai->hide();
        return;
    }
    if (RKNR->RefusePosted(this, RKNR->Grid, _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo) || RKNR->IsEmpty())
        return;
    auto text = [this](const char *field) { return RKNR->Current(QString::fromLatin1(field)).toString(); };
    // The line stores prices as double; they go back through Money to get the same three decimals
    // as in the entry inputs.
    auto price = [this](const char *field) {
        return FormatMoney(Money::fromDouble(RKNR->Current(QString::fromLatin1(field)).toDouble()),
                           QStringLiteral("#0.000"));
    };
    // Writes the date in the eight digits that the edit accepts and checkLine reads, so an
    // unchanged date passes the check again.
    auto day = [this](const char *field) {
        return RKNR->Current(QString::fromLatin1(field)).toDate().toString(QStringLiteral("yyyyMMdd"));
    };
    Edit_XG_MC->setText(text("MC"));
    Edit_XG_GG->setText(text("GG"));
    Edit_XG_DW->setText(text("DW"));
    Edit_XG_DJ_JJ->setText(price("DJ_JJ"));
    Edit_XG_DJ_SJ->setText(price("DJ_SJ"));
    Edit_XG_SL->setText(text("RUKUSHULIANG"));
    Edit_XG_SCRQ->setText(day("SHENGCHANRIQI"));
    Edit_XG_YXRQ->setText(day("YOUXIAORIQI"));
    Edit_XG_ChanPinPiHao->setText(text("CHANPINPIHAO"));
    // The panel is a child of the window, not of the grid, so the grid point (40, 40) is converted
    // to window coordinates before the move.
    const QPoint at = RKNR->Grid->mapTo(this, QPoint(40, 40));
    CalloutRectangle_XiuGai->move(at);
    // Without raise() the panel could lie under sibling widgets that were created later.
    CalloutRectangle_XiuGai->raise();
    CalloutRectangle_XiuGai->show();
    Edit_XG_DJ_JJ->setFocus();
}

// Writes the panel's values to the current line. The state of the document is tested again, since
// the panel may have been open for a while. Received and remaining quantity are set to the same
// number, and the cost subtotal is worked out anew because it is stored, not derived on display: 4
// units at 2.5 give 10. On a failed check the panel stays open for correction.
void TWuPinRuKuDengJiFrm::Button_XiuGaiCunPanClick()
{
    if (RKNR->RefusePosted(this, Button_XiuGaiCunPan, _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo) || RKNR->IsEmpty())
        return;
    const std::optional<TLineValues> v =
        checkLine(this, {Edit_XG_DJ_JJ, Edit_XG_DJ_SJ, Edit_XG_SL, Edit_XG_SCRQ, Edit_XG_YXRQ});
    if (!v)
        return;
    // The prices of the pick stay: they tell the posting what changed.
    RKNR->SetCurrent({{QStringLiteral("RUKUSHULIANG"), v->quantity},
                      {QStringLiteral("SHENGYUSHULIANG"), v->quantity},
                      {QStringLiteral("DJ_JJ"), v->cost.toDouble()},
                      {QStringLiteral("DJ_SJ"), v->selling.toDouble()},
                      {QStringLiteral("XJ_JJ"), (v->cost * v->quantity).toDouble()},
                      {QStringLiteral("CHANPINPIHAO"), TrimBlanks(Edit_XG_ChanPinPiHao->text())},
                      {QStringLiteral("SHENGCHANRIQI"), v->produced},
                      {QStringLiteral("YOUXIAORIQI"), v->expires}});
    refreshSummary();
    CalloutRectangle_XiuGai->hide();
}

// Adds up the document from its lines each time instead of keeping running totals, so it must be
// called after each add, change or removal. Example: 10 units at cost 2.5 and selling price 4, and
// 2 units at 10 and 12, give cost 45, selling 64 and difference 19 over 2 lines.
void TWuPinRuKuDengJiFrm::refreshSummary()
{
    Money cost, selling;
    const QVector<QVector<QVariant>> lines = RKNR->Entries();
    for (const QVector<QVariant> &e : lines) {
        const qint64 n = RKNR->ValueOf(e, QStringLiteral("RUKUSHULIANG")).toLongLong();
        // Multiplied and summed in Money; the conversion to double is left to the display.
        cost += RKNR->MoneyOf(e, QStringLiteral("DJ_JJ")) * n;
        selling += RKNR->MoneyOf(e, QStringLiteral("DJ_SJ")) * n;
    }
    // The values fill the text by position: number of lines, cost, selling, selling minus cost.
    Label_ZongJi->setText(FormatText(_ucsvWuPinRuKuDengJi_HuiZong,
                                     {int(lines.size()), cost.toDouble(), selling.toDouble(), (selling - cost).toDouble()}));
}

// Checks that the document can be posted and asks before doing so; the work is in post(). An empty
// document returns silently. A supplier number of 0 or less counts as none chosen.
void TWuPinRuKuDengJiFrm::Button_DanJuCunPanClick()
{
    if (RKNR->RefusePosted(this, Button_DanJuCunPan, _ucsvWuPinRuKuDengJi_YiCunPan_ChongFu) || RKNR->IsEmpty())
        return;
    if (m_gongHuoShangSN <= 0) {
        MarkInput(this, Edit_GongHuoShang, _ucsvWuPinRuKuDengJi_CunPan_XuanGongHuoShang_Error);
        return;
    }
    // The question states the number of lines and the receipt type. Any answer but mrYes leaves
    // the document open for editing.
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvWuPinRuKuDengJi_CunPan_TiShi, {RKNR->Count(), ComboBox_RuKuDanLeiXing->currentText()}),
        [this](int answer) {
            if (answer == mrYes)
                post();
        });
}

// Writes the document under a new number. If no number can be had, it returns before anything is
// changed. On success the number and the locked header stay, which marks the document as posted;
// on failure both are taken back.
void TWuPinRuKuDengJiFrm::post()
{
    qint64 number = -1;
    try {
        number = m_data.NewDocumentNumber();
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(QString::fromUtf8(e.what()));
        return;
    }
    // Set before the write, along with the header lock, so the failure branch at the end has to
    // undo both.
    RKNR->SetDocumentNumber(number);
    setHeaderEnabled(false);
    QVector<_PinMuRuKuMingXiRec> records;
    for (const QVector<QVariant> &e : RKNR->Entries()) {
        // Short readers for one field of this line; the names must be those of lineFields. They
        // refer to the loop's entry and are used only within its pass.
        auto v = [&](const char *field) { return RKNR->ValueOf(e, QString::fromLatin1(field)); };
        auto m = [&](const char *field) { return RKNR->MoneyOf(e, QString::fromLatin1(field)); };
        _PinMuRuKuMingXiRec r;
        r.MINGXIJILUSN = v("MINGXIJILUSN").toLongLong();
        r.MLSN = v("MLSN").toLongLong();
        r.MC = TrimBlanks(v("MC").toString());
        r.GG = TrimBlanks(v("GG").toString());
        r.DW = TrimBlanks(v("DW").toString());
        r.RUKUSHULIANG = v("RUKUSHULIANG").toInt();
        r.SHENGYUSHULIANG = v("SHENGYUSHULIANG").toInt();
        // Old and new price go side by side: _before is the price at the pick, _now the one typed
        // or modified. Both are needed to tell whether this receipt changes a price.
        r.JJ_before = m("DJ_JJ_before");
        r.JJ_now = m("DJ_JJ");
        r.SJ_before = m("DJ_SJ_before");
        r.SJ_now = m("DJ_SJ");
        r.CHANPINPIHAO = TrimBlanks(v("CHANPINPIHAO").toString());
        r.SHENGCHANRIQI = v("SHENGCHANRIQI").toDate();
        r.YOUXIAORIQI = v("YOUXIAORIQI").toDate();
        records << r;
    }
    // All lines go in a single call with one result, so the window treats the document as stored
    // or not stored as a whole.
    if (m_dm.WuPinRuKu_DengJi(m_pUSD, number, m_gongHuoShangSN, TrimBlanks(ComboBox_RuKuDanLeiXing->currentText()),
                              DateEdit_JinHuoRiQi->dateTime(), records)) {
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
        return;
    }
    // Nothing was written: the lines stay, to be corrected and posted again
    // under a new number.
    ShowOperationFailed();
    RKNR->SetDocumentNumber(-1);
    setHeaderEnabled(true);
}

// Prints by document number, not from the lines on screen, so the document has to be posted first;
// RefuseUnpostedPrint stops it otherwise.
void TWuPinRuKuDengJiFrm::DaYinRuKuDanClick()
{
    if (RKNR->RefuseUnpostedPrint(_ucsvWuPinRuKuDengJi_DaYin_TiShi))
        return;
    Frame_PRN_RUKUDAN1->DaYinRuKuDan(m_pUSD, RKNR->DocumentNumber());
}

// Needs no document: it opens the print template, so there is no check of the posting state.
void TWuPinRuKuDengJiFrm::SheJiRuKuDanClick()
{
    Frame_PRN_RUKUDAN1->SheJiRuKuDan(m_pUSD);
}

// Rebuilds the supplier menu at each click: clear() drops the old entries, and the active
// suppliers are read again.
void TWuPinRuKuDengJiFrm::CornerButton2Click()
{
    PopupMenu_GongHuoShang->clear();
    QAction *search = PopupMenu_GongHuoShang->addAction(QStringLiteral("检索供货商"));
    search->setObjectName(QStringLiteral("MenuItem_JianSuoGongHuoShang"));
    connect(search, &QAction::triggered, this, &TWuPinRuKuDengJiFrm::JianSuoGongHuoShangClick);
    QMenu *list = PopupMenu_GongHuoShang->addMenu(QStringLiteral("供货商选择列表"));
    list->setObjectName(QStringLiteral("MenuItem_GongHuoShangLieBiao"));
    TStockRegisterData suppliers(m_dm);
    // The reader captures the local suppliers object by reference, so it has to run before this
    // method returns. The pick handler runs later, when an entry is chosen, and therefore captures
    // only this. An entry carries the supplier number in data() and the name as its text.
    TPickMenus::CreatePopupMenuByABCOrder(
        list, nullptr, [&suppliers] { return suppliers.ReadActiveSuppliers(); },
        [this](QAction *item) { SetGongHuoShang(item->data().toLongLong(), item->text()); }, nullptr,
        QStringLiteral("选供货商"), QString(), QString(), QStringLiteral("GONGHUOSHANGSN"), QString(), QString(),
        QString(), QStringLiteral("MINGCHENG"), 0, false);
    PopupMenu_GongHuoShang->popup(Edit_GongHuoShang->mapToGlobal(QPoint(0, Edit_GongHuoShang->height())));
}

// Lets the user search for a supplier in a dialog. jzqUParam is a shared carrier, so it is emptied
// first and old values cannot pass for a choice. Result 1 means chosen, with the number in val1
// and the name in val2; another result leaves the supplier as it was.
void TWuPinRuKuDengJiFrm::JianSuoGongHuoShangClick()
{
    jzqUParam->EmptyValue();
    if (TPickerLaunchers::ShowGongHuoShangXuanZeFrm(m_pUSD, jzqUParam) == 1)
        SetGongHuoShang(jzqUParam->val1.toLongLong(), jzqUParam->val2.toString());
}

// Opens the catalogue management for users who hold the right to it. Without a user object the
// right counts as not held, and the test for null comes first because the warning text is asked
// from that object.
void TWuPinRuKuDengJiFrm::CornerButton1Click()
{
    if (!m_pUSD || !m_pUSD->HasRight(_TQuanXian_Rec::SanDaMuLuGuanHu)) {
        TjzqFunPack::MessageBox_Error(m_pUSD ? m_pUSD->NoPermitWarning(_TQuanXian_Rec::SanDaMuLuGuanHu) : QString());
        return;
    }
    // exec() blocks until the dialog is closed, so the line after it runs when the changes there
    // are done.
    TF3MLGuanLiFrm dialog(this, m_pUSD);
    dialog.exec();
    // Items added or changed there can be picked at the next key.
    Frame_3MLJianSuo->m_b3MLAlreadyLoaded = false;
}

// Shows the past receipts of the picked item, or hides the panel if it is open. The item is the
// picker's current row, not the current document line. A panel left open does not follow a new
// pick; it has to be closed and opened again.
void TWuPinRuKuDengJiFrm::CornerButton_LiShiRuKuClick()
{
    if (CalloutRectangle_LiShiRuKuXinXi->isVisible()) {
        CalloutRectangle_LiShiRuKuXinXi->hide();
        return;
    }
    if (!Frame_3MLJianSuo->HasCurrentRow()) {
        MarkInput(this, Frame_3MLJianSuo->Edit_3MLJianSuo, _ucsvWuPinRuKuDengJi_XuanZe_Error);
        return;
    }
    LoadRows(*FDQuery_LiShiRuKu,
             m_data.ReadStockInHistory(Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong()));
    // Covers the grid with a margin of 20 pixels on each side: a grid of 800 by 400 at (400, 100)
    // gives a panel of 760 by 360 at (420, 120). It is worked out at each showing because the grid
    // follows the size of the window.
    CalloutRectangle_LiShiRuKuXinXi->setGeometry(RKNR->Grid->geometry().adjusted(20, 20, -20, -20));
    CalloutRectangle_LiShiRuKuXinXi->raise();
    CalloutRectangle_LiShiRuKuXinXi->show();
}

// The exit button calls close(), so it arrives here just like the window's own close box.
// GuardClose gets the event and the question text, and so handles a document with unsaved lines in
// one place.
void TWuPinRuKuDengJiFrm::closeEvent(QCloseEvent *event)
{
    RKNR->GuardClose(this, event, _ucsvWuPinRuKuDengJi_TuiChu_TiShi);
}
