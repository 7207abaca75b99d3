// The skins: switching them, and what every skin shows: disabled entries,
// the rows of lists, the arrows of spin boxes.
#include "ColourContrast.h"
#include "UStyleDataModule.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

// Every row of a list reads in every skin, the alternate ones too, and a
// spin box keeps its arrows.
TEST(Skins, ListRowsReadAndSpinBoxesKeepTheirArrowsInEverySkin)
{
    TStyleDataModule styles;
    for (int skin = 0; skin <= 5; ++skin) {
        SCOPED_TRACE(skin);
        styles.QieHuanPiFu(skin);
        QTableWidget grid(4, 1);
        grid.setAlternatingRowColors(true);
        grid.resize(300, 200);
        for (int r = 0; r < 4; ++r)
            grid.setItem(r, 0, new QTableWidgetItem(QStringLiteral("张伟 男 45岁")));
        grid.ensurePolished();
        const QImage picture = grid.grab().toImage();
        for (int r = 0; r < 2; ++r) {
            QRect cell = grid.visualItemRect(grid.item(r, 0));
            cell.translate(grid.viewport()->pos());
            const QColor background = picture.pixelColor(cell.topLeft() + QPoint(2, 2));
            const QColor text = TextColour(picture, cell.adjusted(1, 1, -1, -1));
            EXPECT_GE(Contrast(text, background), 4.5)
                << "row " << r << ": " << text.name().toStdString() << " on " << background.name().toStdString();
        }

        // The arrow: in the top half of the spin box's right end, where its
        // up button is, a mark in both directions (not a border line) that
        // stands out of the button's colour.
        QSpinBox spin;
        spin.resize(120, 30);
        spin.ensurePolished();
        const QImage box = spin.grab().toImage();
        const QRect up(box.width() - 18, 2, 16, box.height() / 2 - 2);
        QHash<QRgb, int> colours;
        for (int y = up.top(); y <= up.bottom(); ++y)
            for (int x = up.left(); x <= up.right(); ++x)
                ++colours[box.pixel(x, y)];
        const QColor button = QColor::fromRgb(std::max_element(colours.begin(), colours.end()).key());
        QSet<int> columns, rows;
        for (int y = up.top(); y <= up.bottom(); ++y)
            for (int x = up.left(); x <= up.right(); ++x)
                if (Contrast(box.pixelColor(x, y), button) >= 2.0) {
                    columns.insert(x);
                    rows.insert(y);
                }
        EXPECT_TRUE(columns.size() >= 3 && rows.size() >= 2)
            << "no arrow on the up button (" << columns.size() << " columns, " << rows.size() << " rows)";
    }
    qApp->setStyleSheet(QString());
}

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
        const QColor on = TextColour(picture, menu.actionGeometry(enabled));
        const QColor off = TextColour(picture, menu.actionGeometry(disabled));
        const int difference = qAbs(on.red() - off.red()) + qAbs(on.green() - off.green()) + qAbs(on.blue() - off.blue());
        EXPECT_GT(difference, 60) << "skin " << skin << ": enabled " << on.name().toStdString() << ", disabled "
                                  << off.name().toStdString();
    }
    qApp->setStyleSheet(QString());
}
