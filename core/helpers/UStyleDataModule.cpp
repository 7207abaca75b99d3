/*
 * Builds the text of the program's skins once, in the constructor, from one template and a colour
 * list per skin, and draws the two default portraits. Switching a skin copies the chosen text into
 * the current sheet and hands it to the application together with the hint and popup rules.
 * Construction alone applies nothing: those extra rules too take effect with the first switch,
 * even one to skin 1.
 */
#include "UStyleDataModule.h"

#include "UPersonPicture.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

// Starts as null and the constructor does not set it; whoever creates the module assigns it.
TStyleDataModule *StyleDataModule = nullptr;

namespace {

// The constructor fills this by position, so a member moved or inserted here shifts the values of
// all five skins.
struct SkinColours
{
    const char *Window, *Text, *Base, *Button, *Accent, *AccentText, *Border;
    int FontPt;
    const char *AlternateBase; // every other row of a list, close to Base so that Text reads on both
};

QString skinSheet(const SkinColours &c)
{
    // The order of the arg calls matters. The first replaces %1 to %7 in one pass; each later call
    // fills the lowest marker left, so the font size lands in %8 and the row colour in %9. For
    // skin 0 that gives 12pt and #f2f8f2. The border colour %7 also serves as the text colour of
    // disabled buttons and menu items.
    return QStringLiteral(
               "QWidget { background-color: %1; color: %2; font-size: %8pt; }\n"
               "QLineEdit, QPlainTextEdit, QTextEdit, QComboBox,"
               " QListView, QTreeView, QTableView { background-color: %3; color: %2; border: 1px solid %7;"
               " selection-background-color: %5; selection-color: %6; }\n"
               // A border from the sheet would take a spin box's arrows away:
               // its frame and buttons stay the style's own.
               "QAbstractSpinBox { background-color: %3; color: %2; selection-background-color: %5;"
               " selection-color: %6; }\n"
               "QAbstractItemView { alternate-background-color: %9; }\n"
               "QPushButton, QToolButton { background-color: %4; color: %2; border: 1px solid %7; border-radius: 3px;"
               " padding: 4px 10px; }\n"
               "QPushButton:hover, QToolButton:hover { border-color: %5; }\n"
               "QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background-color: %5; color: %6; }\n"
               "QPushButton:disabled, QToolButton:disabled { color: %7; }\n"
               "QHeaderView::section { background-color: %4; color: %2; border: 1px solid %7; padding: 3px; }\n"
               "QMenuBar, QMenu { background-color: %1; color: %2; }\n"
               "QMenuBar::item:selected, QMenu::item:selected { background-color: %5; color: %6; }\n"
               "QMenuBar::item:disabled, QMenu::item:disabled { color: %7; }\n"
               "QTabBar::tab { background-color: %4; color: %2; border: 1px solid %7; padding: 4px 12px; }\n"
               "QTabBar::tab:selected { background-color: %5; color: %6; }\n"
               "QStatusBar { background-color: %4; }\n")
        .arg(QLatin1String(c.Window), QLatin1String(c.Text), QLatin1String(c.Base), QLatin1String(c.Button),
             QLatin1String(c.Accent), QLatin1String(c.AccentText), QLatin1String(c.Border))
        .arg(c.FontPt)
        .arg(QLatin1String(c.AlternateBase));
}

} // namespace

TStyleDataModule::TStyleDataModule()
{
    StyleBook_Main_MetroGreen = skinSheet({"#eef6ee", "#1b3a1b", "#ffffff", "#d6ead6", "#2e7d32", "#ffffff", "#8fb98f", 12, "#f2f8f2"});
    StyleBook_Main_GrayBlack = skinSheet({"#3a3d41", "#e8e8e8", "#2b2d30", "#4a4e53", "#6d8fb3", "#ffffff", "#5f6368", 10, "#34373b"});
    StyleBook_Main_MetroBlack = skinSheet({"#111111", "#f0f0f0", "#1c1c1c", "#2a2a2a", "#1e88e5", "#ffffff", "#444444", 12, "#262626"});
    StyleBook_Main_NeroBlack = skinSheet({"#161616", "#dddddd", "#202020", "#2c2c2c", "#8e6bbf", "#ffffff", "#3d3d3d", 9, "#2a2a2a"});
    StyleBook_Main_White = skinSheet({"#ffffff", "#202020", "#ffffff", "#f3f3f3", "#1565c0", "#ffffff", "#c8c8c8", 10, "#f5f7fa"});
    StyleBook_GlobalHintUseSpecial = QStringLiteral(
        "QToolTip { background-color: #fff8c4; color: #5d4037; border: 1px solid #c8a600; border-radius: 4px; padding: 6px; }");
    // This text follows the skin in the combined sheet, and of two equally specific rules the
    // later one wins. Disabled items of a QMenu thus turn #9e9e9e in every skin, while those of
    // the menu bar keep the skin's %7.
    StyleBook_GlobalTPopupUseOnly = QStringLiteral(
        "QMenu { border: 1px solid #9e9e9e; padding: 2px; } QMenu::item { padding: 4px 18px; }"
        " QMenu::item:disabled { color: #9e9e9e; }");
    m_ImageList_Person.insert(QStringLiteral("Male"), DefaultPersonPicture(true));
    m_ImageList_Person.insert(QStringLiteral("Female"), DefaultPersonPicture(false));
}

void TStyleDataModule::QieHuanPiFu(int xuhao)
{
    // Stays null for skin 1 alone, which yields an empty main sheet below; an unknown number
    // returns before the sheet or the current number is touched.
    const QString *skin = nullptr;
    switch (xuhao) {
    case 0: skin = &StyleBook_Main_MetroGreen; break;
    case 2: skin = &StyleBook_Main_GrayBlack; break;
    case 3: skin = &StyleBook_Main_MetroBlack; break;
    case 4: skin = &StyleBook_Main_NeroBlack; break;
    case 5: skin = &StyleBook_Main_White; break;
    case 1: break;
    default: return;
    }
    // Both are recorded even without an application object; the sheet then reaches no window until
    // a later switch.
    StyleBook_Main = skin ? *skin : QString();
    m_current = xuhao;
    // Setting the application's sheet makes every open window apply it anew.
    if (qApp)
        qApp->setStyleSheet(StyleBook_Main + QLatin1Char('\n') + StyleBook_GlobalHintUseSpecial + QLatin1Char('\n')
                            + StyleBook_GlobalTPopupUseOnly);
}
