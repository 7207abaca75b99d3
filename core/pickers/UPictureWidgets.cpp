/*
 * Draws a picture with zoom, rotation and pan, and provides a dial for choosing an angle. The
 * viewer keeps the loaded picture apart from the shown copy: changes to the picture or its effects
 * rebuild the copy pixel by pixel, while zoom, angle and pan only alter the transform used at the
 * next paint. The dial holds its exact angle beside the whole-degree position of its knob and
 * reports both kinds of change through one signal.
 */
#include "UPictureWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

namespace {

constexpr QRgb kViewerBackground = 0xFF8DA9C4;

int clampByte(double v)
{
    // Rounds to the nearest integer after cutting to 0..255, so 95.7 gives 96 and 280.5 gives 255.
    return v < 0 ? 0 : v > 255 ? 255 : int(v + 0.5);
}

} // namespace

// ---------------------------------------------------------------------------
// TImageViewer

TImageViewer::TImageViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageViewer1"));
    setToolTip(QStringLiteral("鼠标滚轮放大/缩小图片"));
    setMinimumSize(320, 240);
    setAutoFillBackground(false);
}

void TImageViewer::SetPicture(const QImage &picture)
{
    // renderEffects reads each scan line as QRgb values, which needs this 32-bit format.
    m_picture = picture.convertToFormat(QImage::Format_ARGB32);
    m_pan = QPointF();
    renderEffects();
}

void TImageViewer::ClearPicture()
{
    SetPicture(QImage());
}

void TImageViewer::SetScale(double scale)
{
    m_scale = qBound(0.01, scale, 50.0);
    update();
}

void TImageViewer::BestFit()
{
    if (!HasPicture() || width() <= 0 || height() <= 0)
        return;
    m_pan = QPointF();
    // The smaller ratio makes both sides fit: an 800x600 picture in a 400x400 viewer gets 0.5, not
    // 0.67.
    SetScale(qMin(double(width()) / m_picture.width(), double(height()) / m_picture.height()));
}

void TImageViewer::SetRotationAngle(double degrees)
{
    m_rotation = degrees;
    update();
}

void TImageViewer::SetEffects(bool contrast, bool invert, bool monochrome)
{
    m_contrastOn = contrast;
    m_invertOn = invert;
    m_monochromeOn = monochrome;
    renderEffects();
}

void TImageViewer::SetContrast(double contrast)
{
    m_contrast = contrast;
    if (m_contrastOn)
        renderEffects();
}

void TImageViewer::renderEffects()
{
    // Starting from the loaded picture each time keeps effects from piling up. The copy shares its
    // pixels until scanLine detaches it, so m_picture stays unchanged.
    m_shown = m_picture;
    if (m_shown.isNull() || !(m_contrastOn || m_invertOn || m_monochromeOn)) {
        update();
        return;
    }
    for (int y = 0; y < m_shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_shown.scanLine(y));
        for (int x = 0; x < m_shown.width(); ++x) {
            const QRgb px = line[x];
            double r = qRed(px), g = qGreen(px), b = qBlue(px);
            // If several flags are set, contrast wins over invert and invert over monochrome.
            if (m_contrastOn) {
                // Spreads values around mid-grey: at contrast 1.2 and brightness 0, 101 becomes
                // 95.7 and 255 becomes 280.5, which clampByte cuts.
                auto adjust = [this](double c) { return ((c / 255.0 - 0.5) * m_contrast + 0.5 + m_brightness) * 255.0; };
                r = adjust(r);
                g = adjust(g);
                b = adjust(b);
            } else if (m_invertOn) {
                r = 255 - r;
                g = 255 - g;
                b = 255 - b;
            } else {
                r = g = b = 0.299 * r + 0.587 * g + 0.114 * b;
            }
            line[x] = qRgba(clampByte(r), clampByte(g), clampByte(b), qAlpha(px));
        }
    }
    update();
}

void TImageViewer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kViewerBackground));
    if (m_shown.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies these steps to the picture in reverse: centred on its own middle,
    // scaled, rotated, then moved. The pan therefore stays in widget pixels at any zoom or angle.
    p.translate(QPointF(width() / 2.0, height() / 2.0) + m_pan);
    p.rotate(m_rotation);
    p.scale(m_scale, m_scale);
    p.drawImage(QPointF(-m_shown.width() / 2.0, -m_shown.height() / 2.0), m_shown);
}

void TImageViewer::wheelEvent(QWheelEvent *event)
{
    if (!HasPicture())
        return;
    // One usual wheel notch is 120 units, so it zooms by 1.1, from 0.36 to 0.396, and a notch back
    // undoes it within the limits of SetScale.
    SetScale(m_scale * std::pow(1.1, event->angleDelta().y() / 120.0));
    event->accept();
}

void TImageViewer::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position().toPoint();
}

void TImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging moves a picture larger than the viewer.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint now = event->position().toPoint();
    m_pan += now - m_dragFrom;
    m_dragFrom = now;
    update();
}

// ---------------------------------------------------------------------------
// TArcDial

TArcDial::TArcDial(QWidget *parent) : QDial(parent)
{
    setRange(0, 359);
    setWrapping(true);
    setNotchesVisible(true);
    setNotchTarget(15);
    setSingleStep(5);
    setPageStep(15);
    connect(this, &QDial::valueChanged, this, [this](int v) {
        // Turned by hand: whole steps of 5 degrees.
        const int stepped = (v / 5) * 5;
        if (stepped != v) {
            // Without the block, setting the stepped value would run this handler again and emit
            // ValueChanged twice. It ends with these braces, because it would also silence the
            // emit below.
            QSignalBlocker block(this);
            QDial::setValue(stepped);
        }
        m_value = stepped;
        emit ValueChanged(m_value);
    });
}

void TArcDial::SetValue(double degrees)
{
    m_value = degrees;
    {
        // Keeps the handler for hand turns from replacing the exact angle with a multiple of 5.
        QSignalBlocker block(this);
        // Brings any angle into the knob's 0..359: -90 becomes 270 and 359.6 rounds to 360, then
        // 0.
        QDial::setValue(((int(std::lround(degrees)) % 360) + 360) % 360);
    }
    emit ValueChanged(m_value);
}
