#pragma once
// A summary of one channel's samples that answers, for any run of samples,
// the smallest and largest value and two facts about neighbouring pairs, in
// time that does not grow with the run's length. The envelope drawing of
// long traces asks it once per pixel column.
//
// Three layers over blocks of kBlock pair starts: the blocks themselves; per
// block, the blocks from the start of its span (kSpan blocks) up to it and
// from it to the span's end; and, per power of two, every row of that many
// spans side by side. A run is then its whole spans (two looks), the blocks
// before and after them within their spans (one look each) and at most a
// block's worth of samples at either end, read only when the caller cannot
// tell that they change nothing. So a query reads a handful of cache lines,
// and runs taken in order read them in order.
//
// It holds only summaries: every query is given the same values it was built
// from (they are not kept, so that a record's arrays can move). Values
// changed after building make its answers wrong; rebuild it then.

#include "quelvor/record/SampleStorage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace quelvor::display {

// Over the values v[first..last] and the pairs (v[i], v[i + 1]) with
// first <= i < last.
struct RunSummary
{
    float minValue = 0;
    float maxValue = 0;
    // Smallest of the pairs' larger values and largest of their smaller
    // values; +inf and -inf when the run has no pair (first == last).
    float minPairMax = 0;
    float maxPairMin = 0;
    // False when a value of the run is NaN or infinite; the other fields are
    // then meaningless.
    bool finite = true;
};

class MinMaxPyramid
{
public:
    MinMaxPyramid() = default;
    explicit MinMaxPyramid(std::span<const float> values);

    // The same built in parts, for building one long channel on several
    // cores: startBuild, then buildBlocks over ranges that together cover
    // 0 .. blockCount() - 1 (apart ranges may run side by side), then
    // finishBuild.
    void startBuild(std::size_t size);
    std::size_t blockCount() const { return blocks_.size(); }
    void buildBlocks(std::span<const float> values, std::size_t kFrom, std::size_t kTo);
    void finishBuild();

    // Number of values it was built from.
    std::size_t size() const { return size_; }

    // Requires 0 <= first <= last < size() and `values` the values it was built
    // from. Exact.
    RunSummary summarize(std::span<const float> values, int first, int last) const;

    // The same, for a caller that needs less than the exact values: wherever
    // settled(soFar, bound) is true, a part of the run is left out, `bound`
    // being the summary of a block that holds that part (all of the part's
    // values and pairs, and maybe more) and `soFar` the summary of the rest
    // taken so far (both finite). The predicate must answer true only when
    // adding any such part cannot change what the caller reads from the
    // result, however the run's other parts turn out. `finite` stays exact.
    // Only the samples at the run's ends are ever left out.
    template <typename Settled>
    RunSummary summarize(std::span<const float> values, int first, int last, Settled settled,
                         const RunSummary& with = nothing()) const;

    // The summary of no value at all; `with` above adds the run to another
    // summary (of values the caller has taken already).
    static RunSummary nothing() { return {kInf, -kInf, kInf, -kInf, true}; }

    // Asks the processor to start loading what summarize(values, first, last)
    // reads, so that runs taken in order do not each wait for memory: long
    // records are far larger than the caches.
    void prefetch(std::span<const float> values, int first, int last) const;

private:
    // Summary of a block's values and of the pairs that start in it; all NaN
    // when one of those values (or the value after its last pair) is not
    // finite.
    struct Block
    {
        float minValue;
        float maxValue;
        float minPairMax;
        float maxPairMin;
    };
    static constexpr int kBlockShift = 6; // 64 pair starts
    static constexpr std::size_t kBlock = std::size_t{1} << kBlockShift;
    static constexpr int kSpanShift = 4; // 16 blocks
    static constexpr std::size_t kSpan = std::size_t{1} << kSpanShift;

    static constexpr float kInf = std::numeric_limits<float>::infinity();
    static Block blockOf(const RunSummary& s)
    {
        constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
        return s.finite ? Block{s.minValue, s.maxValue, s.minPairMax, s.maxPairMin}
                        : Block{kNaN, kNaN, kNaN, kNaN};
    }
    static RunSummary summaryOf(const Block& b)
    {
        return {b.minValue, b.maxValue, b.minPairMax, b.maxPairMin, !std::isnan(b.minValue)};
    }
    // Value v[i] and the pair (v[i], v[i + 1]).
    static void addPairStart(RunSummary& s, float v, float next)
    {
        if (!std::isfinite(v) || !std::isfinite(next))
            s.finite = false;
        s.minValue = std::min(s.minValue, v);
        s.maxValue = std::max(s.maxValue, v);
        s.minPairMax = std::min(s.minPairMax, std::max(v, next));
        s.maxPairMin = std::max(s.maxPairMin, std::min(v, next));
    }
    static void addValue(RunSummary& s, float v)
    {
        if (!std::isfinite(v))
            s.finite = false;
        s.minValue = std::min(s.minValue, v);
        s.maxValue = std::max(s.maxValue, v);
    }
    static void addBlock(RunSummary& s, const Block& b)
    {
        s.finite = s.finite && !std::isnan(b.minValue);
        s.minValue = std::min(s.minValue, b.minValue);
        s.maxValue = std::max(s.maxValue, b.maxValue);
        s.minPairMax = std::min(s.minPairMax, b.minPairMax);
        s.maxPairMin = std::max(s.maxPairMin, b.maxPairMin);
    }
    // The summary of a whole block: its kBlock pair starts from v[0].
    static Block wholeBlock(const float* v);
    // The whole blocks kLo..kHi - 1.
    void addBlocks(RunSummary& s, std::size_t kLo, std::size_t kHi) const;

    std::size_t pairStarts() const { return size_ > 0 ? size_ - 1 : 0; }

    // What a run reads near block k, side by side: neighbouring pixel columns
    // share these lines.
    struct BlockEntry
    {
        Block block;
        Block fromSpanStart; // blocks from the start of k's span up to k
        Block toSpanEnd;     // blocks from k up to the end of its span
    };

    std::size_t size_ = 0;
    record::SampleVector<BlockEntry> blocks_; // as long as the samples: kept apart, like them
    std::vector<std::vector<Block>> spans_;   // spans_[j][s]: spans s .. s + 2^j - 1
};

// The pair starts first..last - 1 and the value v[last]: short runs sample by
// sample; otherwise the whole blocks inside the run, then the samples left at
// either end, each part unless the block holding it is settled.
template <typename Settled>
RunSummary MinMaxPyramid::summarize(std::span<const float> values, int first, int last,
                                    Settled settled, const RunSummary& with) const
{
    RunSummary s = with;
    const auto lo = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(last); // one past the last pair start
    if (end - lo < 2 * kBlock) {
        for (std::size_t i = lo; i < end; ++i)
            addPairStart(s, values[i], values[i + 1]);
        addValue(s, values[end]);
        return s;
    }
    const std::size_t kLo = (lo + kBlock - 1) >> kBlockShift;
    const std::size_t kHi = end >> kBlockShift;
    addBlocks(s, kLo, kHi);
    auto isSettled = [&](const Block& b) {
        const RunSummary bound = summaryOf(b);
        return s.finite && bound.finite && settled(static_cast<const RunSummary&>(s), bound);
    };
    // Left: pair starts lo .. kLo·kBlock - 1, all in block kLo - 1.
    if (lo < (kLo << kBlockShift) && !isSettled(blocks_[kLo - 1].block)) {
        for (std::size_t i = lo; i < (kLo << kBlockShift); ++i)
            addPairStart(s, values[i], values[i + 1]);
    }
    // Right: pair starts kHi·kBlock .. end - 1 and v[end], all in block kHi
    // unless the run ends with the array (v[end] then starts no pair).
    const std::size_t from = kHi << kBlockShift;
    const bool endInBlock = end < pairStarts();
    if (from < end || endInBlock) {
        if (!isSettled(blocks_[kHi].block)) {
            for (std::size_t i = from; i < end; ++i)
                addPairStart(s, values[i], values[i + 1]);
            addValue(s, values[end]);
        } else if (!endInBlock) {
            addValue(s, values[end]);
        }
    } else {
        addValue(s, values[end]);
    }
    return s;
}

} // namespace quelvor::display
