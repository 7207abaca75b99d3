#pragma once
// The helper objects behind the marks and transitions of the dialogs: the
// pulsing glow, the callout balloon, the turning layer of the 3D switch and
// the sliding tab transition. They are created by TjzqFunPack's routines and
// found again by their fixed object names.

#include "UjzqFunPackTypes.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

class QTimer;

class QLabel;

// A glow around a control: a coloured shadow without offset whose blur is its
// "Softness" (0 to about 1.2, as the animation drives it).
class TGlowEffect : public QGraphicsDropShadowEffect
{
    Q_OBJECT
    Q_PROPERTY(double Softness READ Softness WRITE SetSoftness)
    Q_PROPERTY(double Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(QColor GlowColor READ GlowColor WRITE SetGlowColor)
public:
    explicit TGlowEffect(QObject *parent = nullptr);
    double Softness() const { return m_softness; }
    void SetSoftness(double s);
    double Opacity() const { return m_opacity; }
    void SetOpacity(double o);
    QColor GlowColor() const { return m_color; }
    void SetGlowColor(const QColor &c);

private:
    void apply();
    double m_softness = 0;
    double m_opacity = 0.9;
    QColor m_color = Qt::yellow;
};

// The rectangle with a pointer that a balloon draws.
class TCalloutRectangle : public QWidget
{
    Q_OBJECT
public:
    explicit TCalloutRectangle(QWidget *parent);
    // The side the pointer sits on (the side facing the control).
    enum class Side { Top, Bottom, Left, Right };
    void SetCallout(Side side);
    Side CalloutSide() const { return m_side; }
    // The outline with its pointer, stroke included (the balloon's shape).
    QPainterPath Shape() const;
    QRgb Fill = 0xEC665B79;
    QRgb Stroke = 0xFFCD853F;
    double StrokeThickness = 3;
    int CalloutOffset = 5;
    int CalloutLength = 11;
    int CalloutWidth = 23;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Side m_side = Side::Left;
};

// The balloon popup: a child of its container, above its siblings. It goes
// away by itself after a few seconds, at the next key pressed or at a click
// outside it, so that it never covers a button for long.
class TCalloutBalloon : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Opacity READ Opacity WRITE SetOpacity)
public:
    explicit TCalloutBalloon(QWidget *container);
    double Opacity() const { return m_opacity; }
    void SetOpacity(double o);
    // Places the popup beside the control and opens it.
    void Popup(QWidget *target, TPlacement placement);
    QWidget *PlacementTarget() const { return m_target; }
    TPlacement Placement() const { return m_placement; }
    // How long a balloon stays when nothing else closes it.
    static constexpr int ShownMilliseconds = 5000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *) override;

private:
    double m_opacity = 1;
    QWidget *m_target = nullptr;
    TPlacement m_placement = TPlacement::Right;
    QTimer *m_hideTimer;
};

// The screenshot of a control, turned about X or Y and moved along Z in a
// perspective drawn with QTransform.
class TTurningLayer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Position_Z READ PositionZ WRITE SetPositionZ)
    Q_PROPERTY(double RotationAngle_X READ RotationAngleX WRITE SetRotationAngleX)
    Q_PROPERTY(double RotationAngle_Y READ RotationAngleY WRITE SetRotationAngleY)
public:
    TTurningLayer(QWidget *parent, const QPixmap &shot);
    double PositionZ() const { return m_z; }
    void SetPositionZ(double z) { m_z = z; update(); }
    double RotationAngleX() const { return m_rx; }
    void SetRotationAngleX(double a) { m_rx = a; update(); }
    double RotationAngleY() const { return m_ry; }
    void SetRotationAngleY(double a) { m_ry = a; update(); }
    double LayerOpacity = 0.8;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_shot;
    double m_z = 0, m_rx = 0, m_ry = 0;
};

// Two page pictures sliding across a tab control during a switch.
class TSlideTransition : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Progress READ Progress WRITE SetProgress)
public:
    TSlideTransition(QWidget *parent, const QPixmap &from, const QPixmap &to, bool backwards);
    double Progress() const { return m_progress; }
    void SetProgress(double p) { m_progress = p; update(); }
    bool Backwards() const { return m_backwards; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_from, m_to;
    bool m_backwards;
    double m_progress = 0;
};
