// The camera dialog on a source that hands over given frames, and on the
// system's camera (none on a test machine).
#include "UMediaModule.h"
#include "UShiPinCaiJiFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the camera dialog on a fake source that delivers a frame when told to, then on the system's
// own source. The dialog ends with result 1 when a picture was taken and 2 when it was cancelled,
// and the caller's bitmap may change only in the first case. Frames arrive through the event loop,
// so tests wait for the preview before they go on. These two settings are what the fake offers.
const QVector<TCaptureSetting> kSettings{{640, 480, 30}, {1280, 720, 30}};

TEST(CameraDialog, WithoutADeviceItShowsNothingAndEndsWithCancel)
{
    // Given a size and a colour so that any write to it would show afterwards.
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    TFakeCameraSource source({}, kSettings);
    TShiPinCaiJiFrm dialog(nullptr, &bitmap, &source);
    dialog.show();
    EXPECT_EQ(dialog.ComboBox_CaptureSettings->count(), 0);
    EXPECT_FALSE(source.Running());
    dialog.Button_TakePhoto->click();
    EXPECT_TRUE(dialog.isVisible()) << "no picture: nothing to take";
    dialog.Button_Exit->click();
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(bitmap.size(), QSize(8, 8));
    EXPECT_EQ(bitmap.pixel(0, 0), QColor(Qt::green).rgb());
}

TEST(CameraDialog, AFrameTakenEndsWithOkAndTheFramesSize)
{
    QImage bitmap;
    TFakeCameraSource source({QStringLiteral("USB 摄像头"), QStringLiteral("内置摄像头")}, kSettings);
    TShiPinCaiJiFrm dialog(nullptr, &bitmap, &source);
    dialog.show();
    EXPECT_EQ(dialog.ComboBox_SheBei->count(), 2);
    ASSERT_EQ(dialog.ComboBox_CaptureSettings->count(), 2);
    EXPECT_EQ(dialog.ComboBox_CaptureSettings->currentText(), QStringLiteral("1280 x 720  30FPS"));
    // Entry 1, 1280 x 720, is applied and running on opening, without a choice by the user.
    EXPECT_EQ(source.Applied(), 1);
    ASSERT_TRUE(source.Running());

    dialog.Button_TakePhoto->click();
    EXPECT_TRUE(dialog.isVisible()) << "before the first frame nothing is taken";
    // The frame arrives queued, from the camera's own thread.
    source.Deliver(0xFF804020);
    EXPECT_TRUE(dialog.Preview().isNull()) << "not handed over synchronously";
    // Runs the event loop until the queued frame has arrived or the time is up.
    QTRY_COMPARE(dialog.Preview().size(), QSize(1280, 720));

    // Another setting restarts the camera with it.
    dialog.ComboBox_CaptureSettings->setCurrentIndex(0);
    EXPECT_EQ(source.Applied(), 0);
    EXPECT_TRUE(source.Running());
    source.Deliver(0xFF204080);
    // The preview may still hold the 1280 x 720 frame, so the wait is for the new size and not
    // just for any picture.
    QTRY_COMPARE(dialog.Preview().size(), QSize(640, 480));

    dialog.Button_TakePhoto->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(bitmap.size(), QSize(640, 480));
    // The delivered 0xFF204080 is opaque with red 0x20, green 0x40 and blue 0x80.
    EXPECT_EQ(bitmap.pixel(3, 3), QColor(0x20, 0x40, 0x80).rgb());
    EXPECT_FALSE(source.Running()) << "closing stops the camera";
}

TEST(CameraDialog, EscapeCancelsAndLeavesTheBitmapAlone)
{
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    TFakeCameraSource source({QStringLiteral("USB 摄像头")}, kSettings);
    TShiPinCaiJiFrm dialog(nullptr, &bitmap, &source);
    dialog.show();
    source.Deliver(0xFFFF0000);
    // Makes sure a picture is there to be taken, so that Escape has something to discard.
    QTRY_VERIFY(!dialog.Preview().isNull());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(bitmap.size(), QSize(4, 4));
    EXPECT_EQ(bitmap.pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_FALSE(source.Running());
}

TEST(CameraDialog, TheSystemsCameraWithoutADeviceOpensAndClosesCleanly)
{
    // With the media module the build made, and without any (the camera
    // comes from the module, which a broken installation may lack).
    for (const QString &module : {QStringLiteral(PARDEXA_MEDIA_MODULE), QStringLiteral("/nonexistent/libpardexa_media.so")}) {
        SCOPED_TRACE(module.toStdString());
        MediaModule::SetFile(module);
        QImage bitmap;
        // No source is passed, so the dialog has to get one itself, with or without the module.
        TShiPinCaiJiFrm dialog(nullptr, &bitmap);
        dialog.show();
        dialog.Button_TakePhoto->click();
        dialog.close();
        // Closing the window counts as cancelling, like the exit button and Escape.
        EXPECT_EQ(dialog.result(), 2);
        EXPECT_TRUE(bitmap.isNull());
    }
    // The file name is a global setting and would otherwise stay on the nonexistent path for later
    // tests.
    MediaModule::SetFile(QString());
}

} // namespace
