// The skins: switching them, and what every skin shows of disabled entries.
#include "UStyleDataModule.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>

namespace {

// The colour of an item's text: of the pixels in its rectangle, the one
// farthest from the item's background (its first pixel).
QColor textColour(const QImage &image, const QRect &rect)
{
    const QColor background = image.pixelColor(rect.topLeft() + QPoint(1, 1));
    QColor text = background;
    int farthest = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                + qAbs(c.blue() - background.blue());
            if (d > farthest) {
                farthest = d;
                text = c;
            }
        }
    return text;
}

} // namespace

TEST(Skins, SwitchingTakesTheSkinClearsForThePlatformLookAndIgnoresOtherNumbers)
{
    TStyleDataModule styles;
    styles.QieHuanPiFu(3);
    EXPECT_EQ(styles.StyleBook_Main, styles.StyleBook_Main_MetroBlack);
    EXPECT_TRUE(qApp->styleSheet().startsWith(styles.StyleBook_Main_MetroBlack));
    styles.QieHuanPiFu(7);
    EXPECT_EQ(styles.CurrentSkin(), 3) << "an unknown number leaves the current skin";
    EXPECT_EQ(styles.StyleBook_Main, styles.StyleBook_Main_MetroBlack);
    styles.QieHuanPiFu(1);
    EXPECT_TRUE(styles.StyleBook_Main.isEmpty());
    EXPECT_FALSE(qApp->styleSheet().contains(styles.StyleBook_Main_MetroBlack));
    const QStringList all{styles.StyleBook_Main_MetroGreen, styles.StyleBook_Main_GrayBlack, styles.StyleBook_Main_MetroBlack,
                          styles.StyleBook_Main_NeroBlack, styles.StyleBook_Main_White};
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 5) << "five different skins";
    for (const QString &name : {QStringLiteral("Male"), QStringLiteral("Female")})
        EXPECT_EQ(styles.m_ImageList_Person.value(name).size(), QSize(64, 64)) << name.toStdString();
    qApp->setStyleSheet(QString());
}

// A disabled menu entry must look disabled in every skin, not only the tool
// bar's buttons.
TEST(Skins, DisabledMenuEntriesAreGreyedInEverySkin)
{
    TStyleDataModule styles;
    for (int skin = 0; skin <= 5; ++skin) {
        styles.QieHuanPiFu(skin);
        QMenu menu;
        QAction *enabled = menu.addAction(QStringLiteral("挂号登记管理"));
        QAction *disabled = menu.addAction(QStringLiteral("挂号登记管理"));
        disabled->setEnabled(false);
        menu.ensurePolished();
        menu.adjustSize();
        const QImage picture = menu.grab().toImage();
        const QColor on = textColour(picture, menu.actionGeometry(enabled));
        const QColor off = textColour(picture, menu.actionGeometry(disabled));
        const int difference = qAbs(on.red() - off.red()) + qAbs(on.green() - off.green()) + qAbs(on.blue() - off.blue());
        EXPECT_GT(difference, 60) << "skin " << skin << ": enabled " << on.name().toStdString() << ", disabled "
                                  << off.name().toStdString();
    }
    qApp->setStyleSheet(QString());
}
