/*
 * Drives the launcher's window inside the test process and checks its texts, size and place, the
 * error box, the cube's swing and its colour under the pointer. Every test builds its own form
 * from a path in an empty temporary folder, so a press on the start button ends in the
 * missing-program message. A start attempt also rewrites LD_LIBRARY_PATH of the process it runs
 * in, which is why the fixture saves that variable before each test and puts it back afterwards.
 */
#include "HeaderFooterTemplate.h"
#include "TurningCubeView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {

const QString MissingMessage = QStringLiteral("找不到Oravel门诊管护系统程序,请查看当前文件夹有 pardexa 程序!");

class LauncherWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_emptyFolder.isValid());
        // An unset variable and one set to nothing both read as an empty array, so whether it was
        // set is kept apart from its value.
        m_hadLibraryPath = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
        m_libraryPath = qgetenv("LD_LIBRARY_PATH");
    }
    void TearDown() override
    {
        if (m_hadLibraryPath)
            qputenv("LD_LIBRARY_PATH", m_libraryPath);
        else
            qunsetenv("LD_LIBRARY_PATH");
    }

    // A launcher lying in a folder without the main program, so that pressing
    // "启动软件" can never replace this test process.
    QByteArray launcherInEmptyFolder() const
    {
        // The launcher file itself is never created: only the folder part of this path matters to
        // the search for the main program.
        return QFile::encodeName(m_emptyFolder.filePath(QStringLiteral("pardexa_launch")));
    }

    QTemporaryDir m_emptyFolder;
    bool m_hadLibraryPath = false;
    QByteArray m_libraryPath;
};

TEST_F(LauncherWindow, ShowsCaptionHeadingAndBothButtonsCentredOnTheDesktop)
{
    THeaderFooterForm form(launcherInEmptyFolder());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(form.windowTitle(), QStringLiteral("TessarineOravel门诊管护系统启动器"));
    EXPECT_EQ(form.size(), QSize(797, 420));
    // Centred up to the frame the platform draws around the client area.
    const QPoint desktopCentre = form.screen()->availableGeometry().center();
    // What the frame adds to the client area in each direction. With side borders of 1 and a title
    // bar of 30 over a bottom border of 1 this is 2 by 31, which allows the client centre to be
    // off by 35 in x and y together; without a frame only the 2 pixels for rounding remain.
    const QSize frame = form.frameGeometry().size() - form.size();
    EXPECT_LE((form.geometry().center() - desktopCentre).manhattanLength(), frame.width() + frame.height() + 2);

    bool headingFound = false;
    for (const QLabel *label : form.findChildren<QLabel *>())
        headingFound = headingFound || label->text() == QStringLiteral("启动TessarineOravel门诊管护系统 for Linux");
    EXPECT_TRUE(headingFound);

    auto *start = form.findChild<QPushButton *>(QStringLiteral("CornerButton2"));
    auto *quit = form.findChild<QPushButton *>(QStringLiteral("CornerButton1"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(quit, nullptr);
    // The object name and the public member must lead to the same button, since the other tests
    // press the buttons through the members.
    EXPECT_EQ(start, form.CornerButton2);
    EXPECT_EQ(quit, form.CornerButton1);
    EXPECT_EQ(start->text(), QStringLiteral("启动软件"));
    EXPECT_EQ(quit->text(), QStringLiteral("退出软件"));
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(quit->isVisible());
}

TEST_F(LauncherWindow, MissingMainProgramIsAnErrorBoxWithOneOkAndTheWindowStaysOpen)
{
    THeaderFooterForm form(launcherInEmptyFolder());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QString shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons shownButtons;
    int boxesShown = 0;
    // The box is modal, so it is looked at and answered from inside its own loop.
    QTimer answer;
    answer.setInterval(20);
    // Ticks that come before the box is up find no modal widget and do nothing. The box's
    // properties are copied before Ok is clicked, because that click ends the box.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++boxesShown;
        shownText = box->text();
        shownIcon = box->icon();
        shownButtons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    // Has to run before the press below, which does not return until the box has been answered.
    answer.start();

    form.CornerButton2->click();
    answer.stop();

    EXPECT_EQ(boxesShown, 1);
    EXPECT_EQ(shownText, MissingMessage);
    EXPECT_EQ(shownIcon, QMessageBox::Critical);
    EXPECT_EQ(shownButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(LauncherWindow, EveryPressTriesAgainAndReportsAgain)
{
    THeaderFooterForm form(launcherInEmptyFolder());
    QStringList reported;
    // With this reporter in place of the message box nothing waits for an answer, so the two
    // presses can simply follow each other.
    form.setErrorReporter([&](QWidget *, const QString &message) { reported << message; });
    form.show();

    form.CornerButton2->click();
    form.CornerButton2->click();
    EXPECT_EQ(reported, QStringList({MissingMessage, MissingMessage}));
}

TEST_F(LauncherWindow, CubeSwingsToEitherSideWithoutEnd)
{
    THeaderFooterForm form(launcherInEmptyFolder());
    form.show();
    auto *swing = form.CubeView->findChild<QVariantAnimation *>();
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->state(), QAbstractAnimation::Running);
    // -1 is Qt's loop count for an animation that repeats without end.
    EXPECT_EQ(swing->loopCount(), -1);

    const int period = swing->duration();
    // Jumping to a quarter and to three quarters of the period reaches both sides of the swing
    // without waiting for real time to pass.
    swing->setCurrentTime(period / 4);
    const qreal oneWay = form.CubeView->turnAngle();
    swing->setCurrentTime(3 * period / 4);
    const qreal otherWay = form.CubeView->turnAngle();
    // A full period wraps round to time 0 of the next loop, so the angle is near 0 again. An
    // animation with a single loop would stop here, which the last check rules out.
    swing->setCurrentTime(period);
    const qreal backAgain = form.CubeView->turnAngle();

    EXPECT_GT(oneWay, 20.0);
    EXPECT_LT(otherWay, -20.0);
    // Still turned away from the front, so every side face gets its turn.
    EXPECT_LT(oneWay, 90.0);
    EXPECT_NEAR(backAgain, 0.0, 1.0);
    EXPECT_EQ(swing->state(), QAbstractAnimation::Running);
}

TEST_F(LauncherWindow, CubeChangesColourOnlyWhileThePointerIsOnIt)
{
    THeaderFooterForm form(launcherInEmptyFolder());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TurningCubeView *cube = form.CubeView;
    const QColor resting = cube->cubeColour();

    QTest::mouseMove(cube, cube->rect().center());
    EXPECT_TRUE(cube->isPointerOnCube());
    EXPECT_NE(cube->cubeColour(), resting);

    // This point is inside the widget but beside the drawn cube: the hover test must follow the
    // cube's shape, not the widget's rectangle.
    QTest::mouseMove(cube, QPoint(2, 2));
    EXPECT_FALSE(cube->isPointerOnCube());
    EXPECT_EQ(cube->cubeColour(), resting);

    QTest::mouseMove(cube, cube->rect().center());
    EXPECT_TRUE(cube->isPointerOnCube());
    // A pointer may leave the widget straight from the cube, with no mouse move beside it first,
    // so the leave event alone has to bring the resting colour back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cube, &leave);
    EXPECT_FALSE(cube->isPointerOnCube());
    EXPECT_EQ(cube->cubeColour(), resting);
}

} // namespace
