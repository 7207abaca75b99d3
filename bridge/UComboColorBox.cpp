/*
 * A button holding one opaque colour: a press opens the dialog, and a valid choice goes through
 * SetColor, which stores it, redraws the swatch and emits ColorChanged.
 */
#include "UComboColorBox.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

TComboColorBox::TComboColorBox(QWidget *parent) : QPushButton(parent)
{
    setMinimumWidth(150);
    connect(this, &QPushButton::clicked, this, &TComboColorBox::choose);
    showColor();
}

void TComboColorBox::SetColor(quint32 argb)
{
    const quint32 opaque = argb | 0xFF000000u;
    // The comparison follows the alpha fix, so 0x00FF0000 after 0xFFFF0000 emits nothing.
    if (opaque == m_color)
        return;
    m_color = opaque;
    showColor();
    emit ColorChanged(m_color);
}

void TComboColorBox::choose()
{
    // The dialog offers no transparency: the boxes hold opaque colours.
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(QRgb(m_color)), this);
    // A cancelled dialog returns an invalid colour, and the old one stays.
    if (chosen.isValid())
        SetColor(chosen.rgb());
}

void TComboColorBox::showColor()
{
    QPixmap swatch(28, 16);
    swatch.fill(QColor::fromRgb(QRgb(m_color)));
    QPainter frame(&swatch);
    frame.setPen(Qt::darkGray);
    frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    frame.end();
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    setText(QStringLiteral("#%1").arg(m_color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
}
