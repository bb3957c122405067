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

inline double pixelColumn(const common::DrawingSurface& surface, double x)
{
    return std::floor(surface.toDeviceX(x) + 0.5);
}

inline double pixelRow(const common::DrawingSurface& surface, double y)
{
    return std::floor(surface.toDeviceY(y) + 0.5);
}

// Splits the indexes first..last into runs whose x = xOf(index) falls into one
// pixel column of the surface. The columns must not go back and forth (x
// monotone). Gives the first index of each run followed by last + 1; the
// cost grows with the number of runs times the logarithm of their length.
template <typename XOf>
std::vector<int> pixelColumnRuns(const common::DrawingSurface& surface, int first, int last,
                                 XOf xOf)
{
    std::vector<int> starts;
    long long a = first;
    while (a <= last) {
        starts.push_back(static_cast<int>(a));
        const double column = pixelColumn(surface, xOf(static_cast<int>(a)));
        auto same = [&](long long i) {
            return pixelColumn(surface, xOf(static_cast<int>(i))) == column;
        };
        // Gallop to an index in another column (or past the end), then bisect.
        long long lo = a;
        long long step = 1;
        long long hi = a + 1;
        while (hi <= last && same(hi)) {
            lo = hi;
            step *= 2;
            hi = lo + step;
        }
        if (hi > last)
            hi = static_cast<long long>(last) + 1;
        while (hi - lo > 1) {
            const long long mid = lo + (hi - lo) / 2;
            if (same(mid))
                lo = mid;
            else
                hi = mid;
        }
        a = hi;
    }
    starts.push_back(last + 1);
    return starts;
}

} // namespace quelvor::display
