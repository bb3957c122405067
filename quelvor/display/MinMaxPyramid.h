#pragma once
// A summary of one channel's samples that answers, for any run of samples,
// the smallest and largest value and two facts about neighbouring pairs, in
// time that grows with the logarithm of the run instead of its length. The
// envelope drawing of long traces asks it once per pixel column.
//
// The pyramid holds only summaries: every query is given the same values it
// was built from (they are not kept, so that a record's arrays can move).
// Values changed after building make its answers wrong; rebuild it then.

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
    // from.
    RunSummary summarize(std::span<const float> values, int first, int last) const;

    // Asks the processor to start loading what summarize() will read around
    // `index` (a run's end), so that runs taken in order do not each wait for
    // memory: long records are far larger than the caches.
    void prefetch(std::span<const float> values, int index) const;

private:
    struct Block
    {
        float minValue;
        float maxValue;
        float minPairMax;
        float maxPairMin;
        bool finite;
    };
    // levels_[0]: blocks of kBaseBlock pair starts; each further level groups
    // kFanOut blocks of the one below.
    static constexpr int kBaseShift = 4;   // 16 pair starts
    static constexpr int kFanOutShift = 2; // 4 blocks
    static constexpr int kBaseBlock = 1 << kBaseShift;
    static constexpr int kFanOut = 1 << kFanOutShift;

    std::size_t size_ = 0;
    std::vector<std::vector<Block>> levels_;
};

} // namespace quelvor::display
