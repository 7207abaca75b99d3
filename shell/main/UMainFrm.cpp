/*
 * Builds the main window of the clinic program, drives login and logoff, and opens the other
 * windows from a table of actions. The constructor makes actions, menus and client area in that
 * order, and FormCreate then restores the saved look and sends a login message. That message, sent
 * again at logoff, runs the login sequence, which ends the process when the connection or the
 * login fails. Menus, tool bar and dashboard popups share the same QAction objects, so a chosen
 * entry reaches the same slot from each place. Windows are created through the window registry and
 * get the session pointer m_pUSD. Thumbnail messages keep a list from which the preview strip is
 * rebuilt.
 */
#include "UMainFrm.h"

#include "UGloResourceString.h"
#include "UDBServerConnectConfigFrm.h"
#include "UFrame_Main3D.h"
#include "UIniCfgDataModule.h"
#include "ULoginFrm.h"
#include "UMainDataModule.h"
#include "UMessageBus.h"
#include "UPardexaError.h"
#include "UPickerLaunchers.h"
#include "UServerHeartbeat.h"
#include "UTextFormat.h"
#include "UWindowRegistry.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// Set by the constructor and cleared by the destructor, so it is null before the main window
// exists and after it is gone.
TMainFrm *MainFrm = nullptr;

// The position in this array is the style number that SwitchSkin saves and FormCreate reads back.
// The captions in buildActions follow the same order, so moving an entry here means moving its
// caption too, and it changes what an already saved number selects.
const char *const kSkinActions[6] = {"Action_PiFu_LvSe_DaZiTi", "Action_PiFu_XiTong",        "Action_PiFu_AnHui",
                                     "Action_PiFu_HeiSe_DaZiTi", "Action_PiFu_HeiSe_XiaoZiTi", "Action_PiFu_BaiSe"};

namespace {

// Holds the replacement for the login window. It stays empty until SetLoginDialogRunner fills it,
// and while it is empty the login sequence calls RunLoginWindow. As a static inside a function it
// is built at first use, so it can be set before a main window exists.
TMainFrm::LoginDialogRunner &loginRunner()
{
    static TMainFrm::LoginDialogRunner runner;
    return runner;
}

// Holds the function that ends the process after a failed start. It begins as the real exit and
// can be swapped for one that returns, which is why callers of endAfterFailedStart return straight
// after it.
TMainFrm::ProcessEnder &processEnder()
{
    static TMainFrm::ProcessEnder ender = [](int code) { _TLinuxFunSet::__exit(code); };
    return ender;
}

// Gives 0 when the settings module does not exist or the stored value is not a number. The callers
// rely on 0 being a usable default: style 0, thumbnails shown, strip at the bottom.
int readIntSetting(int id)
{
    return IniCfgDataModule ? IniCfgDataModule->ReadParamEntryInteger(id).toInt() : 0;
}

// Flushes after each write, so a choice is handed on at once rather than when the program closes.
// Without the settings module the value is dropped and the choice lasts only for this run.
void writeIntSetting(int id, int value)
{
    if (IniCfgDataModule) {
        IniCfgDataModule->WriteParamEntryInteger(id, value);
        IniCfgDataModule->FlushAndClose();
    }
}

// Size of one thumbnail cell in pixels. The strip takes its own size from these: 128 high at the
// bottom, 2 * 178 = 356 wide at a side. A change here therefore moves both the cells and the
// strip.
constexpr int kCellWidth = 178;
constexpr int kCellHeight = 128;

} // namespace

// ---------------------------------------------------------------------------

TMainBackground::TMainBackground(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image_BeiJing"));
    setAutoFillBackground(true);
}

void TMainBackground::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void TMainBackground::SetTitle(const QString &title)
{
    m_title = title;
    update();
}

// Paints the picture, or a blue diagonal gradient while there is none, and then the title over it.
// The picture is stretched to the whole widget without keeping its proportions.
void TMainBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_picture.isNull()) {
        p.drawImage(rect(), m_picture);
    } else {
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(0x0B, 0x4F, 0x6C));
        g.setColorAt(1, QColor(0x01, 0xBA, 0xEF));
        p.fillRect(rect(), g);
    }
    if (m_title.isEmpty())
        return;
    QFont f = font();
    // The title grows with the window but never falls below 24 pixels: a height of 900 gives 100,
    // a height of 180 would give 20 and is raised to 24. The band for the text scales too, at
    // height 900 from y = 150 and 225 high.
    f.setPixelSize(qMax(24, height() / 9));
    f.setBold(true);
    p.setFont(f);
    const QRect titleRect(0, height() / 6, width(), height() / 4);
    p.setPen(QColor(0, 0, 0, 110)); // a soft shadow gives the title depth
    p.drawText(titleRect.translated(4, 4), Qt::AlignCenter, m_title);
    p.setPen(QColor(0xFF, 0xFF, 0xFF, 235));
    p.drawText(titleRect, Qt::AlignCenter, m_title);
}

// ---------------------------------------------------------------------------

void TMainFrm::SetLoginDialogRunner(LoginDialogRunner runner)
{
    loginRunner() = std::move(runner);
}

// An empty function puts the real process exit back, so processEnder always holds something that
// can be called.
void TMainFrm::SetProcessEnder(ProcessEnder ender)
{
    processEnder() = ender ? std::move(ender) : [](int code) { _TLinuxFunSet::__exit(code); };
}

// The order matters: buildMenus looks the actions up by name in the map buildActions fills, and
// FormCreate uses the menus, the strip and the heartbeat made by the two steps before it.
TMainFrm::TMainFrm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("门诊管护系统"));
    MainFrm = this;
    buildActions();
    buildMenus();
    buildClientArea();
    FormCreate();
}

// FormDestroy runs while the child widgets still exist, since Qt deletes them only after this
// body. The global pointer is cleared only if it still names this window, so a newer main window
// would keep its own.
TMainFrm::~TMainFrm()
{
    FormDestroy();
    if (MainFrm == this)
        MainFrm = nullptr;
}

// Creates the QAction objects and files them in m_actions under their names. The names are the
// keys that buildMenus, Action() users and the saved choices go by, so a renamed action has to be
// renamed in those places as well.
void TMainFrm::buildActions()
{
    auto add = [this](const QString &name, const QString &caption) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        m_actions.insert(name, a);
        return a;
    };
    for (const TMainActionEntry &entry : MainActionTable()) {
        QAction *a = add(QString::fromLatin1(entry.action), QString::fromUtf8(entry.caption));
        // A window whose subsystem is not part of this program yet cannot open.
        const TWindowRegistry &registry = TWindowRegistry::Instance();
        const bool available = entry.kind == TActionKind::Visit
            ? registry.HasVisit()
            : registry.Has(QString::fromLatin1(entry.windowClass));
        a->setEnabled(available);
    }
// Connects each listed name to its generated slot. It has to follow the loop over the table,
// because the lookup finds an action only once it has been added to the map.
#define PARDEXA_CONNECT_ACTION(n) connect(m_actions.value(QStringLiteral("Action_" #n)), &QAction::triggered, this, &TMainFrm::Action_##n##Execute);
    PARDEXA_MAIN_WINDOW_ACTIONS(PARDEXA_CONNECT_ACTION)
#undef PARDEXA_CONNECT_ACTION

    connect(add(QStringLiteral("Action_ZhuXiaoDengLu"), QStringLiteral("注销登录")), &QAction::triggered, this,
            &TMainFrm::Action_ZhuXiaoDengLuExecute);
    connect(add(QStringLiteral("Action_TuiChuRuanJian"), QStringLiteral("退出软件")), &QAction::triggered, this,
            &TMainFrm::Action_TuiChuRuanJianExecute);
    connect(add(QStringLiteral("Action_XiuGaiWoDeDengLuMiMa"), QStringLiteral("修改我的登录密码")), &QAction::triggered,
            this, &TMainFrm::Action_XiuGaiWoDeDengLuMiMaExecute);
    QAction *presets = add(QStringLiteral("Action_GeRenDingZhi"), QStringLiteral("我的病历内容预设"));
    connect(presets, &QAction::triggered, this, &TMainFrm::Action_GeRenDingZhiExecute);
    connect(add(QStringLiteral("Action_JinQiBingRen"), QStringLiteral("近期病人")), &QAction::triggered, this,
            &TMainFrm::Action_JinQiBingRenExecute);
    add(QStringLiteral("Action_YiKaiChuangKou"), QStringLiteral("已开窗口"));

    static const char *const skinCaptions[6] = {"界面风格-绿色大字体", "界面风格-系统外观", "界面风格-暗灰",
                                                "界面风格-黑色大字体", "界面风格-黑色小字体", "界面风格-白色"};
    m_skinGroup = new QActionGroup(this);
    for (int i = 0; i < 6; ++i) {
        QAction *a = add(QString::fromLatin1(kSkinActions[i]), QString::fromUtf8(skinCaptions[i]));
        a->setCheckable(true);
        m_skinGroup->addAction(a);
        // The lambda keeps its own copy of i, so each style action passes its own number to
        // SwitchSkin.
        connect(a, &QAction::triggered, this, [this, i] { SwitchSkin(i); });
    }
    // With this policy a click on the style already checked unchecks it. The click still emits
    // triggered, so SwitchSkin runs and UpdateSkinChecks puts the mark back.
    m_skinGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // This group keeps the default policy, under which a click cannot clear the checked action, so
    // one of show and hide stays marked after FormCreate has checked the first.
    m_thumbShowGroup = new QActionGroup(this);
    QAction *show = add(QStringLiteral("Action_SuoLueTu_XianShi"), QStringLiteral("显示-窗口缩略图"));
    QAction *hide = add(QStringLiteral("Action_SuoLueTu_YinCang"), QStringLiteral("隐藏-窗口缩略图"));
    for (QAction *a : {show, hide}) {
        a->setCheckable(true);
        m_thumbShowGroup->addAction(a);
    }
    connect(show, &QAction::triggered, this, &TMainFrm::Action_SuoLueTu_XianShiExecute);
    connect(hide, &QAction::triggered, this, &TMainFrm::Action_SuoLueTu_YinCangExecute);

    m_thumbPositionGroup = new QActionGroup(this);
    QAction *bottom = add(QStringLiteral("Action_SuoLueTu_WeiZhi_XiaFang"), QStringLiteral("缩略图位于-屏幕下方"));
    QAction *left = add(QStringLiteral("Action_SuoLueTu_WeiZhi_ZuoCe"), QStringLiteral("缩略图位于-屏幕左侧"));
    QAction *right = add(QStringLiteral("Action_SuoLueTu_WeiZhi_YouCe"), QStringLiteral("缩略图位于-屏幕右侧"));
    for (QAction *a : {bottom, left, right}) {
        a->setCheckable(true);
        m_thumbPositionGroup->addAction(a);
    }
    connect(bottom, &QAction::triggered, this, &TMainFrm::Action_SuoLueTu_WeiZhi_XiaFangExecute);
    connect(left, &QAction::triggered, this, &TMainFrm::Action_SuoLueTu_WeiZhi_ZuoCeExecute);
    connect(right, &QAction::triggered, this, &TMainFrm::Action_SuoLueTu_WeiZhi_YouCeExecute);
}

// Fills the menu bar from the action table in table order. Actions that are not in the table, such
// as logoff, styles and strip positions, are hung next to certain table entries, so the place of
// those entries in the table also decides where the extra ones appear.
void TMainFrm::buildMenus()
{
    MenuBar1 = new QMenuBar(this);
    MenuBar1->setObjectName(QStringLiteral("MenuBar1"));
    setMenuBar(MenuBar1);
    QHash<QString, QMenu *> menus;
    // Returns the menu for a path and makes it on first use. A path with a slash becomes a
    // submenu: "A/B" is cut at the first slash, B is added under A. The menu A must already exist,
    // which is why the titles of the bar are created before the table is walked.
    auto menu = [&](const QString &path) -> QMenu * {
        if (menus.contains(path))
            return menus.value(path);
        QMenu *m;
        const int slash = path.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            m = MenuBar1->addMenu(path);
        } else {
            QMenu *parentMenu = menus.value(path.left(slash));
            m = parentMenu->addMenu(path.mid(slash + 1));
        }
        menus.insert(path, m);
        return m;
    };
    // The menus in their order on the bar.
    for (const char *title : {"系统管理", "我的事项", "门诊管理", "库存管理", "财务收费", "医保接口", "查询统计"})
        menu(QString::fromUtf8(title));
    MenuItem_YiBaoJieKou = menus.value(QStringLiteral("医保接口"));
    MenuItem_YiBaoJieKou->menuAction()->setObjectName(QStringLiteral("MenuItem_YiBaoJieKou"));

    for (const TMainActionEntry &entry : MainActionTable()) {
        const QString path = QString::fromUtf8(entry.menu);
        // This menu is made after the loop, behind the list of open windows, so that it stands
        // last on the bar.
        if (path == QStringLiteral("联系作者"))
            continue;
        QAction *a = m_actions.value(QString::fromLatin1(entry.action));
        QMenu *m = menu(path);
        // The backup entry gets separators around it and is followed by logoff and exit. The
        // continue keeps it from being added a second time by the common line below.
        if (entry.action == QByteArrayLiteral("Action_ShuJuBeiFenYuHuiFu")) {
            m->addSeparator();
            m->addAction(a);
            m->addSeparator();
            m->addAction(m_actions.value(QStringLiteral("Action_ZhuXiaoDengLu")));
            m->addAction(m_actions.value(QStringLiteral("Action_TuiChuRuanJian")));
            continue;
        }
        // Here the password action has to come first, so the extra entries are placed around the
        // table's own one and the common line is skipped.
        if (entry.action == QByteArrayLiteral("Action_ChuLiDaiBan")) {
            m->addAction(m_actions.value(QStringLiteral("Action_XiuGaiWoDeDengLuMiMa")));
            m->addSeparator();
            m->addAction(a);
            m->addAction(m_actions.value(QStringLiteral("Action_GeRenDingZhi")));
            continue;
        }
        m->addAction(a);
        if (entry.action == QByteArrayLiteral("Action_XueXiYuanDi")) {
            m->addSeparator();
            for (const char *skin : kSkinActions)
                m->addAction(m_actions.value(QString::fromLatin1(skin)));
            m->addSeparator();
            for (const char *name : {"Action_SuoLueTu_XianShi", "Action_SuoLueTu_YinCang"})
                m->addAction(m_actions.value(QString::fromLatin1(name)));
            m->addSeparator();
            for (const char *name :
                 {"Action_SuoLueTu_WeiZhi_XiaFang", "Action_SuoLueTu_WeiZhi_ZuoCe", "Action_SuoLueTu_WeiZhi_YouCe"})
                m->addAction(m_actions.value(QString::fromLatin1(name)));
        }
    }
    // This is the action itself and not a copy. FormCreate hides and disables it when its edition
    // switch is off.
    MenuItem_ZhanShiPingJiPingBanGuanHu = m_actions.value(QStringLiteral("Action_AnZhuoTVAPPZhanShiPingGuanHu"));

    MenuItem_ChuangKouGuanLi = MenuBar1->addMenu(QStringLiteral("已开窗口"));
    MenuItem_ChuangKouGuanLi->menuAction()->setObjectName(QStringLiteral("MenuItem_ChuangKouGuanLi"));
    connect(MenuItem_ChuangKouGuanLi, &QMenu::aboutToShow, this, &TMainFrm::MenuItem_ChuangKouGuanLiClick);
    // Both names point to one menu. It is refilled each time it is about to show, and its single
    // triggered connection receives the chosen item, so the items made on the fly need no
    // connections of their own.
    PopupMenu_YiKaiChuangKou = MenuItem_ChuangKouGuanLi;
    PopupMenu_YiKaiChuangKou->setObjectName(QStringLiteral("PopupMenu_YiKaiChuangKou"));
    connect(PopupMenu_YiKaiChuangKou, &QMenu::triggered, this, &TMainFrm::Action_YiKaiChuangKouExecute);

    QMenu *contact = MenuBar1->addMenu(QStringLiteral("联系作者"));
    contact->addAction(m_actions.value(QStringLiteral("Action_LianXiZuoZhe")));

    FlowLayout2 = new QToolBar(this);
    FlowLayout2->setObjectName(QStringLiteral("FlowLayout2"));
    FlowLayout2->setMovable(false);
    FlowLayout2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FlowLayout2->setMinimumHeight(48);
    addToolBar(Qt::TopToolBarArea, FlowLayout2);
    for (const char *name : {"Action_ChuLiDaiBan", "Action_GuaHaoDengJi", "Action_MenZhenJiuZhen", "Action_JinQiBingRen",
                             "Action_KuCunYouXiaoQiDaoQiTiXing", "Action_WuPinRuKuDengJi", "Action_DangQianKuCunChaXun",
                             "Action_HuaJiaShouFei", "Action_WuPinShouJiaTiaoZheng", "Action_TuiChuRuanJian"}) {
        QAction *a = m_actions.value(QString::fromLatin1(name));
        FlowLayout2->addAction(a);
        // The tool bar makes the button when the action is added, so it can only be fetched
        // afterwards. The shorter text for the expiry reminder is set on the button, which leaves
        // the action's caption in the menus as it was.
        QToolButton *button = qobject_cast<QToolButton *>(FlowLayout2->widgetForAction(a));
        if (!button)
            continue;
        if (qstrcmp(name, "Action_JinQiBingRen") == 0) {
            SpeedButton_JinQiBingRen = button;
            button->setObjectName(QStringLiteral("SpeedButton_JinQiBingRen"));
        }
        if (qstrcmp(name, "Action_KuCunYouXiaoQiDaoQiTiXing") == 0)
            button->setText(QStringLiteral("库存到期提醒"));
    }
    PopupMenu_JinQiBingRen = new QMenu(this);
    PopupMenu_JinQiBingRen->setObjectName(QStringLiteral("PopupMenu_JinQiBingRen"));

    // The dashboard's menus reuse the actions.
    auto popup = [this](const char *objectName, std::initializer_list<const char *> actions) {
        auto *m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(objectName));
        for (const char *name : actions)
            m->addAction(m_actions.value(QString::fromLatin1(name)));
        return m;
    };
    PopupMenu_3D_DaoYiTai = popup("PopupMenu_3D_DaoYiTai", {"Action_GuaHaoDengJi", "Action_MenZhenJiuZhen",
                                                            "Action_MenZhenSuiFangYuYue", "Action_MenZhenSuiFangZhiXing"});
    PopupMenu_3D_JinRiZuoZhen = popup("PopupMenu_3D_JinRiZuoZhen", {"Action_ChuLiDaiBan", "Action_GeRenDingZhi",
                                                                    "Action_YanFangHeChangYongYao", "Action_WoDeGongZuoBiJi"});
    PopupMenu_3D_YaoFangShouFei = popup("PopupMenu_3D_YaoFangShouFei",
                                        {"Action_HuaJiaShouFei", "Action_WuPinShouJiaTiaoZheng", "Action_WuPinRuKuDengJi",
                                         "Action_WuPinChuKu", "Action_YaoPinYangHuDengJi", "Action_KuCunPanDianDengJi"});
    PopupMenu_3D_XinXiTiShi = popup("PopupMenu_3D_XinXiTiShi",
                                    {"Action_WuPinRuKuHuiZongTongJi", "Action_WuPinChuKuHuiZongTongJi",
                                     "Action_DangQianKuCunChaXun", "Action_ShouFeiDanJuChaXun", "Action_YiZhuChaXunTongJi"});
}

// Lays out the area below the tool bar: the background is the central widget, and the thumbnail
// strip sits in its layout. The strip is not yet in m_clientLayout here. ArrangeSuoLueTuLayout
// puts it there, at the place read from the settings.
void TMainFrm::buildClientArea()
{
    Image_BeiJing = new TMainBackground(this);
    setCentralWidget(Image_BeiJing);
    m_clientLayout = new QBoxLayout(QBoxLayout::TopToBottom, Image_BeiJing);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);

    Layout_SuoLueTu = new QWidget(Image_BeiJing);
    Layout_SuoLueTu->setObjectName(QStringLiteral("Layout_SuoLueTu"));
    GridLayout_SuoLueTu = new QWidget(Layout_SuoLueTu);
    GridLayout_SuoLueTu->setObjectName(QStringLiteral("GridLayout_SuoLueTu"));
    auto *stripHolder = new QBoxLayout(QBoxLayout::LeftToRight, Layout_SuoLueTu);
    stripHolder->setContentsMargins(0, 0, 0, 0);
    stripHolder->addWidget(GridLayout_SuoLueTu);
    // No margins: the strip is exactly one thumbnail high (or two wide), and
    // the default margins would cut the thumbnails off.
    auto *cells = new QBoxLayout(QBoxLayout::LeftToRight, GridLayout_SuoLueTu);
    cells->setContentsMargins(0, 0, 0, 0);
    // The strip lies over the background picture: only its thumbnails show.
    Layout_SuoLueTu->setStyleSheet(QStringLiteral(
        "QWidget#Layout_SuoLueTu, QWidget#GridLayout_SuoLueTu { background: transparent; }"));

    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("MainStatusBar"));
    // Permanent labels stand at the right end of the status bar, the others at the left in the
    // order they are added.
    auto label = [bar](const char *name, bool permanent) {
        auto *l = new QLabel(bar);
        l->setObjectName(QString::fromLatin1(name));
        l->setContentsMargins(8, 0, 8, 0);
        if (permanent)
            bar->addPermanentWidget(l);
        else
            bar->addWidget(l);
        return l;
    };
    Label_OrganName = label("Label_OrganName", false);
    Label_StatusBar_UserName = label("Label_StatusBar_UserName", false);
    Label_StatusBar_UserSN = label("Label_StatusBar_UserSN", false);
    Label_StatusBar_UserDept = label("Label_StatusBar_UserDept", false);
    Label_StatusBar_DBEngineDate = label("Label_StatusBar_DBEngineDate", true);

    Timer_TCP_XinTiaoBao = new TServerHeartbeat(this);
    Timer_TCP_XinTiaoBao->setObjectName(QStringLiteral("Timer_TCP_XinTiaoBao"));
    connect(Timer_TCP_XinTiaoBao, &TServerHeartbeat::ServerGone, this, &TMainFrm::ServerGone);
}

// ---------------------------------------------------------------------------
// Creation and destruction

void TMainFrm::FormCreate()
{
    // The session pointer is taken before the login message is sent, because the dashboard step of
    // the login reads the clinic's rules through it.
    m_pUSD = jzqCurrentUserUSD;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(0, 0, area.width(), area.height());
    } else {
        resize(1080, 680);
    }

    const int skin = readIntSetting(_TSQLite_IniRec::ZhuJieMianPiFuXuHao);
    ApplySkin(skin);
    UpdateSkinChecks(skin);

    // The setting is stored the other way round: 0 means shown, anything else hidden. A missing
    // setting therefore shows the thumbnails. setChecked emits no triggered signal, so restoring
    // the mark does not write the setting again.
    const bool thumbnailsHidden = readIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_XianShi) != 0;
    Action(thumbnailsHidden ? QStringLiteral("Action_SuoLueTu_YinCang") : QStringLiteral("Action_SuoLueTu_XianShi"))
        ->setChecked(true);
    Layout_SuoLueTu->setVisible(!thumbnailsHidden);
    ArrangeSuoLueTuLayout(readIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_WeiZhi));

    MenuItem_YiBaoJieKou->menuAction()->setVisible(_TAPPConfig_Rec::IfYiBaoJieKou);
    MenuItem_YiBaoJieKou->menuAction()->setEnabled(_TAPPConfig_Rec::IfYiBaoJieKou);
    MenuItem_ZhanShiPingJiPingBanGuanHu->setVisible(_TAPPConfig_Rec::IfAndriod_TVAPP);
    // Only switches the action off. When the edition has the feature, the enabled state chosen in
    // buildActions from the registry is left alone.
    if (!_TAPPConfig_Rec::IfAndriod_TVAPP)
        MenuItem_ZhanShiPingJiPingBanGuanHu->setEnabled(false);

    auto &bus = TMessageManager::DefaultManager();
    // The subscription has to come before the message two lines on, or this window would miss its
    // own request to log in.
    m_loginmsglistener = bus.SubscribeToMessage<TUserWM_LoginMessage>(
        [this](QObject *, const TUserWM_LoginMessage &) { DengLuXiaoXiChuLi(); });
    bus.SendMessage(this, TUserWM_LoginMessage(1));

    m_suoluetu_msglistener = bus.SubscribeToMessage<TUserWM_ZhuChuangKou_SuoLueTu>(
        [this](QObject *sender, const TUserWM_ZhuChuangKou_SuoLueTu &m) { SuoLueTuXiaoXiChuLi(sender, m); });
    m_suoluetu_list.clear();

    // The heartbeat runs only in the network edition, and its check is built from the parameters
    // of the main database connection.
    if (_TAPPConfig_Rec::IfNetVersion && MyDataModule) {
        Timer_TCP_XinTiaoBao->SetCheck(TServerHeartbeat::ServerTimeCheck(MyDataModule->FDConnection_MainFireBird.Params));
        Timer_TCP_XinTiaoBao->Start();
    }
}

// The dashboard exists only once a login has succeeded, hence the test before it saves its data.
// The subscriptions are removed because their functions hold this window's pointer and must not be
// called once it is gone.
void TMainFrm::FormDestroy()
{
    if (Frame_Main3D1)
        Frame_Main3D1->SaveDataToConFig();
    auto &bus = TMessageManager::DefaultManager();
    bus.Unsubscribe(m_loginmsglistener);
    bus.Unsubscribe(m_suoluetu_msglistener);
    m_loginmsglistener = m_suoluetu_msglistener = 0;
    m_suoluetu_list.clear();
    if (PopupMenu_YiKaiChuangKou)
        PopupMenu_YiKaiChuangKou->clear();
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    if (m_closingWithoutQuestion) {
        event->accept();
        return;
    }
    // The answer starts as no, so if the question ends without calling back, the window stays
    // open.
    int answer = mrNo;
    TjzqFunPack::MessageBox_Confirm(_ucsvMainFrm_QuitConfirm, [&](int r) { answer = r; });
    if (answer == mrYes)
        event->accept();
    else
        event->ignore();
}

// Serves both the list of open windows and the test for being alone. Hidden windows are left out,
// so they do not block a logoff or an action that needs the main window alone.
QList<QWidget *> TMainFrm::OpenWindows() const
{
    // Every shown window besides this one, in the application's order;
    // menus, balloons and tool tips are not windows of their own here.
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || qobject_cast<QMenu *>(w) || w->windowType() == Qt::ToolTip
            || w->windowType() == Qt::Popup)
            continue;
        windows << w;
    }
    return windows;
}

bool TMainFrm::onlyMainWindowOpen() const
{
    return OpenWindows().isEmpty();
}

// ---------------------------------------------------------------------------
// The login sequence

void TMainFrm::endAfterFailedStart()
{
    QCoreApplication::exit(-1);
    processEnder()(-1);
}

// Runs at the start and again after each logoff: connect, let an operator log in, then show him
// and the dashboard. A failure at either step ends the program, so cancelling the login after a
// logoff does not lead back to the previous operator.
void TMainFrm::DengLuXiaoXiChuLi()
{
    // Until the login is done nobody is logged in here: the status line must
    // not go on naming the operator who just logged off.
    for (QLabel *label : {Label_StatusBar_UserName, Label_StatusBar_UserSN, Label_StatusBar_UserDept})
        label->clear();

    QString error;
    bool connected = false;
    bool secondInstance = false;
    try {
        if (!MyDataModule)
            throw EPardexaError(QStringLiteral("the clinic data module does not exist"));
        MyDataModule->FDConnection_MainFireBird.Open();
        // Reached only if Open did not throw. Handlers are tried in their written order, and the
        // one for a second instance stands first so that no later one can take it as a plain
        // connection error.
        connected = true;
    } catch (const ESecondInstance &e) {
        error = e.message();
        secondInstance = true;
    } catch (const EPardexaError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (secondInstance) {
        // Not a connection fault: the refusal says all there is to say.
        TjzqFunPack::MessageBox_Error(error);
        endAfterFailedStart();
        return;
    }
    // The program's own client library could not be loaded: the loader's
    // message says what is missing, whether the connect went on or not.
    if (MyDataModule && !MyDataModule->ClientLibraryLoaderError().isEmpty())
        TjzqFunPack::MessageBox_Error(MyDataModule->ClientLibraryLoaderError());
    if (!connected) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvt_ConnectToFBdbError, {error}));
        // In the network edition the server settings are offered after the error. This run does
        // not try to connect again; the process ends once that call returns.
        if (_TAPPConfig_Rec::IfNetVersion)
            ShowServerSettings(this);
        endAfterFailedStart();
        return;
    }

    const int result = loginRunner() ? loginRunner()(this) : RunLoginWindow(this);
    // Any result but mrOk counts as no login. The connection opened above is closed before the
    // process ends.
    if (result != mrOk) {
        if (MyDataModule)
            MyDataModule->FDConnection_MainFireBird.Close();
        endAfterFailedStart();
        return;
    }
    ShowLoggedInOperator();
    ShowDashboard();
}

void TMainFrm::buildDashboard()
{
    // Built at the first login rather than with the window: its model and
    // board take longer to make than the whole login window, which the
    // clinic waits for at every start.
    // The dashboard lies over the background picture, under the thumbnails.
    Frame_Main3D1 = new TFrame_Main3D(Image_BeiJing);
    // Stays hidden and disabled until ShowDashboard has read the clinic's rule. The four
    // connections below each open one of the popup menus at the point of the click.
    Frame_Main3D1->setVisible(false);
    Frame_Main3D1->setEnabled(false);
    connect(Frame_Main3D1->Cube_GuaHaoShouFei, &TMain3DObject::MouseDown, this,
            &TMainFrm::Frame_Main3D1Cube_GuaHaoShouFeiMouseDown);
    connect(Frame_Main3D1->Text3D_ZuoZhenYiSheng, &TMain3DObject::MouseDown, this,
            &TMainFrm::Frame_Main3D1Text3D_ZuoZhenYiShengMouseDown);
    connect(Frame_Main3D1->Text3D1, &TMain3DObject::MouseDown, this, &TMainFrm::Frame_Main3D1Text3D1MouseDown);
    connect(Frame_Main3D1->Text3D_DaoYiTai, &TMain3DObject::MouseDown, this,
            &TMainFrm::Frame_Main3D1Text3D_DaoYiTaiMouseDown);
}

// Runs after every login but builds the dashboard only once. The rule is read anew each time, so a
// dashboard shown for one login can be hidden at the next, and it is attached to the session only
// when it is shown.
void TMainFrm::ShowDashboard()
{
    if (!Frame_Main3D1)
        buildDashboard();
    const bool shown = m_pUSD->XiTongGuiZeCanShuRec.LOCAL_ZHUJIEMIAN3DDAOHANG;
    Frame_Main3D1->setVisible(shown);
    Frame_Main3D1->setEnabled(shown);
    if (shown)
        Frame_Main3D1->AttachToData(m_pUSD);
}

void TMainFrm::Frame_Main3D1Cube_GuaHaoShouFeiMouseDown(const QPoint &globalPos)
{
    PopupMenu_3D_YaoFangShouFei->popup(globalPos);
}

void TMainFrm::Frame_Main3D1Text3D_ZuoZhenYiShengMouseDown(const QPoint &globalPos)
{
    PopupMenu_3D_JinRiZuoZhen->popup(globalPos);
}

void TMainFrm::Frame_Main3D1Text3D1MouseDown(const QPoint &globalPos)
{
    PopupMenu_3D_XinXiTiShi->popup(globalPos);
}

void TMainFrm::Frame_Main3D1Text3D_DaoYiTaiMouseDown(const QPoint &globalPos)
{
    PopupMenu_3D_DaoYiTai->popup(globalPos);
}

// ---------------------------------------------------------------------------
// Actions

bool TMainFrm::checkRight(int right, int alternativeRight)
{
    if (right == 0)
        return true;
    if (m_pUSD->HasRight(right) || (alternativeRight != 0 && m_pUSD->HasRight(alternativeRight)))
        return true;
    TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(right));
    return false;
}

// Opens whatever a table entry describes. The tests run from the edition switch over the rights to
// the registry, so a switched-off feature gives no message, while a missing right is reported
// before anything is created.
void TMainFrm::ExecuteTableAction(const TMainActionEntry &entry)
{
    if ((entry.edition == TActionSwitch::YiBao && !_TAPPConfig_Rec::IfYiBaoJieKou)
        || (entry.edition == TActionSwitch::TVApp && !_TAPPConfig_Rec::IfAndriod_TVAPP))
        return; // a switched-off edition feature does nothing at all

    // Visit windows come from the registry's separate visit creator and not from a class name, so
    // they leave before the class lookup.
    if (entry.kind == TActionKind::Visit) {
        OpenVisitWindow(-1);
        return;
    }
    if (!checkRight(entry.right, entry.alternativeRight))
        return;

    const QString className = QString::fromLatin1(entry.windowClass);
    auto &registry = TWindowRegistry::Instance();
    if (!registry.Has(className))
        return;

    switch (entry.kind) {
    case TActionKind::Single:
    case TActionKind::SingleMainOwned: {
        // One window per class: if the registry still has an open one it is only brought to the
        // front, and creation, ownership and placing are skipped.
        QWidget *window = registry.OpenInstance(className);
        if (!window) {
            window = registry.Create(className, entry.kind == TActionKind::SingleMainOwned ? this : nullptr, m_pUSD);
            if (!window)
                return;
            window->setAttribute(Qt::WA_DeleteOnClose);
            registry.SetOpenInstance(className, window);
            // setParent hides a window, so it must come before the show below. Without the Window
            // flag the window would become a plain child drawn inside the main window.
            if (!window->parentWidget()) {
                // Owned by the application, but kept above the main window.
                window->setParent(this, window->windowFlags() | Qt::Window);
            }
            PlaceOverWorkArea(window);
        }
        window->show();
        window->raise();
        window->activateWindow();
        break;
    }
    case TActionKind::Modal:
    case TActionKind::ModalFreed: {
        if (entry.onlyWhenAlone && !onlyMainWindowOpen()) {
            TjzqFunPack::MessageBox_Error(
                _ucsvMainFrm_Backup_NotPermitted);
            return;
        }
        QWidget *created = registry.Create(className, entry.applicationOwner ? nullptr : this,
                                           entry.noSession ? nullptr : m_pUSD);
        // A created object that is not a dialog is deleted again. Deleting null does nothing, so
        // the same branch covers a registry that returned none.
        auto *dialog = qobject_cast<QDialog *>(created);
        if (!dialog) {
            delete created;
            return;
        }
        // Modal dialogs delete themselves on closing, ModalFreed ones are deleted here after exec.
        // The guard turns null if the dialog was already destroyed while it ran, which prevents a
        // second delete.
        QPointer<QDialog> guard(dialog);
        if (entry.kind == TActionKind::Modal)
            dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
        if (entry.kind == TActionKind::ModalFreed && guard)
            delete guard.data();
        break;
    }
    case TActionKind::Visit:
        break;
    }
}

// Makes a new window on each call, so several visits can be open side by side. Returns null if the
// registry creates none; otherwise the window deletes itself when it is closed.
QWidget *TMainFrm::OpenVisitWindow(qint64 patient)
{
    QWidget *window = TWindowRegistry::Instance().CreateVisit(nullptr, m_pUSD, patient);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setParent(this, window->windowFlags() | Qt::Window);
    PlaceOverWorkArea(window);
    window->show();
    return window;
}

// Sizes and centres a window over the client area, leaving 8 pixels for the frame at each side and
// below and 32 for the title bar. It does nothing while there is no area to place it over.
void TMainFrm::PlaceOverWorkArea(QWidget *window) const
{
    QWidget *work = centralWidget();
    if (!window || !work)
        return;
    const QRect area(work->mapToGlobal(QPoint(0, 0)), work->size());
    if (area.isEmpty())
        return;
    // Room for the window's own frame and title bar, so that neither lies
    // over the menu and tool bar.
    constexpr int kFrameRoom = 8;
    constexpr int kTitleRoom = 32;
    window->ensurePolished();
    QSize size = window->size();
    // An explicit size set by the window is respected. Only a window that was never resized takes
    // its size hint.
    if (!window->testAttribute(Qt::WA_Resized) && window->sizeHint().isValid())
        size = window->sizeHint();
    // In an area of 1000 x 700 the limit is 984 x 660, so a window of 1200 x 800 shrinks to that.
    // The minimum size is applied last and wins, even if the window then exceeds the area.
    size = size.boundedTo(area.size() - QSize(2 * kFrameRoom, kTitleRoom + kFrameRoom))
               .expandedTo(window->minimumSize());
    window->resize(size);
    // For a window of 600 x 400 in that area the offset is (1000 - 600 - 16) / 2 = 192 across and
    // (700 - 400 - 40) / 2 = 130 down. A window larger than the area would get a negative offset,
    // and qMax then keeps its top left corner at the area's corner.
    const QPoint centred(area.left() + (area.width() - size.width() - 2 * kFrameRoom) / 2,
                         area.top() + (area.height() - size.height() - kTitleRoom - kFrameRoom) / 2);
    window->move(qMax(centred.x(), area.left()), qMax(centred.y(), area.top()));
}

// Writes one slot per listed name: for a name X it defines Action_XExecute, which looks up
// "Action_X" in the table and runs that entry. A name without an entry does nothing. The same list
// drives the connections in buildActions, so slots and connections stay in step.
#define PARDEXA_DEFINE_ACTION(n)                                          \
    void TMainFrm::Action_##n##Execute()                                  \
    {                                                                     \
        if (const TMainActionEntry *entry = FindMainAction("Action_" #n)) \
            ExecuteTableAction(*entry);                                   \
    }
PARDEXA_MAIN_WINDOW_ACTIONS(PARDEXA_DEFINE_ACTION)
#undef PARDEXA_DEFINE_ACTION

void TMainFrm::Action_TuiChuRuanJianExecute()
{
    close();
}

// Logoff sends the same message as the start and so runs the whole login sequence again. Other
// windows must be closed first, since windows opened from here were handed the session that the
// next login fills anew.
void TMainFrm::Action_ZhuXiaoDengLuExecute()
{
    if (!onlyMainWindowOpen()) {
        TjzqFunPack::MessageBox_Error(_ucsvMainFrm_Logout_NotPermitted);
        return;
    }
    TMessageManager::DefaultManager().SendMessage(this, TUserWM_LoginMessage(1));
}

void TMainFrm::Action_GeRenDingZhiExecute()
{
    // The personal presets open on the address subject; the window's list
    // of subjects reaches the others.
    TPickerLaunchers::ShowBingLiNeiRongYuSheFrm(this, m_pUSD, _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi);
}

// ---------------------------------------------------------------------------
// Open windows and thumbnails

void TMainFrm::MenuItem_ChuangKouGuanLiClick()
{
    PopupMenu_YiKaiChuangKou->clear();
    for (QWidget *w : OpenWindows()) {
        QAction *item = PopupMenu_YiKaiChuangKou->addAction(w->windowTitle());
        item->setData(QVariant::fromValue<QObject *>(w));
    }
}

void TMainFrm::Action_YiKaiChuangKouExecute(QAction *item)
{
    if (!item)
        return;
    auto *w = qobject_cast<QWidget *>(item->data().value<QObject *>());
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

// Keeps the thumbnail list in step with messages about windows being added, changed and removed.
// Additions and changes are ignored while the thumbnails are switched off, but removals are still
// handled, so closed windows do not linger in the list.
void TMainFrm::SuoLueTuXiaoXiChuLi(QObject *, const TUserWM_ZhuChuangKou_SuoLueTu &message)
{
    const bool shown = Action(QStringLiteral("Action_SuoLueTu_XianShi"))->isChecked();
    QObject *sender = message.m_frm;
    // A window being destroyed is compared by identity only, never touched:
    // it is no longer the window it was.
    QWidget *window = message.m_BianHao == TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu ? nullptr
                                                                                     : qobject_cast<QWidget *>(sender);
    auto find = [&]() {
        for (int i = 0; i < m_suoluetu_list.size(); ++i)
            if (m_suoluetu_list[i].m_Form.data() == window || (!m_suoluetu_list[i].m_Form && window == nullptr))
                return i;
        return -1;
    };
    auto picture = [](QWidget *w) {
        if (!w)
            return QImage();
        // Grabbing a window without a size would give an empty picture, so it first gets its size
        // hint, or the size of a cell if the hint is empty too.
        QSize size = w->size().isEmpty() ? w->sizeHint() : w->size();
        if (size.isEmpty())
            size = QSize(kCellWidth, kCellHeight);
        if (!w->size().isValid() || w->size().isEmpty())
            w->resize(size);
        return w->grab().toImage();
    };
    switch (message.m_BianHao) {
    case TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia:
        if (!shown || !window)
            return;
        m_suoluetu_list.append({picture(window), window ? window->windowTitle() : QString(), QPointer<QWidget>(window)});
        break;
    case TUserWM_ZhuChuangKou_SuoLueTu::WM_XiuGai: {
        if (!shown)
            return;
        const int i = find();
        if (i < 0)
            return;
        m_suoluetu_list[i].m_Bitmap = picture(window);
        m_suoluetu_list[i].m_Caption = window ? window->windowTitle() : QString();
        break;
    }
    case TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu: {
        for (int i = 0; i < m_suoluetu_list.size(); ++i) {
            // The entry's QPointer may already have turned null by the time the window reports its
            // end, so an entry without a window matches as well as one that still names the
            // sender. One message removes at most one entry.
            if (m_suoluetu_list[i].m_Form.data() == sender || m_suoluetu_list[i].m_Form.isNull()) {
                m_suoluetu_list.removeAt(i);
                break;
            }
        }
        break;
    }
    default:
        return;
    }
    rebuildThumbnailStrip();
}

// Throws all cells away and makes them again from the list. The object names are numbered by list
// position, and the style sheet of each cell selects it by that name.
void TMainFrm::rebuildThumbnailStrip()
{
    QLayout *strip = GridLayout_SuoLueTu->layout();
    while (QLayoutItem *item = strip->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (int index = 0; index < m_suoluetu_list.size(); ++index) {
        const _TSuoLueTu_ShuJu &entry = m_suoluetu_list[index];
        auto *cell = new QFrame(GridLayout_SuoLueTu);
        cell->setObjectName(QStringLiteral("Rectangle_SuoLueTu_%1").arg(index));
        cell->setFixedSize(kCellWidth, kCellHeight);
        cell->setStyleSheet(QStringLiteral(
            "QFrame#%1 { background: rgba(6,91,121,220); border: 3px dotted coral; border-radius: 10px; }"
            "QLabel { color: white; background: transparent; border: none; }")
                                .arg(cell->objectName()));
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(4, 2, 4, 4);
        layout->setSpacing(2);
        auto *top = new QHBoxLayout;
        auto *caption = new QLabel(entry.m_Caption, cell);
        caption->setFixedHeight(30);
        auto *closeButton = new QToolButton(cell);
        closeButton->setObjectName(QStringLiteral("SuoLueTu_Close"));
        closeButton->setText(QStringLiteral("x"));
        top->addWidget(caption, 1);
        top->addWidget(closeButton);
        layout->addLayout(top);
        auto *image = new QLabel(cell);
        image->setAlignment(Qt::AlignCenter);
        // The picture must fit into 178 - 12 = 166 by 128 - 44 = 84 and keeps its proportions: a
        // window of 1920 x 1080 becomes 149 x 84.
        image->setPixmap(QPixmap::fromImage(entry.m_Bitmap).scaled(kCellWidth - 12, kCellHeight - 44,
                                                                   Qt::KeepAspectRatio, Qt::SmoothTransformation));
        layout->addWidget(image, 1);
        // The functions below hold a copy of this QPointer, so a click on the thumbnail of a
        // window that has since been destroyed does nothing.
        const QPointer<QWidget> form = entry.m_Form;
        auto bringToFront = [form] {
            if (form) {
                form->show();
                form->raise();
                form->activateWindow();
            }
        };
        connect(closeButton, &QToolButton::clicked, this, [form] {
            if (form)
                form->close();
        });
        // The caption and the picture bring the window back; "x" closes it.
        auto *clickCatcher = new QToolButton(cell);
        clickCatcher->setObjectName(QStringLiteral("SuoLueTu_Show"));
        clickCatcher->setAutoRaise(true);
        clickCatcher->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        // An invisible button laid over the cell outside its layout. It is 178 - 34 = 144 wide,
        // which leaves the right edge free, and the close button is raised after it so that it
        // still receives its own clicks.
        clickCatcher->setGeometry(0, 0, kCellWidth - 34, kCellHeight);
        clickCatcher->raise();
        closeButton->raise();
        connect(clickCatcher, &QToolButton::clicked, this, bringToFront);
        strip->addWidget(cell);
    }
    // The stretch takes up the spare room and keeps the cells together at the start of the strip.
    if (auto *box = qobject_cast<QBoxLayout *>(strip))
        box->addStretch(1);
}

// Moves the strip to the bottom (0), the left (1) or the right (2), the same numbers that are
// saved in the settings. Any other number leaves everything as it is. Checking the action emits no
// triggered signal, so the slots that call this are not called back.
void TMainFrm::ArrangeSuoLueTuLayout(int position)
{
    if (position < 0 || position > 2)
        return;
    static const char *const names[3] = {"Action_SuoLueTu_WeiZhi_XiaFang", "Action_SuoLueTu_WeiZhi_ZuoCe",
                                         "Action_SuoLueTu_WeiZhi_YouCe"};
    Action(QString::fromLatin1(names[position]))->setChecked(true);
    auto *strip = qobject_cast<QBoxLayout *>(GridLayout_SuoLueTu->layout());
    // Remove and re-add the strip layer at its place in the client area.
    m_clientLayout->removeWidget(Layout_SuoLueTu);
    // What is left in the layout is the stretch of the previous position. Without removing it,
    // stretches would pile up with each change and push the strip away from the edge.
    while (QLayoutItem *item = m_clientLayout->takeAt(0))
        delete item;
    switch (position) {
    case 0:
        m_clientLayout->setDirection(QBoxLayout::TopToBottom);
        m_clientLayout->addStretch(1);
        m_clientLayout->addWidget(Layout_SuoLueTu);
        m_clientLayout->setContentsMargins(20, 0, 0, 0);
        strip->setDirection(QBoxLayout::LeftToRight);
        // Fixes the height at one cell and leaves the width free. Setting both dimensions first
        // also lifts the fixed width of 356 that a side position may have left behind.
        Layout_SuoLueTu->setFixedSize(QWIDGETSIZE_MAX, kCellHeight);
        Layout_SuoLueTu->setMinimumWidth(0);
        break;
    case 1:
        m_clientLayout->setDirection(QBoxLayout::LeftToRight);
        m_clientLayout->addWidget(Layout_SuoLueTu);
        m_clientLayout->addStretch(1);
        m_clientLayout->setContentsMargins(20, 0, 0, 0);
        strip->setDirection(QBoxLayout::TopToBottom);
        // Lifts the fixed height of the bottom position before fixing the width; otherwise the
        // strip would stay 128 high at the side.
        Layout_SuoLueTu->setMinimumHeight(0);
        Layout_SuoLueTu->setMaximumHeight(QWIDGETSIZE_MAX);
        Layout_SuoLueTu->setFixedWidth(2 * kCellWidth);
        break;
    case 2:
        m_clientLayout->setDirection(QBoxLayout::LeftToRight);
        m_clientLayout->addStretch(1);
        m_clientLayout->addWidget(Layout_SuoLueTu);
        m_clientLayout->setContentsMargins(0, 0, 20, 0);
        strip->setDirection(QBoxLayout::TopToBottom);
        Layout_SuoLueTu->setMinimumHeight(0);
        Layout_SuoLueTu->setMaximumHeight(QWIDGETSIZE_MAX);
        Layout_SuoLueTu->setFixedWidth(2 * kCellWidth);
        break;
    }
}

void TMainFrm::Action_SuoLueTu_XianShiExecute()
{
    Action(QStringLiteral("Action_SuoLueTu_XianShi"))->setChecked(true);
    writeIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_XianShi, 0);
    Layout_SuoLueTu->setVisible(true);
}

// Hiding saves 1 and showing saves 0, matching the test in FormCreate. Only the strip is hidden
// here; the collected list is kept.
void TMainFrm::Action_SuoLueTu_YinCangExecute()
{
    Action(QStringLiteral("Action_SuoLueTu_YinCang"))->setChecked(true);
    writeIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_XianShi, 1);
    Layout_SuoLueTu->setVisible(false);
}

void TMainFrm::Action_SuoLueTu_WeiZhi_XiaFangExecute()
{
    writeIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_WeiZhi, 0);
    ArrangeSuoLueTuLayout(0);
}

void TMainFrm::Action_SuoLueTu_WeiZhi_ZuoCeExecute()
{
    writeIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_WeiZhi, 1);
    ArrangeSuoLueTuLayout(1);
}

void TMainFrm::Action_SuoLueTu_WeiZhi_YouCeExecute()
{
    writeIntSetting(_TSQLite_IniRec::ZhuJieMianSuoLueTu_WeiZhi, 2);
    ArrangeSuoLueTuLayout(2);
}

// A number outside 0 to 5 matches no action and leaves all of them unchecked.
void TMainFrm::UpdateSkinChecks(int index)
{
    for (int i = 0; i < 6; ++i)
        Action(QString::fromLatin1(kSkinActions[i]))->setChecked(i == index);
}

// The style is applied before it is saved, and the marks are set last because the click itself may
// just have cleared the one that belongs checked.
void TMainFrm::SwitchSkin(int index)
{
    ApplySkin(index);
    writeIntSetting(_TSQLite_IniRec::ZhuJieMianPiFuXuHao, index);
    UpdateSkinChecks(index);
}

// ---------------------------------------------------------------------------
// Heartbeat

void TMainFrm::Timer_TCP_XinTiaoBaoTimer()
{
    Timer_TCP_XinTiaoBao->Tick();
}

// Called when the heartbeat reports the server gone. The connection is closed first, and the flag
// is set before quit so that a close event that follows is accepted without the question whether
// to leave.
void TMainFrm::ServerGone()
{
    if (MyDataModule)
        MyDataModule->FDConnection_MainFireBird.Close();
    m_closingWithoutQuestion = true;
    QCoreApplication::quit();
}
