#include "quelvor/display/TimeScales.h"

#include "quelvor/display/PixelColumns.h"
#include "quelvor/display/PlotGeometry.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <cmath>

namespace quelvor::display {

using common::DrawingSurface;

namespace {

// Where the milliseconds scale lies in the picture's 0..400.
constexpr double kMsBaseline = 0;

double timeOf(const record::RecordState& record, long long sample)
{
    if (sample < 0 || sample > 2147483647LL)
        throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
    return record::sampleAt(record.SampleTimeAxis, static_cast<int>(sample));
}

template <typename F>
void ignoringFailure(F&& step)
{
    try {
        step();
    } catch (const common::RuntimeException&) {
        // The cycles scale leaves out what it cannot draw.
    }
}

// More samples than pixel columns, in arrays that hold them, on a time axis
// that does not go back, with a pen the per-column drawing reproduces.
bool perColumn(const DrawingSurface& scale, const record::RecordState& record,
               const SampleRange& range, SampleSummaryCache& cache, TraceRendering rendering)
{
    const std::vector<float>& axis = record.SampleTimeAxis;
    if (rendering != TraceRendering::Auto || range.step != 1 || range.first < 0 ||
        range.first > range.last || range.last >= static_cast<int>(axis.size()))
        return false;
    if (scale.drawMode() != common::DrawMode::CopyPen ||
        (scale.drawStyle() != common::DrawStyle::Solid &&
         scale.drawStyle() != common::DrawStyle::InsideSolid))
        return false;
    const double columns =
        std::abs(pixelColumn(scale, axis[static_cast<std::size_t>(range.last)]) -
                 pixelColumn(scale, axis[static_cast<std::size_t>(range.first)])) +
        1;
    if (!(range.last - range.first + 1 > columns))
        return false;
    return cache.isNonDecreasing(axis);
}

// The first sample s >= from with s - zero = residue (mod period).
long long firstWithResidue(long long from, long long zero, long long residue, long long period)
{
    const long long r = (((from - zero - residue) % period) + period) % period;
    return r == 0 ? from : from + (period - r);
}

void cycleSample(DrawingSurface& scale, const record::RecordState& record, long long s, int zero,
                 int perCycle)
{
    const double x = timeOf(record, s);
    scale.line(x, 0, x, 100);
    const CycleMark mark = cycleMarkOf(static_cast<int>(s), zero, perCycle);
    switch (mark.kind) {
    case CycleMarkKind::Cycle:
        scale.line(x, 100, x, 400);
        scale.moveTo(x, 110);
        scale.print(common::printText(mark.cycle));
        break;
    case CycleMarkKind::HalfCycle:
        scale.line(x, 100, x, 175);
        scale.line(x, 225, x, 400);
        break;
    case CycleMarkKind::Sample:
        scale.line(x, 300, x, 400);
        break;
    }
}

void cyclesPerColumn(DrawingSurface& scale, const record::RecordState& record,
                     const SampleRange& range, int zero, int perCycle, SampleSummaryCache& cache)
{
    const std::vector<float>& axis = record.SampleTimeAxis;
    auto t = [&](long long s) { return static_cast<double>(axis[static_cast<std::size_t>(s)]); };
    const std::vector<int>& runs = cache.pixelRuns(scale, axis, range.first, range.last).starts;
    for (std::size_t c = 0; c + 1 < runs.size(); ++c) {
        const long long a = runs[c];
        const long long b = runs[c + 1] - 1;
        scale.line(t(a), 0, t(a), 100);
        if (perCycle > 0) {
            const long long boundary = firstWithResidue(a, zero, 0, perCycle);
            if (boundary <= b) {
                const double x = t(boundary);
                scale.line(x, 100, x, 400);
                scale.moveTo(x, 110);
                scale.print(common::printText((boundary - zero) / perCycle));
            }
            if (perCycle % 2 == 0) {
                const long long half = firstWithResidue(a, zero, perCycle / 2, perCycle);
                if (half <= b) {
                    scale.line(t(half), 100, t(half), 175);
                    scale.line(t(half), 225, t(half), 400);
                }
            }
        }
        // Of three neighbouring samples at most two are cycle or half-cycle
        // marks, so a plain tick, if the column has one, is among the first
        // three.
        for (long long s = a; s <= std::min(b, a + 2); ++s) {
            if (cycleMarkOf(static_cast<int>(s), zero, perCycle).kind == CycleMarkKind::Sample) {
                scale.line(t(s), 300, t(s), 400);
                break;
            }
        }
    }
}

void millisecondsPerColumn(DrawingSurface& scale, const record::RecordState& record,
                           const SampleRange& range, double b, SampleSummaryCache& cache)
{
    const std::vector<float>& axis = record.SampleTimeAxis;
    auto t = [&](long long s) { return static_cast<double>(axis[static_cast<std::size_t>(s)]); };
    const std::vector<int>& runs = cache.pixelRuns(scale, axis, range.first, range.last).starts;
    for (std::size_t c = 0; c + 1 < runs.size(); ++c)
        scale.line(t(runs[c]), b, t(runs[c]), b + 100);

    // The labelled samples first, first + 20, ... grouped by the column of
    // their whole millisecond.
    const long long first = firstWithResidue(range.first, 1, 0, 20);
    if (first > range.last)
        return;
    const int count = static_cast<int>((range.last - first) / 20 + 1);
    auto ms = [&](int j) { return std::floor(t(first + 20LL * j)); };
    const std::vector<int> groups = pixelColumnRuns(scale, 0, count - 1, ms);
    for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
        const double x = ms(groups[g]);
        scale.line(x, b + 100, x, b + 200);
        scale.moveTo(x, b + 200);
        scale.print(common::printText(static_cast<long long>(x)));
    }
}

} // namespace

void Draw_Time_Scale(DrawingSurface& scale, const record::RecordState& record,
                     const DisplayState& display, SampleSummaryCache& cache,
                     TraceRendering rendering)
{
    const SampleRange range = display.PlotRange;
    const int zero = record.OscFile[0].TimeZeroSample;
    const int perCycle = record.SamplesPerCycle;
    scale.setDrawWidth(1);
    ignoringFailure([&] {
        scale.setCurrentX(display.LabelLeft);
        scale.print("Cyc: ");
    });
    if (perColumn(scale, record, range, cache, rendering)) {
        cyclesPerColumn(scale, record, range, zero, perCycle, cache);
    } else {
        const long long step = std::max(1, range.step);
        for (long long s = range.first; s <= range.last; s += step)
            ignoringFailure([&] { cycleSample(scale, record, s, zero, perCycle); });
    }
    for (const double y : {0.0, 390.0})
        ignoringFailure(
            [&] { scale.line(timeOf(record, range.first), y, timeOf(record, range.last), y); });
}

void Draw_Time_Scale_Ms(DrawingSurface& scale, const record::RecordState& record,
                        const DisplayState& display, SampleSummaryCache& cache,
                        TraceRendering rendering)
{
    const SampleRange range = display.PlotRange;
    const double b = kMsBaseline;
    scale.setDrawWidth(2);
    scale.line(timeOf(record, range.first), b, timeOf(record, range.last), b);
    scale.setDrawWidth(1);
    scale.moveTo(display.LabelLeft, b + 200);
    scale.print("Ms:");
    if (perColumn(scale, record, range, cache, rendering)) {
        millisecondsPerColumn(scale, record, range, b, cache);
        return;
    }
    const long long step = std::max(1, range.step);
    for (long long s = range.first; s <= range.last; s += step) {
        const double x = timeOf(record, s);
        scale.line(x, b, x, b + 100);
        if (isMillisecondLabelSample(static_cast<int>(s))) {
            const double ms = std::floor(x);
            scale.line(ms, b + 100, ms, b + 200);
            scale.moveTo(ms, b + 200);
            scale.print(common::printText(static_cast<long long>(ms)));
        }
    }
}

} // namespace quelvor::display
