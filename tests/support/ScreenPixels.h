#pragma once
// Whether an image drawn for a screen of twice the pixels was drawn at that
// resolution or drawn at half of it and blown up: blown up, every square of
// two by two pixels starting at even places holds one colour.

#include <QImage>

namespace testsupport {

// The squares of two by two pixels within `area` (the image's pixels) that
// hold more than one colour: none for an image blown up from half its size.
inline int finerThanDoubled(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    int fine = 0;
    for (int y = r.top() & ~1; y + 1 <= r.bottom(); y += 2)
        for (int x = r.left() & ~1; x + 1 <= r.right(); x += 2) {
            const QRgb c = image.pixel(x, y);
            fine += image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c ||
                    image.pixel(x + 1, y + 1) != c;
        }
    return fine;
}

} // namespace testsupport
