#pragma once
// Where a back-end that rounds coordinates to whole pixels (the screen image)
// draws a user coordinate, and the splitting of a run of samples into the
// groups that land in one pixel column. The envelope drawing relies on both
// to reproduce, with few primitives, the pixels that drawing every sample
// gives.

#include "common/DrawingSurface.h"

#include <cmath>
#include <vector>

namespace quelvor::display {

using common::floorOf;

inline double pixelColumn(const common::DrawingSurface& surface, double x)
{
    return floorOf(surface.toDeviceX(x) + 0.5);
}

inline double pixelRow(const common::DrawingSurface& surface, double y)
{
    return floorOf(surface.toDeviceY(y) + 0.5);
}

// Splits the indexes first..last into runs whose x = xOf(index) falls into one
// pixel column of the surface. The columns must not go back and forth (x
// monotone). Gives the first index of each run followed by last + 1.
// Neighbouring runs are mostly about as long, so each run's end is first
// looked for where the run before would put it and galloped to from there;
// the cost grows with the number of runs times the logarithm of how far off
// that guess is. ahead(index) is told, a few runs in advance, where a run is
// expected to end, so that the caller can have its memory loaded.
template <typename XOf, typename Ahead>
std::vector<int> pixelColumnRuns(const common::DrawingSurface& surface, int first, int last,
                                 XOf xOf, Ahead ahead)
{
    std::vector<int> starts;
    if (first > last) {
        starts.push_back(last + 1);
        return starts;
    }
    const double firstColumn = pixelColumn(surface, xOf(first));
    const double lastColumn = pixelColumn(surface, xOf(last));
    const double columns = std::abs(lastColumn - firstColumn) + 2;
    if (columns < 1e6)
        starts.reserve(static_cast<std::size_t>(columns));
    constexpr long long kAhead = 4;
    long long a = first;
    long long length = 1; // of the run before
    while (a <= last) {
        starts.push_back(static_cast<int>(a));
        const double column = pixelColumn(surface, xOf(static_cast<int>(a)));
        auto same = [&](long long i) {
            return pixelColumn(surface, xOf(static_cast<int>(i))) == column;
        };
        if (a + kAhead * length <= last)
            ahead(static_cast<int>(a + kAhead * length));
        // lo is in the run, hi past it (or past the end).
        long long lo = a;
        long long hi = static_cast<long long>(last) + 1;
        const long long guess = a + length;
        if (guess <= last && same(guess)) {
            lo = guess;
            for (long long step = 1; lo + step <= last; step *= 2) {
                if (!same(lo + step)) {
                    hi = lo + step;
                    break;
                }
                lo += step;
            }
        } else {
            hi = std::min(guess, hi);
            for (long long step = 1; hi - step > a; step *= 2) {
                if (same(hi - step)) {
                    lo = hi - step;
                    break;
                }
                hi -= step;
            }
        }
        while (hi - lo > 1) {
            const long long mid = lo + (hi - lo) / 2;
            if (same(mid))
                lo = mid;
            else
                hi = mid;
        }
        length = hi - a;
        a = hi;
    }
    starts.push_back(last + 1);
    return starts;
}

template <typename XOf>
std::vector<int> pixelColumnRuns(const common::DrawingSurface& surface, int first, int last,
                                 XOf xOf)
{
    return pixelColumnRuns(surface, first, last, xOf, [](int) {});
}

} // namespace quelvor::display
