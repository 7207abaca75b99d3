/*
 * Draws a swinging cube with its own small perspective calculation on a plain QPainter. The
 * endless animation sets m_turnAngle and asks for a repaint; paintEvent() then draws the card, the
 * shadow and the sides that visibleFaces() returns. mouseMoveEvent() tests the pointer against
 * those same outlines, so the reaction follows the drawn shape. While the pointer is on the cube,
 * cubeColour() shifts with time, and the animation's repaints make that visible.
 */
#include "TurningCubeView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <QVariantAnimation>

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

const QString CubeText = QStringLiteral("Oravel门诊管护");

const QColor RestingColour(31, 122, 140);
constexpr int SwingPeriodMs = 8000;
constexpr qreal SwingAmplitudeDegrees = 55.0;
// Seen a little from above, so the cube reads as a solid and not as a card.
constexpr qreal ViewTiltDegrees = 22.0;
// Must stay above 1.73, the distance from the centre to a corner, or the divisor in project()
// could reach zero.
constexpr qreal CameraDistance = 6.0;
// Each side is painted as this square, then bent onto the screen in
// perspective; the letters are laid out once in these units.
constexpr qreal FaceUnits = 200.0;

struct Vector3 {
    qreal x, y, z;
};

Vector3 operator-(const Vector3 &a, const Vector3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
qreal dot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The vector must not have length zero; the one caller passes a fixed direction.
Vector3 normalised(const Vector3 &v)
{
    const qreal length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

// The corner order has to match the square in paintFace(), or the name would come out turned or
// mirrored.
struct FaceModel {
    std::array<Vector3, 4> corners; // as seen from outside: TL, TR, BR, BL
    Vector3 normal;
    bool carriesName;
    bool isTop;
};

// A cube of edge 2 centred on the origin; +y up, +z towards the viewer.
const std::array<FaceModel, 6> CubeFaces = {{
    {{{{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}}}, {0, 0, 1}, true, false},
    {{{{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}}, {1, 0, 0}, true, false},
    {{{{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}}, {0, 0, -1}, true, false},
    {{{{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}}}, {-1, 0, 0}, true, false},
    {{{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 1, 0}, false, true},
    {{{{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}}}, {0, -1, 0}, false, false},
}};

// Turns about the vertical axis first and tilts second, so the view from above stays the same
// through the swing. The top's normal (0, 1, 0) is untouched by the turn and becomes about (0,
// 0.93, 0.37), which leans towards the viewer and keeps the lid in sight.
Vector3 turned(const Vector3 &v, qreal turnDegrees)
{
    const qreal turn = qDegreesToRadians(turnDegrees);
    const Vector3 afterTurn{v.x * std::cos(turn) + v.z * std::sin(turn), v.y,
                            -v.x * std::sin(turn) + v.z * std::cos(turn)};
    const qreal tilt = qDegreesToRadians(ViewTiltDegrees);
    return {afterTurn.x, afterTurn.y * std::cos(tilt) - afterTurn.z * std::sin(tilt),
            afterTurn.y * std::sin(tilt) + afterTurn.z * std::cos(tilt)};
}

} // namespace

TurningCubeView::TurningCubeView(QWidget *parent)
    : QWidget(parent)
    , m_turn(new QVariantAnimation(this))
{
    // Without tracking, move events would arrive only while a button is held down.
    setMouseTracking(true);

    // The animation only supplies the phase of the swing; the sine gives the
    // slow-down at either end that makes it look like a swing, not a bounce.
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(SwingPeriodMs);
    m_turn->setLoopCount(-1);
    // Phase 0.25 gives 55 degrees, 0.5 gives 0 and 0.75 gives -55. Phases 0 and 1 both give 0, so
    // the loop restarts without a jump.
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &phase) {
        m_turnAngle = SwingAmplitudeDegrees * std::sin(2.0 * M_PI * phase.toReal());
        update();
    });
    m_turn->start();
}

QSize TurningCubeView::sizeHint() const
{
    return {360, 260};
}

// The hue starts at 30 and gains 90 degrees a second: 120 after one second, and back at 30 after
// four. The timer is read only while the pointer is on the cube, after setPointerOnCube() has
// started it.
QColor TurningCubeView::cubeColour() const
{
    if (!m_pointerOnCube)
        return RestingColour;
    // Starts on a warm colour so the change shows at once, then keeps moving.
    const int hue = int(30 + m_pointerOnCubeSince.elapsed() * 0.09) % 360;
    return QColor::fromHsv(hue, 190, 200);
}

// Returns the sides that face the camera, already projected. They need no sorting by depth,
// because the visible sides of a convex solid never cover each other.
std::vector<TurningCubeView::Face> TurningCubeView::visibleFaces() const
{
    // A widget of 360 by 260 gives 390, so an edge of length 2 seen from a distance of 5 is 156
    // pixels long.
    const qreal scale = std::min(width(), height()) * 1.5;
    const QPointF centre(width() / 2.0, height() * 0.48);
    const Vector3 camera{0, 0, CameraDistance};
    const Vector3 light = normalised({-0.5, 0.8, 1.0});

    // Nearer points get a larger factor. y is subtracted because it grows upwards in the cube and
    // downwards on the screen.
    auto project = [&](const Vector3 &v) {
        const qreal perspective = 1.0 / (CameraDistance - v.z);
        return QPointF(centre.x() + v.x * perspective * scale, centre.y() - v.y * perspective * scale);
    };

    std::vector<Face> faces;
    for (const FaceModel &model : CubeFaces) {
        // The test below uses the line from the face to the camera, not just the direction of the
        // normal. At angle 0 the right side gives -1 and is dropped; it appears once the turn goes
        // below about -10 degrees.
        const Vector3 normal = turned(model.normal, m_turnAngle);
        // The middle of a face is its normal, for a cube of edge 2.
        if (dot(normal, camera - normal) <= 0)
            continue;
        Face face;
        for (const Vector3 &corner : model.corners)
            face.outline << project(turned(corner, m_turnAngle));
        // Runs from 0.55 for a side turned away from the light to 1.0 for one facing it. The light
        // does not turn with the cube, so the shading changes during the swing.
        face.brightness = 0.55 + 0.45 * std::max<qreal>(0.0, dot(normal, light));
        face.carriesName = model.carriesName;
        face.isTop = model.isTop;
        faces.push_back(face);
    }
    return faces;
}

void TurningCubeView::paintFace(QPainter &painter, const Face &face) const
{
    const QColor base = cubeColour();
    // Only the HSV value changes, so all sides keep one hue. The resting colour has value 0.55; at
    // brightness 0.55 it becomes about 0.38.
    const QColor lit = QColor::fromHsvF(base.hsvHueF(), base.hsvSaturationF(),
                                        std::min<qreal>(1.0, base.valueF() * face.brightness + 0.08));

    const QPolygonF square{QPointF(0, 0), QPointF(FaceUnits, 0), QPointF(FaceUnits, FaceUnits), QPointF(0, FaceUnits)};
    QTransform onScreen;
    if (!QTransform::quadToQuad(square, face.outline, onScreen))
        return; // seen edge-on
    painter.save();
    // Adds the projection to the painter's present transform. From here on everything is drawn in
    // face units and bent along with the side.
    painter.setTransform(onScreen, true);

    QLinearGradient sheen(0, 0, FaceUnits, FaceUnits);
    sheen.setColorAt(0, lit.lighter(118));
    sheen.setColorAt(1, lit.darker(112));
    painter.setPen(QPen(lit.darker(160), 3));
    painter.setBrush(sheen);
    painter.drawRect(QRectF(0, 0, FaceUnits, FaceUnits));

    if (face.isTop) {
        // A clinic's cross on the lid.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawRect(QRectF(FaceUnits * 0.42, FaceUnits * 0.2, FaceUnits * 0.16, FaceUnits * 0.6));
        painter.drawRect(QRectF(FaceUnits * 0.2, FaceUnits * 0.42, FaceUnits * 0.6, FaceUnits * 0.16));
    } else if (face.carriesName) {
        // The size is 24 face units, not screen pixels, so the name grows and shrinks with the
        // cube.
        QFont font = this->font();
        font.setPixelSize(int(FaceUnits * 0.12));
        font.setBold(true);
        QPainterPath letters;
        letters.addText(0, 0, font, CubeText);
        // addText() places the baseline at the origin, so the real bounds are measured to centre
        // the name.
        const QRectF box = letters.boundingRect();
        letters.translate(FaceUnits / 2 - box.center().x(), FaceUnits / 2 - box.center().y());

        // Raised letters: a stack of darker copies reads as the letters' depth.
        painter.setPen(Qt::NoPen);
        const QColor depth = lit.darker(220);
        for (int step = 6; step >= 1; --step) {
            painter.setBrush(depth);
            painter.drawPath(letters.translated(step * 0.9, step * 0.9));
        }
        // The light copy goes last and unshifted, leaving the dark ones visible only below and to
        // the right.
        painter.setBrush(QColor(255, 252, 240));
        painter.drawPath(letters);
    }
    // Undoes the projection, or the next side would be bent by this one's as well.
    painter.restore();
}

void TurningCubeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 14, 14);
    QRadialGradient backdrop(QPointF(width() / 2.0, height() * 0.45), std::max(width(), height()) * 0.7);
    backdrop.setColorAt(0, QColor(250, 252, 255));
    backdrop.setColorAt(1, QColor(206, 220, 234));
    painter.setPen(QPen(QColor(150, 170, 190), 1.5));
    painter.setBrush(backdrop);
    painter.drawPath(card);
    // Set after the card is drawn, so its outline stays whole while the shadow and the cube are
    // kept inside.
    painter.setClipPath(card);

    // Shadow on the floor, narrowing as the cube turns its corner forward.
    const qreal shadowWidth = std::min(width(), height()) * (0.5 + 0.1 * std::abs(std::sin(qDegreesToRadians(m_turnAngle * 2))));
    QRadialGradient shadow(QPointF(width() / 2.0, height() * 0.86), shadowWidth / 2);
    shadow.setColorAt(0, QColor(40, 60, 80, 110));
    shadow.setColorAt(1, QColor(40, 60, 80, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(width() / 2.0, height() * 0.86), shadowWidth / 2, height() * 0.06);

    for (const Face &face : visibleFaces())
        paintFace(painter, face);
}

// An unchanged state returns early. Otherwise each mouse move on the cube would restart the timer
// and hold the hue at its starting colour.
void TurningCubeView::setPointerOnCube(bool on)
{
    if (on == m_pointerOnCube)
        return;
    m_pointerOnCube = on;
    if (on)
        m_pointerOnCubeSince.start();
    update();
}

void TurningCubeView::mouseMoveEvent(QMouseEvent *event)
{
    bool onCube = false;
    for (const Face &face : visibleFaces())
        onCube = onCube || face.outline.containsPoint(event->position(), Qt::OddEvenFill);
    setPointerOnCube(onCube);
    QWidget::mouseMoveEvent(event);
}

// No move event follows once the pointer is outside the widget, so the colour is reset here.
void TurningCubeView::leaveEvent(QEvent *event)
{
    setPointerOnCube(false);
    QWidget::leaveEvent(event);
}
