// The order-writing frame: its controls, attaching it to an order, loading
// rows and saving the order.
#include "UFrame_YiZhuShuXie.h"
#include "UOrderWindowParts.h"

#include "UControlEffects.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UOrderSheetStore.h"
#include "UOrderSheetWidgets.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The parent owns the new button. The caller still has to connect its click and put it into a
// layout.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint = QString())
{
    auto *b = Named(new QPushButton(text, parent), name);
    b->setAutoDefault(false); // Enter in the search box must never press a button
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

TFrame_YiZhuShuXie::TFrame_YiZhuShuXie(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_YiZhuShuXie"));
    // Until AttachToData brings the patient's own number, the frame counts as belonging to a
    // non-member.
    m_HuiYuanLeiXingHao = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan;
    // The frame can be built without a data module, so the constructor tests for it each time.
    // AttachToData makes no such test and needs the module to exist.
    if (MyDataModule)
        m_model.SetNumberSource(OrderSheetNumbers(*MyDataModule));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // Each build step creates the widget that the addWidget after it uses, so the two cannot be
    // swapped. Only the title, the result label and the sheet enter the layout.
    buildTitle();
    layout->addWidget(Layout_Title);
    Label_JieGuo = Named(new QLabel(QStringLiteral("已开医嘱:"), this), "Label_JieGuo");
    SetTextColor(Label_JieGuo, 0xFF8B4513);
    layout->addWidget(Label_JieGuo);
    buildSheet();
    // The stretch of 1 gives all spare height to the sheet, while the title and the result label
    // keep their natural height.
    layout->addWidget(VertScrollBox1, 1);
    buildTemplates();
    buildCallout();
    buildCataloguePopup();
    buildMenus();

    // The stock-only switch is this workstation's setting.
    const QSignalBlocker quiet(CheckBox_ZhiXianShiYouKuCunYaoCai);
    // The blocker above keeps this first setting from being handled as if the user had ticked the
    // box. Without a configuration module the switch counts as off, and any stored number other
    // than 0 means on.
    CheckBox_ZhiXianShiYouKuCunYaoCai->setChecked(
        IniCfgDataModule && IniCfgDataModule->ReadParamEntryInteger(_TSQLite_IniRec::KaiYiZhu_ShouFei_XianShiYouKuCun).toInt() != 0);
    if (MyDataModule) {
        // The proposed order time comes from the database server, not from this workstation's
        // clock. It is read once and split over the two editors, so date and time belong to the
        // same moment even around midnight. applyHeader replaces both when a stored order is
        // loaded.
        const QDateTime now = MyDataModule->DBExecProc_GetDBServerDateTime();
        DateEdit_YiZhuShiJian_RiQi->setDate(now.date());
        TimeEdit_YiZHuShiJian_ShiJian->setTime(now.time());
    }
    buildSubCategoryBoxes();
}

TFrame_YiZhuShuXie::~TFrame_YiZhuShuXie() = default;

void TFrame_YiZhuShuXie::buildTitle()
{
    Layout_Title = Named(new QWidget(this), "Layout_Title");
    auto *rows = new QVBoxLayout(Layout_Title);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(3);

    auto *first = new QHBoxLayout;
    m_kindButtons = new QButtonGroup(this);
    m_kindButtons->setObjectName(QStringLiteral("YIZHU_FENLEI_RADIO"));
    // The member is passed as a reference to the pointer, so the helper fills the field itself.
    // The button's id in the group is the numeric value of its kind, which SelectedKind casts
    // back; a radio button added without that id would break it.
    auto radio = [&](QRadioButton *&member, const char *name, TOrderKind kind) {
        member = Named(new QRadioButton(OrderKind::Text(kind), Layout_Title), name);
        m_kindButtons->addButton(member, int(kind));
        first->addWidget(member);
        // Changing the kind emits toggled twice, once from the button going off and once from the
        // one coming on. Testing the flag runs the handler once per change.
        connect(member, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OnFenLei_RadioButtonChange();
        });
    };
    // The order of these calls is only the order on screen. The kind is found by its id, so
    // buttons can be moved without touching SelectedKind.
    radio(RadioButton_FenLie_DanYao, "RadioButton_FenLie_DanYao", TOrderKind::DanYao);
    radio(RadioButton_FenLie_ZuYao, "RadioButton_FenLie_ZuYao", TOrderKind::ZuYao);
    radio(RadioButton_FenLie_CaoYao, "RadioButton_FenLie_CaoYao", TOrderKind::CaoYao);
    radio(RadioButton_FenLie_ZhenLiao, "RadioButton_FenLie_ZhenLiao", TOrderKind::ZhenLiao);
    radio(RadioButton_FenLie_JianCha, "RadioButton_FenLie_JianCha", TOrderKind::JianCha);
    radio(RadioButton_FenLie_JianYan, "RadioButton_FenLie_JianYan", TOrderKind::JianYan);
    {
        // The handler is already connected, and checking the first button would run it while the
        // rest of the title and the sheet do not exist yet. The blocker silences the signal only;
        // the button group still records the choice.
        const QSignalBlocker quiet(RadioButton_FenLie_DanYao);
        RadioButton_FenLie_DanYao->setChecked(true);
    }
    ComboBox_ZuYao_ZhenLiao = Named(new QComboBox(Layout_Title), "ComboBox_ZuYao_ZhenLiao");
    ComboBox_ZuYao_ZhenLiao->addItems({QStringLiteral("新录入项目追加到上一组"), QStringLiteral("新录入项目作为新的分组")});
    ComboBox_ZuYao_ZhenLiao->setCurrentIndex(0);
    first->addWidget(ComboBox_ZuYao_ZhenLiao);
    Edit_3MLJianSuo = Named(new QLineEdit(Layout_Title), "Edit_3MLJianSuo");
    Edit_3MLJianSuo->setPlaceholderText(QStringLiteral("输入名称或拼音首字母检索品目"));
    Edit_3MLJianSuo->setMinimumWidth(220);
    // With the filter the frame sees the keys of the search box before the box does, which is how
    // eventFilter can hold some of them back.
    Edit_3MLJianSuo->installEventFilter(this);
    first->addWidget(Edit_3MLJianSuo, 1);
    Button_JianChaKuCun = button(Layout_Title, "Button_JianChaKuCun", QStringLiteral("检视库存余量"),
                                 QStringLiteral("检查医嘱开具的药材是否有足够的库存量"));
    connect(Button_JianChaKuCun, &QPushButton::clicked, this, &TFrame_YiZhuShuXie::Button_JianChaKuCunClick);
    first->addWidget(Button_JianChaKuCun);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("临床诊断"), Layout_Title));
    Edit_LinChuangZhenDuan = Named(new QLineEdit(Layout_Title), "Edit_LinChuangZhenDuan");
    Edit_LinChuangZhenDuan->setPlaceholderText(QStringLiteral("选填"));
    // QLineEdit applies this limit to setText as well, so a diagnosis filled in by the program is
    // also held to 100 characters.
    Edit_LinChuangZhenDuan->setMaxLength(100);
    second->addWidget(Edit_LinChuangZhenDuan, 1);
    DropDownEditButton1 = Named(new QToolButton(Layout_Title), "DropDownEditButton1");
    DropDownEditButton1->setArrowType(Qt::DownArrow);
    DropDownEditButton1->setToolTip(QStringLiteral("选择一个预设的诊断"));
    second->addWidget(DropDownEditButton1);
    ComboBox_YongYaoLeiXing = Named(new QComboBox(Layout_Title), "ComboBox_YongYaoLeiXing");
    // The entries are the very texts stored with an order: applyHeader looks the stored type up by
    // its text and SaveMemTableToDB saves the shown text. A translated or reworded entry would no
    // longer match stored orders.
    ComboBox_YongYaoLeiXing->addItems({_dbFieldValue_YiZhuYongYaoLeiXing_PuTong, _dbFieldValue_YiZhuYongYaoLeiXing_JiZhen,
                                       _dbFieldValue_YiZhuYongYaoLeiXing_ErKe, _dbFieldValue_YiZhuYongYaoLeiXing_DuMa});
    ComboBox_YongYaoLeiXing->setCurrentIndex(0);
    second->addWidget(ComboBox_YongYaoLeiXing);
    DateEdit_YiZhuShiJian_RiQi = Named(new QDateEdit(Layout_Title), "DateEdit_YiZhuShiJian_RiQi");
    DateEdit_YiZhuShiJian_RiQi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_YiZhuShiJian_RiQi->setCalendarPopup(true);
    second->addWidget(DateEdit_YiZhuShiJian_RiQi);
    TimeEdit_YiZHuShiJian_ShiJian = Named(new QTimeEdit(Layout_Title), "TimeEdit_YiZHuShiJian_ShiJian");
    TimeEdit_YiZHuShiJian_ShiJian->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    second->addWidget(TimeEdit_YiZHuShiJian_ShiJian);
    Button_YongYaoYiZhu = button(Layout_Title, "Button_YongYaoYiZhu", QStringLiteral("用药医嘱"),
                                 QStringLiteral("告知用药注意事项"));
    connect(Button_YongYaoYiZhu, &QPushButton::clicked, this, &TFrame_YiZhuShuXie::Button_YongYaoYiZhuClick);
    second->addWidget(Button_YongYaoYiZhu);
    Button_DiaoYanFang = button(Layout_Title, "Button_DiaoYanFang", QStringLiteral("套用处方"),
                                QStringLiteral("调用验方和常用医嘱"));
    second->addWidget(Button_DiaoYanFang);
    Button_HeJia = button(Layout_Title, "Button_HeJia", QStringLiteral("核价"), QStringLiteral("对医嘱总计价格进行调整"));
    connect(DropDownEditButton1, &QToolButton::clicked, this, &TFrame_YiZhuShuXie::DropDownEditButton1Click);
    connect(Button_DiaoYanFang, &QPushButton::clicked, this, &TFrame_YiZhuShuXie::Button_DiaoYanFangClick);
    connect(Button_HeJia, &QPushButton::clicked, this, &TFrame_YiZhuShuXie::Button_HeJiaClick);
    second->addWidget(Button_HeJia);
    rows->addLayout(second);
}

// The sheet is a scroll area around one plain widget whose vertical layout stacks the rows.
// AttachToData clears the sheet by looking for rectangles that are direct children of that widget,
// so rows must not be wrapped in another container.
void TFrame_YiZhuShuXie::buildSheet()
{
    VertScrollBox1 = Named(new QScrollArea(this), "VertScrollBox1");
    VertScrollBox1->setWidgetResizable(true);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FlowLayout_YiZhuMingXi = Named(new QWidget, "FlowLayout_YiZhuMingXi");
    m_flow = new QVBoxLayout(FlowLayout_YiZhuMingXi);
    m_flow->setContentsMargins(4, 0, 0, 0);
    m_flow->setSpacing(0);
    // Rows stack from the top and keep their own width instead of being spread over the free
    // space.
    m_flow->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The fixed height overrules both the resizable scroll area and the layout, so the widget does
    // not grow by itself when rows are added. Code that changes the rows has to set a new height,
    // or they are squeezed or cut off.
    FlowLayout_YiZhuMingXi->setFixedHeight(50);
    // A read-only sheet is disabled, but must stay readable.
    QPalette readable = FlowLayout_YiZhuMingXi->palette();
    // Only the disabled colours change, to a dark grey; an enabled sheet looks as before.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        readable.setColor(QPalette::Disabled, role, QColor(0x48, 0x48, 0x48));
    // Child widgets without colours of their own inherit this palette, so setting it once on the
    // container reaches the rows drawn later.
    FlowLayout_YiZhuMingXi->setPalette(readable);
    // The scroll area takes ownership of the widget, which was made without a parent. The layout
    // has to be on the widget before this call, or Qt may not show it.
    VertScrollBox1->setWidget(FlowLayout_YiZhuMingXi);
}

void TFrame_YiZhuShuXie::buildTemplates()
{
    // The usage presets of the row and title kinds; every drawn row and
    // title takes its list from here.
    Layout_Factory = Named(new QWidget(this), "Layout_Factory");
    // This container is in no layout and stays hidden. Its boxes serve as holders of the lists and
    // are not meant to be operated.
    Layout_Factory->hide();
    Layout_Factory->setEnabled(false);
    ComboEdit_DanYaoYongFa = Named(new TComboEdit(Layout_Factory), "ComboEdit_DanYaoYongFa");
    ComboEdit_ZuYaoYongFa = Named(new TComboEdit(Layout_Factory), "ComboEdit_ZuYaoYongFa");
    ComboEdit_CaoYaoYongFa = Named(new TComboEdit(Layout_Factory), "ComboEdit_CaoYaoYongFa");
    ComboEdit_ZhenLiaoYongFa = Named(new TComboEdit(Layout_Factory), "ComboEdit_ZhenLiaoYongFa");
}

void TFrame_YiZhuShuXie::buildCallout()
{
    // The callout is a child of the frame but in no layout, so it floats over the sheet, and
    // Button_YongYaoYiZhuClick has to place it each time it opens.
    CalloutRectangle_YongYaoYiZhu = Named(new TCalloutRectangle(this), "CalloutRectangle_YongYaoYiZhu");
    CalloutRectangle_YongYaoYiZhu->SetCallout(TCalloutRectangle::Side::Top);
    CalloutRectangle_YongYaoYiZhu->resize(420, 240);
    auto *v = new QVBoxLayout(CalloutRectangle_YongYaoYiZhu);
    v->setContentsMargins(12, 18, 12, 10);
    auto *caption = new QLabel(QStringLiteral("本单用药医嘱(注意事项)"), CalloutRectangle_YongYaoYiZhu);
    SetTextColor(caption, 0xFFFFFFFF, true);
    v->addWidget(caption);
    Memo_YongYaoYiZhu = Named(new QPlainTextEdit(CalloutRectangle_YongYaoYiZhu), "Memo_YongYaoYiZhu");
    Memo_YongYaoYiZhu->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    v->addWidget(Memo_YongYaoYiZhu, 1);
    auto *buttons = new QHBoxLayout;
    Button_YongYaoYiZhu_KuaiXuan =
        button(CalloutRectangle_YongYaoYiZhu, "Button_YongYaoYiZhu_KuaiXuan", QStringLiteral("快选"));
    Button_GuanBiYongYaoYiZhu = button(CalloutRectangle_YongYaoYiZhu, "Button_GuanBiYongYaoYiZhu", QStringLiteral("关闭显示"));
    connect(Button_GuanBiYongYaoYiZhu, &QPushButton::clicked, this, &TFrame_YiZhuShuXie::Button_GuanBiYongYaoYiZhuClick);
    connect(Button_YongYaoYiZhu_KuaiXuan, &QPushButton::clicked, this,
            &TFrame_YiZhuShuXie::Button_YongYaoYiZhu_KuaiXuanClick);
    buttons->addWidget(Button_YongYaoYiZhu_KuaiXuan);
    buttons->addStretch(1);
    buttons->addWidget(Button_GuanBiYongYaoYiZhu);
    v->addLayout(buttons);
    PupupMenu_YongYaoYiZhu_KuaiXuan = Named(new QMenu(this), "PupupMenu_YongYaoYiZhu_KuaiXuan");
    // A child hidden explicitly stays hidden when its parent is shown. Without this the callout
    // would appear together with the frame.
    CalloutRectangle_YongYaoYiZhu->hide();
}

void TFrame_YiZhuShuXie::buildMenus()
{
    // The price menu.
    PopupMenu_JiaGeTiaoZheng = Named(new QMenu(this), "PopupMenu_JiaGeTiaoZheng");
    // A widget action lets the slider sit inside the menu, so the percentage can be dragged
    // without opening a dialog.
    MenuItem_TiaoJia = Named(new QWidgetAction(PopupMenu_JiaGeTiaoZheng), "MenuItem_TiaoJia");
    auto *bar = new QWidget;
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(8, 4, 8, 4);
    barLayout->addWidget(new QLabel(QStringLiteral("当前医嘱价格调整比例（包括自备项目）"), bar));
    auto *sliderRow = new QHBoxLayout;
    Label_PiLiangZheKouBiLi = Named(new QLabel(QStringLiteral("原价 100%"), bar), "Label_PiLiangZheKouBiLi");
    Label_PiLiangZheKouBiLi->setMinimumWidth(70);
    TrackBar_PiLiangKouBiLi = Named(new QSlider(Qt::Horizontal, bar), "TrackBar_PiLiangKouBiLi");
    // The value is a percentage of the original price, so 100 leaves prices alone and 200 doubles
    // them. Starting at 1 keeps the slider from reaching a price of zero.
    TrackBar_PiLiangKouBiLi->setRange(1, 200);
    TrackBar_PiLiangKouBiLi->setValue(100);
    TrackBar_PiLiangKouBiLi->setSingleStep(1);
    TrackBar_PiLiangKouBiLi->setMinimumWidth(240);
    // Connected after the range and the value are set, so that the starting position does not run
    // the price handler during construction.
    connect(TrackBar_PiLiangKouBiLi, &QSlider::valueChanged, this, &TFrame_YiZhuShuXie::TrackBar_PiLiangKouBiLiTracking);
    sliderRow->addWidget(Label_PiLiangZheKouBiLi);
    sliderRow->addWidget(TrackBar_PiLiangKouBiLi, 1);
    barLayout->addLayout(sliderRow);
    // The action takes ownership of the bar, which was made without a parent, and the label and
    // slider go with it.
    MenuItem_TiaoJia->setDefaultWidget(bar);
    PopupMenu_JiaGeTiaoZheng->addAction(MenuItem_TiaoJia);
    PopupMenu_JiaGeTiaoZheng->addSeparator();
    // By its caption this entry leaves self-provided items out of the total, whereas the slider's
    // caption includes them. The two therefore do not work on the same sum.
    MenuItem_TiaoJia_ShuRuZongJinE = Named(
        PopupMenu_JiaGeTiaoZheng->addAction(QStringLiteral("直接输入优惠后的整单收费总金额(不计自备)")),
        "MenuItem_TiaoJia_ShuRuZongJinE");
    connect(MenuItem_TiaoJia_ShuRuZongJinE, &QAction::triggered, this,
            &TFrame_YiZhuShuXie::MenuItem_TiaoJia_ShuRuZongJinEClick);
    PopupMenu_JiaGeTiaoZheng->addSeparator();
    MenuItem_HuiFuYuanJia =
        Named(PopupMenu_JiaGeTiaoZheng->addAction(QStringLiteral("所有项目恢复原价")), "MenuItem_HuiFuYuanJia");
    connect(MenuItem_HuiFuYuanJia, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem_HuiFuYuanJiaClick);
    PopupMenu_JiaGeTiaoZheng->addSeparator();
    MenuItem_TiaoJia_ZhiXingHuiYuanJia =
        Named(PopupMenu_JiaGeTiaoZheng->addAction(QStringLiteral("执行会员价")), "MenuItem_TiaoJia_ZhiXingHuiYuanJia");
    connect(MenuItem_TiaoJia_ZhiXingHuiYuanJia, &QAction::triggered, this,
            &TFrame_YiZhuShuXie::MenuItem_TiaoJia_ZhiXingHuiYuanJiaClick);

    // The diagnosis menu.
    PopupMenu_LinChuangZhenDuan = Named(new QMenu(this), "PopupMenu_LinChuangZhenDuan");
    MenuItem1 = Named(PopupMenu_LinChuangZhenDuan->addAction(QStringLiteral("提取今日门诊日志诊断(若有)")), "MenuItem1");
    connect(MenuItem1, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem1Click);
    PopupMenu_LinChuangZhenDuan->addSeparator();
    MenuItem9 = Named(PopupMenu_LinChuangZhenDuan->addAction(QStringLiteral("国际疾病统一编码选择")), "MenuItem9");
    connect(MenuItem9, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem9Click);
    PopupMenu_LinChuangZhenDuan->addSeparator();
    MenuItem_XYLinChuangZhenDuan = Named(PopupMenu_LinChuangZhenDuan->addMenu(QStringLiteral("预设选择--西医临床诊断")),
                                         "MenuItem_XYLinChuangZhenDuan");
    PopupMenu_LinChuangZhenDuan->addSeparator();
    MenuItem_ZYLinChuangZhenDuan = Named(PopupMenu_LinChuangZhenDuan->addMenu(QStringLiteral("预设选择--中医临床诊断")),
                                         "MenuItem_ZYLinChuangZhenDuan");

    // The apply menu.
    PopupMenu_YanFangChangYongYiZhu = Named(new QMenu(this), "PopupMenu_YanFangChangYongYiZhu");
    MenuItem10 = Named(PopupMenu_YanFangChangYongYiZhu->addAction(
                           QStringLiteral("按最新价套用病人已开处方  (已下架品目不套用)")),
                       "MenuItem10");
    MenuItem14 = Named(PopupMenu_YanFangChangYongYiZhu->addAction(
                           QStringLiteral("按原价套用病人已开处方  (已下架品目不套用)")),
                       "MenuItem14");
    PopupMenu_YanFangChangYongYiZhu->addSeparator();
    // A collected order is offered at the latest prices only. LoadYiZhuMingXiToMemTable likewise
    // accepts a collection only together with latestPrice and throws otherwise.
    MenuItem13 = Named(PopupMenu_YanFangChangYongYiZhu->addAction(
                           QStringLiteral("套用我收藏的整单医嘱  (按最新价,已下架品目不套用)")),
                       "MenuItem13");
    PopupMenu_YanFangChangYongYiZhu->addSeparator();
    MenuItem_JianSuoYanFang =
        Named(PopupMenu_YanFangChangYongYiZhu->addAction(QStringLiteral("套用中药经验方")), "MenuItem_JianSuoYanFang");
    connect(MenuItem10, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem10Click);
    connect(MenuItem14, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem14Click);
    connect(MenuItem13, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem13Click);
    connect(MenuItem_JianSuoYanFang, &QAction::triggered, this, &TFrame_YiZhuShuXie::MenuItem_JianSuoYanFangClick);
    PopupMenu_YanFangChangYongYiZhu->addSeparator();
    MenuItem_ChangYongYiZhu =
        Named(PopupMenu_YanFangChangYongYiZhu->addMenu(QStringLiteral("套用我的常用医嘱条目")), "MenuItem_ChangYongYiZhu");
}

TOrderKind TFrame_YiZhuShuXie::SelectedKind() const
{
    // checkedId returns -1 when no button is checked, and DanYao is then assumed. The test relies
    // on the kinds on offer having values above 0, since a kind numbered 0 would also be read as
    // DanYao.
    const int id = m_kindButtons->checkedId();
    return id > 0 ? TOrderKind(id) : TOrderKind::DanYao;
}

// Does two jobs: it closes the catalogue popup on a mouse press elsewhere, and it routes the keys
// of the search box to its handlers. It sees only objects on which this filter was installed.
bool TFrame_YiZhuShuXie::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && Popup_3ML->isVisible()) {
        // Presses inside the popup or in the search box leave it open, since both are part of
        // searching. A watched object that is no widget gives null here and is ignored. The press
        // is not consumed, so the clicked control still reacts to it.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w != Popup_3ML && !Popup_3ML->isAncestorOf(w) && w != Edit_3MLJianSuo)
            hidePopup();
    }
    if (watched == Edit_3MLJianSuo) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // The handler runs before the edit has processed the key, so a letter just typed is
            // not in its text yet; by the time of the release it is. Keys not listed below go on
            // to the edit, or nothing could be typed.
            Edit_3MLJianSuoKeyDown(watched, key->key());
            // Enter and Escape belong to the search: in a dialog they would
            // press its default button or close it.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape
                || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
                return true;
        } else if (event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Holding a key down produces repeated releases too. Those of Return are dropped, so a
            // held Return reaches the release handler once, when it is really let go.
            if (!key->isAutoRepeat() || key->key() != Qt::Key_Return)
                Edit_3MLJianSuoKeyUp(watched, key->key());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Attaching, loading and saving

void TFrame_YiZhuShuXie::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd, qint64 yizujilusn,
                                      bool liulanmoshi, const QString &huiyuanleixinghao)
{
    // The session is kept as a pointer and must outlive its use by the frame, while the patient
    // record is copied. The frame can be attached again, which is why the steps below first clear
    // what the previous order left behind.
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    m_HuiYuanLeiXingHao = huiyuanleixinghao;

    // The member's price percentage for the member price.
    MenuItem_TiaoJia_ZhiXingHuiYuanJia->setText(QStringLiteral("执行会员价"));
    Money memberPercent = Money::fromInt(1);
    if (m_HuiYuanLeiXingHao != _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan) {
        QString name, number;
        Money percent;
        MyDataModule->HuiYuan_HuoQuGeRenXinXi(pd.aac001.toInt(), name, number, percent);
        memberPercent = percent;
        // The percentage is appended to the caption that was reset above; without that reset, each
        // further attach would add another one. A percentage of 95 is shown as 95.00, padded to
        // eight places.
        MenuItem_TiaoJia_ZhiXingHuiYuanJia->setText(MenuItem_TiaoJia_ZhiXingHuiYuanJia->text()
                                                    + FormatText(QStringLiteral(" --%8.2f %%"), {percent.toDouble()}));
    }
    // The percentage travels with the menu entry that applies it.
    MenuItem_TiaoJia_ZhiXingHuiYuanJia->setData(QVariant::fromValue(memberPercent));

    loadUsagePresets();
    CalloutRectangle_YongYaoYiZhu->hide();
    ComboBox_ZuYao_ZhenLiao->hide();

    m_IfBrowseMode = liulanmoshi;
    m_model.Clear();
    // A number above 0 names a stored order. With 0 or less, StartNewOrder below gives the model a
    // fresh number instead.
    m_model.m_YiZhuJiLuSN = yizujilusn;
    freeParkedRectangles();
    // The old rectangles are deleted at once, not later, so that building and scanning the new
    // order cannot meet them. Only direct children are collected: a nested rectangle dies with its
    // parent, and listing it as well would delete it twice.
    qDeleteAll(FlowLayout_YiZhuMingXi->findChildren<TSheetRectangle *>(QString(), Qt::FindDirectChildrenOnly));

    {
        // One read scope covers the header check and the row loading, and the loader opens its own
        // inside it. The braces end it before the rectangles are built.
        TReadScope read(*MyDataModule);
        if (yizujilusn > 0) {
            // A charged order is never changed here, whatever was asked.
            const std::optional<TOrderSheetHeader> header = MyDataModule->ReadOrderSheetHeader(yizujilusn);
            // The header can only switch browse mode on. An uncharged order, or one whose header
            // is not found, keeps the mode the caller asked for.
            if (header && header->SHOUFEIBIAOZHI)
                m_IfBrowseMode = true;
            // This combination of flags means the order itself, the only source that also fills
            // the title fields through applyHeader.
            LoadYiZhuMingXiToMemTable(false, yizujilusn, false, false, false, true);
        } else {
            m_model.StartNewOrder(MyDataModule->NewOrderNumber());
        }
    }
    if (yizujilusn > 0) {
        BuildRectangleFromMemTable();
        // The rectangles must exist before the scan, because it reads them back into the model.
        // The text it returns becomes the line above the sheet.
        Label_JieGuo->setText(ScanRectangleDataToMemTable());
    }
    VertScrollBox1->verticalScrollBar()->setValue(0);

    if (m_IfBrowseMode) {
        setBrowseMode();
    } else {
        // An earlier attach in browse mode may have left these disabled, so they are switched on
        // explicitly.
        Layout_Title->setEnabled(true);
        FlowLayout_YiZhuMingXi->setEnabled(true);
        // Without the right to change prices the slider is disabled from the start, so no refusal
        // has to be shown while it is dragged.
        TrackBar_PiLiangKouBiLi->setEnabled(priceRight(_TQuanXian_Rec::YiZhuShuXieShiTiaoJia));
    }
}

void TFrame_YiZhuShuXie::setBrowseMode()
{
    // The sheet can still be scrolled; nothing on it reacts.
    Layout_Title->setEnabled(false);
    // Disabling the widget inside the scroll area reaches every row on it, while the scroll area
    // itself stays enabled, which is why scrolling still works.
    FlowLayout_YiZhuMingXi->setEnabled(false);
    TrackBar_PiLiangKouBiLi->setEnabled(false);
    // The memo sits in the callout, a direct child of the frame, so disabling the title and the
    // sheet does not reach it.
    Memo_YongYaoYiZhu->setReadOnly(true);
}

// Answers for whatever right number it is given, not just those about prices. Without a session no
// right is held.
bool TFrame_YiZhuShuXie::priceRight(int right) const
{
    return m_pUSD && m_pUSD->HasRight(right);
}

// Unlike priceRight, this one tells the user why an action is refused. On false the caller only
// has to stop.
bool TFrame_YiZhuShuXie::requireRight(int right)
{
    if (priceRight(right))
        return true;
    TjzqFunPack::MessageBox_Error(m_pUSD ? m_pUSD->NoPermitWarning(right) : QString());
    return false;
}

void TFrame_YiZhuShuXie::LoadYiZhuMingXiToMemTable(bool fromCollection, qint64 sourceId, bool newLineIds,
                                                   bool catalogueFlags, bool latestPrice, bool ownOrder)
{
    // The four ways the sheet loads rows; any other combination is no way.
    TOrderSheetSource source;
    // For example, the flags false, true, true, true, false after the source number stand for "not
    // collected, new line ids, catalogue flags, latest price, not the own order" in their places
    // and give EarlierOrderLatestPrice. With latestPrice false they give
    // EarlierOrderRecordedPrice. A collection with latestPrice false matches no branch and throws.
    if (ownOrder && !fromCollection && !newLineIds && !catalogueFlags && !latestPrice)
        source = TOrderSheetSource::OwnOrder;
    else if (!ownOrder && newLineIds && catalogueFlags && fromCollection && latestPrice)
        source = TOrderSheetSource::CollectedOrder;
    else if (!ownOrder && newLineIds && catalogueFlags && !fromCollection)
        source = latestPrice ? TOrderSheetSource::EarlierOrderLatestPrice : TOrderSheetSource::EarlierOrderRecordedPrice;
    else
        throw EPardexaError(QStringLiteral("no such way to load an order sheet"));

    // A wrong combination of flags has already thrown by now, so it leaves the model as it was.
    TReadScope read(*MyDataModule);
    LoadOrderSheet(*MyDataModule, m_model, source, sourceId);
    // Rows taken from another order or a collection bring no title fields with them. The
    // diagnosis, type, advice and time of the order being written stay as they are.
    if (source != TOrderSheetSource::OwnOrder)
        return;
    if (const std::optional<TOrderSheetHeader> header = MyDataModule->ReadOrderSheetHeader(sourceId))
        applyHeader(*header);
}

void TFrame_YiZhuShuXie::applyHeader(const TOrderSheetHeader &header)
{
    // An unknown type makes findText return -1, which clears the selection instead of leaving the
    // previous order's type showing.
    ComboBox_YongYaoLeiXing->setCurrentIndex(ComboBox_YongYaoLeiXing->findText(header.YONGYAOLEIXING));
    Edit_LinChuangZhenDuan->setText(header.LINCHUANGZHENDUAN);
    // The ICD code has no field of its own on the frame. It travels as a tag on the diagnosis box,
    // from where SaveMemTableToDB takes it again.
    SetTagString(Edit_LinChuangZhenDuan, header.ICDBIANMA);
    Memo_YongYaoYiZhu->setPlainText(header.YONGYAOYIZHU);
    // The stored moment is split over two editors here, and SaveMemTableToDB joins them again.
    DateEdit_YiZhuShiJian_RiQi->setDate(header.YIZHUSHIJIAN.date());
    TimeEdit_YiZHuShiJian_ShiJian->setTime(header.YIZHUSHIJIAN.time());
}

bool TFrame_YiZhuShuXie::SaveMemTableToDB(bool bPushToBacklog)
{
    // Browse mode, which AttachToData forces for a charged order, and a missing session both end
    // here without a message. A failed save returns the same false but reports it, so callers
    // cannot tell the cases apart by the result.
    if (m_IfBrowseMode || !m_pUSD)
        return false;
    // Brings what stands on the sheet into the model first, because SaveOrderSheet is given the
    // model and not the rectangles. The summary text is not needed here.
    ScanRectangleDataToMemTable();
    TOrderSheetSave save;
    save.patient = m_CurrentPatientData.aac001.toLongLong();
    save.patientName = m_CurrentPatientData.aac003.toString();
    save.patientSex = m_CurrentPatientData.xb.toString();
    // Joins the day of one editor with the clock time of the other. The order is saved with the
    // time shown on the frame, not with the moment of saving.
    save.time = TjzqFunPack::MixDateWithTimeToNewDateTime(DateEdit_YiZhuShiJian_RiQi->date(),
                                                          TimeEdit_YiZHuShiJian_ShiJian->time());
    save.advice = Memo_YongYaoYiZhu->toPlainText();
    save.diagnosis = Edit_LinChuangZhenDuan->text();
    save.icd = TagStringOf(Edit_LinChuangZhenDuan);
    // A stored type that is none of the four leaves no selection; the order
    // is then saved as an ordinary prescription.
    save.type = ComboBox_YongYaoLeiXing->currentIndex() >= 0 ? ComboBox_YongYaoLeiXing->currentText()
                                                             : _dbFieldValue_YiZhuYongYaoLeiXing_PuTong;
    save.pushToBacklog = bPushToBacklog;
    // On failure the frame neither closes nor clears anything itself, so the entries are still on
    // the sheet for another try.
    if (!SaveOrderSheet(*MyDataModule, m_pUSD, m_model, save)) {
        ShowOperationFailed();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Medication advice

void TFrame_YiZhuShuXie::Button_YongYaoYiZhuClick()
{
    // The same button opens and closes the callout, so a second press only hides it.
    if (CalloutRectangle_YongYaoYiZhu->isVisible()) {
        CalloutRectangle_YongYaoYiZhu->hide();
        return;
    }
    // The lower left corner of the button in the frame's coordinates, which are the ones the
    // callout is moved in as a child of the frame.
    const QPoint under = Button_YongYaoYiZhu->mapTo(this, QPoint(0, Button_YongYaoYiZhu->height()));
    // Centres the callout under the button and keeps it within the frame. With a button 80 wide at
    // 700, a callout of 420 and a frame of 800, centring gives 700 + 40 - 210 = 530, which is cut
    // to 800 - 420 = 380. In a frame narrower than the callout, qMax makes the upper limit 0, so
    // qBound never gets a limit below its lower one.
    const int x = qBound(0, under.x() + Button_YongYaoYiZhu->width() / 2 - CalloutRectangle_YongYaoYiZhu->width() / 2,
                         qMax(0, width() - CalloutRectangle_YongYaoYiZhu->width()));
    CalloutRectangle_YongYaoYiZhu->move(x, under.y());
    CalloutRectangle_YongYaoYiZhu->show();
    // Lifts the callout above its siblings, or the sheet could cover it.
    CalloutRectangle_YongYaoYiZhu->raise();
}

void TFrame_YiZhuShuXie::Button_GuanBiYongYaoYiZhuClick()
{
    // Closing only hides the callout. The advice stays in the memo and is saved from there with
    // the order.
    CalloutRectangle_YongYaoYiZhu->hide();
}
