#pragma once
// What the skin tests measure of a picture: the colour of a text, and how
// well one colour reads on another.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// The colour of a text in a rectangle of a picture: of its pixels, the one
// farthest from the background (the rectangle's first pixel).
inline QColor TextColour(const QImage &image, const QRect &rect)
{
    const QColor background = image.pixelColor(rect.topLeft() + QPoint(1, 1));
    QColor text = background;
    int farthest = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                + std::abs(c.blue() - background.blue());
            if (d > farthest) {
                farthest = d;
                text = c;
            }
        }
    return text;
}

// The contrast of two colours as the accessibility guidelines reckon it: 1
// for the same colour, 21 for black on white; 4.5 reads as ordinary text.
inline double Contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
