#pragma once
// The export column chooser in a popup at the export button that opened it:
// a list window's one chooser, shared by all its grids.

#include <QFrame>
#include <QString>

class QPushButton;
class TFrame_ShuJuDaoChu;
class TLinkGridToDataSource;
class TmyUserSecurityData;

class TExportPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TExportPopup(QWidget *parent, const QString &name = QStringLiteral("Popup_DaoChu"));
    TFrame_ShuJuDaoChu *Frame_ShuJuDaoChu1;
    // Attaches the chooser to the grid link and opens it at the button.
    void Popup(QPushButton *at, TmyUserSecurityData *usd, TLinkGridToDataSource *linker);
};
