// The dashboard: its pose rules (settings, wheel, mouse) as tables, what it
// shows after the login binds it, its reminder board on a clinic database,
// where a click lands, and the painted view it uses without OpenGL.
#include "AdminWindowTest.h"

#include "UFrame_Main3D.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

namespace {

// --- the pose rules --------------------------------------------------------

TEST(DashboardPose, FromTheStoredSettings)
{
    // Two ways for a setting to be absent: an invalid QVariant, and a valid one of type double
    // that holds NULL. Both must give the neutral pose, not zeros for every field, since a scale
    // of 0 would show nothing.
    const QVariant none;
    const QVariant null(QMetaType::fromType<double>());
    struct Case {
        const char *what;
        QVariant rx, ry, px, py, scale;
        TMain3DPose expected;
    };
    // Sets the five values that are stored and leaves the others, such as the Z angle and Z
    // position, at their defaults, as a pose read from the settings has them.
    auto pose = [](double rx, double ry, double px, double py, double s) {
        TMain3DPose p;
        p.RotationAngle_X = rx;
        p.RotationAngle_Y = ry;
        p.Position_X = px;
        p.Position_Y = py;
        p.Scale = s;
        return p;
    };
    // The boundary is inclusive: 0.05 is kept while 0.01, 0 and negative values become 1. NaN
    // needs care, because every ordered comparison with it is false, so a plain "smaller than
    // 0.05" test would let it through.
    const Case cases[] = {
        {"nothing stored: the neutral pose", none, none, none, none, none, TMain3DPose()},
        {"stored as NULL: the same", null, null, null, null, null, TMain3DPose()},
        {"a stored pose", 12.0, -30.0, 0.9, -1.2, 1.5, pose(12, -30, 0.9, -1.2, 1.5)},
        {"a scale of 0.01 reads as 1", 0.0, 0.0, 0.0, 0.0, 0.01, pose(0, 0, 0, 0, 1)},
        {"a scale of 0 reads as 1", 0.0, 0.0, 0.0, 0.0, 0.0, pose(0, 0, 0, 0, 1)},
        {"a negative scale reads as 1", 0.0, 0.0, 0.0, 0.0, -2.0, pose(0, 0, 0, 0, 1)},
        {"a scale of exactly 0.05 stays", 0.0, 0.0, 0.0, 0.0, 0.05, pose(0, 0, 0, 0, 0.05)},
        {"a scale that is no number reads as 1", 0.0, 0.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
         pose(0, 0, 0, 0, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(TMain3DPose::FromSettings(c.rx, c.ry, c.px, c.py, c.scale) == c.expected);
    }
}

TEST(DashboardPose, TheWheelZoomsByFivePercentAndTheStoredScaleKeepsItsFloor)
{
    TMain3DPose p;
    // Wheeled returns a new pose and leaves `p` alone. That is why each of these four checks
    // starts from a scale of 1: had the first changed `p`, the second would not give 1.05.
    EXPECT_DOUBLE_EQ(p.Wheeled(-120).Scale, 0.95);
    EXPECT_DOUBLE_EQ(p.Wheeled(120).Scale, 1.05);
    // The sign of the turn decides, not its size: -1 gives the same step as a full notch of -120.
    EXPECT_DOUBLE_EQ(p.Wheeled(-1).Scale, 0.95) << "any turn toward the user zooms out";
    EXPECT_DOUBLE_EQ(p.Wheeled(0).Scale, 1.0) << "a touchpad's empty event changes nothing";

    // Zoomed far out, the pose is stored at the floor of 0.05.
    for (int i = 0; i < 100; ++i)
        p = p.Wheeled(-120);
    // The live scale may fall below the floor; a hundred steps at a factor of 0.95 come to about
    // 0.006. Only StoredScale raises it to 0.05, the lowest value FromSettings accepts. Stored as
    // it is, the scale would read back as 1 and the view would jump to full size.
    EXPECT_LT(p.Scale, 0.01);
    EXPECT_DOUBLE_EQ(p.StoredScale(), 0.05);
    p.Scale = 0.05;
    EXPECT_DOUBLE_EQ(p.StoredScale(), 0.05);
    p.Scale = 2.5;
    EXPECT_DOUBLE_EQ(p.StoredScale(), 2.5);
}

TEST(DashboardPose, TheMouseRules)
{
    // Every field differs from its neutral value and from the other fields, so a mixed-up axis, a
    // lost Z value or an unwanted reset shows in the comparison.
    TMain3DPose start;
    start.RotationAngle_X = 10;
    start.RotationAngle_Y = 20;
    start.RotationAngle_Z = 5;
    start.Position_X = 1;
    start.Position_Y = 2;
    start.Position_Z = 3;
    start.Scale = 1.5;
    const Qt::MouseButtons none = Qt::NoButton, left = Qt::LeftButton, right = Qt::RightButton,
                           both = Qt::LeftButton | Qt::RightButton;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, plain = Qt::NoModifier;
    struct Case {
        // One row is one mouse move: the previous point, the new one, the buttons and keys held,
        // and the changes expected from them.
        const char *what;
        QPointF prev, pos;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        double drx, dry, dpx, dpy; // change of rotation X/Y and position X/Y
        bool reset;
        bool keepsPrev;
    };
    // The steps have a fixed size and follow the direction only. Moving 10 right and 20 down turns
    // both axes by 1, and moving 40 right and 1 down shifts both positions by 0.3. With the right
    // button, a horizontal move changes angle Y and a vertical one angle X. A previous point of
    // (0, 0) means that none has been noted yet.
    const Case cases[] = {
        {"right and down with Ctrl and the right button", {100, 100}, {110, 120}, right, ctrl, +1, +1, 0, 0, false, false},
        {"left and up turn the other way", {100, 100}, {90, 80}, right, ctrl, -1, -1, 0, 0, false, false},
        {"a move along one axis turns about one", {100, 100}, {100, 130}, right, ctrl, +1, 0, 0, 0, false, false},
        {"no move turns nothing", {100, 100}, {100, 100}, right, ctrl, 0, 0, 0, 0, false, false},
        {"left button moves: right and down", {100, 100}, {140, 101}, left, ctrl, 0, 0, +0.3, +0.3, false, false},
        {"left button moves: left and up", {100, 100}, {60, 99}, left, ctrl, 0, 0, -0.3, -0.3, false, false},
        {"both buttons reset the pose and keep the last point", {100, 100}, {150, 170}, both, ctrl, 0, 0, 0, 0, true,
         true},
        {"without Ctrl nothing moves", {100, 100}, {150, 170}, right, plain, 0, 0, 0, 0, false, false},
        {"without Ctrl both buttons reset nothing", {100, 100}, {150, 170}, both, plain, 0, 0, 0, 0, false, false},
        {"Ctrl without a button moves nothing", {100, 100}, {150, 170}, none, ctrl, 0, 0, 0, 0, false, false},
        {"the first move only notes the point", {0, 0}, {150, 170}, right, ctrl, 0, 0, 0, 0, false, false},
        {"the first move does not reset either", {0, 0}, {150, 170}, both, ctrl, 0, 0, 0, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TMain3DPose::TMouseStep step = start.MouseMoved(c.prev, c.pos, c.buttons, c.modifiers);
        // Fields not named in the table, such as the scale and the Z values, must come through
        // unchanged, so the expectation starts as a copy of `start`. A reset replaces the whole
        // pose, Z values and scale included.
        TMain3DPose expected = start;
        if (c.reset) {
            expected = TMain3DPose();
        } else {
            expected.RotationAngle_X += c.drx;
            expected.RotationAngle_Y += c.dry;
            expected.Position_X += c.dpx;
            expected.Position_Y += c.dpy;
        }
        EXPECT_TRUE(step.Pose == expected) << "rotation " << step.Pose.RotationAngle_X << "," << step.Pose.RotationAngle_Y
                                           << " position " << step.Pose.Position_X << "," << step.Pose.Position_Y
                                           << " scale " << step.Pose.Scale;
        // Except after a reset, the new point becomes the previous one, even when nothing moved.
        // Otherwise pressing Ctrl later would measure the step from an outdated point.
        EXPECT_EQ(step.Prev, c.keepsPrev ? c.prev : c.pos);
    }
}

TEST(DashboardBoard, SixLinesInOrderWithTheArrearsToTheCent)
{
    TReminderCounts counts;
    // The amount is padded on the left to nine characters: five blanks before 0.00 here, four
    // before 60.25 below. The padding is part of the text, so it must not be tidied away.
    EXPECT_EQ(TFrame_Main3D::ReminderBoardText(counts),
              QStringLiteral("有 0 个进货批次将在 30日内到期(过期)\r\n"
                             "有 0 个品种库存量不足\r\n"
                             "有 0 个品种正在执行特价\r\n"
                             "有 0 张收费单累计欠费     0.00元\r\n"
                             "今日有 0 张挂号单待诊\r\n"
                             "近 3 日有 0 个随访预约需要办理"));
    // Six different numbers, so that two counts swapped between lines would be noticed.
    counts.KuCunDaoQi = 7;
    counts.KuCunDiLiang = 2;
    counts.TeJiaHuoDong = 1;
    counts.QianFei = 3;
    // The raw value counts ten-thousandths, so 602501 is 60.2501; the last two digits disappear
    // when it is shown to the cent.
    counts.QianFeiJinE = Money::fromRaw(602501); // 60.2501 shows as 60.25
    counts.GuaHaoDan = 12;
    counts.SuiFang = 4;
    const QStringList lines = TFrame_Main3D::ReminderBoardText(counts).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, QStringList({QStringLiteral("有 7 个进货批次将在 30日内到期(过期)"),
                                  QStringLiteral("有 2 个品种库存量不足"), QStringLiteral("有 1 个品种正在执行特价"),
                                  QStringLiteral("有 3 张收费单累计欠费    60.25元"),
                                  QStringLiteral("今日有 12 张挂号单待诊"),
                                  QStringLiteral("近 3 日有 4 个随访预约需要办理")}));
}

// --- the frame on a clinic database ------------------------------------------

class Dashboard : public AdminWindowTest
{
protected:
    // The frame is a member and is constructed before this runs, so it starts without data; each
    // test decides when AttachToData binds it. The telephone number has blanks around it to show
    // that they are trimmed. The fixed size keeps the positions of the objects on the screen the
    // same from run to run.
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        usd.UserName = QStringLiteral("李明远");
        usd.UserTelNo = QStringLiteral("  13800001111 ");
        usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG = QStringLiteral("仁和门诊部");
        usd.XiTongGuiZeCanShuRec.GLO_JIGOUDIANHUA = QStringLiteral("0571-88886666");
        frame.resize(1200, 750);
    }

    // A charge document that still owes the amount.
    void owing(int number, const char *amount)
    {
        // The amount is put into the statement as text, so the database converts it exactly, with
        // no double in between.
        exec(QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, XJ_A2K2) VALUES (%1, %2)")
                 .arg(number)
                 .arg(QLatin1String(amount)));
    }
    // The board's text is written with CR LF, but the editor gives it back with a plain line feed,
    // hence the split at that alone. Tests read a line with value(), which gives an empty string
    // when the line is missing.
    QStringList board() const { return frame.Memo_TiShi->toPlainText().split(QLatin1Char('\n')); }
    // The centre of the object's outline in the viewport's own coordinates. It depends on the
    // present size and pose, so ask for it again after either has changed.
    QPoint onScreen(const TMain3DObject *object) const
    {
        return frame.Scene->ScreenRect(object, frame.Viewport3D1->size()).center().toPoint();
    }
    // Reads the settings the way a starting frame does, including the correction of the scale. To
    // see the number that was really written, read the setting directly.
    TMain3DPose storedPose()
    {
        return TMain3DPose::FromSettings(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_X),
                                         settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y),
                                         settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Position_X),
                                         settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Position_Y),
                                         settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale));
    }

    TFrame_Main3D frame;
};

TEST_F(Dashboard, AttachingShowsTheClinicTheOperatorAndANeutralPoseWithoutSettings)
{
    // Before the binding there is no text and no running timer, so a frame waiting for the login
    // does not touch the database.
    EXPECT_TRUE(frame.Memo_TiShi->toPlainText().isEmpty()) << "no data before the login binds it";
    EXPECT_FALSE(frame.Timer1->isActive());
    frame.AttachToData(&usd);

    EXPECT_EQ(frame.m_pUSD, &usd);
    EXPECT_EQ(frame.Text3D_JiGouMingCheng->Text(), QStringLiteral("仁和门诊部"));
    EXPECT_EQ(frame.Text3D_ZuoZhenYiSheng->Text(), QStringLiteral("李明远"));
    EXPECT_EQ(frame.Text3D_LianXiDianHua->Text(), QStringLiteral("13800001111"));
    EXPECT_TRUE(frame.Dummy_House->Pose() == TMain3DPose());
    EXPECT_EQ(board().size(), 6);
    EXPECT_EQ(board().value(3), QStringLiteral("有 0 张收费单累计欠费     0.00元"));
    EXPECT_TRUE(frame.Timer1->isActive());
    EXPECT_EQ(frame.Timer1->interval(), 30000);
    EXPECT_FALSE(frame.UsesOpenGL()) << "the offscreen platform has no OpenGL: the painted view";
    EXPECT_EQ(frame.Viewport3D1->objectName(), QStringLiteral("Viewport3D1"));

    // An operator without a telephone shows the institution's.
    usd.UserTelNo = QStringLiteral("   ");
    frame.AttachToData(&usd);
    EXPECT_EQ(frame.Text3D_LianXiDianHua->Text(), QStringLiteral("0571-88886666"));
}

TEST_F(Dashboard, ThePoseSurvivesARestartAndAFarZoomOutIsStoredAtItsFloor)
{
    frame.AttachToData(&usd);
    frame.show();
    // Ctrl with the right button turns, with the left moves, the wheel zooms.
    const QPoint at(400, 300);
    // Sends the event straight to the viewport, so that the held buttons and Ctrl are exactly
    // those given. The button argument is NoButton because a move is not caused by one; the held
    // buttons follow it.
    auto move = [&](const QPoint &to, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, to, frame.Viewport3D1->mapToGlobal(to), Qt::NoButton, buttons,
                      Qt::ControlModifier);
        QApplication::sendEvent(frame.Viewport3D1, &e);
    };
    move(at, Qt::RightButton);                        // notes the point only
    // From (400, 300) the pointer goes 5 right and 3 up, then 4 right, then 7 down. Distances do
    // not count, so this gives angle Y +1 and X -1, then Y +1 again, then a shift of 0.3, which
    // adds up to the expected pose below.
    move(at + QPoint(5, -3), Qt::RightButton);        // Y +1, X -1
    move(at + QPoint(9, -3), Qt::RightButton);        // Y +1
    move(at + QPoint(9, 4), Qt::LeftButton);          // position Y +0.3
    // One notch away from the user, a delta of 120, takes the scale from 1 to 1.05. Unlike the
    // mouse moves, the wheel works without Ctrl.
    QWheelEvent wheel(QPointF(at), QPointF(frame.Viewport3D1->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame.Viewport3D1, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    TMain3DPose expected;
    expected.RotationAngle_X = -1;
    expected.RotationAngle_Y = 2;
    expected.Position_Y = 0.3;
    expected.Scale = 1.05;
    EXPECT_TRUE(frame.Dummy_House->Pose() == expected);

    frame.SaveDataToConFig();
    EXPECT_TRUE(storedPose() == expected);
    // A second frame on the same settings stands in for the restarted program. It gets the pose
    // only through what SaveDataToConFig wrote.
    TFrame_Main3D next;
    next.AttachToData(&usd);
    EXPECT_TRUE(next.Dummy_House->Pose() == expected) << "a restart shows the pose the operator left";

    // Zoomed far out: stored as 0.05, which reads back as it is.
    TMain3DPose tiny = expected;
    // Set directly, without turning the wheel, to a value below the floor.
    tiny.Scale = 0.004;
    next.Dummy_House->SetPose(tiny);
    next.SaveDataToConFig();
    // Read from the settings and not through storedPose(), whose correction of small scales could
    // hide what was written.
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale).toDouble(), 0.05);

    // Ctrl with both buttons puts everything back.
    move(at + QPoint(30, 30), Qt::LeftButton | Qt::RightButton);
    EXPECT_TRUE(frame.Dummy_House->Pose() == TMain3DPose());
}

TEST_F(Dashboard, AFrameThatNeverShowedDataKeepsTheStoredPose)
{
    // An unattached frame holds the neutral pose, with an angle of 0. If it saved that, closing
    // before the login would wipe out the operator's 33.
    settings().WriteParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y, 33);
    TFrame_Main3D unattached;
    unattached.SaveDataToConFig();
    EXPECT_DOUBLE_EQ(settings().ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y).toDouble(), 33);
}

TEST_F(Dashboard, DoubleClickingTheBoardReadsTheCountsAgain)
{
    owing(9001, "12.5");
    frame.AttachToData(&usd);
    frame.show();
    EXPECT_EQ(board().value(3), QStringLiteral("有 1 张收费单累计欠费    12.50元"));

    owing(9002, "100");
    // The slot is called directly, so the test need not wait out the 30 second interval. The
    // second document already exists, so an unchanged line proves that no count was read.
    frame.Timer1Timer();
    EXPECT_EQ(board().value(3), QStringLiteral("有 1 张收费单累计欠费    12.50元")) << "the timer reads nothing";

    // A double click elsewhere in the room does not either.
    QTest::mouseDClick(frame.Viewport3D1, Qt::LeftButton, Qt::NoModifier, onScreen(frame.Text3D_DaoYiTai));
    EXPECT_EQ(board().value(3), QStringLiteral("有 1 张收费单累计欠费    12.50元"));
    QTest::mouseDClick(frame.Viewport3D1, Qt::LeftButton, Qt::NoModifier, onScreen(frame.Layer3D_TiShi));
    // 12.5 and 100 add up to 112.50, now padded with three blanks because the number is one digit
    // longer.
    EXPECT_EQ(board().value(3), QStringLiteral("有 2 张收费单累计欠费   112.50元"));
}

TEST_F(Dashboard, AFailedReadKeepsTheBoardAndSaysWhy)
{
    frame.AttachToData(&usd);
    const QString before = frame.Memo_TiShi->toPlainText();
    shown.clear();
    // Closes the connection the counts are read over, so the next read must fail.
    dm().FDConnection_MainFireBird.Close();
    frame.Memo_TiShiDblClick();
    // The old text stays. A board of zeros would tell the operator that nothing is due, when in
    // fact nothing could be read.
    EXPECT_EQ(frame.Memo_TiShi->toPlainText(), before);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("error: ")));
}

TEST_F(Dashboard, AClickLandsOnTheObjectUnderTheMouse)
{
    frame.AttachToData(&usd);
    frame.show();
    const QSize view = frame.Viewport3D1->size();
    // The four objects the main window's menus hang on, and the board.
    for (TMain3DObject *object :
         {frame.Cube_GuaHaoShouFei, frame.Text3D1, frame.Text3D_ZuoZhenYiSheng, frame.Text3D_DaoYiTai, frame.Layer3D_TiShi}) {
        SCOPED_TRACE(object->objectName().toStdString());
        const QRectF r = frame.Scene->ScreenRect(object, view);
        // The whole outline must lie within the view; the centre used for the hit test is then a
        // point a user can really click.
        ASSERT_TRUE(QRectF(QPointF(0, 0), QSizeF(view)).contains(r)) << "on the screen in the neutral pose";
        // This also shows that nothing in front covers the object's centre in the neutral pose.
        EXPECT_EQ(frame.Scene->ObjectAt(r.center(), view), object);
    }
    // The counter's sign lets a click through to the counter.
    EXPECT_EQ(frame.Scene->ObjectAt(frame.Scene->ScreenRect(frame.Text3D_ZuiJinJiaoFei, view).center(), view),
              frame.Cube_GuaHaoShouFei);
    EXPECT_EQ(frame.Scene->ObjectAt(QPointF(5, 5), view), nullptr) << "above the room there is nothing";

    // A press reports the object with the mouse's place on the screen; with
    // Ctrl held it starts a turn instead.
    QSignalSpy pressed(frame.Text3D_DaoYiTai, &TMain3DObject::MouseDown);
    const QPoint p = onScreen(frame.Text3D_DaoYiTai);
    QTest::mousePress(frame.Viewport3D1, Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed.first().at(0).toPoint(), frame.Viewport3D1->mapToGlobal(p));
    QTest::mouseRelease(frame.Viewport3D1, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mousePress(frame.Viewport3D1, Qt::RightButton, Qt::ControlModifier, p);
    EXPECT_EQ(pressed.size(), 1);
    QTest::mouseRelease(frame.Viewport3D1, Qt::RightButton, Qt::ControlModifier, p);

    // Turned half round, the back wall hides the counter's side of the room.
    TMain3DPose turned;
    turned.RotationAngle_Y = 180;
    frame.Dummy_House->SetPose(turned);
    // Measured after the turn, so it is the place where the board would now appear. The wall lies
    // in front of it there, and the hit test has to return the nearer object.
    const QPointF wall = frame.Scene->ScreenRect(frame.Layer3D_TiShi, view).center();
    EXPECT_EQ(frame.Scene->ObjectAt(wall, view), frame.Cube_WallBack);
}

TEST_F(Dashboard, ThePaintedViewDrawsTheRoomAndTheBoard)
{
    owing(9001, "12.5");
    frame.AttachToData(&usd);
    frame.show();
    // Renders the viewport into an image, so the checks below look at the pixels the painted view
    // really produces.
    const QImage picture = frame.Viewport3D1->grab().toImage();
    // The board's green ground at its edge, a wall's paint, and the floor's
    // tiles where they lie on the screen.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    const QRectF boardRect = frame.Scene->ScreenRect(frame.Layer3D_TiShi, frame.Viewport3D1->size());
    // The point lies 6 pixels in from the left and 6 up from the bottom of the board.
    EXPECT_TRUE(near(picture.pixelColor((boardRect.topLeft() + QPointF(6, boardRect.height() - 6)).toPoint()),
                     QColor(0x1d, 0x4f, 0x4a)));
    const QRectF floorRect = frame.Scene->ScreenRect(frame.Cube_Floor, frame.Viewport3D1->size());
    const QColor floor =
        picture.pixelColor(QPoint(int(floorRect.center().x()), int(floorRect.top() + 0.85 * floorRect.height())));
    // Sampled at 85 percent of the floor's height on the screen, halfway across. Lightness runs
    // from 0 to 255, so the check asks for a light tile without fixing its colour.
    EXPECT_GT(floor.lightness(), 150) << "light tiles near the front";
    // The turning picture frame: the timer turns it once round in 3 seconds.
    frame.Timer1Timer();
    // qWaitFor keeps processing events, without which the animation would not advance. It returns
    // as soon as the angle reaches 360; the 10 seconds are only a limit for slow machines.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.Cube_GuaXiang->RotationAngle_Y() == 360; }, 10000));
}

} // namespace
