#pragma once
// Whether an image drawn for a screen of twice the pixels was drawn at that
// resolution or drawn at half of it and blown up: blown up, every square of
// two by two pixels starting at even places holds one colour. And whether a
// line drawn on it is whole.

#include <QImage>

#include <functional>
#include <vector>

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

// The patches of touching pixels (across corners too) that `ink` picks out
// within `area` of the image: one for an unbroken line.
inline int touchingPatches(const QImage& image, const QRect& area,
                           const std::function<bool(QRgb)>& ink)
{
    const QRect r = area.intersected(image.rect());
    const auto at = [&](int x, int y) {
        return static_cast<std::size_t>((y - r.top()) * r.width() + (x - r.left()));
    };
    const auto inked = [&](int x, int y) { return r.contains(x, y) && ink(image.pixel(x, y)); };
    std::vector<char> seen(static_cast<std::size_t>(r.width() * r.height()), 0);
    int patches = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (seen[at(x, y)] || !inked(x, y))
                continue;
            ++patches;
            std::vector<QPoint> todo{{x, y}};
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                if (seen[at(p.x(), p.y())])
                    continue;
                seen[at(p.x(), p.y())] = 1;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (inked(p.x() + dx, p.y() + dy) && !seen[at(p.x() + dx, p.y() + dy)])
                            todo.emplace_back(p.x() + dx, p.y() + dy);
            }
        }
    return patches;
}

} // namespace testsupport
