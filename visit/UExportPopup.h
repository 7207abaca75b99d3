#pragma once
// The export pop-up of a list window: the column chooser in a small
// pop-up panel, attached to the grid whose export button was pressed and
// opened at that button (the chooser checks the export right itself).

#include <QFrame>

class TFrame_ShuJuDaoChu;
class TLinkGridToDataSource;
class TmyUserSecurityData;

class TExportPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TExportPopup(QWidget *owner);

    // Attaches the chooser to the grid's link and opens the pop-up below the
    // anchor.
    void PopUp(TmyUserSecurityData *usd, TLinkGridToDataSource *linker, QWidget *anchor);

    TFrame_ShuJuDaoChu *Frame_ShuJuDaoChu1 = nullptr;
};
