#pragma once
// The default portrait of a person without a photo of his own: a drawn
// figure, one for men and one for women (and for anyone whose sex is not
// recorded as male). Drawn on an image, so it needs no window system.

#include <QImage>

QImage DefaultPersonPicture(bool male);
