#pragma once
// The export column chooser in a popup: a list window's export button (or
// the label or menu anchor it uses) opens it at that control, with the
// chooser attached to the grid whose rows are to be exported. A window has
// one chooser, shared by all its grids. The chooser checks the export right
// itself.

#include <QFrame>
#include <QString>

class QWidget;
class TFrame_ShuJuDaoChu;
class TLinkGridToDataSource;
class TmyUserSecurityData;

class TExportPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TExportPopup(QWidget *parent, const QString &name = QStringLiteral("Popup_DaoChu"));
    TFrame_ShuJuDaoChu *Frame_ShuJuDaoChu1;
    // Attaches the chooser to the grid link and opens it below the control
    // (above it where the screen ends below).
    void Popup(QWidget *at, TmyUserSecurityData *usd, TLinkGridToDataSource *linker);
};
