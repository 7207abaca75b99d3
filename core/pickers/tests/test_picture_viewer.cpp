// The picture viewer: paging through a patient's attachments, the viewing
// aids, the restore animation, and attachments that cannot be read.
#include "PickerWindowTest.h"

#include "UGloResourceString.h"
#include "UTuPianChaKanFrm.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

// A PNG of the given size, one colour.
QByteArray png(int w, int h, QRgb colour)
{
    // ARGB32 keeps each pixel as 0xAARRGGBB, so 0xFF0000FF fills the picture with opaque blue.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    return PngBytes(img);
}

} // namespace

// One patient with three readable attachments. Each has its own size and colour, so a test can
// tell from the picture alone which one is on screen.
class PictureViewer : public PickerWindowTest
{
protected:
    void SetUp() override
    {
        PickerWindowTest::SetUp();
        zhang = patient(QStringLiteral("张三"));
        const QDate day(2026, 5, 6);
        // Stored in the order 8, 10, 9 on purpose: a viewer that paged in the order of insertion
        // instead of by time would show 10 before 9 and fail the paging test.
        at8 = attachment(zhang, QDateTime(day, QTime(8, 0)), png(80, 60, 0xFF0000FF), QStringLiteral("八点"));
        at10 = attachment(zhang, QDateTime(day, QTime(10, 0)), png(100, 50, 0xFFFF0000), QStringLiteral("十点"));
        at9 = attachment(zhang, QDateTime(day, QTime(9, 0)), png(90, 40, 0xFF00FF00), QStringLiteral(" 九点 "));
    }
    qint64 zhang = 0, at8 = 0, at9 = 0, at10 = 0;
};

TEST_F(PictureViewer, OpensOnTheOldestAndPagesNewerThenBack)
{
    TTuPianChaKanFrm frm(nullptr, &usd, nullptr, QString(), zhang);
    // Reads the number afresh at each call, because paging moves the viewer's own record set.
    auto current = [&] { return frm.Attachments().LiuShuiSN(); };
    EXPECT_EQ(current(), at8);
    EXPECT_EQ(frm.ImageViewer1->Picture().size(), QSize(80, 60));
    // The text joins the record's time and summary with values taken from the picture. The file
    // size is padded to eight characters, and a PNG this small rounds to 0.00 Mb.
    EXPECT_EQ(frm.Label_MiaoSu->text(),
              QStringLiteral("导入时间:2026-05-06 08:00 (尺寸:80 x 60,大小    0.00 Mb),摘要: 八点"));
    // The button stays enabled at the end of the list. That matters for the next step, since
    // click() on a disabled button does nothing and would prove nothing.
    EXPECT_TRUE(frm.CornerButton_XiaYiZhang->isEnabled());

    frm.CornerButton_XiaYiZhang->click(); // already at the oldest
    EXPECT_EQ(current(), at8);
    QList<qint64> seen;
    // From 8 the three clicks give 9, 10 and 10 again: the last finds nothing newer and must leave
    // the current record in place.
    for (int i = 0; i < 3; ++i) {
        frm.CornerButton_ShangYiZhang->click();
        seen << current();
    }
    EXPECT_EQ(seen, (QList<qint64>{at9, at10, at10}));
    EXPECT_TRUE(frm.Label_MiaoSu->text().endsWith(QStringLiteral("摘要: 十点")));
    frm.CornerButton_ShangYiZhang->click(); // the beginning is marked: nothing happens
    EXPECT_EQ(current(), at10);
    seen.clear();
    // Having run into the newest end must not block the way back, so two clicks lead from 10
    // through 9 to 8.
    for (int i = 0; i < 2; ++i) {
        frm.CornerButton_XiaYiZhang->click();
        seen << current();
    }
    EXPECT_EQ(seen, (QList<qint64>{at9, at8}));
    EXPECT_TRUE(frm.Label_MiaoSu->text().contains(QStringLiteral("尺寸:80 x 60")));
    EXPECT_TRUE(frm.Label_MiaoSu->text().endsWith(QStringLiteral("摘要: 八点")));
}

TEST_F(PictureViewer, AnUnreadableAttachmentEmptiesTheViewerAndSaysSo)
{
    // Both bad attachments are later than 10:00, so they follow the readable ones and are reached
    // only by paging.
    const qint64 broken = attachment(zhang, QDateTime(QDate(2026, 5, 6), QTime(11, 0)), QByteArray("not a picture"),
                                     QStringLiteral("损坏"));
    const qint64 empty = attachment(zhang, QDateTime(QDate(2026, 5, 6), QTime(12, 0)), QByteArray(),
                                    QStringLiteral("空"));
    TTuPianChaKanFrm frm(nullptr, &usd, nullptr, QString(), zhang);
    for (int i = 0; i < 3; ++i)
        frm.CornerButton_ShangYiZhang->click(); // 9, 10, then the broken one
    ASSERT_EQ(frm.Attachments().LiuShuiSN(), broken);
    EXPECT_FALSE(frm.ImageViewer1->HasPicture());
    // The record itself is still good: its summary stays in the text, the size falls to 0 x 0 and
    // the failure message comes last.
    EXPECT_TRUE(frm.Label_MiaoSu->text().contains(QStringLiteral("尺寸:0 x 0")));
    EXPECT_TRUE(frm.Label_MiaoSu->text().contains(QStringLiteral("摘要: 损坏")));
    EXPECT_TRUE(frm.Label_MiaoSu->text().endsWith(_ucsvTuPianChaKan_FuJianTu_WuFaJiaZai));
    frm.CornerButton_ShangYiZhang->click();
    // An attachment without content is not skipped; it takes its turn in the paging like the
    // others.
    ASSERT_EQ(frm.Attachments().LiuShuiSN(), empty);
    EXPECT_FALSE(frm.ImageViewer1->HasPicture());
    // Two steps back, from 12:00 over the broken 11:00 to 10:00. The picture must return and the
    // failure message must go.
    frm.CornerButton_XiaYiZhang->click();
    frm.CornerButton_XiaYiZhang->click(); // back to a readable one
    EXPECT_EQ(frm.ImageViewer1->Picture().size(), QSize(100, 50));
    EXPECT_FALSE(frm.Label_MiaoSu->text().contains(_ucsvTuPianChaKan_FuJianTu_WuFaJiaZai));
}

TEST_F(PictureViewer, SinglePictureModeShowsThePictureWithoutNavigation)
{
    // Declared before the form, which gets its address, so the photo outlives the form.
    QImage photo(400, 300, QImage::Format_ARGB32);
    photo.fill(Qt::white);
    TTuPianChaKanFrm frm(nullptr, &usd, &photo, QStringLiteral("张三的头像"), 0);
    frm.show();
    EXPECT_EQ(frm.Label_MiaoSu->text(), QStringLiteral("张三的头像"));
    EXPECT_TRUE(frm.CornerButton_ShangYiZhang->isHidden());
    EXPECT_FALSE(frm.CornerButton_XiaYiZhang->isEnabled());
    // Fitted into the viewer.
    const double fit = qMin(double(frm.ImageViewer1->width()) / 400, double(frm.ImageViewer1->height()) / 300);
    // The smaller ratio wins so that the whole picture fits: in a viewer of 800 x 450 the ratios
    // are 2 and 1.5, and the scale is 1.5.
    EXPECT_NEAR(frm.ImageViewer1->Scale(), fit, 1e-9);

    // With neither a picture nor a patient the given caption is dropped as well.
    TTuPianChaKanFrm none(nullptr, &usd, nullptr, QStringLiteral("不显示"), 0);
    EXPECT_FALSE(none.ImageViewer1->HasPicture());
    EXPECT_TRUE(none.Label_MiaoSu->text().isEmpty());
}

TEST_F(PictureViewer, EffectsExcludeEachOtherAndRestoreTurnsTheDialBackToZero)
{
    TTuPianChaKanFrm frm(nullptr, &usd, nullptr, QString(), zhang);
    frm.show();
    TImageViewer *v = frm.ImageViewer1;
    frm.Button_HuiJie->click();
    EXPECT_TRUE(v->MonochromeEnabled());
    const QRgb grey = v->ShownPicture().pixel(0, 0);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    // The slider counts in hundredths, so 150 is a contrast of 1.5. Moving it is enough to switch
    // the contrast on and the monochrome off.
    frm.TrackBar_Contrast->setValue(150); // the slider brings the contrast back, alone
    EXPECT_TRUE(v->ContrastEnabled());
    EXPECT_FALSE(v->MonochromeEnabled());
    EXPECT_DOUBLE_EQ(v->Contrast(), 1.5);
    frm.Button_FanSe->click();
    EXPECT_TRUE(v->InvertEnabled());
    EXPECT_FALSE(v->ContrastEnabled());
    // Each colour channel becomes 255 minus itself, (0, 0, 255) to (255, 255, 0), while alpha
    // stays 255.
    EXPECT_EQ(v->ShownPicture().pixel(0, 0), qRgba(255, 255, 0, 255)); // blue inverted

    frm.ArcDial_RotateImage->SetValue(45);
    EXPECT_DOUBLE_EQ(v->RotationAngle(), 45);
    frm.Button_HuiFuYuanTu->click();
    // The effects are off as soon as the click returns; only the rotation takes time.
    EXPECT_FALSE(v->InvertEnabled() || v->ContrastEnabled() || v->MonochromeEnabled());
    // The dial turns back in steps that need the event loop. This macro keeps it running and
    // checks again until both the dial and the picture are at zero, for five seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(qFuzzyIsNull(frm.ArcDial_RotateImage->Value()) && qFuzzyIsNull(v->RotationAngle()), 5000);
    EXPECT_EQ(frm.Label_RotateValue->text(), QStringLiteral("0°"));
}

TEST_F(PictureViewer, EscClosesWithTwoAndExitWithOne)
{
    TTuPianChaKanFrm frm(nullptr, &usd, nullptr, QString(), zhang);
    frm.show();
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_EQ(frm.result(), 2);
    // A second form, so that the result of the first cannot be mistaken for the answer of the
    // button.
    TTuPianChaKanFrm other(nullptr, &usd, nullptr, QString(), zhang);
    other.show();
    other.Button_Exit->click();
    EXPECT_EQ(other.result(), 1);
}
