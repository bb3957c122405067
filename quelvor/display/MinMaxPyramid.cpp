#include "quelvor/display/MinMaxPyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelvor::display {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Accumulator
{
    float minValue = kInf;
    float maxValue = -kInf;
    float minPairMax = kInf;
    float maxPairMin = -kInf;
    bool finite = true;

    // Value v[i] and the pair (v[i], v[i + 1]).
    void addPairStart(float v, float next)
    {
        if (!std::isfinite(v) || !std::isfinite(next))
            finite = false;
        minValue = std::min(minValue, v);
        maxValue = std::max(maxValue, v);
        minPairMax = std::min(minPairMax, std::max(v, next));
        maxPairMin = std::max(maxPairMin, std::min(v, next));
    }
    void addValue(float v)
    {
        if (!std::isfinite(v))
            finite = false;
        minValue = std::min(minValue, v);
        maxValue = std::max(maxValue, v);
    }
    template <typename B>
    void addBlock(const B& b)
    {
        finite = finite && b.finite;
        minValue = std::min(minValue, b.minValue);
        maxValue = std::max(maxValue, b.maxValue);
        minPairMax = std::min(minPairMax, b.minPairMax);
        maxPairMin = std::max(maxPairMin, b.maxPairMin);
    }
};

} // namespace

MinMaxPyramid::MinMaxPyramid(std::span<const float> values) : size_(values.size())
{
    // Pair starts are 0 .. size - 2: a block summarises its values and the
    // pairs that begin in it.
    const std::size_t starts = size_ > 0 ? size_ - 1 : 0;
    std::vector<Block> base;
    base.reserve(starts / kBaseBlock + 1);
    for (std::size_t b = 0; b < starts; b += kBaseBlock) {
        Accumulator a;
        const std::size_t end = std::min(starts, b + kBaseBlock);
        for (std::size_t i = b; i < end; ++i)
            a.addPairStart(values[i], values[i + 1]);
        base.push_back({a.minValue, a.maxValue, a.minPairMax, a.maxPairMin, a.finite});
    }
    levels_.push_back(std::move(base));
    while (levels_.back().size() > 1) {
        const std::vector<Block>& below = levels_.back();
        std::vector<Block> level;
        level.reserve(below.size() / kFanOut + 1);
        for (std::size_t b = 0; b < below.size(); b += kFanOut) {
            Accumulator a;
            const std::size_t end = std::min(below.size(), b + kFanOut);
            for (std::size_t i = b; i < end; ++i)
                a.addBlock(below[i]);
            level.push_back({a.minValue, a.maxValue, a.minPairMax, a.maxPairMin, a.finite});
        }
        levels_.push_back(std::move(level));
    }
}

RunSummary MinMaxPyramid::summarize(std::span<const float> values, int first, int last) const
{
    Accumulator a;
    // Pair starts first .. last - 1, each through the largest whole block
    // that starts there and fits, then the last value alone. Block sizes are
    // powers of two, so alignment is a mask.
    std::size_t i = static_cast<std::size_t>(first);
    const std::size_t end = static_cast<std::size_t>(last); // one past the last pair start
    constexpr std::size_t kBaseMask = kBaseBlock - 1;
    while (i < end) {
        if ((i & kBaseMask) != 0 || i + kBaseBlock > end) {
            a.addPairStart(values[i], values[i + 1]);
            ++i;
            continue;
        }
        std::size_t level = 0;
        int shift = kBaseShift;
        while (level + 1 < levels_.size()) {
            const int up = shift + kFanOutShift;
            const std::size_t size = std::size_t{1} << up;
            if ((i & (size - 1)) != 0 || i + size > end)
                break;
            ++level;
            shift = up;
        }
        a.addBlock(levels_[level][i >> shift]);
        i += std::size_t{1} << shift;
    }
    a.addValue(values[static_cast<std::size_t>(last)]);
    return {a.minValue, a.maxValue, a.minPairMax, a.maxPairMin, a.finite};
}

void MinMaxPyramid::prefetch(std::span<const float> values, int index) const
{
#if defined(__GNUC__)
    if (index < 0 || static_cast<std::size_t>(index) >= size_)
        return;
    // A run ending at index reads up to a block of values on either side of
    // it and up to kFanOut blocks on either side at every level.
    const auto i = static_cast<std::size_t>(index);
    const float* v = values.data();
    __builtin_prefetch(v + (i >= kBaseBlock ? i - kBaseBlock : 0));
    __builtin_prefetch(v + i);
    __builtin_prefetch(v + std::min(size_ - 1, i + kBaseBlock));
    std::size_t block = i >> kBaseShift;
    for (const std::vector<Block>& level : levels_) {
        if (block >= level.size())
            break;
        const Block* b = level.data();
        __builtin_prefetch(b + (block >= kFanOut ? block - kFanOut : 0));
        __builtin_prefetch(b + block);
        __builtin_prefetch(b + std::min(level.size() - 1, block + kFanOut));
        block >>= kFanOutShift;
    }
#else
    (void)values;
    (void)index;
#endif
}

} // namespace quelvor::display
