// The dashboard in the main window: shown and bound by the login where the
// workstation wants it, its four objects open the window's pop-up menus of
// actions, and its pose is stored when the window goes.
#include "TestProgramFolder.h"
#include "UFrame_Main3D.h"
#include "UMainFrm.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every test here starts from a fresh database with the message boxes, the login and the end of
// the process replaced by hooks, so a real TMainFrm can be built with nobody at the screen. open()
// sets the rule that switches the dashboard on or off and only then builds the window. A test may
// delete the window itself to see what it stores on its way out.
class MainWindowDashboard : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return int(mrOk); });
        TMainFrm::SetLoginDialogRunner([](TMainFrm *) { return int(mrOk); });
        TMainFrm::SetProcessEnder([](int) {});
        // The replaced login only answers mrOk and fills in no session, so the user is set by
        // hand.
        jzqCurrentUserUSD->UserSN = 1;
        jzqCurrentUserUSD->UserName = QStringLiteral("系统管理员");
    }
    void TearDown() override
    {
        // The window goes while the hooks and the database still stand, because its end writes the
        // pose to the settings. If the test has already deleted it, the pointer is null and the
        // delete does nothing.
        delete frm.data();
        TjzqFunPack::SetDialogResponder(nullptr);
        TMainFrm::SetLoginDialogRunner(nullptr);
        TMainFrm::SetProcessEnder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    void open(bool dashboard)
    {
        // This has to be set before the window is built, since the login that decides about the
        // dashboard runs during construction.
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.LOCAL_ZHUJIEMIAN3DDAOHANG = dashboard;
        frm = new TMainFrm;
        frm->show();
    }
    static QStringList actionNames(QMenu *menu)
    {
        // The names come in menu order, so comparing the lists checks the order of the entries
        // too. An unnamed entry would show up as an empty string.
        QStringList names;
        for (QAction *a : menu->actions())
            names << a->objectName();
        return names;
    }

    // Becomes null when the window is destroyed, so a test can delete it and call open() again.
    QPointer<TMainFrm> frm;
};

} // namespace

TEST_F(MainWindowDashboard, TheFourObjectsOpenTheirMenusOfActions)
{
    open(true);
    TFrame_Main3D *frame = frm->Frame_Main3D1;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_EQ(frame->m_pUSD, jzqCurrentUserUSD);
    // Six parts mean five line breaks; a trailing break would count as one more, empty part.
    EXPECT_EQ(frame->Memo_TiShi->toPlainText().split(QLatin1Char('\n')).size(), 6) << "the board is filled";
    // geometry() is relative to the parent while rect() starts at 0,0, so this also demands that
    // the frame sits at its parent's top left corner.
    EXPECT_EQ(frame->geometry(), frm->Image_BeiJing->rect()) << "the dashboard covers the work area";

    struct Case {
        TMain3DObject *object;
        QMenu *menu;
        QStringList actions;
    };
    const Case cases[] = {
        {frame->Cube_GuaHaoShouFei, frm->PopupMenu_3D_YaoFangShouFei,
         {"Action_HuaJiaShouFei", "Action_WuPinShouJiaTiaoZheng", "Action_WuPinRuKuDengJi", "Action_WuPinChuKu",
          "Action_YaoPinYangHuDengJi", "Action_KuCunPanDianDengJi"}},
        {frame->Text3D_ZuoZhenYiSheng, frm->PopupMenu_3D_JinRiZuoZhen,
         {"Action_ChuLiDaiBan", "Action_GeRenDingZhi", "Action_YanFangHeChangYongYao", "Action_WoDeGongZuoBiJi"}},
        {frame->Text3D1, frm->PopupMenu_3D_XinXiTiShi,
         {"Action_WuPinRuKuHuiZongTongJi", "Action_WuPinChuKuHuiZongTongJi", "Action_DangQianKuCunChaXun",
          "Action_ShouFeiDanJuChaXun", "Action_YiZhuChaXunTongJi"}},
        {frame->Text3D_DaoYiTai, frm->PopupMenu_3D_DaoYiTai,
         {"Action_GuaHaoDengJi", "Action_MenZhenJiuZhen", "Action_MenZhenSuiFangYuYue", "Action_MenZhenSuiFangZhiXing"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.object->objectName().toStdString());
        EXPECT_EQ(actionNames(c.menu), c.actions);
        // Pointers are compared, so a copy of the action with the same name would fail.
        for (QAction *a : c.menu->actions())
            EXPECT_EQ(a, frm->Action(a->objectName())) << "the menu holds the window's own action";
        // The object's place is projected for the viewport's present size, and its centre is where
        // the press goes.
        const QPoint at = frame->Scene->ScreenRect(c.object, frame->Viewport3D1->size()).center().toPoint();
        // The menu has to open on the press alone; the release follows only once the menu is
        // closed, so the next case starts with no button held.
        QTest::mousePress(frame->Viewport3D1, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == c.menu; }, 5000));
        c.menu->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
        QTest::mouseRelease(frame->Viewport3D1, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Elsewhere in the room no menu opens: once the press has reached the
    // reminder board (the menus open from the same handlers, at once), no
    // popup is there.
    QSignalSpy boardPressed(frame->Layer3D_TiShi, &TMain3DObject::MouseDown);
    QTest::mousePress(frame->Viewport3D1, Qt::LeftButton, Qt::NoModifier,
                      frame->Scene->ScreenRect(frame->Layer3D_TiShi, frame->Viewport3D1->size()).center().toPoint());
    // The signal may already have come during mousePress, and wait() sees only later ones, so the
    // count is looked at first.
    ASSERT_TRUE(boardPressed.count() == 1 || boardPressed.wait(5000));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MainWindowDashboard, TheWindowStoresThePoseWhenItGoes)
{
    open(true);
    TMain3DPose pose;
    pose.RotationAngle_Y = 25;
    pose.Position_X = -0.6;
    pose.Scale = 0.8;
    // The pose is set directly on the house object, with no mouse drag involved.
    frm->Frame_Main3D1->Dummy_House->SetPose(pose);
    delete frm.data();
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y).toDouble(), 25);
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Position_X).toDouble(), -0.6);
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale).toDouble(), 0.8);

    open(true);
    EXPECT_TRUE(frm->Frame_Main3D1->Dummy_House->Pose() == pose) << "the next start shows it again";
}

TEST_F(MainWindowDashboard, SwitchedOffItStaysHiddenUnboundAndLeavesThePoseAlone)
{
    // A value stored beforehand shows up any write: if the hidden dashboard saved its own pose,
    // the 40 would be gone.
    settings().WriteParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y, 40);
    open(false);
    TFrame_Main3D *frame = frm->Frame_Main3D1;
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(frame->m_pUSD, nullptr);
    EXPECT_TRUE(frame->Memo_TiShi->toPlainText().isEmpty());
    delete frm.data();
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y).toDouble(), 40);
}
