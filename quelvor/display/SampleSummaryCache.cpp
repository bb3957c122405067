#include "quelvor/display/SampleSummaryCache.h"

#include "quelvor/display/PixelColumns.h"

#include <algorithm>

namespace quelvor::display {

const MinMaxPyramid& SampleSummaryCache::channel(int record, int channel,
                                                 std::span<const float> values)
{
    Entry& e = channels_[{record, channel}];
    if (e.data != values.data() || e.size != values.size() || e.pyramid.size() != values.size()) {
        e.pyramid = MinMaxPyramid(values);
        e.data = values.data();
        e.size = values.size();
    }
    return e.pyramid;
}

bool SampleSummaryCache::isNonDecreasing(const std::vector<float>& axis)
{
    if (!axisKnown_ || axisData_ != axis.data() || axisSize_ != axis.size()) {
        bool ok = true;
        for (std::size_t i = 0; i < axis.size() && ok; ++i)
            ok = axis[i] == axis[i] && (i == 0 || !(axis[i] < axis[i - 1]));
        axisNonDecreasing_ = ok;
        axisData_ = axis.data();
        axisSize_ = axis.size();
        axisKnown_ = true;
    }
    return axisNonDecreasing_;
}

const SampleSummaryCache::PixelRuns&
SampleSummaryCache::pixelRuns(const common::DrawingSurface& surface, const std::vector<float>& axis,
                              int first, int last)
{
    constexpr std::size_t kKept = 4;
    const RunsKey key{axis.data(),          axis.size(),          first, last, surface.scaleLeft(),
                      surface.scaleWidth(), surface.deviceWidth()};
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].first == key) {
            std::rotate(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(i),
                        runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return runs_.front().second;
        }
    }
    PixelRuns runs;
    runs.starts = pixelColumnRuns(
        surface, first, last,
        [&](int s) { return static_cast<double>(axis[static_cast<std::size_t>(s)]); },
        [&](int s) {
    // A long axis is far larger than the caches.
#if defined(__GNUC__)
            __builtin_prefetch(axis.data() + s);
#else
            (void)s;
#endif
        });
    runs.id = nextRunsId_++;
    if (runs_.size() == kKept)
        runs_.pop_back();
    runs_.insert(runs_.begin(), {key, std::move(runs)});
    return runs_.front().second;
}

void SampleSummaryCache::invalidate()
{
    runs_.clear();
    channels_.clear();
    axisKnown_ = false;
    ++generation_;
}

} // namespace quelvor::display
