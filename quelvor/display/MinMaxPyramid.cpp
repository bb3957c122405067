#include "quelvor/display/MinMaxPyramid.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

MinMaxPyramid::MinMaxPyramid(std::span<const float> values)
{
    startBuild(values.size());
    buildBlocks(values, 0, blockCount());
    finishBuild();
}

void MinMaxPyramid::startBuild(std::size_t size)
{
    size_ = size;
    // Pair starts are 0 .. size - 2: a block summarises its values and the
    // pairs that begin in it; the last block and the last span may be short.
    blocks_.clear();
    blocks_.resize((pairStarts() + kBlock - 1) >> kBlockShift);
    spans_.clear();
}

void MinMaxPyramid::buildBlocks(std::span<const float> values, std::size_t kFrom, std::size_t kTo)
{
    const std::size_t starts = pairStarts();
    for (std::size_t k = kFrom; k < kTo; ++k) {
        const std::size_t from = k << kBlockShift;
        const std::size_t to = std::min(starts, (k + 1) << kBlockShift);
        if (to - from == kBlock) {
            blocks_[k].block = wholeBlock(values.data() + from);
            continue;
        }
        RunSummary s = nothing();
        for (std::size_t i = from; i < to; ++i)
            addPairStart(s, values[i], values[i + 1]);
        blocks_[k].block = blockOf(s);
    }
}

void MinMaxPyramid::finishBuild()
{
    const std::size_t count = blocks_.size();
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

// Building reads every sample of a long record once: the block's pairs go
// four at a time, lane by lane as addPairStart takes them (MINPS and MAXPS
// give x < y ? x : y and x > y ? x : y, std::min and std::max to the
// operand), and the lanes are put together at the end. Only a zero's sign
// can come out otherwise than one by one: -0 and +0 are equal to every
// comparison here.
MinMaxPyramid::Block MinMaxPyramid::wholeBlock(const float* v)
{
#if defined(__SSE2__)
    const __m128 inf = _mm_set1_ps(kInf);
    __m128 lowest = inf, highest = _mm_sub_ps(_mm_setzero_ps(), inf);
    __m128 lowestHigh = inf, highestLow = highest;
    __m128 spoilt = _mm_setzero_ps(); // NaN in a lane that met a value not finite
    for (std::size_t i = 0; i < kBlock; i += 4) {
        const __m128 a = _mm_loadu_ps(v + i);
        const __m128 b = _mm_loadu_ps(v + i + 1);
        spoilt = _mm_add_ps(spoilt, _mm_sub_ps(a, a)); // a - a: 0, or NaN when not finite
        lowest = _mm_min_ps(a, lowest);
        highest = _mm_max_ps(a, highest);
        lowestHigh = _mm_min_ps(_mm_max_ps(b, a), lowestHigh); // std::max(a, b)
        highestLow = _mm_max_ps(_mm_min_ps(b, a), highestLow); // std::min(a, b)
    }
    alignas(16) float lo[4], hi[4], loHigh[4], hiLow[4], bad[4];
    _mm_store_ps(lo, lowest);
    _mm_store_ps(hi, highest);
    _mm_store_ps(loHigh, lowestHigh);
    _mm_store_ps(hiLow, highestLow);
    _mm_store_ps(bad, spoilt);
    const float last = v[kBlock]; // the value after the last pair
    if (bad[0] != 0 || bad[1] != 0 || bad[2] != 0 || bad[3] != 0 || !std::isfinite(last)) {
        constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
        return {kNaN, kNaN, kNaN, kNaN};
    }
    Block b{lo[0], hi[0], loHigh[0], hiLow[0]};
    for (int k = 1; k < 4; ++k) {
        b.minValue = std::min(b.minValue, lo[k]);
        b.maxValue = std::max(b.maxValue, hi[k]);
        b.minPairMax = std::min(b.minPairMax, loHigh[k]);
        b.maxPairMin = std::max(b.maxPairMin, hiLow[k]);
    }
    return b;
#else
    RunSummary s = nothing();
    for (std::size_t i = 0; i < kBlock; ++i)
        addPairStart(s, v[i], v[i + 1]);
    return blockOf(s);
#endif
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
