#pragma once
// The main window: the shell from which every feature window is opened, with
// the window thumbnails, skins, recent patients, own password and, in the
// network edition, the server heartbeat.

#include "UGloDefinition.h"
#include "UMainFrm_ActionTable.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QActionGroup;
class QBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class TFrame_Main3D;
class TServerHeartbeat;

// One window shown in the thumbnail strip.
struct _TSuoLueTu_ShuJu {
    QImage m_Bitmap;
    QString m_Caption;
    QPointer<QWidget> m_Form; // not owned; compared by identity
};

// The client area: the background picture with the institution's name.
class TMainBackground : public QWidget
{
public:
    explicit TMainBackground(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    void SetTitle(const QString &title);
    QString Title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QString m_title;
};

class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainFrm(QWidget *parent = nullptr);
    ~TMainFrm() override;

    // The login sequence; tests replace the modal login window with their own
    // answer (1: logged in, anything else: cancelled).
    using LoginDialogRunner = std::function<int(TMainFrm *)>;
    static void SetLoginDialogRunner(LoginDialogRunner runner);
    // What ends the process when connecting or the login fails (exit code -1).
    using ProcessEnder = std::function<void(int code)>;
    static void SetProcessEnder(ProcessEnder ender);

    TmyUserSecurityData *m_pUSD = nullptr;
    int m_loginmsglistener = 0;
    int m_suoluetu_msglistener = 0;
    QList<_TSuoLueTu_ShuJu> m_suoluetu_list;

    QAction *Action(const QString &name) const { return m_actions.value(name); }
    const QHash<QString, QAction *> &Actions() const { return m_actions; }

    // Controls.
    QWidget *Layout_MainMenu_Toolbar = nullptr;
    QMenuBar *MenuBar1 = nullptr;
    QToolBar *FlowLayout2 = nullptr;
    QToolButton *SpeedButton_JinQiBingRen = nullptr;
    TMainBackground *Image_BeiJing = nullptr;
    // Made at the first login (none while the login window shows).
    TFrame_Main3D *Frame_Main3D1 = nullptr;
    QWidget *Layout_SuoLueTu = nullptr;
    QWidget *GridLayout_SuoLueTu = nullptr;
    QLabel *Label_OrganName = nullptr;
    QLabel *Label_StatusBar_UserName = nullptr;
    QLabel *Label_StatusBar_UserSN = nullptr;
    QLabel *Label_StatusBar_UserDept = nullptr;
    QLabel *Label_StatusBar_DBEngineDate = nullptr;
    QMenu *MenuItem_YiBaoJieKou = nullptr;
    QMenu *MenuItem_ChuangKouGuanLi = nullptr;
    QAction *MenuItem_ZhanShiPingJiPingBanGuanHu = nullptr;
    QMenu *PopupMenu_JinQiBingRen = nullptr;
    QMenu *PopupMenu_YiKaiChuangKou = nullptr;
    QMenu *PopupMenu_3D_DaoYiTai = nullptr;
    QMenu *PopupMenu_3D_JinRiZuoZhen = nullptr;
    QMenu *PopupMenu_3D_YaoFangShouFei = nullptr;
    QMenu *PopupMenu_3D_XinXiTiShi = nullptr;
    TServerHeartbeat *Timer_TCP_XinTiaoBao = nullptr;

    // Window actions of the table.
#define PARDEXA_DECLARE_ACTION(n) void Action_##n##Execute();
    PARDEXA_MAIN_WINDOW_ACTIONS(PARDEXA_DECLARE_ACTION)
#undef PARDEXA_DECLARE_ACTION

    void Action_ZhuXiaoDengLuExecute();
    void Action_TuiChuRuanJianExecute();
    void Action_XiuGaiWoDeDengLuMiMaExecute();
    void Action_GeRenDingZhiExecute();
    void Action_JinQiBingRenExecute();
    void Action_YiKaiChuangKouExecute(QAction *item);
    void Action_SuoLueTu_XianShiExecute();
    void Action_SuoLueTu_YinCangExecute();
    void Action_SuoLueTu_WeiZhi_XiaFangExecute();
    void Action_SuoLueTu_WeiZhi_ZuoCeExecute();
    void Action_SuoLueTu_WeiZhi_YouCeExecute();
    void MenuItem_ChuangKouGuanLiClick();

    void DengLuXiaoXiChuLi();
    void SuoLueTuXiaoXiChuLi(QObject *sender, const TUserWM_ZhuChuangKou_SuoLueTu &message);
    void ArrangeSuoLueTuLayout(int position);
    void UpdateSkinChecks(int index);
    // One heartbeat check (the timer runs it every 60 seconds).
    void Timer_TCP_XinTiaoBaoTimer();
    // Three failed checks in a row: the server has gone away.
    void ServerGone();

    // Runs one action of the table (the common handler of the window actions).
    void ExecuteTableAction(const TMainActionEntry &entry);
    // Opens a new visit window for a patient (-1: none).
    QWidget *OpenVisitWindow(qint64 patient);
    // Sizes a window opened by an action to fit the work area (under the menu
    // and tool bar) and centres it there, before it is first shown. Every
    // window the actions open goes through here.
    void PlaceOverWorkArea(QWidget *window) const;
    // The windows shown besides the main window (the "已开窗口" list).
    QList<QWidget *> OpenWindows() const;
    // Fills the status line, title and background after a login.
    void ShowLoggedInOperator();
    // Shows the dashboard, bound to the session, where the workstation wants it.
    void ShowDashboard();
    // The dashboard's objects open the main window's pop-up menus.
    void Frame_Main3D1Cube_GuaHaoShouFeiMouseDown(const QPoint &globalPos);
    void Frame_Main3D1Text3D_ZuoZhenYiShengMouseDown(const QPoint &globalPos);
    void Frame_Main3D1Text3D1MouseDown(const QPoint &globalPos);
    void Frame_Main3D1Text3D_DaoYiTaiMouseDown(const QPoint &globalPos);
    // Switches the skin, stores it and checks its action.
    void SwitchSkin(int index);
    // Applies a skin without storing it (start-up).
    void ApplySkin(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void buildActions();
    void buildMenus();
    void buildClientArea();
    void buildDashboard();
    void rebuildThumbnailStrip();
    void endAfterFailedStart();
    bool checkRight(int right, int alternativeRight = 0);
    bool onlyMainWindowOpen() const;

    QHash<QString, QAction *> m_actions;
    QActionGroup *m_skinGroup = nullptr;
    QActionGroup *m_thumbShowGroup = nullptr;
    QActionGroup *m_thumbPositionGroup = nullptr;
    QBoxLayout *m_clientLayout = nullptr;
    bool m_closingWithoutQuestion = false;
};

extern TMainFrm *MainFrm;

// The skin actions in index order.
extern const char *const kSkinActions[6];
