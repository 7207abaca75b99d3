#pragma once
// The controls of the picture viewer: the viewer itself (zoom with the
// mouse wheel, rotation, best fit and three viewing effects that change only
// what is shown) and the rotation dial whose value can be animated.

#include <QDial>
#include <QImage>
#include <QWidget>

class TImageViewer : public QWidget
{
    Q_OBJECT
public:
    explicit TImageViewer(QWidget *parent = nullptr);

    // The picture shown (a copy); an empty image clears the viewer.
    void SetPicture(const QImage &picture);
    void ClearPicture();
    const QImage &Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }

    double Scale() const { return m_scale; }
    void SetScale(double scale);
    // Fits the whole picture into the viewer.
    void BestFit();
    double RotationAngle() const { return m_rotation; }
    void SetRotationAngle(double degrees);

    // The three viewing effects; the window keeps them mutually exclusive.
    bool ContrastEnabled() const { return m_contrastOn; }
    bool InvertEnabled() const { return m_invertOn; }
    bool MonochromeEnabled() const { return m_monochromeOn; }
    double Contrast() const { return m_contrast; }
    double Brightness() const { return m_brightness; }
    void SetEffects(bool contrast, bool invert, bool monochrome);
    void SetContrast(double contrast);

    // The picture as the effects show it.
    const QImage &ShownPicture() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void renderEffects();

    QImage m_picture;
    QImage m_shown;
    double m_scale = 0.36;
    double m_rotation = 0;
    QPointF m_pan;
    QPoint m_dragFrom;
    bool m_contrastOn = false;
    bool m_invertOn = false;
    bool m_monochromeOn = false;
    double m_contrast = 1.2;
    double m_brightness = 0;
};

// A dial in degrees whose value is a float, so that it can be animated
// smoothly; turning the knob moves it in steps of 5 degrees.
class TArcDial : public QDial
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue NOTIFY ValueChanged)
public:
    explicit TArcDial(QWidget *parent = nullptr);
    double Value() const { return m_value; }
    void SetValue(double degrees);

signals:
    void ValueChanged(double degrees);

private:
    double m_value = 0;
};
