/*
 * Houses the export column chooser in a frame with the Qt::Popup flag, which Qt closes on a click
 * outside it. The chooser is built once and attached to a grid's link at each opening, before the
 * panel is shown.
 */
#include "UExportPopup.h"

#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UjzqFunPack.h"

#include <QVBoxLayout>

TExportPopup::TExportPopup(QWidget *owner) : QFrame(owner, Qt::Popup)
{
    setObjectName(QStringLiteral("Popup_DaoChuShuJu"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Frame_ShuJuDaoChu1 = new TFrame_ShuJuDaoChu(this);
    Frame_ShuJuDaoChu1->setObjectName(QStringLiteral("Frame_ShuJuDaoChu1"));
    layout->addWidget(Frame_ShuJuDaoChu1);
    resize(360, 420);
}

void TExportPopup::PopUp(TmyUserSecurityData *usd, TLinkGridToDataSource *linker, QWidget *anchor)
{
    Frame_ShuJuDaoChu1->AttachToTLinkGridToDataSource(usd, linker);
    // Without an anchor the panel is shown without being moved.
    if (anchor)
        move(TjzqFunPack::GetControlPopupMenu_PopupPointF(anchor).toPoint());
    show();
    raise();
}
