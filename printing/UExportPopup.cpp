#include "UExportPopup.h"

#include "UFrame_ShuJuDaoChuXuanZe.h"

#include <QScreen>
#include <QVBoxLayout>

TExportPopup::TExportPopup(QWidget *parent, const QString &name) : QFrame(parent, Qt::Popup)
{
    setObjectName(name);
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
    // Under the control, or above it where the screen ends below (the export
    // buttons of the query windows sit at their bottom edge), and never
    // beyond the screen's sides.
    QPoint place = at->mapToGlobal(QPoint(0, at->height()));
    if (const QScreen *screen = at->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.y() + height() > room.bottom())
            place.setY(qMax(room.top(), at->mapToGlobal(QPoint(0, 0)).y() - height()));
        place.setX(qBound(room.left(), place.x(), qMax(room.left(), room.right() - width())));
    }
    move(place);
    show();
}
