/*
 * Paints a small clinic scene from plain shapes, keeping nothing between two paints. paintEvent()
 * clips to a rounded card and fills the sky in widget coordinates, then moves to a fixed canvas
 * scaled evenly to fit. On it the shapes go from back to front, so later ones cover earlier ones.
 * At the end the canvas and the clip are dropped and the card's outline is drawn over the edge.
 */
#include "ClinicPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The scene is laid out on this canvas and scaled to the widget.
constexpr qreal CanvasWidth = 360.0;
constexpr qreal CanvasHeight = 260.0;

// foot is the point where the trunk meets the ground, and all other measures are shares of size.
// With foot at y 212 and size 90 the trunk starts at 171.5 and the crown reaches up to 116.6. The
// painter is left without a pen.
void drawTree(QPainter &painter, QPointF foot, qreal size)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 84, 52));
    painter.drawRect(QRectF(foot.x() - size * 0.07, foot.y() - size * 0.45, size * 0.14, size * 0.45));
    painter.setBrush(QColor(62, 150, 84));
    painter.drawEllipse(QPointF(foot.x(), foot.y() - size * 0.7), size * 0.32, size * 0.36);
    painter.setBrush(QColor(86, 176, 104));
    painter.drawEllipse(QPointF(foot.x() - size * 0.1, foot.y() - size * 0.8), size * 0.18, size * 0.2);
}

} // namespace

ClinicPicture::ClinicPicture(QWidget *parent)
    : QWidget(parent)
{
}

// At this size the scale is exactly 1 and there is no room at the sides.
QSize ClinicPicture::sizeHint() const
{
    return {int(CanvasWidth), int(CanvasHeight)};
}

void ClinicPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The sky and the lawn reach to every edge of the widget; the scene on
    // them keeps its proportions and stands on the bottom edge.
    const QRectF area = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // The area is inset by 0.75, half the 1.5 wide outline pen, so the stroke ends at the widget's
    // edge.
    QPainterPath card;
    card.addRoundedRect(area, 14, 14);
    painter.setClipPath(card);

    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(132, 190, 236));
    sky.setColorAt(0.7, QColor(214, 236, 250));
    painter.fillRect(rect(), sky);

    // The tighter direction sets the scale. A widget of 720 by 260 gets scale 1 and sideRoom 180,
    // measured in canvas units on each side. In a tall widget sideRoom is 0 and the spare height
    // becomes sky.
    const qreal scale = std::min(width() / CanvasWidth, height() / CanvasHeight);
    const qreal sideRoom = (width() / scale - CanvasWidth) / 2;
    painter.save();
    painter.translate((width() - CanvasWidth * scale) / 2, height() - CanvasHeight * scale);
    painter.scale(scale, scale);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 90));
    painter.drawEllipse(QPointF(302, 46), 24, 24);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.drawEllipse(QPointF(70, 50), 30, 14);
    painter.drawEllipse(QPointF(96, 42), 24, 14);
    painter.drawEllipse(QPointF(200, 36), 22, 10);

    // Lawn
    QPainterPath lawn;
    // Starting at minus sideRoom carries the lawn past the canvas to both widget edges.
    lawn.moveTo(-sideRoom, 200);
    lawn.cubicTo(120, 188, 240, 212, CanvasWidth + sideRoom, 196);
    lawn.lineTo(CanvasWidth + sideRoom, CanvasHeight);
    lawn.lineTo(-sideRoom, CanvasHeight);
    lawn.closeSubpath();
    painter.setBrush(QColor(126, 190, 110));
    painter.drawPath(lawn);

    // The clinic: a two-storey front with a flat roof and a sign.
    const QRectF building(96, 92, 170, 112);
    painter.setBrush(QColor(246, 244, 238));
    painter.setPen(QPen(QColor(150, 160, 170), 1.5));
    painter.drawRect(building);
    painter.setBrush(QColor(72, 110, 150));
    painter.setPen(Qt::NoPen);
    // The roof juts out 8 on each side and overlaps the wall by 2, so no gap shows.
    painter.drawRect(QRectF(building.left() - 8, building.top() - 12, building.width() + 16, 14));

    // Sign with a green cross.
    painter.setBrush(QColor(255, 255, 255));
    painter.setPen(QPen(QColor(40, 140, 90), 2));
    painter.drawRoundedRect(QRectF(160, 100, 42, 42), 6, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 160, 96));
    // Both bars are centred on (181, 121), the middle of the sign.
    painter.drawRect(QRectF(176, 106, 10, 30));
    painter.drawRect(QRectF(166, 116, 30, 10));

    // Windows
    painter.setBrush(QColor(168, 212, 240));
    painter.setPen(QPen(QColor(110, 130, 150), 1.2));
    for (qreal x : {110.0, 132.0, 218.0, 240.0})
        painter.drawRect(QRectF(x, 108, 16, 20));
    for (qreal x : {110.0, 132.0, 218.0, 240.0})
        painter.drawRect(QRectF(x, 152, 16, 20));

    // Door with a canopy
    painter.setBrush(QColor(120, 170, 200));
    painter.drawRect(QRectF(168, 160, 26, 44));
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.drawLine(QPointF(181, 160), QPointF(181, 204));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 70, 70));
    QPolygonF canopy;
    canopy << QPointF(160, 160) << QPointF(202, 160) << QPointF(196, 150) << QPointF(166, 150);
    painter.drawPolygon(canopy);

    // Path to the door
    QPainterPath path;
    // Starts at 204, where the wall and the door end, and widens towards the viewer.
    path.moveTo(172, 204);
    path.lineTo(190, 204);
    path.lineTo(214, CanvasHeight);
    path.lineTo(148, CanvasHeight);
    path.closeSubpath();
    painter.setBrush(QColor(226, 214, 190));
    painter.drawPath(path);

    drawTree(painter, QPointF(58, 212), 90);
    drawTree(painter, QPointF(304, 208), 76);

    // Back to widget coordinates, in which card was made. The clip was set before save(), so it is
    // still on and has to be switched off, or it would cut away the outer half of the outline.
    painter.restore();
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(150, 170, 190), 1.5));
    painter.drawPath(card);
}
