#pragma once
// A summary of one channel's samples that answers, for any run of samples,
// the smallest and largest value and two facts about neighbouring pairs, in
// time that grows with the logarithm of the run instead of its length. The
// envelope drawing of long traces asks it once per pixel column.
//
// The pyramid holds only summaries: every query is given the same values it
// was built from (they are not kept, so that a record's arrays can move).
// Values changed after building make its answers wrong; rebuild it then.

#include <algorithm>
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
    // Mostly the coarse levels are read (small enough to stay in the caches);
    // the samples only near the run's ends, where a block reaching over an end
    // is not settled.
    template <typename Settled>
    RunSummary summarize(std::span<const float> values, int first, int last, Settled settled,
                         const RunSummary& with = nothing()) const;

    // The summary of no value at all; `with` above adds the run to another
    // summary (of values the caller has taken already).
    static RunSummary nothing() { return {kInf, -kInf, kInf, -kInf, true}; }

    // The levels, for callers that take many runs in order: the blocks of
    // level l hold 1 << blockShift(l) pair starts each; block k summarises
    // the values v[i] and the pairs (v[i], v[i + 1]) for the pair starts i in
    // k << shift .. ((k + 1) << shift) - 1 that exist (up to size() - 2).
    // Require 0 <= level < levels() and k < blocks(level).
    int levels() const { return static_cast<int>(levels_.size()); }
    static int blockShift(int level) { return shiftOf(level); }
    std::size_t blocks(int level) const
    {
        const std::size_t shift = static_cast<std::size_t>(shiftOf(level));
        return (pairStarts() + (std::size_t{1} << shift) - 1) >> shift;
    }
    RunSummary blockSummary(int level, std::size_t k) const { return summaryOf(block(level, k)); }

    // Asks the processor to start loading what summarize(values, first, last)
    // and a look at the run's first and last values read first, so that runs
    // taken in order do not each wait for memory: long records are far larger
    // than the caches.
    void prefetch(std::span<const float> values, int first, int last) const;

private:
    // Summary of a block's values and of the pairs that start in it; all NaN
    // when one of those values is not finite.
    struct Block
    {
        float minValue;
        float maxValue;
        float minPairMax;
        float maxPairMin;
    };
    // levels_[0]: blocks of kBaseBlock pair starts; each further level groups
    // kFanOut blocks of the one below. The kFanOut children of a block are
    // stored together in one cache line, so going down a level costs one
    // line.
    static constexpr int kBaseShift = 4;   // 16 pair starts
    static constexpr int kFanOutShift = 2; // 4 blocks
    static constexpr std::size_t kFanOut = std::size_t{1} << kFanOutShift;
    struct alignas(64) Group
    {
        Block blocks[kFanOut];
    };

    static constexpr float kInf = std::numeric_limits<float>::infinity();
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

    static int shiftOf(int level) { return kBaseShift + level * kFanOutShift; }
    std::size_t pairStarts() const { return size_ > 0 ? size_ - 1 : 0; }
    const Block& block(int level, std::size_t index) const
    {
        return levels_[static_cast<std::size_t>(level)][index >> kFanOutShift]
            .blocks[index & (kFanOut - 1)];
    }
    // The coarsest level with a whole block among the pair starts
    // first..end - 1, or -1 when there is none.
    int coreLevel(std::size_t first, std::size_t end) const;

    std::size_t size_ = 0;
    std::vector<std::vector<Group>> levels_;
};

// The pair starts first..last - 1 and the value v[last]:
//   1. runs without a whole base block inside: every sample;
//   2. the core: the whole blocks of the coarsest level that has any inside
//      the run (at most 2 x kFanOut - 2, side by side);
//   3. what is left at either end lies inside one block of that level, the
//      block reaching over the end. Level by level downwards, alternating
//      between the ends: a reaching block that is settled against the
//      summary so far ends the work at that end; otherwise its children
//      inside the run are added and the child reaching over the end goes on,
//      down to the samples of a base block;
//   4. the last value, unless the block that ended the work at the last end
//      holds it, or the block holding it is settled.
template <typename Settled>
RunSummary MinMaxPyramid::summarize(std::span<const float> values, int first, int last,
                                    Settled settled, const RunSummary& with) const
{
    RunSummary s = with;
    const auto lo = static_cast<std::size_t>(first);
    const auto end = static_cast<std::size_t>(last); // one past the last pair start
    auto isSettled = [&](const Block& b) {
        const RunSummary bound = summaryOf(b);
        return s.finite && bound.finite && settled(static_cast<const RunSummary&>(s), bound);
    };
    const int top = coreLevel(lo, end);
    if (top < 0) {
        for (std::size_t i = lo; i < end; ++i)
            addPairStart(s, values[i], values[i + 1]);
        addValue(s, values[end]);
        return s;
    }
    const int shift = shiftOf(top);
    const std::size_t kLo = (lo + (std::size_t{1} << shift) - 1) >> shift;
    const std::size_t kHi = end >> shift;
    for (std::size_t k = kLo; k < kHi; ++k)
        addBlock(s, block(top, k));
    struct End
    {
        std::size_t block;
        bool open;
    };
    End ends[2] = {{kLo - 1, lo < (kLo << shift)}, {kHi, (kHi << shift) < end}};
    // The block reaching over the last end holds v[last] as well, unless the
    // run ends with the array.
    const bool lastInBlocks = end < pairStarts();
    bool lastTaken = false;
    for (int level = top; level >= 0 && s.finite && (ends[0].open || ends[1].open); --level) {
        const int levelShift = shiftOf(level);
        for (End& e : ends) {
            if (!e.open)
                continue;
            const bool lastEnd = &e == &ends[1];
            e.open = false;
            if (isSettled(block(level, e.block))) {
                lastTaken = lastTaken || (lastEnd && lastInBlocks);
                continue;
            }
            const std::size_t from = std::max(lo, e.block << levelShift);
            const std::size_t to = std::min(end, (e.block + 1) << levelShift);
            if (level == 0) {
                for (std::size_t i = from; i < to; ++i)
                    addPairStart(s, values[i], values[i + 1]);
                if (lastEnd) {
                    addValue(s, values[end]);
                    lastTaken = true;
                }
                continue;
            }
            const std::size_t parent = e.block;
            const int childShift = levelShift - kFanOutShift;
            const Group& children = levels_[static_cast<std::size_t>(level - 1)][parent];
            for (std::size_t j = 0; j < kFanOut; ++j) {
                const std::size_t child = (parent << kFanOutShift) + j;
                const std::size_t childFrom = child << childShift;
                const std::size_t childTo = (child + 1) << childShift;
                if (childTo <= from || childFrom >= to)
                    continue;
                if (from <= childFrom && childTo <= to) {
                    addBlock(s, children.blocks[j]);
                } else {
                    e.block = child;
                    e.open = true;
                }
            }
        }
    }
    if (!lastTaken && !(lastInBlocks && isSettled(block(top, end >> shift))))
        addValue(s, values[end]);
    return s;
}

} // namespace quelvor::display
