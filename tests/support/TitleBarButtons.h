#pragma once
// The buttons the window manager draws at the right of a window's title bar,
// counted on the screen's image (tools/xvfb-screen.sh runs openbox, whose
// buttons are squares drawn in outline). In each row of the title bar the
// bar's own colour is the one most of the row has; a button is a square whose
// four sides stand out from it: two columns as tall as the square, joined at
// their ends by two rows. The title's letters and the signs inside the
// buttons make no such square; the window's icon stands left of the middle.

#include "support/ScreenText.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace testsupport::screentext {

// The buttons right of the middle of the window's title bar as the screen
// shows it; -1 when the X server cannot tell where the window's frame is.
inline int titleBarButtons(const QWidget& window)
{
    const auto onX = frameOnX(window);
    if (!onX || onX->frame.top() < 8)
        return -1;
    const QImage screen = grabScreen();
    const QRect outer = onX->outer();
    // Inside the frame's border, above the client.
    const QRect bar =
        QRect(outer.left() + 1, outer.top() + 1, outer.width() - 2, onX->frame.top() - 2)
            .intersected(screen.rect());
    if (bar.height() < 6 || bar.width() < 20)
        return -1;
    std::vector<QRgb> barColour;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        std::map<QRgb, int> seen;
        for (int x = bar.left(); x <= bar.right(); ++x)
            ++seen[screen.pixel(x, y)];
        QRgb most = 0;
        int count = 0;
        for (const auto& [colour, n] : seen) {
            if (n > count) {
                most = colour;
                count = n;
            }
        }
        barColour.push_back(most);
    }
    const auto differs = [&](int x, int y) {
        const QRgb a = screen.pixel(x, y);
        const QRgb b = barColour[static_cast<std::size_t>(y - bar.top())];
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b)) >
               60;
    };
    // A column's longest run of rows that stand out: {first row, length}.
    const auto run = [&](int x) {
        std::pair<int, int> longest{0, 0};
        for (int y = bar.top(); y <= bar.bottom();) {
            if (!differs(x, y)) {
                ++y;
                continue;
            }
            const int from = y;
            while (y <= bar.bottom() && differs(x, y))
                ++y;
            if (y - from > longest.second)
                longest = {from, y - from};
        }
        return longest;
    };
    const auto rowStandsOut = [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x)
            if (!differs(x, y))
                return false;
        return true;
    };
    int buttons = 0;
    const int middle = bar.left() + bar.width() / 2;
    for (int x = middle; x <= bar.right(); ++x) {
        const auto [top, side] = run(x);
        if (side < bar.height() / 2)
            continue;
        // Its right side: a column as tall, as far to the right as it is tall.
        for (int right = x + side - 3; right <= std::min(x + side + 1, bar.right()); ++right) {
            const auto other = run(right);
            if (other.first == top && other.second == side && rowStandsOut(top, x, right) &&
                rowStandsOut(top + side - 1, x, right)) {
                ++buttons;
                x = right;
                break;
            }
        }
    }
    return buttons;
}

} // namespace testsupport::screentext
