#include "quelvor/display/MinMaxPyramid.h"

namespace quelvor::display {

namespace {

// Two summaries together; not finite when either is not.
template <typename Block>
Block combined(const Block& a, const Block& b)
{
    if (std::isnan(a.minValue) || std::isnan(b.minValue))
        return a.minValue != a.minValue ? a : b;
    return {std::min(a.minValue, b.minValue), std::max(a.maxValue, b.maxValue),
            std::min(a.minPairMax, b.minPairMax), std::max(a.maxPairMin, b.maxPairMin)};
}

} // namespace

MinMaxPyramid::MinMaxPyramid(std::span<const float> values) : size_(values.size())
{
    // Pair starts are 0 .. size - 2: a block summarises its values and the
    // pairs that begin in it; the last block and the last span may be short.
    const std::size_t starts = pairStarts();
    const std::size_t count = (starts + kBlock - 1) >> kBlockShift;
    blocks_.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        RunSummary s = nothing();
        const std::size_t to = std::min(starts, (k + 1) << kBlockShift);
        for (std::size_t i = k << kBlockShift; i < to; ++i)
            addPairStart(s, values[i], values[i + 1]);
        blocks_[k].block = blockOf(s);
    }

    const std::size_t spanCount = (count + kSpan - 1) >> kSpanShift;
    std::vector<Block> single(spanCount);
    for (std::size_t sp = 0; sp < spanCount; ++sp) {
        const std::size_t a = sp << kSpanShift;
        const std::size_t b = std::min(count, a + kSpan);
        blocks_[a].fromSpanStart = blocks_[a].block;
        for (std::size_t k = a + 1; k < b; ++k)
            blocks_[k].fromSpanStart = combined(blocks_[k - 1].fromSpanStart, blocks_[k].block);
        blocks_[b - 1].toSpanEnd = blocks_[b - 1].block;
        for (std::size_t k = b - 1; k > a; --k)
            blocks_[k - 1].toSpanEnd = combined(blocks_[k - 1].block, blocks_[k].toSpanEnd);
        single[sp] = blocks_[b - 1].fromSpanStart;
    }
    if (spanCount == 0)
        return;
    spans_.push_back(std::move(single));
    for (std::size_t width = 2; width <= spanCount; width *= 2) {
        const std::vector<Block>& half = spans_.back();
        std::vector<Block> row(spanCount - width + 1);
        for (std::size_t k = 0; k < row.size(); ++k)
            row[k] = combined(half[k], half[k + width / 2]);
        spans_.push_back(std::move(row));
    }
}

void MinMaxPyramid::addBlocks(RunSummary& s, std::size_t kLo, std::size_t kHi) const
{
    const std::size_t sLo = (kLo + kSpan - 1) >> kSpanShift;
    const std::size_t sHi = kHi >> kSpanShift;
    if (sLo < sHi) {
        if (kLo < (sLo << kSpanShift))
            addBlock(s, blocks_[kLo].toSpanEnd);
        const auto j = static_cast<std::size_t>(std::bit_width(sHi - sLo)) - 1;
        const std::vector<Block>& row = spans_[j];
        addBlock(s, row[sLo]);
        addBlock(s, row[sHi - (std::size_t{1} << j)]);
        if ((sHi << kSpanShift) < kHi)
            addBlock(s, blocks_[kHi - 1].fromSpanStart);
    } else if ((kLo >> kSpanShift) != ((kHi - 1) >> kSpanShift)) {
        addBlock(s, blocks_[kLo].toSpanEnd);
        addBlock(s, blocks_[kHi - 1].fromSpanStart);
    } else {
        for (std::size_t k = kLo; k < kHi; ++k)
            addBlock(s, blocks_[k].block);
    }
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
    if (end - lo < 2 * kBlock)
        return;
    const std::size_t kLo = (lo + kBlock - 1) >> kBlockShift;
    const std::size_t kHi = end >> kBlockShift;
    __builtin_prefetch(&blocks_[kLo - 1]);
    if (kHi < blocks_.size())
        __builtin_prefetch(&blocks_[kHi]);
    __builtin_prefetch(&blocks_[kLo].toSpanEnd);
    __builtin_prefetch(&blocks_[kHi - 1]);
    const std::size_t sLo = (kLo + kSpan - 1) >> kSpanShift;
    const std::size_t sHi = kHi >> kSpanShift;
    if (sLo < sHi) {
        const auto j = static_cast<std::size_t>(std::bit_width(sHi - sLo)) - 1;
        __builtin_prefetch(&spans_[j][sLo]);
        __builtin_prefetch(&spans_[j][sHi - (std::size_t{1} << j)]);
    }
#else
    (void)values;
    (void)first;
    (void)last;
#endif
}

} // namespace quelvor::display
