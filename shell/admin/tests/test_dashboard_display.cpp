// The dashboard on a real X display (a virtual one of the test's own): drawn
// through OpenGL where the display offers it, painted where it does not, and
// in both cases what reaches the screen shows the room and the board. The
// screen's own picture is taken, not the widget's: an OpenGL view can draw
// well into a picture of itself and still put nothing on the screen.
#include "UFrame_Main3D.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

namespace {

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

class DashboardOnAScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests run on an X server";
        usd.UserName = QStringLiteral("李明远");
        usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG = QStringLiteral("仁和门诊部");
        frame.resize(960, 600);
        frame.AttachToData(&usd);
        frame.Memo_TiShi->setPlainText(QStringLiteral("有 2 张收费单累计欠费    36.00元"));
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // Waits until the screen shows the board's green ground at its lower left
    // corner and light floor tiles in front.
    bool screenShowsTheRoom()
    {
        const QSize view = frame.Viewport3D1->size();
        const QRectF board = frame.Scene->ScreenRect(frame.Layer3D_TiShi, view);
        const QRectF floor = frame.Scene->ScreenRect(frame.Cube_Floor, view);
        const QPoint boardCorner = frame.Viewport3D1->mapTo(&frame, (board.bottomLeft() + QPointF(6, -6)).toPoint());
        const QPoint tiles = frame.Viewport3D1->mapTo(
            &frame, QPoint(int(floor.center().x()), int(floor.top() + 0.85 * floor.height())));
        return QTest::qWaitFor(
            [&] {
                m_picture = frame.screen()->grabWindow(frame.winId()).toImage();
                return near(m_picture.pixelColor(boardCorner), QColor(0x1d, 0x4f, 0x4a))
                    && m_picture.pixelColor(tiles).lightness() > 150;
            },
            10000);
    }

    TmyUserSecurityData usd;
    TFrame_Main3D frame;
    QImage m_picture;
};

TEST_F(DashboardOnAScreen, DrawsThroughOpenGLWhereTheDisplayOffersIt)
{
    ASSERT_TRUE(frame.UsesOpenGL())
        << "no OpenGL on the virtual display: Debian's libgl1-mesa-dri and libglx-mesa0 give Xvfb its software OpenGL";
    EXPECT_TRUE(screenShowsTheRoom()) << "what reached the screen is not the room";
}

TEST_F(DashboardOnAScreen, PaintsWhereTheDisplayHasNoOpenGL)
{
    EXPECT_FALSE(frame.UsesOpenGL());
    EXPECT_TRUE(screenShowsTheRoom());
}

} // namespace
