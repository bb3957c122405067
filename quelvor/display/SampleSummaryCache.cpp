/*
 * Keeps what is derived from the sample arrays, so that repeated drawing need not scan them again.
 * A pyramid is recognised by the address and length of its samples, the axis breaks by those of
 * the axis, and the pixel runs by axis, sample range and horizontal scale. prepareChannels() fills
 * the same map that channel() reads, so it helps only when called first; whatever it leaves out,
 * channel() builds on demand.
 */
#include "quelvor/display/SampleSummaryCache.h"

#include "quelvor/display/PixelColumns.h"
#include "quelvor/record/SampleStorage.h"

#include "common/WorkerPool.h"

#include <algorithm>

namespace quelvor::display {

const MinMaxPyramid& SampleSummaryCache::channel(int record, int channel,
                                                 std::span<const float> values)
{
    Entry& e = channels_[{record, channel}];
    // A new entry has a null address and size 0, so the first call with samples builds here. The
    // address is kept only for this comparison and is never read through.
    if (e.data != values.data() || e.size != values.size() || e.pyramid.size() != values.size()) {
        e.pyramid = MinMaxPyramid(values);
        e.data = values.data();
        e.size = values.size();
    }
    return e.pyramid;
}

void SampleSummaryCache::prepareChannels(const std::vector<Wanted>& wanted)
{
    std::vector<const Wanted*> missing;
    std::size_t values = 0;
    for (const Wanted& w : wanted) {
        const auto found = channels_.find({w.record, w.channel});
        const bool current = found != channels_.end() && found->second.data == w.values.data() &&
                             found->second.size == w.values.size() &&
                             found->second.pyramid.size() == w.values.size();
        // A channel wanted twice is listed once, as both would end in the same map entry.
        if (!current && std::none_of(missing.begin(), missing.end(), [&](const Wanted* m) {
                return m->record == w.record && m->channel == w.channel;
            })) {
            missing.push_back(&w);
            values += w.values.size();
        }
    }
    // Short records build on first use in no time.
    constexpr std::size_t kWorthThreads = std::size_t{1} << 20;
    // A lone missing channel, fewer than 1,048,576 values in all, or a pool without threads is
    // left to channel().
    if (missing.size() < 2 || values < kWorthThreads || common::WorkerPool::shared().threads() == 0)
        return;
    // Each channel in parts, so that the cores share the work evenly
    // whatever the number of channels.
    constexpr std::size_t kPartBlocks = 2048;
    std::vector<MinMaxPyramid> built(missing.size());
    struct Part
    {
        std::size_t channel;
        std::size_t from;
        std::size_t to;
    };
    std::vector<Part> parts;
    // A channel of 5000 blocks gives the parts 0 to 2048, 2048 to 4096 and 4096 to 5000, each
    // starting where the one before ends.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        built[i].startBuild(missing[i]->values.size());
        for (std::size_t k = 0; k < built[i].blockCount(); k += kPartBlocks)
            parts.push_back({i, k, std::min(built[i].blockCount(), k + kPartBlocks)});
    }
    common::WorkerPool& pool = common::WorkerPool::shared();
    pool.forEach(parts.size(), [&](std::size_t p) {
        built[parts[p].channel].buildBlocks(missing[parts[p].channel]->values, parts[p].from,
                                            parts[p].to);
    });
    // A pass of its own, since the parts of one channel may have run on several threads and in any
    // order.
    pool.forEach(missing.size(), [&](std::size_t i) { built[i].finishBuild(); });
    // The map is changed on the calling thread alone, after the parallel passes; these work on the
    // local vector.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        Entry& e = channels_[{missing[i]->record, missing[i]->channel}];
        e.pyramid = std::move(built[i]);
        e.data = missing[i]->values.data();
        e.size = missing[i]->values.size();
    }
}

bool SampleSummaryCache::isNonDecreasing(const record::TimeAxis& axis, int first, int last)
{
    if (!axisKnown_ || axisData_ != axis.data() || axisSize_ != axis.size()) {
        // Once per axis: where it falls, so that any range is judged at once.
        axisBreaks_.clear();
        for (std::size_t i = 0; i < axis.size(); ++i) {
            // Only a NaN differs from itself. It spoils the pair before it and the pair after it,
            // so both are noted. The axis 0, -2, -1, NaN, 1 gives the breaks 1, 3 and 4: samples
            // 1..2 pass, as the next break after 1 is 3, while 0..2 fail at break 1.
            if (axis[i] != axis[i]) {
                if (i > 0)
                    axisBreaks_.push_back(i);
                axisBreaks_.push_back(i + 1);
            } else if (i > 0 && axis[i] < axis[i - 1]) {
                axisBreaks_.push_back(i);
            }
        }
        // Two NaNs in a row note the index between them twice; the list is ascending, so the
        // duplicates are neighbours.
        axisBreaks_.erase(std::unique(axisBreaks_.begin(), axisBreaks_.end()), axisBreaks_.end());
        axisData_ = axis.data();
        axisSize_ = axis.size();
        axisKnown_ = true;
    }
    if (first < 0 || last < first || static_cast<std::size_t>(last) >= axis.size())
        return false;
    // The search below looks only past first, so a range of one NaN sample would pass without this
    // test.
    if (axis[static_cast<std::size_t>(first)] != axis[static_cast<std::size_t>(first)])
        return false;
    // A break at i spoils the range when first < i <= last.
    const auto next =
        std::upper_bound(axisBreaks_.begin(), axisBreaks_.end(), static_cast<std::size_t>(first));
    return next == axisBreaks_.end() || *next > static_cast<std::size_t>(last);
}

const SampleSummaryCache::PixelRuns&
SampleSummaryCache::pixelRuns(const common::DrawingSurface& surface, const record::TimeAxis& axis,
                              int first, int last)
{
    constexpr std::size_t kKept = 4;
    const RunsKey key{axis.data(),          axis.size(),          first, last, surface.scaleLeft(),
                      surface.scaleWidth(), surface.deviceWidth()};
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].first == key) {
            // Moves the hit to the front and keeps the order of the others: a hit on C turns A B C
            // D into C A B D. The last entry is thus the one unused for longest, and the one
            // dropped when a fifth is needed.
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
    // A hit keeps its id, and invalidate() does not reset the counter, so runs worked out later do
    // not take the id of dropped ones until the counter wraps.
    runs.id = nextRunsId_++;
    if (runs_.size() == kKept)
        runs_.pop_back();
    runs_.insert(runs_.begin(), {key, std::move(runs)});
    return runs_.front().second;
}

void SampleSummaryCache::invalidate()
{
    runs_.clear();
    const bool held = !channels_.empty();
    channels_.clear();
    axisKnown_ = false;
    // Raised even when nothing was held here, because others compare it to judge their own data.
    ++generation_;
    if (held)
        record::returnFreedMemory();
}

} // namespace quelvor::display
