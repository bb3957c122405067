#pragma once
// The summaries that let long traces draw in time proportional to the
// picture's width: a MinMaxPyramid per (record, channel), whether the time
// axis never decreases, and the split of the last visible windows into pixel
// columns, each worked out on first use and then kept.
//
// Contract: invalidate() is called whenever samples or the time axis change
// (the plot pass does so when the record's SamplesGeneration moves, which
// every commit of a read raises). A change of an array's size or storage is
// noticed on its own, but values rewritten in the same storage are not:
// stale summaries draw a wrong envelope.

#include "quelvor/display/MinMaxPyramid.h"

#include "common/DrawingSurface.h"

#include <cstddef>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace quelvor::display {

class SampleSummaryCache
{
public:
    // The pyramid of `values`, the samples of channel `channel` of record
    // `record`. The reference stays valid until the next call or
    // invalidate().
    const MinMaxPyramid& channel(int record, int channel, std::span<const float> values);

    // Builds ahead, side by side on the processor's cores, the pyramids of
    // channels a pass is about to draw that are missing or stale: the first
    // picture of a long record would otherwise wait for them one by one.
    struct Wanted
    {
        int record;
        int channel;
        std::span<const float> values;
    };
    void prepareChannels(const std::vector<Wanted>& wanted);

    // True when no element of axis[first..last] is smaller than the one
    // before it (and none is NaN). Judged over the samples drawn: a reader
    // leaves element 0 at 0, above the negative times before the trigger.
    bool isNonDecreasing(const record::TimeAxis& axis, int first, int last);

    // The samples first..last split into runs that share a pixel column of
    // the surface at its present scale (pixelColumnRuns over the time axis).
    // id changes whenever the runs are worked out afresh. The reference stays
    // valid until the next call or invalidate().
    struct PixelRuns
    {
        std::vector<int> starts;
        unsigned id = 0;
    };
    const PixelRuns& pixelRuns(const common::DrawingSurface& surface, const record::TimeAxis& axis,
                               int first, int last);

    void invalidate();
    // Counts the calls of invalidate(), so that holders of other derived data
    // know when to drop it.
    unsigned generation() const { return generation_; }

private:
    struct Entry
    {
        const float* data = nullptr;
        std::size_t size = 0;
        MinMaxPyramid pyramid;
    };
    std::map<std::pair<int, int>, Entry> channels_;
    const float* axisData_ = nullptr;
    std::size_t axisSize_ = 0;
    bool axisKnown_ = false;
    // Each i whose pair (i - 1, i) falls or holds a NaN, ascending.
    std::vector<std::size_t> axisBreaks_;
    unsigned generation_ = 0;

    // The runs of the last few pictures (plot and time scale), newest first.
    struct RunsKey
    {
        const float* axis = nullptr;
        std::size_t axisSize = 0;
        int first = 0;
        int last = 0;
        double left = 0;
        double width = 0;
        int deviceWidth = 0;
        bool operator==(const RunsKey&) const = default;
    };
    std::vector<std::pair<RunsKey, PixelRuns>> runs_;
    unsigned nextRunsId_ = 1;
};

} // namespace quelvor::display
