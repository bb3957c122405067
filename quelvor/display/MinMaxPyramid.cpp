#include "quelvor/display/MinMaxPyramid.h"

#include <bit>

namespace quelvor::display {

MinMaxPyramid::MinMaxPyramid(std::span<const float> values) : size_(values.size())
{
    // Pair starts are 0 .. size - 2: a block summarises its values and the
    // pairs that begin in it. The last group of a level is filled up with
    // blocks that change nothing.
    const Block kNothing{kInf, -kInf, kInf, -kInf};
    auto blockOf = [](const RunSummary& s) {
        constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
        return s.finite ? Block{s.minValue, s.maxValue, s.minPairMax, s.maxPairMin}
                        : Block{kNaN, kNaN, kNaN, kNaN};
    };
    const std::size_t starts = pairStarts();
    const std::size_t baseBlock = std::size_t{1} << kBaseShift;
    std::size_t count = (starts + baseBlock - 1) / baseBlock;
    std::vector<Group> base((count + kFanOut - 1) / kFanOut);
    for (std::size_t b = 0; b < base.size() * kFanOut; ++b) {
        const std::size_t from = b * baseBlock;
        const std::size_t to = std::min(starts, from + baseBlock);
        RunSummary s = nothing();
        for (std::size_t i = from; i < to; ++i)
            addPairStart(s, values[i], values[i + 1]);
        base[b >> kFanOutShift].blocks[b & (kFanOut - 1)] = from < to ? blockOf(s) : kNothing;
    }
    levels_.push_back(std::move(base));
    while (count > 1) {
        const std::vector<Group>& below = levels_.back();
        count = below.size(); // a block per group below
        std::vector<Group> level((count + kFanOut - 1) / kFanOut);
        for (std::size_t b = 0; b < level.size() * kFanOut; ++b) {
            RunSummary s = nothing();
            if (b < count) {
                for (const Block& child : below[b].blocks)
                    addBlock(s, child);
            }
            level[b >> kFanOutShift].blocks[b & (kFanOut - 1)] = b < count ? blockOf(s) : kNothing;
        }
        levels_.push_back(std::move(level));
    }
}

int MinMaxPyramid::coreLevel(std::size_t first, std::size_t end) const
{
    if (end <= first)
        return -1;
    // A run at least twice a block's size holds a whole one of that size, one
    // shorter than the block cannot: so it is the level of the largest block
    // that fits, or the one below.
    const int fits =
        (static_cast<int>(std::bit_width(end - first)) - 1 - kBaseShift) / kFanOutShift;
    auto hasWhole = [&](int level) {
        const int shift = shiftOf(level);
        return ((first + (std::size_t{1} << shift) - 1) >> shift) < (end >> shift);
    };
    if (end - first < (std::size_t{1} << kBaseShift))
        return hasWhole(0) ? 0 : -1;
    const int level = std::min(fits, static_cast<int>(levels_.size()) - 1);
    return hasWhole(level) ? level : level - 1;
}

RunSummary MinMaxPyramid::summarize(std::span<const float> values, int first, int last) const
{
    // A block whose every value and pair lies within the summary so far
    // cannot change it.
    return summarize(values, first, last, [](const RunSummary& soFar, const RunSummary& bound) {
        return bound.minValue >= soFar.minValue && bound.maxValue <= soFar.maxValue &&
               bound.minPairMax >= soFar.minPairMax && bound.maxPairMin <= soFar.maxPairMin;
    });
}

void MinMaxPyramid::prefetch(std::span<const float> values, int first, int last) const
{
#if defined(__GNUC__)
    if (first < 0 || last < first || static_cast<std::size_t>(last) >= size_)
        return;
    const auto lo = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(last);
    __builtin_prefetch(values.data() + lo);
    __builtin_prefetch(values.data() + end);
    const int top = coreLevel(lo, end);
    if (top < 0)
        return;
    // The core and the blocks reaching over the ends.
    const int shift = shiftOf(top);
    const std::size_t kLo = (lo + (std::size_t{1} << shift) - 1) >> shift;
    const std::size_t kHi = end >> shift;
    const std::vector<Group>& level = levels_[static_cast<std::size_t>(top)];
    __builtin_prefetch(&level[(kLo > 0 ? kLo - 1 : 0) >> kFanOutShift]);
    __builtin_prefetch(&level[std::min(kHi, level.size() * kFanOut - 1) >> kFanOutShift]);
    if (top > 0) {
        const std::vector<Group>& below = levels_[static_cast<std::size_t>(top - 1)];
        if (kLo > 0)
            __builtin_prefetch(&below[kLo - 1]);
        if (kHi < below.size())
            __builtin_prefetch(&below[kHi]);
    }
#else
    (void)values;
    (void)first;
    (void)last;
#endif
}

} // namespace quelvor::display
