// The main window's action table, log-off, quit and thumbnails, driven
// headless against a fresh database.
#include "TestProgramFolder.h"
#include "UMainFrm.h"
#include "UMainFrm_ActionTable.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UWindowRegistry.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// One message box asked for by the code under test. The responder set in SetUp appends it, and
// tests clear the list before a step so that its size counts the boxes of that step alone.
struct Shown {
    TMessageBoxKind kind;
    QString msg;
};

// What a feature window records of its creation, for the table test.
struct Creation {
    QString className;
    // Null for a window opened without an owner; otherwise the main window. The table test
    // compares it per action kind.
    QWidget *owner;
    // The session handed to the factory, null for entries marked noSession.
    TmyUserSecurityData *usd;
};

// Replaces the message boxes, the login dialog and the ending of the process with lambdas that
// record the call and return a preset answer. A test sets the answers and registers its windows
// first, then calls createMainWindow, because constructing TMainFrm already runs the login and
// settles which actions are enabled.
class MainWindowTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown.append({kind, msg});
            // The same answer goes to every box, errors included; only a question such as the one
            // before quitting makes it matter.
            return confirmAnswer;
        });
        // Must be in place before any TMainFrm is built, or its construction would run the real
        // login dialog and wait for a user.
        TMainFrm::SetLoginDialogRunner([this](TMainFrm *) {
            ++logins;
            return loginAnswer;
        });
        // Only notes the exit code, so the test goes on after the main window has given up. The
        // code starts as 0, which makes -1 a clear sign that the ender was called.
        TMainFrm::SetProcessEnder([this](int code) { endedWith = code; });
    }
    void TearDown() override
    {
        // The QPointer is null if a test never made the window or has deleted it already, and
        // deleting null does nothing.
        delete frm.data();
        // Windows created without an owner survive the main window. The name prefix picks out the
        // tests' own widgets and leaves other top-level widgets alone.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QStringLiteral("Test_")))
                delete w;
        // The registry outlives the test, while its factories capture this fixture or locals of
        // the test body. Left registered, they would be called with dangling captures by the next
        // test; the hooks below are reset for the same reason.
        TWindowRegistry::Instance().Clear();
        TjzqFunPack::SetDialogResponder(nullptr);
        TMainFrm::SetLoginDialogRunner(nullptr);
        TMainFrm::SetProcessEnder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    // A test window for every class of the table; dialogs for the modal kinds.
    void registerEveryWindow()
    {
        // Call this before createMainWindow: an action whose window class is not registered at
        // that point is disabled, and triggering a disabled QAction does nothing.
        for (const TMainActionEntry &entry : MainActionTable()) {
            const QString cls = QString::fromLatin1(entry.windowClass);
            const bool modal = entry.kind == TActionKind::Modal || entry.kind == TActionKind::ModalFreed;
            if (entry.kind == TActionKind::Visit) {
                // Visit windows register without a class name and take a patient number as third
                // argument, which this factory ignores.
                TWindowRegistry::Instance().RegisterVisit([this, cls](QWidget *owner, TmyUserSecurityData *usd, qint64) {
                    created.append({cls, owner, usd});
                    auto *w = new QWidget(owner);
                    w->setObjectName(QStringLiteral("Test_") + cls);
                    w->setWindowTitle(cls);
                    return w;
                });
                continue;
            }
            TWindowRegistry::Instance().Register(cls, [this, cls, modal](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                created.append({cls, owner, usd});
                // A QWidget with a parent is embedded in it unless Qt::Window is given; one
                // without a parent is a window anyway. QDialog is a window in both cases.
                QWidget *w = modal ? new QDialog(owner) : new QWidget(owner, owner ? Qt::Window : Qt::WindowFlags());
                w->setObjectName(QStringLiteral("Test_") + cls);
                w->setWindowTitle(cls);
                // The zero timer cannot fire inside the factory. It fires once an event loop runs,
                // which for a modal dialog is its own nested loop; without the reject that loop
                // would never end. Passing w as context drops the call if the dialog is deleted
                // first.
                if (modal) {
                    // Close at once, after noting that it ran modally.
                    QTimer::singleShot(0, w, [this, w] {
                        modalSeen.append(QApplication::activeModalWidget() == w);
                        static_cast<QDialog *>(w)->reject();
                    });
                }
                return w;
            });
        }
    }
    // Does nothing when the class has no open instance, as with modal dialogs that have already
    // closed. The slot empties only after events are processed, hence the wait of up to two
    // seconds; a window still in its slot would be reused by the next trigger instead of created.
    void closeOpenInstance(const QString &cls)
    {
        if (QWidget *open = TWindowRegistry::Instance().OpenInstance(cls)) {
            open->close();
            EXPECT_TRUE(QTest::qWaitFor([&] { return TWindowRegistry::Instance().OpenInstance(cls) == nullptr; }, 2000));
        }
    }
    // The rights are set after construction so that they override whatever it left there. With
    // rights control on and the list empty, every action that needs a right is refused until the
    // test grants it.
    void createMainWindow(bool rightsControl)
    {
        frm = new TMainFrm;
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = rightsControl;
        jzqCurrentUserUSD->ClearRightList();
    }

    // A QPointer, because a test may delete the window midway and TearDown deletes through it
    // again.
    QPointer<TMainFrm> frm;
    QList<Shown> shown;
    QList<Creation> created;
    // One entry per test dialog: whether it was the active modal widget when its timer fired.
    QList<bool> modalSeen;
    int confirmAnswer = mrOk;
    int loginAnswer = mrOk;
    // Includes the login run while the main window is constructed, so it is 1 after the first
    // createMainWindow.
    int logins = 0;
    int endedWith = 0;
};

} // namespace

// Takes each entry through three phases: rights control on without the right, on with the right
// granted, and off. The last phase triggers twice, since the number of windows created tells the
// kinds apart.
TEST_F(MainWindowTest, EveryTableActionChecksItsRightAndOpensItsWindowByKind)
{
    registerEveryWindow();
    createMainWindow(true);
    ASSERT_EQ(logins, 1);
    for (const TMainActionEntry &entry : MainActionTable()) {
        const QString name = QString::fromLatin1(entry.action);
        SCOPED_TRACE(name.toStdString());
        QAction *action = frm->Action(name);
        // Asserts rather than expects, because the lines below dereference the action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(entry.caption));
        // With this edition switched off the action is silent: no window, and no refusal either.
        // The other phases do not apply, so the entry ends here.
        if (entry.edition == TActionSwitch::YiBao && !_TAPPConfig_Rec::IfYiBaoJieKou) {
            created.clear();
            shown.clear();
            action->trigger();
            EXPECT_TRUE(created.isEmpty());
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }

        // Rights control on, right not granted: the refusal names the right.
        created.clear();
        shown.clear();
        // Set again for each entry, because the last phase of the previous one switched it off.
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
        action->trigger();
        // A right of 0 means that none is needed: such an action opens its window even with rights
        // control on and an empty list.
        if (entry.right != 0) {
            EXPECT_TRUE(created.isEmpty());
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].kind, TMessageBoxKind::Error);
            EXPECT_EQ(shown[0].msg, jzqCurrentUserUSD->NoPermitWarning(entry.right));
            // The comparison above takes its expected text from the program itself, so the fixed
            // opening words are checked separately.
            EXPECT_TRUE(shown[0].msg.startsWith(QStringLiteral("你没有执行 <")));
            // The same operator with the right granted gets the window.
            jzqCurrentUserUSD->AppendRightItem(entry.right, {entry.right, QString::fromUtf8(entry.caption), true});
            created.clear();
            shown.clear();
            action->trigger();
            EXPECT_EQ(created.size(), 1);
            // Stops the grant from carrying over to later entries that may need the same right.
            jzqCurrentUserUSD->ClearRightList();
        } else {
            EXPECT_EQ(created.size(), 1);
        }
        // A single window left open from the phase above would be shown again below, and created
        // would stay empty instead of holding one entry.
        closeOpenInstance(QString::fromLatin1(entry.windowClass));

        // Rights control off: everyone opens it.
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
        created.clear();
        shown.clear();
        modalSeen.clear();
        action->trigger();
        // The second trigger separates the kinds: a single window is still counted once, while
        // visits and modal dialogs count two.
        action->trigger();
        const QString cls = QString::fromLatin1(entry.windowClass);
        switch (entry.kind) {
        case TActionKind::Single:
        case TActionKind::SingleMainOwned: {
            EXPECT_EQ(created.size(), 1) << "a single window opens once";
            QWidget *open = TWindowRegistry::Instance().OpenInstance(cls);
            ASSERT_NE(open, nullptr);
            EXPECT_TRUE(open->isVisible());
            // Both single kinds open once; they differ in the owner, which is the main window for
            // SingleMainOwned and null for Single.
            EXPECT_EQ(created[0].owner, entry.kind == TActionKind::SingleMainOwned ? frm.data() : nullptr);
            EXPECT_EQ(created[0].usd, jzqCurrentUserUSD);
            open->close(); // frees itself; its slot empties
            EXPECT_TRUE(QTest::qWaitFor([&] { return TWindowRegistry::Instance().OpenInstance(cls) == nullptr; }, 2000));
            // With the slot empty again the factory must run a second time, taking the count from
            // 1 to 2.
            action->trigger();
            EXPECT_EQ(created.size(), 2) << "a closed single window opens anew";
            TWindowRegistry::Instance().OpenInstance(cls)->close();
            EXPECT_TRUE(QTest::qWaitFor([&] { return TWindowRegistry::Instance().OpenInstance(cls) == nullptr; }, 2000));
            break;
        }
        case TActionKind::Visit:
            EXPECT_EQ(created.size(), 2) << "a new visit window every time";
            break;
        case TActionKind::Modal:
        case TActionKind::ModalFreed:
            EXPECT_EQ(created.size(), 2);
            // Both dialogs, one per trigger, must have been the active modal widget; a dialog
            // merely shown would record false.
            EXPECT_EQ(modalSeen, (QList<bool>{true, true}));
            EXPECT_EQ(created[0].owner, entry.applicationOwner ? nullptr : frm.data());
            EXPECT_EQ(created[0].usd, entry.noSession ? nullptr : jzqCurrentUserUSD);
            break;
        }
        EXPECT_TRUE(shown.isEmpty());
    }
}

// Either right is enough, so the first is listed as not granted and the second as granted: 10650
// false and 10660 true opens the window.
TEST_F(MainWindowTest, EitherOfTwoRightsOpensArrearsAndTheRefusalNamesTheFirst)
{
    registerEveryWindow();
    createMainWindow(true);
    QAction *arrears = frm->Action(QStringLiteral("Action_GeRenQianFeiGuanLi"));
    jzqCurrentUserUSD->AppendRightItem(10650, {10650, QStringLiteral("个人欠费回款"), false});
    jzqCurrentUserUSD->AppendRightItem(10660, {10660, QStringLiteral("个人欠费核销"), true});
    arrears->trigger();
    EXPECT_EQ(created.size(), 1);
    // Appending an item under a number already in the list must override the earlier one. Now both
    // rights are false and the action is refused.
    jzqCurrentUserUSD->AppendRightItem(10660, {10660, QStringLiteral("个人欠费核销"), false});
    created.clear();
    arrears->trigger();
    EXPECT_TRUE(created.isEmpty());
    // The list was not cleared since the start, so a size of 1 also proves that the first,
    // permitted trigger showed no message.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].msg, QStringLiteral("你没有执行 < 个人欠费回款 > 的授权,请联系管理员获取该操作权限"));
}

TEST_F(MainWindowTest, ActionsOfWindowsNotInTheProgramAreDisabled)
{
    // The only class registered in this test, so its action is the one window action expected to
    // be enabled.
    TWindowRegistry::Instance().Register(QStringLiteral("TWoDeGongZuoBiJiFrm"),
                                         [](QWidget *owner, TmyUserSecurityData *) { return new QWidget(owner); });
    createMainWindow(false);
    EXPECT_TRUE(frm->Action(QStringLiteral("Action_WoDeGongZuoBiJi"))->isEnabled());
    EXPECT_FALSE(frm->Action(QStringLiteral("Action_HuaJiaShouFei"))->isEnabled());
    EXPECT_FALSE(frm->Action(QStringLiteral("Action_MenZhenJiuZhen"))->isEnabled());
    EXPECT_EQ(frm->MenuItem_YiBaoJieKou->menuAction()->isVisible(), _TAPPConfig_Rec::IfYiBaoJieKou);
    // Quitting opens no registered window, so an empty registry must not disable it.
    EXPECT_TRUE(frm->Action(QStringLiteral("Action_TuiChuRuanJian"))->isEnabled());
}

TEST_F(MainWindowTest, WindowsOpenCentredOverTheWorkAreaBelowTheMenuAndToolBar)
{
    // Captured by reference in both factories, so each window is built at the size the loop has
    // just set.
    QSize wanted;
    TWindowRegistry::Instance().Register(QStringLiteral("TWoDeGongZuoBiJiFrm"), [&](QWidget *owner, TmyUserSecurityData *) {
        auto *w = new QWidget(owner, Qt::Window);
        w->setObjectName(QStringLiteral("Test_Notes"));
        w->resize(wanted);
        return w;
    });
    TWindowRegistry::Instance().RegisterVisit([&](QWidget *owner, TmyUserSecurityData *, qint64) {
        auto *w = new QWidget(owner);
        w->setObjectName(QStringLiteral("Test_Visit"));
        w->resize(wanted);
        return w;
    });
    createMainWindow(false);
    frm->setGeometry(0, 0, 1280, 800);
    frm->show();
    QWidget *work = frm->centralWidget();
    // The layout has settled only once the window is on screen; the work area measured below would
    // otherwise be unreliable.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    // Converted to global coordinates, because the frame geometry of a top-level window is given
    // in those.
    const QRect area(work->mapToGlobal(QPoint(0, 0)), work->size());
    ASSERT_GT(area.top(), frm->geometry().top()) << "the menu and tool bar lie above the work area";

    const struct {
        const char *action;
        QSize size;
    } cases[] = {
        {"Action_WoDeGongZuoBiJi", QSize(500, 300)},
        {"Action_MenZhenJiuZhen", QSize(700, 400)},
        {"Action_WoDeGongZuoBiJi", QSize(3000, 2000)}, // larger than the screen: made to fit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        wanted = c.size;
        frm->Action(QString::fromLatin1(c.action))->trigger();
        QWidget *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName().startsWith(QStringLiteral("Test_")) && top->isVisible())
                w = top;
        ASSERT_NE(w, nullptr);
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(area.contains(frame.topLeft())) << "not over the menu or tool bar";
        EXPECT_LE(w->height(), area.height());
        EXPECT_LE(w->width(), area.width());
        EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 20);
        // The vertical centre is checked only if the requested height leaves more than 100 pixels
        // spare. The 2000 high case never does in a main window 800 high, so for it only the
        // corner, the size limits and the horizontal centre count.
        if (c.size.height() < area.height() - 100) {
            EXPECT_LE(std::abs(w->geometry().center().y() - area.center().y()), 30);
        }
        // Leaves no visible test window behind, so the search in the next case can find only its
        // own.
        delete w;
    }
}

// Covers log-off with nothing open, then log-off and backup while a registration window is open,
// then backup once that window has closed.
TEST_F(MainWindowTest, LogOffAndBackupOnlyWhileNoOtherWindowIsOpen)
{
    registerEveryWindow();
    createMainWindow(false);
    frm->show();
    frm->Action(QStringLiteral("Action_ZhuXiaoDengLu"))->trigger();
    // One login came from construction and one from log-off, which makes 2. The refused log-off
    // further down must leave the count there.
    EXPECT_EQ(logins, 2) << "log-off runs the login again";
    EXPECT_TRUE(shown.isEmpty());

    frm->Action(QStringLiteral("Action_GuaHaoDengJi"))->trigger();
    shown.clear();
    frm->Action(QStringLiteral("Action_ZhuXiaoDengLu"))->trigger();
    EXPECT_EQ(logins, 2);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].msg, QStringLiteral("请先关闭所有已打开的子窗口模块，再注销登录!"));

    shown.clear();
    // Drops the record of the registration window, so that an empty list shows the backup window
    // was not created.
    created.clear();
    frm->Action(QStringLiteral("Action_ShuJuBeiFenYuHuiFu"))->trigger();
    EXPECT_TRUE(created.isEmpty());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].msg, QStringLiteral("请先关闭所有已打开的子窗口模块(网络版其他分机也需关闭软件)，再进入备份!"));

    TWindowRegistry::Instance().OpenInstance(QStringLiteral("TGuaHaoDengJiGuanLiFrm"))->close();
    // Backup is refused while the registry still holds the window, and close() alone does not
    // empty the slot at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return TWindowRegistry::Instance().OpenInstance(QStringLiteral("TGuaHaoDengJiGuanLiFrm")) == nullptr; }, 2000));
    shown.clear();
    frm->Action(QStringLiteral("Action_ShuJuBeiFenYuHuiFu"))->trigger();
    EXPECT_EQ(created.size(), 1);
    EXPECT_TRUE(shown.isEmpty());
}

// The answer decides: mrNo leaves the main window visible after one confirmation, mrYes takes it
// off the screen.
TEST_F(MainWindowTest, QuitAsksFirst)
{
    createMainWindow(false);
    frm->show();
    confirmAnswer = mrNo;
    frm->Action(QStringLiteral("Action_TuiChuRuanJian"))->trigger();
    EXPECT_TRUE(frm->isVisible());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, TMessageBoxKind::Confirm);
    EXPECT_EQ(shown[0].msg, QStringLiteral("确认退出软件吗?"));
    confirmAnswer = mrYes;
    frm->Action(QStringLiteral("Action_TuiChuRuanJian"))->trigger();
    EXPECT_FALSE(frm->isVisible());
}

// Two ways for construction to fail, both ending with -1. A cancelled login must also leave the
// database disconnected; a failed connection must report the error and never reach the login.
TEST_F(MainWindowTest, CancelledLoginAndFailedConnectEndTheProcessWithMinusOne)
{
    loginAnswer = mrCancel;
    createMainWindow(false);
    EXPECT_EQ(endedWith, -1);
    EXPECT_FALSE(dm().FDConnection_MainFireBird.Connected());

    delete frm.data();
    // Reset so that the second -1 can only come from the second window. The login answer goes back
    // to mrOk for the same reason: a cancelled login would give the same code.
    endedWith = 0;
    loginAnswer = mrOk;
    // Removes the database folder under the test's program folder, so the next window's attempt to
    // connect has to fail.
    QDir(folder().Path() + QStringLiteral("tmp_fb")).removeRecursively();
    dm().FDConnection_MainFireBird.Close();
    logins = 0;
    shown.clear();
    createMainWindow(false);
    EXPECT_EQ(endedWith, -1);
    EXPECT_EQ(logins, 0) << "no login window without a connection";
    ASSERT_EQ(shown.size(), 1);
    // Only the fixed beginning is compared; what follows is the error text returned for the
    // connection.
    EXPECT_TRUE(shown[0].msg.startsWith(QStringLiteral("连接到主机数据库错误，返回错误信息是:\r\n")));
}

TEST_F(MainWindowTest, ThumbnailsFollowTheWindowsAndTheSettings)
{
    createMainWindow(false);
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("Test_Thumbnail"));
    window->setWindowTitle(QStringLiteral("挂号登记"));
    window->resize(300, 200);
    // The message is handled before the call returns, so the list can be checked at once without
    // processing events.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(window, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
    ASSERT_EQ(frm->m_suoluetu_list.size(), 1);
    EXPECT_EQ(frm->m_suoluetu_list[0].m_Caption, QStringLiteral("挂号登记"));
    // The picture is taken at the window's full size, 300 by 200, although the window was never
    // shown.
    EXPECT_EQ(frm->m_suoluetu_list[0].m_Bitmap.size(), QSize(300, 200));

    window->setWindowTitle(QStringLiteral("挂号登记 - 张三"));
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(window, TUserWM_ZhuChuangKou_SuoLueTu::WM_XiuGai);
    EXPECT_EQ(frm->m_suoluetu_list[0].m_Caption, QStringLiteral("挂号登记 - 张三"));

    // Hidden thumbnails: additions are ignored, but removals always count.
    frm->Action(QStringLiteral("Action_SuoLueTu_YinCang"))->trigger();
    // Hiding is stored as 1 straight away, not when the program ends.
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMianSuoLueTu_XianShi).toInt(), 1);
    auto *other = new QWidget;
    other->setObjectName(QStringLiteral("Test_Other"));
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(other, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
    // Still 1: the first window's entry stays and the second was not added.
    EXPECT_EQ(frm->m_suoluetu_list.size(), 1);
    // If removals were ignored while hidden, the list would keep an entry for a window about to be
    // deleted.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(window, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
    EXPECT_TRUE(frm->m_suoluetu_list.isEmpty());
    delete window;
    delete other;

    frm->Action(QStringLiteral("Action_SuoLueTu_WeiZhi_ZuoCe"))->trigger();
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMianSuoLueTu_WeiZhi).toInt(), 1);
    // At the left side the thumbnail area may be at most 356 wide, two columns of 178.
    EXPECT_EQ(frm->Layout_SuoLueTu->maximumWidth(), 2 * 178);
    EXPECT_TRUE(frm->Action(QStringLiteral("Action_SuoLueTu_WeiZhi_ZuoCe"))->isChecked());
}

TEST_F(MainWindowTest, StartsFromTheStoredSkinAndThumbnailSettings)
{
    // Stored before the main window exists, because construction reads the settings. No skin
    // action belongs to 7, so none may end up checked.
    settings().WriteParamEntryInteger(_TSQLite_IniRec::ZhuJieMianPiFuXuHao, 7);
    // The hide action itself stores 1, yet a stored 3 must also start with that action checked.
    settings().WriteParamEntryInteger(_TSQLite_IniRec::ZhuJieMianSuoLueTu_XianShi, 3);
    // The right side is 2, where the left side is 1.
    settings().WriteParamEntryInteger(_TSQLite_IniRec::ZhuJieMianSuoLueTu_WeiZhi, 2);
    createMainWindow(false);
    for (const char *skin : kSkinActions)
        EXPECT_FALSE(frm->Action(QString::fromLatin1(skin))->isChecked()) << skin;
    EXPECT_TRUE(frm->Action(QStringLiteral("Action_SuoLueTu_YinCang"))->isChecked());
    EXPECT_TRUE(frm->Action(QStringLiteral("Action_SuoLueTu_WeiZhi_YouCe"))->isChecked());

    frm->Action(QStringLiteral("Action_PiFu_BaiSe"))->trigger();
    EXPECT_EQ(settings().ReadParamEntryInteger(_TSQLite_IniRec::ZhuJieMianPiFuXuHao).toInt(), 5);
    EXPECT_TRUE(frm->Action(QStringLiteral("Action_PiFu_BaiSe"))->isChecked());
}

// Each step sets typed and answer, triggers the action, and then checks both the message and the
// stored password, so a refusal that still wrote something would be noticed.
TEST_F(MainWindowTest, OwnPasswordChangeAcceptsEightCharactersTrimmedAndRefusesNineOrNone)
{
    createMainWindow(false);
    // The same user number as in the query below, so that the row read back is the one the action
    // changes.
    jzqCurrentUserUSD->UserSN = 1;
    jzqCurrentUserUSD->UserName = QStringLiteral("系统管理员");
    QString typed;
    int answer = mrOk;
    QStringList prompts;
    // The responder captures locals by reference and must be taken out before the test returns,
    // which the last line does.
    TjzqFunPack::SetInputQueryResponder([&](const QString &caption, const QStringList &p, QStringList &values) {
        EXPECT_EQ(caption, QStringLiteral("输入"));
        prompts = p;
        values = QStringList{typed};
        return answer;
    });
    // Reads the database anew at each call, so every comparison with before sees the current row.
    auto stored = [&] {
        return scalar(QStringLiteral("SELECT USERPASSWORD FROM G_AE01_A1 WHERE USERSN = 1"));
    };
    const QVariant before = stored();

    // Nine characters, one over the limit.
    typed = QStringLiteral("123456789");
    frm->Action(QStringLiteral("Action_XiuGaiWoDeDengLuMiMa"))->trigger();
    EXPECT_TRUE(prompts.value(0).endsWith(QStringLiteral("重置< 系统管理员 >的密码(8位以内)")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].msg, QStringLiteral("密码不能超过8位,空格无效!"));
    EXPECT_EQ(stored(), before);

    // Nothing, or blanks only, is no password: refused, the old one stays.
    for (const QString &empty : {QString(), QStringLiteral("    ")}) {
        typed = empty;
        shown.clear();
        frm->Action(QStringLiteral("Action_XiuGaiWoDeDengLuMiMa"))->trigger();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].msg, _ucsvWorkManageFrm_PasswordEmpty);
        EXPECT_EQ(stored(), before);
    }

    // The typed text would be acceptable, so only the cancel can be what keeps the old password;
    // no message appears either.
    answer = mrCancel;
    typed = QStringLiteral("x");
    shown.clear();
    frm->Action(QStringLiteral("Action_XiuGaiWoDeDengLuMiMa"))->trigger();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(stored(), before);

    answer = mrOk;
    // Twelve characters as typed, eight once the two blanks on each side are gone. It is accepted,
    // so trimming comes before the length check.
    typed = QStringLiteral("  abcd1234  ");
    frm->Action(QStringLiteral("Action_XiuGaiWoDeDengLuMiMa"))->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].msg, QStringLiteral("密码修改成功,下次登录软件请使用新密码!"));
    // Checked with the program's own password test rather than by comparing the column with the
    // typed text.
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("abcd1234"), stored()), TPasswordCheck::Match);
    TjzqFunPack::SetInputQueryResponder(nullptr);
}

TEST_F(MainWindowTest, RecentPatientsListsTheNewestUnsealedOnesAndOpensAVisit)
{
    QList<qint64> opened;
    TWindowRegistry::Instance().RegisterVisit([&](QWidget *owner, TmyUserSecurityData *, qint64 patient) {
        opened << patient;
        auto *w = new QWidget(owner);
        w->setObjectName(QStringLiteral("Test_Visit"));
        return w;
    });
    createMainWindow(false);
    TmyUserSecurityData usd;
    auto add = [&](const QString &name, const QString &visit) {
        TPatientData pd;
        pd.aac003 = name;
        pd.xb = QStringLiteral("女");
        // Thirty years and ten days ago, so the age comes out as 30 on whatever day the test runs.
        pd.csrq = QDateTime(QDate::currentDate().addYears(-30).addDays(-10), QTime());
        pd.lxdz_txdz = QStringLiteral("城关镇1号");
        const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
        // Sets the last visit directly, as this is the time the list is ordered by.
        exec(QStringLiteral("UPDATE G_JCXXB SET ZUIJINJIUZHENSHIJIAN = TIMESTAMP '%1' WHERE AAC001 = %2").arg(visit).arg(id));
        return id;
    };
    const qint64 older = add(QStringLiteral("王芳"), QStringLiteral("2026-01-02 08:00:00"));
    const qint64 newer = add(QStringLiteral("李娜"), QStringLiteral("2026-03-04 09:00:00"));
    // Has the latest visit of the three, so it would head the list if sealed records were not left
    // out.
    const qint64 sealed = add(QStringLiteral("封存者"), QStringLiteral("2026-05-06 10:00:00"));
    ASSERT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(sealed, true, &usd));

    frm->Action(QStringLiteral("Action_JinQiBingRen"))->trigger();
    // The actions stay in the menu after it is hidden, so they can still be read and triggered
    // below.
    const QList<QAction *> items = frm->PopupMenu_JinQiBingRen->actions();
    frm->PopupMenu_JinQiBingRen->hide();
    ASSERT_EQ(items.size(), 2);
    // Date of the last visit, name, sex, age and address.
    EXPECT_EQ(items[0]->text(), QStringLiteral("[2026-03-04]-李娜(女,30岁)-城关镇1号"));
    EXPECT_EQ(items[0]->data().toLongLong(), newer);
    EXPECT_EQ(items[1]->data().toLongLong(), older);
    // Triggers the second, older entry, so opening a visit for simply the newest patient would not
    // pass.
    items[1]->trigger();
    EXPECT_EQ(opened, QList<qint64>{older});
}

TEST_F(MainWindowTest, OpenWindowListNamesEachOpenWindowOnceAndBringsItBack)
{
    registerEveryWindow();
    createMainWindow(false);
    frm->show();
    frm->Action(QStringLiteral("Action_GuaHaoDengJi"))->trigger();
    frm->Action(QStringLiteral("Action_HuaJiaShouFei"))->trigger();
    // Fills the menu with the windows open at this moment.
    frm->MenuItem_ChuangKouGuanLiClick();
    QStringList titles;
    for (QAction *a : frm->PopupMenu_YiKaiChuangKou->actions())
        titles << a->text();
    // Sorted because the menu's order is not part of the check. The titles equal the class names,
    // since the test factories set them so; an entry for the main window would break the equality.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("TGuaHaoDengJiGuanLiFrm"), QStringLiteral("THuaJiaShouFeiFrm")}));
    QWidget *registration = TWindowRegistry::Instance().OpenInstance(QStringLiteral("TGuaHaoDengJiGuanLiFrm"));
    // Hidden, not closed, so the registry keeps the instance and the menu entry can bring the same
    // window back.
    registration->hide();
    for (QAction *a : frm->PopupMenu_YiKaiChuangKou->actions())
        if (a->text() == QStringLiteral("TGuaHaoDengJiGuanLiFrm"))
            frm->Action_YiKaiChuangKouExecute(a);
    EXPECT_TRUE(registration->isVisible());
}

TEST_F(MainWindowTest, NoRecentPatientsShowsOneDisabledLineSayingSo)
{
    // No patient was added to the fresh database, so the menu must hold one disabled line instead
    // of being empty.
    createMainWindow(false);
    frm->Action(QStringLiteral("Action_JinQiBingRen"))->trigger();
    const QList<QAction *> items = frm->PopupMenu_JinQiBingRen->actions();
    frm->PopupMenu_JinQiBingRen->hide();
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[0]->text(), _ucsvMainFrm_JinQiBingRen_Wu);
}

TEST_F(MainWindowTest, AfterLogOffTheStatusLineNamesNobodyUntilTheNextLogin)
{
    createMainWindow(false);
    frm->show();
    // Stands in for what an earlier login left in the status line.
    frm->Label_StatusBar_UserName->setText(QStringLiteral("登录员工:上一位"));
    frm->Label_StatusBar_UserSN->setText(QStringLiteral("登录员工ID:7"));
    frm->Label_StatusBar_UserDept->setText(QStringLiteral("药房"));
    QStringList duringLogin;
    // Replaces the fixture's runner after construction, so it records only the login run by the
    // log-off, at the moment the dialog would be on screen.
    TMainFrm::SetLoginDialogRunner([&](TMainFrm *owner) {
        duringLogin << owner->Label_StatusBar_UserName->text() << owner->Label_StatusBar_UserSN->text()
                    << owner->Label_StatusBar_UserDept->text();
        return int(mrOk);
    });
    frm->Action(QStringLiteral("Action_ZhuXiaoDengLu"))->trigger();
    // Three empty strings: the labels are cleared before the login runs, not after it, and the
    // login runs exactly once.
    EXPECT_EQ(duringLogin, (QStringList{QString(), QString(), QString()}));
}
