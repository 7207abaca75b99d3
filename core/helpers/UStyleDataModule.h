#pragma once
// The skins of the program (Qt style sheets), the sheets of balloon hints and
// popups, and the shared picture lists.

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

class TStyleDataModule
{
public:
    TStyleDataModule();
    TStyleDataModule(const TStyleDataModule &) = delete;
    TStyleDataModule &operator=(const TStyleDataModule &) = delete;

    // The sheet every window shows: the current skin (empty: the platform's look).
    QString StyleBook_Main;
    QString StyleBook_Main_MetroGreen; // skin 0: green, large font
    QString StyleBook_Main_GrayBlack;  // skin 2: dark grey
    QString StyleBook_Main_MetroBlack; // skin 3: black, large font
    QString StyleBook_Main_NeroBlack;  // skin 4: black, small font
    QString StyleBook_Main_White;      // skin 5: white
    QString StyleBook_GlobalHintUseSpecial;
    QString StyleBook_GlobalTPopupUseOnly;

    // 64 x 64 pictures "Male" and "Female" for operators and patients
    // without a photo.
    QHash<QString, QImage> m_ImageList_Person;
    // The main menu's icons by action name; the main window fills it.
    QHash<QString, QIcon> ImageList_MainMenu;

    // Switches the skin: 0, 2, 3, 4, 5 take that skin, 1 the platform's own
    // look; any other number changes nothing. The caller stores the number in
    // the workstation settings.
    void QieHuanPiFu(int xuhao);
    int CurrentSkin() const { return m_current; }

private:
    int m_current = 1;
};

// The single instance created at program start.
extern TStyleDataModule *StyleDataModule;
