/*
 * Paints the default portraits in layers on a transparent 64 x 64 image: disc, hair, head, body,
 * so a later layer covers an earlier one.
 */
#include "UPersonPicture.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage personPicture(const QColor &background, const QColor &figure, bool female)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawEllipse(QRectF(1, 1, 62, 62));
    p.setBrush(figure);
    if (female) {
        // longer hair framing the head
        QPainterPath hair;
        // Spans x 17 to 47 against the head's 21 to 43, which leaves 4 units of hair on either
        // side.
        hair.addRoundedRect(QRectF(17, 10, 30, 34), 14, 14);
        p.drawPath(hair);
    }
    // A factor of 100 keeps the colour; 130 sets the head off from the hair.
    p.setBrush(figure.lighter(female ? 130 : 100));
    p.drawEllipse(QRectF(21, 12, 22, 24));
    QPainterPath body;
    body.moveTo(10, 60);
    body.cubicTo(12, 42, 24, 38, 32, 38);
    body.cubicTo(40, 38, 52, 42, 54, 60);
    body.closeSubpath();
    p.setBrush(figure);
    p.drawPath(body);
    return image;
}

} // namespace

QImage DefaultPersonPicture(bool male)
{
    return male ? personPicture(QColor("#cfe3f7"), QColor("#3f6f9f"), false)
                : personPicture(QColor("#f8d7e3"), QColor("#a2486b"), true);
}
