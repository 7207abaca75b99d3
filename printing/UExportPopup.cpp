#include "UExportPopup.h"

#include "UFrame_ShuJuDaoChuXuanZe.h"

#include <QVBoxLayout>

TExportPopup::TExportPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Popup_DaoChu"));
    setFrameShape(QFrame::Box);
    Frame_ShuJuDaoChu1 = new TFrame_ShuJuDaoChu(this);
    Frame_ShuJuDaoChu1->setObjectName(QStringLiteral("Frame_ShuJuDaoChu1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Frame_ShuJuDaoChu1);
    resize(300, 420);
}

void TExportPopup::Popup(QWidget *at, TmyUserSecurityData *usd, TLinkGridToDataSource *linker)
{
    Frame_ShuJuDaoChu1->AttachToTLinkGridToDataSource(usd, linker);
    move(at->mapToGlobal(QPoint(0, at->height())));
    show();
}
