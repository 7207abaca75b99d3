#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPolygonF>
#include <QWidget>

#include <array>
#include <vector>

class QVariantAnimation;

// The launcher's ornament: a cube carrying the clinic's name in raised
// letters, swinging back and forth about its vertical axis for as long as the
// window is open. While the mouse pointer rests on the cube its colour runs
// through the colour wheel.
class TurningCubeView : public QWidget
{
    Q_OBJECT

public:
    explicit TurningCubeView(QWidget *parent = nullptr);

    // Turn about the vertical axis, in degrees; 0 faces the viewer.
    qreal turnAngle() const { return m_turnAngle; }
    QColor cubeColour() const;
    bool isPointerOnCube() const { return m_pointerOnCube; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Face {
        QPolygonF outline;   // on screen: top left, top right, bottom right, bottom left
        qreal brightness;    // 0..1 from the light falling on it
        bool carriesName;
        bool isTop;
    };

    std::vector<Face> visibleFaces() const;
    void setPointerOnCube(bool on);
    void paintFace(QPainter &painter, const Face &face) const;

    QVariantAnimation *m_turn;
    qreal m_turnAngle = 0.0;
    bool m_pointerOnCube = false;
    QElapsedTimer m_pointerOnCubeSince;
};
