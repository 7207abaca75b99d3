/*
 * Runs the outpatient visit window: the patient card and searchable patient list on the left, the
 * record, order, bill, attachment and monitoring frames on the right, and a sliding-over drawer
 * with the registration queue. Whatever way a patient is chosen, readPatient first replaces
 * m_CurrentPatientData and XianShiBingRenDangAn then hands that data to the card and the frames,
 * so the read must come before the display. The patient list and the queue each keep a vector of
 * rows beside a data set, whose ROW field holds the index into that vector. Queue handlers work on
 * the current slip, ask the data module to change it, and then re-read the queue with the query
 * kept in m_queueQuery.
 */
#include "UMenZhenJiuZhenFrm.h"

#include "UFrame_FuJianZiLiao.h"
#include "UFrame_GeRenZhangWu.h"
#include "UFrame_JiaTingDangAn.h"
#include "UFrame_JianKangJianCe.h"
#include "UFrame_MenZhenRiZhi.h"
#include "UFrame_YiZhu.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UMediaDataModule.h"
#include "UOperationFailed.h"
#include "UOrderWindowParts.h"
#include "UPatientCard.h"
#include "UTextFormat.h"
#include "UVisitLists.h"
#include "UjzqFunPack.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>


namespace {

// Opaque gold as 0xAARRGGBB, the colour of the glows that point the user at a field or button
// needing attention.
constexpr QRgb kGold = 0xFFFFD700;
// How long such a glow lasts; the new-patient and the save paths share it.
constexpr double kGlowSeconds = 6;
// The longest name and sex text the new-patient dialog takes: the
// archive's columns.
constexpr int kNameLength = 50;
constexpr int kSexTextLength = 10;
// The archive's search code holds ten initials.
constexpr int kSearchCodeLength = 10;

// Holds the one observer that every window of this class shares. It is returned by reference so
// that SetAttachObserver can replace it, and it starts out empty, which is why callers test it
// before calling.
TMenZhenJiuZhenFrm::TAttachObserver &attachObserver()
{
    static TMenZhenJiuZhenFrm::TAttachObserver observer;
    return observer;
}

// Shows a boolean field as a box in a grid. A null value converts to false and so appears as the
// empty box.
QString checkText(const QVariant &v)
{
    return v.toBool() ? QStringLiteral("☑") : QStringLiteral("☐");
}

// Turns a birth date field into age text for the grid. A null or invalid date gives an empty cell
// and never reaches the age conversion.
QString ageText(const QVariant &v)
{
    const QDateTime birth = v.toDateTime();
    return v.isNull() || !birth.isValid() ? QString() : TjzqFunPack::jzqConvertBirthdayToAge(birth.date());
}

} // namespace

// ---------------------------------------------------------------------------
// TFamilyCallout

TFamilyCallout::TFamilyCallout(QWidget *parent) : TPrintAndChargePanel(parent)
{
    // Opaque over the card, whatever the skin.
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The type selector keeps the border and background on the callout itself; without it they
    // would cascade to the frame and the button inside. The colour comes from the palette, so it
    // follows the window colour in use.
    setStyleSheet(QStringLiteral("TFamilyCallout { background-color: palette(window); border: 2px solid rgb(205, 133, 63); "
                                 "border-radius: 8px; }"));
}

// ---------------------------------------------------------------------------
// Construction

void TMenZhenJiuZhenFrm::SetAttachObserver(TAttachObserver observer)
{
    // Replaces the observer for all windows at once; an empty one turns the reports off.
    attachObserver() = std::move(observer);
}

// Builds both sides and the drawer first, because showing a patient touches the card and all the
// frames. With a bingrensn above 0 that can be read, the window opens on that patient's card; with
// 0, a negative number or a failed read it stays on the patient list and shows no message.
TMenZhenJiuZhenFrm::TMenZhenJiuZhenFrm(QWidget *Owner, TmyUserSecurityData *usd, qint64 bingrensn)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("MenZhenJiuZhenFrm"));
    setWindowTitle(QStringLiteral("门诊就诊处理"));
    resize(1500, 900);
    // Starts with no patient, so patientOnDisplay refuses saving and the family callout until a
    // read succeeds.
    m_CurrentPatientData.EmptyAllValues();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter_Main");
    auto *left = Named(new QWidget(splitter), "Layout_DangAn");
    auto *right = Named(new QWidget(splitter), "Layout_ChuLi");
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The stretch factors 2 and 3 share out extra width, so widening the window by 100 pixels
    // gives about 40 to the archive and 60 to the frames.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);
    buildArchive(left);
    buildFrames(right);
    buildDrawer();

    // The sex choice holds exactly the two stored values, the first chosen.
    PatientCard->ComboBox_XB->clear();
    // Must be filled before the first patient is shown below, as the card can only select a sex
    // that the list already holds.
    PatientCard->ComboBox_XB->addItems({_dbFieldValue_SEX_Male, _dbFieldValue_SEX_Female});
    PatientCard->ComboBox_XB->setCurrentIndex(0);

    // The tab is switched only after a successful read; buildArchive left the patient list as the
    // current tab.
    if (bingrensn > 0 && readPatient(bingrensn)) {
        XianShiBingRenDangAn();
        TabControl_DangAn->setCurrentWidget(TabItem_DangAn);
    }
    // The list opens with recent patients and keeps them until the search text changes.
    showPatientList(TVisitPatientData(*MyDataModule).ReadRecentPatients(kVisitPatientListFirst));
    Callout_JiaTingDangAn->hide();
    // Announces this window; the destructor sends the matching WM_ShanChu, and
    // XianShiBingRenDangAn sends WM_XiuGai whenever it shows a patient.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TMenZhenJiuZhenFrm::~TMenZhenJiuZhenFrm()
{
    // Pairs with the WM_ZengJia sent at the end of the constructor. The message carries the
    // pointer to this window, so it has to go out while the object still exists.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

// Creates the card, the patient list, the buttons under them and the family callout. The callout
// and its hidden state depend on being children of the same widget that holds the tabs, since
// placeCallout uses positions relative to that parent.
void TMenZhenJiuZhenFrm::buildArchive(QWidget *left)
{
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl_DangAn = Named(new QTabWidget(left), "TabControl_DangAn");
    TabItem_DangAn = Named(new QWidget(TabControl_DangAn), "TabItem_DangAn");
    auto *cardLayout = new QVBoxLayout(TabItem_DangAn);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    PatientCard = new TPatientCard(TPatientCardKind::Visit, TabItem_DangAn);
    PatientCard->SetSession(m_pUSD);
    cardLayout->addWidget(PatientCard);
    auto *familyRow = new QHBoxLayout;
    familyRow->addStretch(1);
    CornerButton_JiaTingDangAn = Named(new QPushButton(QStringLiteral("家庭档"), TabItem_DangAn), "CornerButton_JiaTingDangAn");
    familyRow->addWidget(CornerButton_JiaTingDangAn);
    cardLayout->addLayout(familyRow);
    cardLayout->addStretch(1);
    TabItem_LaoBingRen = Named(new QWidget(TabControl_DangAn), "TabItem_LaoBingRen");
    auto *listLayout = new QVBoxLayout(TabItem_LaoBingRen);
    listLayout->setContentsMargins(0, 4, 0, 0);
    Edit_JianSuoBingRen = Named(new QLineEdit(TabItem_LaoBingRen), "Edit_JianSuoBingRen");
    Edit_JianSuoBingRen->setPlaceholderText(QStringLiteral("智能检索"));
    Edit_JianSuoBingRen->setToolTip(QStringLiteral("姓名、会员卡号、自定编码1、通讯地址、电话或拼音首字母"));
    // Caps the typed text at the search limit, so the field cannot hand SearchPatients anything
    // longer.
    Edit_JianSuoBingRen->setMaxLength(kVisitPatientSearchTextMax);
    Edit_JianSuoBingRen->setClearButtonEnabled(true);
    listLayout->addWidget(Edit_JianSuoBingRen);
    FDQuery_PatientList = Named(new TMemDataSet(this), "FDQuery_PatientList");
    // The fields stand in the order in which showPatientList appends its values; a field added or
    // moved here must be moved there too. The two formatters change only what the grid shows,
    // while the field keeps its boolean or date.
    FDQuery_PatientList->SetFields({{QStringLiteral("HUIYUANZHUANGTAI"), QMetaType::Bool, QString(), checkText},
                                    {QStringLiteral("AAC003")},
                                    {QStringLiteral("XB")},
                                    {QStringLiteral("CSRQ"), QMetaType::QDateTime, QString(), ageText},
                                    {QStringLiteral("LXDZ_TXDZ")},
                                    {QStringLiteral("CARD_HYK")},
                                    {QStringLiteral("AAC001"), QMetaType::LongLong},
                                    {QStringLiteral("AAC002")},
                                    {QStringLiteral("BM1")},
                                    {QStringLiteral("BM2")},
                                    {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_PatientList = ListGrid(TabItem_LaoBingRen, "StringGrid_PatientList");
    // ROW is left out of the columns on purpose: it is the index into m_patients and means nothing
    // to the user.
    m_patientLink = LinkGrid(this, "LinkGridToDataSource_PatientList", FDQuery_PatientList,
                             {{QStringLiteral("会员"), QStringLiteral("HUIYUANZHUANGTAI"), 40},
                              {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
                              {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                              {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
                              {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 180},
                              {QStringLiteral("会员卡号"), QStringLiteral("CARD_HYK"), 100},
                              {QStringLiteral("人员ID"), QStringLiteral("AAC001"), 70},
                              {QStringLiteral("身份证号"), QStringLiteral("AAC002"), 150},
                              {QStringLiteral("自定编码1"), QStringLiteral("BM1"), 80},
                              {QStringLiteral("自定编码2"), QStringLiteral("BM2"), 80}},
                             StringGrid_PatientList);
    listLayout->addWidget(StringGrid_PatientList, 1);
    TabControl_DangAn->addTab(TabItem_DangAn, QStringLiteral("病人档案"));
    TabControl_DangAn->addTab(TabItem_LaoBingRen, QStringLiteral("老病人列表"));
    // The list is the starting tab; the constructor and showCardAndRecords move on to the card
    // once there is a patient.
    TabControl_DangAn->setCurrentWidget(TabItem_LaoBingRen);
    layout->addWidget(TabControl_DangAn, 1);

    auto *buttons = new QHBoxLayout;
    Button_XinBingRenJiuZhen = Named(new QPushButton(QStringLiteral("新人就诊"), left), "Button_XinBingRenJiuZhen");
    Button_Save = Named(new QPushButton(QStringLiteral("存盘"), left), "Button_Save");
    Button_JieGuaHaoDan = Named(new QPushButton(QStringLiteral("接挂号单"), left), "Button_JieGuaHaoDan");
    for (QPushButton *b : {Button_XinBingRenJiuZhen, Button_Save, Button_JieGuaHaoDan})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    PatientCard->SetNewPatientButton(Button_XinBingRenJiuZhen);

    // The family callout stands over the card.
    Callout_JiaTingDangAn = Named(new TFamilyCallout(left), "Callout_JiaTingDangAn");
    // The callout has no place in the layout of the left side, so nothing positions it until
    // placeCallout does; this layout only arranges its contents.
    auto *calloutLayout = new QVBoxLayout(Callout_JiaTingDangAn);
    calloutLayout->setContentsMargins(6, 6, 6, 6);
    Frame_JiaTingDangAn1 = new TFrame_JiaTingDangAn(Callout_JiaTingDangAn);
    calloutLayout->addWidget(Frame_JiaTingDangAn1, 1);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    Button_GuanBiJiaTingDangAn =
        Named(new QPushButton(QStringLiteral("关闭显示"), Callout_JiaTingDangAn), "Button_GuanBiJiaTingDangAn");
    closeRow->addWidget(Button_GuanBiJiaTingDangAn);
    calloutLayout->addLayout(closeRow);
    // A child that is not hidden explicitly would appear together with its parent when the window
    // is first shown.
    Callout_JiaTingDangAn->hide();

    // textChanged also fires for the clear button and for text set by code, so the list is
    // searched again in those cases as well.
    connect(Edit_JianSuoBingRen, &QLineEdit::textChanged, this, &TMenZhenJiuZhenFrm::Edit_JianSuoBingRenChangeTracking);
    connect(StringGrid_PatientList, &QAbstractItemView::doubleClicked, this,
            &TMenZhenJiuZhenFrm::StringGrid_PatientListCellDblClick);
    connect(Button_XinBingRenJiuZhen, &QPushButton::clicked, this, &TMenZhenJiuZhenFrm::Button_XinBingRenJiuZhenClick);
    connect(Button_Save, &QPushButton::clicked, this, &TMenZhenJiuZhenFrm::Button_SaveClick);
    connect(Button_JieGuaHaoDan, &QPushButton::clicked, this, &TMenZhenJiuZhenFrm::Button_JieGuaHaoDanClick);
    connect(CornerButton_JiaTingDangAn, &QPushButton::clicked, this, &TMenZhenJiuZhenFrm::CornerButton_JiaTingDangAnClick);
    connect(Button_GuanBiJiaTingDangAn, &QPushButton::clicked, this, &TMenZhenJiuZhenFrm::Button_GuanBiJiaTingDangAnClick);

    // Enter in a card field moves on as Tab does.
    for (QLineEdit *edit : PatientCard->findChildren<QLineEdit *>())
        edit->installEventFilter(this);
    // An editable combo is skipped because the recursive search above has already found the line
    // edit inside it, and that edit is what receives the keys.
    for (QComboBox *combo : PatientCard->findChildren<QComboBox *>())
        if (!combo->isEditable())
            combo->installEventFilter(this);
}

// Creates the frames and the row of buttons that switches between them. The record and order
// frames share one page in a vertical splitter, while the other three get a page each.
void TMenZhenJiuZhenFrm::buildFrames(QWidget *right)
{
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    TabControl_ChuLi = Named(new QTabWidget(right), "TabControl_ChuLi");
    // The buttons below switch the tabs.
    TabControl_ChuLi->tabBar()->hide();
    TabItem_MenZhenYiZhu = Named(new QWidget(TabControl_ChuLi), "TabItem_MenZhenYiZhu");
    auto *recordsLayout = new QVBoxLayout(TabItem_MenZhenYiZhu);
    recordsLayout->setContentsMargins(0, 0, 0, 0);
    Splitter_MenZhenYiZhu = Named(new QSplitter(Qt::Vertical, TabItem_MenZhenYiZhu), "Splitter_MenZhenYiZhu");
    Frame_MenZhenRiZhi1 = new TFrame_MenZhenRiZhi(Splitter_MenZhenYiZhu);
    Frame_YiZhu1 = new TFrame_YiZhu(Splitter_MenZhenYiZhu);
    Splitter_MenZhenYiZhu->addWidget(Frame_MenZhenRiZhi1);
    Splitter_MenZhenYiZhu->addWidget(Frame_YiZhu1);
    recordsLayout->addWidget(Splitter_MenZhenYiZhu);
    // Wraps a frame in a page of its own. The frame is moved from its first parent to the page,
    // which from then on owns and sizes it.
    const auto tab = [this](const char *name, QWidget *frame) {
        auto *page = Named(new QWidget(TabControl_ChuLi), name);
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        frame->setParent(page);
        l->addWidget(frame);
        return page;
    };
    // These three are created before their pages exist, so the window is their parent until the
    // lambda moves them.
    Frame_GeRenZhangWu1 = new TFrame_GeRenZhangWu(this);
    Frame_FuJianZiLiao1 = new TFrame_FuJianZiLiao(this);
    Frame_JianKangJianCe1 = new TFrame_JianKangJianCe(this);
    TabItem_ZhangDan = tab("TabItem_ZhangDan", Frame_GeRenZhangWu1);
    TabItem_FuJian = tab("TabItem_FuJian", Frame_FuJianZiLiao1);
    TabItem_JianKang = tab("TabItem_JianKang", Frame_JianKangJianCe1);
    TabControl_ChuLi->addTab(TabItem_MenZhenYiZhu, QStringLiteral("门诊登记与医嘱"));
    TabControl_ChuLi->addTab(TabItem_ZhangDan, QStringLiteral("历次账单"));
    TabControl_ChuLi->addTab(TabItem_FuJian, QStringLiteral("附件资料"));
    TabControl_ChuLi->addTab(TabItem_JianKang, QStringLiteral("健康监测登记"));
    TabControl_ChuLi->setCurrentWidget(TabItem_MenZhenYiZhu);
    layout->addWidget(TabControl_ChuLi, 1);

    auto *bottom = new QHBoxLayout;
    // The group writes the new buttons into the members given by address, so the SpeedButton
    // pointers can be used only after this call.
    Layout_TabButtons = buttonGroup(right, "Layout_TabButtons",
                                    {{&SpeedButton_MenZhenYiZhu, "SpeedButton_MenZhenYiZhu", QStringLiteral("门诊登记及医嘱")},
                                     {&SpeedButton_ZhangDan, "SpeedButton_ZhangDan", QStringLiteral("处理历次账单")},
                                     {&SpeedButton_FuJian, "SpeedButton_FuJian", QStringLiteral("处理附件图片")},
                                     {&SpeedButton_JianKang, "SpeedButton_JianKang", QStringLiteral("健康监测登记")}},
                                    &TMenZhenJiuZhenFrm::TabButtonClick);
    // Matches the page chosen above. setChecked does not emit clicked, so TabButtonClick does not
    // run while the window is still being built.
    SpeedButton_MenZhenYiZhu->setChecked(true);
    bottom->addWidget(Layout_TabButtons);
    bottom->addStretch(1);
    Button_Exit = Named(new QPushButton(QStringLiteral("退出"), right), "Button_Exit");
    bottom->addWidget(Button_Exit);
    layout->addLayout(bottom);
    connect(Button_Exit, &QPushButton::clicked, this, &TMenZhenJiuZhenFrm::Button_ExitClick);
}

// Creates the queue drawer, its data set and its context menu without reading the queue; the first
// read happens when the drawer is first opened. The drawer is a direct child of the window outside
// any layout, so it lies over the other contents and is placed by setGeometry.
void TMenZhenJiuZhenFrm::buildDrawer()
{
    MultiView_GuaHaoJieZhen = Named(new QFrame(this), "MultiView_GuaHaoJieZhen");
    MultiView_GuaHaoJieZhen->setFrameShape(QFrame::StyledPanel);
    // Without a filled background the card and list underneath would show through the drawer.
    MultiView_GuaHaoJieZhen->setAutoFillBackground(true);
    auto *shadow = new QGraphicsDropShadowEffect(MultiView_GuaHaoJieZhen);
    shadow->setBlurRadius(20);
    shadow->setOffset(4, 0);
    MultiView_GuaHaoJieZhen->setGraphicsEffect(shadow);
    auto *layout = new QVBoxLayout(MultiView_GuaHaoJieZhen);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("挂号单接诊"), MultiView_GuaHaoJieZhen);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    title->setFont(f);
    top->addWidget(title);
    top->addStretch(1);
    Switch_XianShiYiJie = Named(new QCheckBox(QStringLiteral("显示已接挂号单"), MultiView_GuaHaoJieZhen),
                                "Switch_XianShiYiJie");
    top->addWidget(Switch_XianShiYiJie);
    auto *close = Named(new QPushButton(QStringLiteral("关闭"), MultiView_GuaHaoJieZhen), "Button_GuanBiGuaHao");
    top->addWidget(close);
    layout->addLayout(top);

    auto *days = new QHBoxLayout;
    Layout_DayButtons = buttonGroup(MultiView_GuaHaoJieZhen, "Layout_DayButtons",
                                    {{&SpeedButton_QianRi, "SpeedButton_QianRi", QStringLiteral("前日")},
                                     {&SpeedButton_ZuoRi, "SpeedButton_ZuoRi", QStringLiteral("昨日")},
                                     {&SpeedButton_JinRi, "SpeedButton_JinRi", QStringLiteral("今日")},
                                     {&SpeedButton_MingRi, "SpeedButton_MingRi", QStringLiteral("明日")},
                                     {&SpeedButton_HouRi, "SpeedButton_HouRi", QStringLiteral("后日")}},
                                    &TMenZhenJiuZhenFrm::DayButtonClick);
    days->addWidget(Layout_DayButtons);
    days->addStretch(1);
    Label_GuaHaoRiQi = Named(new QLabel(MultiView_GuaHaoJieZhen), "Label_GuaHaoRiQi");
    days->addWidget(Label_GuaHaoRiQi);
    layout->addLayout(days);

    FDQuery_GuaHao = Named(new TMemDataSet(this), "FDQuery_GuaHao");
    // The order must match the values appended in refreshQueue. DANJUHAO and ROW have no grid
    // column: the first lets refreshQueue return to a slip by its number, the second is the index
    // into m_queue.
    FDQuery_GuaHao->SetFields({{QStringLiteral("SHIFOUJIEZHEN"), QMetaType::Bool, QString(), checkText},
                               {QStringLiteral("YUYUEKESHIMINGCHENG")},
                               {QStringLiteral("YUYUEYISHENGXINGMING")},
                               {QStringLiteral("BH")},
                               {QStringLiteral("AAC003")},
                               {QStringLiteral("XB")},
                               {QStringLiteral("YUYUEBEIZHU")},
                               {QStringLiteral("DANJUHAO"), QMetaType::LongLong},
                               {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_GuaHao = ListGrid(MultiView_GuaHaoJieZhen, "StringGrid_GuaHao");
    // Needed for the grid to emit customContextMenuRequested, on which the popup below depends.
    StringGrid_GuaHao->setContextMenuPolicy(Qt::CustomContextMenu);
    m_queueLink = LinkGrid(this, "LinkGridToDataSource_GuaHao", FDQuery_GuaHao,
                           {{QStringLiteral("已诊"), QStringLiteral("SHIFOUJIEZHEN"), 40},
                            {QStringLiteral("预约科室"), QStringLiteral("YUYUEKESHIMINGCHENG"), 90},
                            {QStringLiteral("预约医生"), QStringLiteral("YUYUEYISHENGXINGMING"), 80},
                            {QStringLiteral("挂号单排序号"), QStringLiteral("BH"), 90},
                            {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
                            {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                            {QStringLiteral("挂号预约备注"), QStringLiteral("YUYUEBEIZHU"), 160}},
                           StringGrid_GuaHao);
    layout->addWidget(StringGrid_GuaHao, 1);

    PopupMenu_GuaHao = Named(new QMenu(this), "PopupMenu_GuaHao");
    // Adds a menu item and records it with its plain caption at the same index in two lists, which
    // PopupMenu_GuaHaoPopup and resetQueueCaptions walk together. Separators are added outside
    // this lambda, so they never enter those lists. The tag is the calling channel, or -1 for
    // items that call nobody.
    const auto item = [this](const char *name, const QString &caption, int tag) {
        QAction *a = PopupMenu_GuaHao->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        m_queueItems << a;
        m_queueCaptions << caption;
        return a;
    };
    MenuItem_GuaHao_HuJiaoGuaHao_BenDi = item("MenuItem_GuaHao_HuJiaoGuaHao_BenDi",
                                              _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_BenDi, kCallByVoice);
    PopupMenu_GuaHao->addSeparator();
    MenuItem_GuaHao_HuJiaoGuaHao_BenDiTTS = item("MenuItem_GuaHao_HuJiaoGuaHao_BenDiTTS",
                                                 _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_BenDiTTS, kCallBySpeech);
    PopupMenu_GuaHao->addSeparator();
    MenuItem_GuaHao_HuJiaoGuaHao_TVAPP = item("MenuItem_GuaHao_HuJiaoGuaHao_TVAPP",
                                              _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_TVAPP, kCallByTV);
    PopupMenu_GuaHao->addSeparator();
    MenuItem_GuaHao_QueRenJieZhen =
        item("MenuItem_GuaHao_QueRenJieZhen", _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_QueRen, -1);
    PopupMenu_GuaHao->addSeparator();
    MenuItem_GuaHao_DaKaiDangAn = item("MenuItem_GuaHao_DaKaiDangAn", _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_DaKai, -1);
    PopupMenu_GuaHao->addSeparator();
    MenuItem_GuaHao_TuiHaoGeiBingRen =
        item("MenuItem_GuaHao_TuiHaoGeiBingRen", _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_TuiHao, -1);
    // Hidden explicitly, as otherwise the drawer would open along with the window.
    MultiView_GuaHaoJieZhen->hide();

    // Closing only hides the drawer, so the queue read so far, the chosen day and the switch are
    // still there when it opens again.
    connect(close, &QPushButton::clicked, MultiView_GuaHaoJieZhen, &QWidget::hide);
    connect(Switch_XianShiYiJie, &QCheckBox::toggled, this, &TMenZhenJiuZhenFrm::Switch_XianShiYiJieSwitch);
    // A scrolling view reports the position in viewport coordinates, so the viewport maps it to
    // the screen; mapping from the grid itself would shift the menu by the height of the header.
    connect(StringGrid_GuaHao, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_GuaHao->popup(StringGrid_GuaHao->viewport()->mapToGlobal(at)); });
    // Runs before the menu becomes visible, so the captions and enabled states already fit the
    // current slip.
    connect(PopupMenu_GuaHao, &QMenu::aboutToShow, this, &TMenZhenJiuZhenFrm::PopupMenu_GuaHaoPopup);
    // The three calling items share one slot, which tells them apart by the tag stored in the
    // action.
    for (QAction *call : {MenuItem_GuaHao_HuJiaoGuaHao_BenDi, MenuItem_GuaHao_HuJiaoGuaHao_BenDiTTS,
                          MenuItem_GuaHao_HuJiaoGuaHao_TVAPP})
        connect(call, &QAction::triggered, this, &TMenZhenJiuZhenFrm::MenuItem_GuaHao_HuJiaoGuaHao_BenDiClick);
    connect(MenuItem_GuaHao_QueRenJieZhen, &QAction::triggered, this, &TMenZhenJiuZhenFrm::MenuItem_GuaHao_QueRenJieZhenClick);
    connect(MenuItem_GuaHao_DaKaiDangAn, &QAction::triggered, this, &TMenZhenJiuZhenFrm::MenuItem_GuaHao_DaKaiDangAnClick);
    connect(MenuItem_GuaHao_TuiHaoGeiBingRen, &QAction::triggered, this,
            &TMenZhenJiuZhenFrm::MenuItem_GuaHao_TuiHaoGeiBingRenClick);
}

// Builds a row of checkable buttons, stores each in the member whose address the entry carries,
// and connects them all to one slot. The slot finds out which button was pressed through sender().
// Checkable buttons do not exclude each other, so the slot must release the others itself.
QWidget *TMenZhenJiuZhenFrm::buttonGroup(QWidget *parent, const char *name, std::initializer_list<TGroupButton> buttons,
                                         void (TMenZhenJiuZhenFrm::*clicked)())
{
    auto *group = Named(new QWidget(parent), name);
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    for (const TGroupButton &b : buttons) {
        *b.button = Named(new QPushButton(b.caption, group), b.name);
        (*b.button)->setCheckable(true);
        row->addWidget(*b.button);
        connect(*b.button, &QPushButton::clicked, this, clicked);
    }
    return group;
}

// ---------------------------------------------------------------------------
// The patient on display

bool TMenZhenJiuZhenFrm::patientOnDisplay() const
{
    // A missing, null, zero or negative key all count as no patient; this includes the -1 that a
    // new archive carries until it has been stored.
    return m_CurrentPatientData.aac001.isValid() && !m_CurrentPatientData.aac001.isNull()
        && m_CurrentPatientData.aac001.toLongLong() > 0;
}

bool TMenZhenJiuZhenFrm::readPatient(qint64 aac001)
{
    // Every attempt replaces the patient on display with what it read: an
    // attempt that reads nothing leaves none, whatever the card still shows.
    m_CurrentPatientData = MyDataModule->RenYuan_DuQuDangAn(aac001, m_pUSD);
    // Judged by the key that came back in the data, not by the key that was asked for.
    return patientOnDisplay();
}

// Puts m_CurrentPatientData on the card, in the window title and into the frames. It reads nothing
// from the archive itself, so callers must have filled that member first; Button_SaveClick also
// uses it to spread the changed data.
void TMenZhenJiuZhenFrm::XianShiBingRenDangAn()
{
    PatientCard->ShowPatient(m_CurrentPatientData);
    const QDateTime birth = m_CurrentPatientData.csrq.toDateTime();
    // The title reads name, sex in brackets, then the age; with no valid birth date it ends after
    // the bracket.
    setWindowTitle(m_CurrentPatientData.aac003.toString() + QLatin1Char('(') + m_CurrentPatientData.xb.toString()
                   + QLatin1Char(')')
                   + (birth.isValid() ? TjzqFunPack::jzqConvertBirthdayToAge(birth.date()) : QString()));
    // Each frame sees this patient, in the table's order, every time one is shown.
    const auto attached = [](const char *frame) {
        // Called after a frame's AttachToData has returned, so the observer learns of completed
        // attachments, in the order they took place.
        if (attachObserver())
            attachObserver()(QString::fromLatin1(frame));
    };
    Frame_MenZhenRiZhi1->AttachToData(m_pUSD, m_CurrentPatientData);
    attached("TFrame_MenZhenRiZhi");
    Frame_YiZhu1->AttachToData(m_pUSD, m_CurrentPatientData);
    attached("TFrame_YiZhu");
    Frame_GeRenZhangWu1->AttachToData(m_pUSD, m_CurrentPatientData);
    attached("TFrame_GeRenZhangWu");
    Frame_FuJianZiLiao1->AttachToData(m_pUSD, m_CurrentPatientData);
    attached("TFrame_FuJianZiLiao");
    Frame_JianKangJianCe1->AttachToData(m_pUSD, m_CurrentPatientData);
    attached("TFrame_JianKangJianCe");
    Frame_JiaTingDangAn1->AttachToData(m_pUSD, m_CurrentPatientData);
    attached("TFrame_JiaTingDangAn");
    PatientCard->SheZhiWeiCunPanBiaoJi(false);
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_XiuGai);
}

// Brings the card and the record page to the front without loading anything. Used when a patient
// is picked from the list, created, or opened from a slip.
void TMenZhenJiuZhenFrm::showCardAndRecords()
{
    TabControl_DangAn->setCurrentWidget(TabItem_DangAn);
    TjzqFunPack::SwitchToTabWithTransition(TabControl_ChuLi, TabItem_MenZhenYiZhu);
    // The page was switched by code and not by a button press, so the button row has to be brought
    // into line here.
    TjzqFunPack::UnpressedAllOtherButtonsExcept(Layout_TabButtons, SpeedButton_MenZhenYiZhu);
}

// ---------------------------------------------------------------------------
// The old-patient list

void TMenZhenJiuZhenFrm::showPatientList(const QVector<TVisitPatientRow> &rows)
{
    // The data set is closed before m_patients changes, so no open row carries an index that
    // belongs to the former vector.
    FDQuery_PatientList->Close();
    m_patients = rows;
    QVector<QVector<QVariant>> values;
    values.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const TVisitPatientRow &p = rows[i];
        // Values go by position, in the field order set in buildArchive. An invalid birth date
        // becomes a null of the date type, which ageText shows as an empty cell. The last value,
        // i, is the row's index in m_patients.
        values.append({p.HUIYUANZHUANGTAI, p.AAC003, p.XB,
                       p.CSRQ.isValid() ? QVariant(p.CSRQ) : QVariant(QMetaType::fromType<QDateTime>()), p.LXDZ_TXDZ,
                       p.CARD_HYK, p.AAC001, p.AAC002, p.BM1, p.BM2, i});
    }
    FDQuery_PatientList->Open();
    FDQuery_PatientList->AppendRecords(values);
}

void TMenZhenJiuZhenFrm::Edit_JianSuoBingRenChangeTracking()
{
    // Each change of the text runs a search and replaces the whole list, including the row the
    // user stood on.
    showPatientList(TVisitPatientData(*MyDataModule).SearchPatients(Edit_JianSuoBingRen->text()));
}

// Opens the patient of the current row. If the read fails, the message appears and the list stays
// in front, but the former patient is no longer the one on display, so a save is then refused
// until another patient is read.
void TMenZhenJiuZhenFrm::StringGrid_PatientListCellDblClick()
{
    const TVisitPatientRow *row = CurrentRow(FDQuery_PatientList, m_patients);
    if (!row)
        return;
    if (!readPatient(row->AAC001)) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_Load_Error);
        return;
    }
    // The callout may still be open over the card with the former patient's family.
    hideFamilyCallout();
    showCardAndRecords();
    XianShiBingRenDangAn();
}

// ---------------------------------------------------------------------------
// New patient and save

void TMenZhenJiuZhenFrm::Button_XinBingRenJiuZhenClick()
{
    // Both variables are filled by the callback, through references, and are used right after the
    // call; the code therefore relies on the dialog having finished when InputQuery_Multi returns.
    // A cancelled dialog leaves ok false.
    bool ok = false;
    QStringList typed;
    TjzqFunPack::InputQuery_Multi(
        _ucsvT_InputBox_Title, {_ucsvPatientDataFrm_Create_NameNeededHint, _ucsvPatientDataFrm_Create_SexNeededHint},
        {Edit_JianSuoBingRen->text().trimmed(), QStringLiteral("男 女")}, {kNameLength, kSexTextLength},
        [&](int result, const QStringList &values) {
            ok = result == mrOk;
            typed = values;
        });
    if (!ok)
        return;
    const QString name = typed.value(0).trimmed();
    const QString sexText = typed.value(1).trimmed();
    // The sex is the first of the two stored values the text holds: the
    // untouched "男 女" gives 男, "女的" gives 女.
    QString sex;
    // Male is tested first, so a text holding both values gives male in whichever order they
    // stand; a text holding neither leaves sex empty and is refused below.
    if (sexText.contains(_dbFieldValue_SEX_Male))
        sex = _dbFieldValue_SEX_Male;
    else if (sexText.contains(_dbFieldValue_SEX_Female))
        sex = _dbFieldValue_SEX_Female;
    if (name.isEmpty() || sex.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_Create_ErrOr);
        return;
    }
    TPatientData pd;
    pd.EmptyAllValues();
    // Marks the archive as not stored yet; the real key is what RenYuan_ZengJiaDangAn returns.
    pd.aac001 = -1;
    pd.aac003 = name;
    // A longer code is cut to its first ten characters to fit the column.
    pd.jsm = TjzqFunPack::jzqGetHZPinYin(name).left(kSearchCodeLength);
    pd.xb = sex;
    pd.csrq = QDateTime::currentDateTime();
    const qint64 key = MyDataModule->RenYuan_ZengJiaDangAn(pd, m_pUSD);
    // A key of 0 or less means nothing was stored. The recorded reason, if there is one, goes on a
    // second line of the message; otherwise the general text stands alone.
    if (key <= 0) {
        const TDataFailure failure = TMyDataModule::TakeLastFailure();
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_Create_ShiBai
                                      + (failure.Reason.isEmpty() ? QString() : QStringLiteral("\r\n") + failure.Reason));
        return;
    }
    // Reads the stored archive back by its key, so the window shows what the database holds and
    // not the pd filled in above.
    readPatient(key);
    showCardAndRecords();
    XianShiBingRenDangAn();
    // The birth date is a placeholder: the glow asks for the real one.
    TjzqFunPack::AppendGlowEffect(PatientCard->Edit_CSRQ, kGlowSeconds, kGold);
}

// Checks the input, updates the archive, then applies the membership, in that order. Any refusal
// before the update is stored leaves m_CurrentPatientData as it was, with the typed text still on
// the card.
void TMenZhenJiuZhenFrm::Button_SaveClick()
{
    if (!patientOnDisplay()) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_Save_NULLError);
        TjzqFunPack::AppendGlowEffect(Button_XinBingRenJiuZhen, kGlowSeconds, kGold);
        return;
    }
    // Blanks alone do not count as a name, because the text is trimmed before the test.
    if (PatientCard->Edit_AAC003->text().trimmed().isEmpty()) {
        TjzqFunPack::BaloonPopup(this, PatientCard->Edit_AAC003, _ucsvPatientDataFrm_Save_NeedNameError, TPlacement::Right);
        TjzqFunPack::AppendGlowEffect(PatientCard->Edit_AAC003, kGlowSeconds, kGold);
        return;
    }
    // An index below 0 means that no entry is chosen, for example when the archive shown holds
    // neither of the two values.
    if (PatientCard->ComboBox_XB->currentIndex() < 0) {
        TjzqFunPack::BaloonPopup(this, PatientCard->ComboBox_XB, _ucsvPatientDataFrm_Save_NeedSexError, TPlacement::Right);
        TjzqFunPack::AppendGlowEffect(PatientCard->ComboBox_XB, kGlowSeconds, kGold);
        return;
    }
    // Works on a copy that starts from the patient on display, so a refused field or a failed
    // update cannot leave the shared data half changed.
    TPatientData pd = m_CurrentPatientData;
    if (!PatientCard->CardToPatientData(pd, false))
        return; // the card marked the refused input
    const qint64 aac001 = pd.aac001.toLongLong();
    // The update is reported when it stores nothing (the archive is gone) or
    // the database refuses it; the card keeps what was typed.
    bool stored = false;
    // The update can fail in two ways: an exception carries the database's text, which is shown,
    // while a plain false is reported by ShowOperationFailed.
    try {
        stored = MyDataModule->RenYuan_XiuGaiDangAn(pd, m_pUSD);
    } catch (const std::exception &e) {
        TjzqFunPack::MessageBox_Error(_ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    if (!stored) {
        ShowOperationFailed();
        return;
    }
    // Taken over only now that the archive is stored.
    m_CurrentPatientData = pd;
    // The archive is stored; a membership the database refused is reported
    // with its reason, and the card shows the membership as it stands.
    if (!PatientCard->ApplyMemberTypeOnSave(aac001))
        ShowOperationFailed();
    // Runs even when the membership was refused, since the archive did change and the frames still
    // hold the former data.
    XianShiBingRenDangAn();
}

// ---------------------------------------------------------------------------
// Tabs and the family callout

void TMenZhenJiuZhenFrm::TabButtonClick()
{
    // Three of the buttons are compared by pointer, and the remaining case leads to the record
    // page. A tab added later needs its own comparison here, or its button would open the records.
    auto *button = qobject_cast<QPushButton *>(sender());
    QWidget *tab = button == SpeedButton_ZhangDan ? TabItem_ZhangDan
        : button == SpeedButton_FuJian            ? TabItem_FuJian
        : button == SpeedButton_JianKang          ? TabItem_JianKang
                                                  : TabItem_MenZhenYiZhu;
    TjzqFunPack::SwitchToTabWithTransition(TabControl_ChuLi, tab);
    // A second press on a checked button would release it, so the group is set again after each
    // press to keep the button of the visible page down.
    TjzqFunPack::UnpressedAllOtherButtonsExcept(Layout_TabButtons, button);
}

void TMenZhenJiuZhenFrm::placeCallout()
{
    // Over the card, a little inside its edges.
    const QRect card(TabControl_DangAn->pos(), TabControl_DangAn->size());
    // Tabs and callout have the same parent, so the tabs' position can be used unchanged. Tabs of
    // 600 by 800 at 0,0 give a callout at 12,40 that is 576 wide and 494 high: 800 less 40 at the
    // top and 266, a third, at the bottom.
    Callout_JiaTingDangAn->SetHome(card.adjusted(12, 40, -12, -card.height() / 3));
}

// Works as a toggle: a second press closes the callout. Without a patient it does nothing and
// shows no message.
void TMenZhenJiuZhenFrm::CornerButton_JiaTingDangAnClick()
{
    if (!patientOnDisplay())
        return;
    if (Callout_JiaTingDangAn->isVisible()) {
        hideFamilyCallout();
        return;
    }
    // Refreshed on every opening, before the callout becomes visible.
    Frame_JiaTingDangAn1->ShuaXinXianShi();
    placeCallout();
    // The reduced scale is set before show(), so the callout first appears at 80 percent and the
    // two animations bring it to full size; set afterwards, it would flash at full size first.
    Callout_JiaTingDangAn->SetScaleX(0.8);
    Callout_JiaTingDangAn->SetScaleY(0.8);
    Callout_JiaTingDangAn->show();
    // Puts the callout above its siblings, among them the tabs it covers.
    Callout_JiaTingDangAn->raise();
    TjzqFunPack::AnimateFloat(Callout_JiaTingDangAn, "ScaleX", 1.0, 0.3);
    TjzqFunPack::AnimateFloat(Callout_JiaTingDangAn, "ScaleY", 1.0, 0.3);
}

void TMenZhenJiuZhenFrm::Button_GuanBiJiaTingDangAnClick()
{
    hideFamilyCallout();
}

void TMenZhenJiuZhenFrm::hideFamilyCallout()
{
    // Used by the close button, by the second press on the family button and when another patient
    // is opened from the list.
    Callout_JiaTingDangAn->hide();
}

// ---------------------------------------------------------------------------
// The registration queue

void TMenZhenJiuZhenFrm::Button_JieGuaHaoDanClick()
{
    // The button is a toggle: it closes an open drawer.
    if (MultiView_GuaHaoJieZhen->isVisible()) {
        MultiView_GuaHaoJieZhen->hide();
        return;
    }
    // The drawer takes two fifths of the window's width but never less than 560: a window of 1500
    // gives 600, one of 1200 would give 480 and so gets 560. Set on every opening, because
    // resizeEvent follows the window only while the drawer is visible.
    MultiView_GuaHaoJieZhen->setGeometry(0, 0, qMax(560, width() * 2 / 5), height());
    MultiView_GuaHaoJieZhen->show();
    MultiView_GuaHaoJieZhen->raise();
    MultiView_GuaHaoJieZhenShown();
}

void TMenZhenJiuZhenFrm::MultiView_GuaHaoJieZhenShown()
{
    // Read the first time only; nothing reads it again by itself.
    if (!m_queueRead)
        ShuaXinGuaHaoLieBiao();
}

bool TMenZhenJiuZhenFrm::QueueOpen() const
{
    // False before the first read, and also while refreshQueue has the data set closed.
    return m_queueRead && FDQuery_GuaHao->Active();
}

// Builds the queue query from the pressed day button, the session and the switch, then reads it.
// The query and the day stay in members, so refreshQueue can later repeat the same reading without
// looking at the controls.
void TMenZhenJiuZhenFrm::ShuaXinGuaHaoLieBiao()
{
    // The day is counted from the database server's date, so a workstation with a wrong clock
    // still asks for the right day.
    const QDate today = MyDataModule->DBExecProc_GetDBServerDateTime().date();
    // With no button pressed the offset stays 0, which is today. For a server date of 1 March
    // 2023, -2 gives 27 February and 1 gives 2 March.
    int offset = 0;
    if (SpeedButton_ZuoRi->isChecked())
        offset = -1;
    else if (SpeedButton_QianRi->isChecked())
        offset = -2;
    else if (SpeedButton_MingRi->isChecked())
        offset = 1;
    else if (SpeedButton_HouRi->isChecked())
        offset = 2;
    m_queueDay = today.addDays(offset);
    // Without a session, -1 takes the place of the user's number, and likewise of the department's
    // below.
    m_queueQuery.SQLYUYUEYISHENGSN = m_pUSD ? m_pUSD->UserSN : -1;
    m_queueQuery.SQLJIEZHENYISHENGSN = m_queueQuery.SQLYUYUEYISHENGSN;
    m_queueQuery.SQLYUYUEKESHISN = m_pUSD ? m_pUSD->UserDeptSN : -1;
    // Both ends of the range are the same day, so the queue covers a single day.
    m_queueQuery.SQLYUYUESHIJIAN1 = m_queueDay;
    m_queueQuery.SQLYUYUESHIJIAN2 = m_queueDay;
    m_queueQuery.SQLXIANZHIYIZHEN = Switch_XianShiYiJie->isChecked();
    // The -1 means there is no particular slip to return to.
    refreshQueue(-1);
    Label_GuaHaoRiQi->setText(m_queueDay.toString(QStringLiteral("yyyy-MM-dd")));
}

// Reads the queue again with the kept query and, for a danjuhao above 0, moves back to that slip.
// It replaces m_queue, so a slip pointer obtained earlier must not be used after this call; that
// is why the handlers copy the slip or pass its numbers by value.
void TMenZhenJiuZhenFrm::refreshQueue(qint64 danjuhao)
{
    // Closed before m_queue is replaced, so that no open row refers to an index of the former
    // reading.
    FDQuery_GuaHao->Close();
    m_queue = TVisitQueueData(*MyDataModule).ReadQueue(m_queueQuery);
    m_queueRead = true;
    QVector<QVector<QVariant>> values;
    values.reserve(m_queue.size());
    for (int i = 0; i < m_queue.size(); ++i) {
        const TQueueSlipRow &s = m_queue[i];
        // The order is that of the fields set in buildDrawer, ending with the index i for ROW.
        values.append({s.SHIFOUJIEZHEN, s.YUYUEKESHIMINGCHENG, s.YUYUEYISHENGXINGMING, s.BH, s.AAC003, s.XB,
                       s.YUYUEBEIZHU, s.DANJUHAO, i});
    }
    FDQuery_GuaHao->Open();
    FDQuery_GuaHao->AppendRecords(values);
    // The rows were appended anew, so the former position is found by the slip's number and not by
    // its row.
    if (danjuhao > 0)
        StandOnKey(FDQuery_GuaHao, QStringLiteral("DANJUHAO"), danjuhao);
}

void TMenZhenJiuZhenFrm::DayButtonClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    // The day buttons act as one radio group: the pressed one stays pressed.
    TjzqFunPack::UnpressedAllOtherButtonsExcept(Layout_DayButtons, button);
    // Must follow the release of the other buttons, because the reading tests them in a fixed
    // order. If yesterday were still down when tomorrow is pressed, yesterday would be met first
    // and the offset would be -1 instead of 1.
    ShuaXinGuaHaoLieBiao();
}

void TMenZhenJiuZhenFrm::Switch_XianShiYiJieSwitch()
{
    // The switch is part of the query, so changing it means reading the database again and not
    // filtering the rows at hand.
    ShuaXinGuaHaoLieBiao();
}

const TQueueSlipRow *TMenZhenJiuZhenFrm::CurrentSlip() const
{
    // Null when the queue is not open or has no current row, so every caller tests it. The pointer
    // holds only until the next refreshQueue.
    return QueueOpen() ? CurrentRow(FDQuery_GuaHao, m_queue) : nullptr;
}

// Relies on m_queueItems and m_queueCaptions having the same length and order, which the item
// lambda in buildDrawer ensures.
void TMenZhenJiuZhenFrm::resetQueueCaptions()
{
    for (int i = 0; i < m_queueItems.size(); ++i) {
        m_queueItems[i]->setText(m_queueCaptions[i]);
        m_queueItems[i]->setEnabled(true);
    }
}

void TMenZhenJiuZhenFrm::PopupMenu_GuaHaoPopup()
{
    // Done before the test for a slip, so an empty queue shows plain captions and not the name of
    // the slip the menu last opened on.
    resetQueueCaptions();
    const TQueueSlipRow *slip = CurrentSlip();
    if (!slip)
        return;
    // Accepting is offered only for a slip not yet accepted, giving back only for an accepted one.
    // The handlers test the same flag again.
    MenuItem_GuaHao_QueRenJieZhen->setEnabled(!slip->SHIFOUJIEZHEN);
    MenuItem_GuaHao_TuiHaoGeiBingRen->setEnabled(slip->SHIFOUJIEZHEN);
    // Built on the plain captions, so the suffix does not pile up over repeated openings. A slip
    // numbered 12 for patient X adds " - X  12" to each caption.
    const QString who = QStringLiteral(" - ") + slip->AAC003.trimmed() + QStringLiteral("  ") + slip->BH.trimmed();
    for (int i = 0; i < m_queueItems.size(); ++i)
        m_queueItems[i]->setText(m_queueCaptions[i] + who);
}

// A slip naming doctor 7 is another doctor's for user 8, and for anybody without a session, but
// not for user 7. A slip whose doctor number is 0 or less names nobody and passes for everyone.
bool TMenZhenJiuZhenFrm::slipOfAnotherDoctor(const TQueueSlipRow &slip) const
{
    // Also a slip of the operator's department that names another doctor,
    // which the accepting operation itself would let through.
    return slip.YUYUEYISHENGSN > 0 && (!m_pUSD || slip.YUYUEYISHENGSN != m_pUSD->UserSN);
}

// Shows the patient of a slip, for a slip just accepted as well as for one merely opened. The
// queue is refreshed first, so it is up to date even when the patient cannot be read; in that case
// the drawer stays open behind the message.
void TMenZhenJiuZhenFrm::openSlipPatient(qint64 danjuhao, qint64 bingrensn)
{
    refreshQueue(danjuhao);
    if (!readPatient(bingrensn)) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_Load_Error);
        return;
    }
    MultiView_GuaHaoJieZhen->hide();
    showCardAndRecords();
    XianShiBingRenDangAn();
}

// Accepts the current slip for the user and opens its patient. The checks run from the cheapest to
// the database: right, flag, named doctor, confirmation, and finally the update, whose answer
// decides.
void TMenZhenJiuZhenFrm::MenuItem_GuaHao_QueRenJieZhenClick()
{
    const TQueueSlipRow *current = CurrentSlip();
    if (!current)
        return;
    // A copy, because the pointer leads into m_queue, which a refresh replaces.
    const TQueueSlipRow slip = *current;
    if (RefusedWithoutRight(m_pUSD, _TQuanXian_Rec::JieZhenGuaHaoDan))
        return;
    if (slip.SHIFOUJIEZHEN) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_JieZhenChongFu_Error);
        return;
    }
    if (slipOfAnotherDoctor(slip)) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_JieZhenQiTaYiSheng_Error);
        return;
    }
    // Set by the callback and tested straight after the call, so the dialog has to be finished
    // when MessageBox_Confirm returns; any answer other than yes leaves it false.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvPatientDataFrm_GuaHao_JieZhenQueRen, {slip.AAC003.trimmed(), slip.XB.trimmed(), slip.BH.trimmed()}),
        [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    if (!MyDataModule->GuaHaoDan_QueRenJieZhen(int(slip.DANJUHAO), m_pUSD)) {
        // Accepted by another doctor meanwhile (or refused): the message
        // says what the doctor can still do.
        TMyDataModule::TakeLastFailure();
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_JieZhenChongFu_Error);
        return;
    }
    openSlipPatient(slip.DANJUHAO, slip.BINGRENSN);
}

// Opens the patient without accepting the slip, so neither the right nor the named doctor is
// checked. The two numbers are passed by value and therefore outlast the refresh inside
// openSlipPatient.
void TMenZhenJiuZhenFrm::MenuItem_GuaHao_DaKaiDangAnClick()
{
    if (const TQueueSlipRow *slip = CurrentSlip())
        openSlipPatient(slip->DANJUHAO, slip->BINGRENSN);
}

// Calls the number of the current slip over the channel of the chosen menu item. It changes
// nothing in the queue and does not look at the accepted flag, so a patient can be called again
// after acceptance.
void TMenZhenJiuZhenFrm::MenuItem_GuaHao_HuJiaoGuaHao_BenDiClick()
{
    const TQueueSlipRow *current = CurrentSlip();
    if (!current)
        return;
    const TQueueSlipRow slip = *current;
    if (RefusedWithoutRight(m_pUSD, _TQuanXian_Rec::JieZhenGuaHaoDan))
        return;
    if (slipOfAnotherDoctor(slip)) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_JieZhenQiTaYiSheng_Error);
        return;
    }
    auto *item = qobject_cast<QAction *>(sender());
    // The tag was stored when the menu was built; a call that does not come from a menu action
    // falls back to the TV channel.
    const int channel = item ? item->data().toInt() : kCallByTV;
    const QString number = slip.BH.trimmed();
    // A channel that is not available does nothing and says nothing.
    switch (channel) {
    // The module pointer is tested first, as the second test already calls through it.
    case kCallByVoice:
        if (MediaDataModule && MediaDataModule->YuYinShiFouKeYong())
            MediaDataModule->ZiMuShuZiFaYin(number, true, true, false, false, false, false);
        break;
    case kCallBySpeech:
        if (MediaDataModule && MediaDataModule->TTS_InUse())
            MediaDataModule->TTS_Speek(FormatText(_ucsvPatientDataFrm_GuaHaoJieZhen_BenDiTTS_JiaoHao, {number}));
        break;
    // Takes kCallByTV and any tag that is neither voice nor speech.
    default:
        TjzqFunPack::TongZhiJiaoHao_TVAPP(m_pUSD, number, true, true, false, false, false, false);
        break;
    }
}

// Takes back an acceptance so that the slip is open again. Only the doctor who accepted it gets as
// far as the confirmation.
void TMenZhenJiuZhenFrm::MenuItem_GuaHao_TuiHaoGeiBingRenClick()
{
    const TQueueSlipRow *current = CurrentSlip();
    if (!current)
        return;
    const TQueueSlipRow slip = *current;
    if (RefusedWithoutRight(m_pUSD, _TQuanXian_Rec::JieZhenGuaHaoDan))
        return;
    if (!slip.SHIFOUJIEZHEN) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error1);
        return;
    }
    // Compares the doctor who accepted the slip, not the one it was booked with; the two can
    // differ when the slip named nobody.
    if (!m_pUSD || slip.JIEZHENYISHENGSN != m_pUSD->UserSN)
        return; // another doctor's acceptance is his to give back
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_QueRen,
                                               {slip.AAC003.trimmed(), slip.XB.trimmed(), slip.BH.trimmed()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    if (!MyDataModule->GuaHaoDan_CheXiaoJieZhen(int(slip.DANJUHAO))) {
        // The recorded reason is taken and not displayed; the fixed message is shown in its place.
        TMyDataModule::TakeLastFailure();
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error2);
        return;
    }
    // Reads the list again and returns to the same slip. The patient on display and the open
    // drawer are left as they are.
    refreshQueue(slip.DANJUHAO);
}

// ---------------------------------------------------------------------------
// The window

void TMenZhenJiuZhenFrm::Button_ExitClick()
{
    close();
}

// Serves the card's fields, on which buildArchive installed it. A Return press without modifiers
// is turned into a Tab; everything else, such as Shift+Return, goes on to the normal handling.
bool TMenZhenJiuZhenFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // Sent to the same field and delivered before the call returns, so an event on the
            // stack is enough. It passes through this filter again but is no Return, so it reaches
            // the field and moves the focus.
            QApplication::sendEvent(watched, &tab);
            // Swallows the original key; otherwise the field would handle Return as well, after
            // the focus has moved.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The drawer and the callout belong to no layout, so they are fitted to the new size by hand.
// Hidden ones are left alone, since both are placed again when they are opened.
void TMenZhenJiuZhenFrm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Uses the same width rule as Button_JieGuaHaoDanClick; the two must be changed together, or
    // the drawer would jump at the first resize.
    if (MultiView_GuaHaoJieZhen && MultiView_GuaHaoJieZhen->isVisible())
        MultiView_GuaHaoJieZhen->setGeometry(0, 0, qMax(560, width() * 2 / 5), height());
    if (Callout_JiaTingDangAn && Callout_JiaTingDangAn->isVisible())
        placeCallout();
}
