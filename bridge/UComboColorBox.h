#pragma once
// A colour box: a button that shows its colour and offers the colour dialog
// when pressed. Its colours are always opaque; a colour given with any
// transparency is shown and kept opaque.

#include <QPushButton>
#include <QRgb>

class TComboColorBox : public QPushButton
{
    Q_OBJECT
public:
    explicit TComboColorBox(QWidget *parent = nullptr);

    // The colour as a 32-bit ARGB value (alpha always 0xFF).
    quint32 Color() const { return m_color; }
    void SetColor(quint32 argb);

signals:
    void ColorChanged(quint32 argb);

private:
    void choose();
    void showColor();

    quint32 m_color = 0xFF000000u;
};
