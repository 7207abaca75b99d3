// The preset menu's raised title on a real X display (a virtual one of the
// test's own): drawn through OpenGL where the display offers it, as the
// dashboard is, painted where it does not; in both cases what reaches the
// screen shows the green letters on the pale band. The screen's own picture
// is taken, not the widget's.
#include "UPickMenus.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace {

class MenuTitleOnAScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests run on an X server";
        TQueryRows rows;
        rows.Fields = {QStringLiteral("LIUSHUISN"), QStringLiteral("DALEI"), QStringLiteral("ZHONGLEI"),
                       QStringLiteral("XIAOLEI"), QStringLiteral("NEIRONG")};
        rows.Rows = {{1, QString(), QString(), QString(), QStringLiteral("咳嗽三天")}};
        TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
            &menu, nullptr, [rows] { return rows; }, nullptr, QStringLiteral("病史主诉"), QString());
        title = TPickMenus::TitleItemOf(&menu);
        ASSERT_NE(title, nullptr);
        menu.popup(QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    }

    // Waits until the screen shows green letters inside the title's band.
    bool screenShowsTheLetters()
    {
        const QRect band(title->mapTo(&menu, QPoint(0, 0)), title->size());
        return QTest::qWaitFor(
            [&] {
                const QImage picture = menu.screen()->grabWindow(menu.winId()).toImage();
                int green = 0, pale = 0;
                for (int y = band.top(); y <= band.bottom(); ++y)
                    for (int x = band.left(); x < band.right() - 40; ++x) {
                        const QColor c = picture.pixelColor(x, y);
                        green += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
                        pale += c.red() > 240 && c.green() > 220 && c.blue() > 190;
                    }
                const int area = band.height() * (band.width() - 40);
                return green > area / 20 && pale > area / 5;
            },
            10000);
    }

    QMenu menu;
    TMenuTitleItem *title = nullptr;
};

TEST_F(MenuTitleOnAScreen, DrawsThroughOpenGLWhereTheDisplayOffersIt)
{
    ASSERT_TRUE(title->UsesOpenGL())
        << "no OpenGL on the virtual display: Debian's libgl1-mesa-dri and libglx-mesa0 give Xvfb its software OpenGL";
    EXPECT_TRUE(screenShowsTheLetters());
}

TEST_F(MenuTitleOnAScreen, PaintsWhereTheDisplayHasNoOpenGL)
{
    EXPECT_FALSE(title->UsesOpenGL());
    EXPECT_TRUE(screenShowsTheLetters());
}

} // namespace
