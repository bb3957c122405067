#pragma once
// The integer steps of a time axis that the screen's time scales and the
// printed pages both thin their marks by: which samples fall on a mark, and
// the 1, 2, 5 x 10^k steps that stand far enough apart.

namespace quelvor::display::axis {

inline long long floorDiv(long long a, long long b)
{
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The first sample s >= from with s - zero = residue (mod period).
inline long long firstWithResidue(long long from, long long zero, long long residue,
                                  long long period)
{
    const long long r = (((from - zero - residue) % period) + period) % period;
    return r == 0 ? from : from + (period - r);
}

// 1, 2, 5, 10, 20, 50, ...
inline long long nextNiceStep(long long step)
{
    long long decade = 1;
    while (step >= 10 * decade)
        decade *= 10;
    const long long lead = step / decade;
    return (lead == 1 ? 2 : lead == 2 ? 5 : 10) * decade;
}

// The smallest step of 1, 2, 5 x 10^k units that is a multiple of `of` and
// spans at least `need` device units at `pitch` of them per unit; a step of
// `limit` units or more (the whole range) ends the search.
inline long long niceStep(double pitch, double need, long long of, long long limit)
{
    for (long long step = 1;; step = nextNiceStep(step))
        if (step % of == 0 && (static_cast<double>(step) * pitch >= need || step >= limit))
            return step;
}

} // namespace quelvor::display::axis
