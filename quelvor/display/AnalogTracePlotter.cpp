#include "quelvor/display/AnalogTracePlotter.h"

#include "quelvor/display/PixelColumns.h"
#include "quelvor/record/RecordLength.h"
#include "quelvor/record/RecordModel.h"

#include "common/RuntimeError.h"
#include "common/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace quelvor::display {

using common::Color;
using common::DrawingSurface;

namespace {

const Color kMarkColor = Color::fromBgr(0xFF0000); // blue

// The pictures take single-precision coordinates.
double single(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

const record::Matrix<float>& samplesOf(const record::RecordState& record, int recordIndex)
{
    return record.OscFile[static_cast<std::size_t>(recordIndex)].AnalogSamples;
}

} // namespace

AnalogTracePlotter::AnalogTracePlotter(const record::RecordState& record,
                                       const PlotOptions& options, SampleSummaryCache& cache)
    : record_(record), options_(options), cache_(cache)
{
}

void AnalogTracePlotter::prepareTraces(const DrawingSurface& P,
                                       const std::vector<PlannedTrace>& traces, int firstSample,
                                       int lastSample, int sampleStep)
{
    if (rendering_ != TraceRendering::Auto || options_.mnuShowDataPoints)
        return;
    std::vector<SampleSummaryCache::Wanted> wanted;
    std::vector<const PlannedTrace*> plannedOf;
    for (int recordIndex = 0; recordIndex < 2; ++recordIndex) {
        if (!(recordIndex == 0 ? options_.mnuDisplayOsc1 : options_.mnuDisplayOsc2))
            continue;
        const record::Matrix<float>& samples = samplesOf(record_, recordIndex);
        for (const PlannedTrace& t : traces)
            if (t.drawn[static_cast<std::size_t>(recordIndex)] && t.channel >= 0 &&
                t.channel < samples.rows() && samples.columns() > 0) {
                wanted.push_back({recordIndex, t.channel, samples.row(t.channel)});
                plannedOf.push_back(&t);
            }
    }
    cache_.prepareChannels(wanted);

    // The envelopes missing for this window and scale, each into its own
    // entry; the map is not touched while they are worked out.
    struct Job
    {
        Envelope* target;
        Envelope::Key key;
        Band band;
        std::span<const float> values;
        const MinMaxPyramid* pyramid;
    };
    std::vector<Job> jobs;
    std::size_t samplesToRead = 0;
    const std::vector<int>* runs = nullptr;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        const SampleSummaryCache::Wanted& w = wanted[k];
        const PlannedTrace& t = *plannedOf[k];
        const Band band{w.channel,
                        t.gains[static_cast<std::size_t>(w.record)],
                        t.bandTop + t.bandHeight / 2,
                        firstSample,
                        lastSample,
                        std::max(1, sampleStep)};
        // A record that ends inside the window has a split of its own,
        // worked out as it is drawn.
        if (ownBand(w.record, band).last != lastSample || !envelopeApplies(P, w.record, band))
            continue;
        // The same split for every band: it is found again, not made anew.
        const SampleSummaryCache::PixelRuns& split =
            cache_.pixelRuns(P, record_.SampleTimeAxis, band.first, band.last);
        runs = &split.starts;
        const Envelope::Key key{split.id,  w.values.data(), w.values.size(), band.centre,
                                band.gain, P.scaleTop(),    P.scaleHeight(), P.deviceHeight()};
        Envelope& kept = envelopes_[{w.record, w.channel}];
        if ((kept.valid && kept.key == key) ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.target == &kept; }))
            continue;
        kept.valid = false;
        jobs.push_back(
            {&kept, key, band, w.values, &cache_.channel(w.record, w.channel, w.values)});
        samplesToRead += static_cast<std::size_t>(band.last - band.first + 1);
    }
    constexpr std::size_t kWorthThreads = std::size_t{1} << 18;
    if (jobs.size() < 2 || samplesToRead < kWorthThreads || runs == nullptr ||
        common::WorkerPool::shared().threads() == 0)
        return; // worked out as they are drawn
    common::WorkerPool::shared().forEach(jobs.size(), [&](std::size_t i) {
        workOutEnvelope(P, jobs[i].band, jobs[i].values, *runs, *jobs[i].pyramid,
                        jobs[i].target->lines);
    });
    for (Job& job : jobs) {
        job.target->key = job.key;
        job.target->valid = true;
    }
}

void AnalogTracePlotter::Plot_Analog_Trace(DrawingSurface& P, int channel, const TraceGains& gains,
                                           double bandTop, double bandHeight, int firstSample,
                                           int lastSample, int sampleStep,
                                           const TraceRecords& drawn)
{
    const Band band{channel,     gains[0],   bandTop + bandHeight / 2,
                    firstSample, lastSample, std::max(1, sampleStep)};
    Band secondary = band;
    secondary.gain = gains[1];
    const double endHalf = bandHeight / 7.5;
    const double tFirst = record::sampleAt(record_.SampleTimeAxis, firstSample);
    const double tLast = record::sampleAt(record_.SampleTimeAxis, lastSample);
    const double endTick = (tLast - tFirst) / 50;

    if (options_.mnuDisplayOsc1 && drawn[0]) {
        try {
            drawRecord(P, 0, band);
        } catch (const common::RuntimeException&) {
            // The rest of the reference trace is given up; the secondary still
            // draws.
        }
    }
    if (options_.mnuDisplayOsc2 && drawn[1])
        drawRecord(P, 1, secondary);

    const Color kept = P.foreColor();
    P.setForeColor(Color::black());
    P.line(single(tLast), single(band.centre + endHalf), single(tLast),
           single(band.centre - endHalf));
    P.line(single(tLast), single(band.centre), single(tLast - endTick), single(band.centre));
    P.setForeColor(kept);
}

AnalogTracePlotter::Band AnalogTracePlotter::ownBand(int recordIndex, const Band& band) const
{
    Band own = band;
    own.last = std::min(band.last, record::lastSampleOfSlot(record_, recordIndex));
    return own;
}

void AnalogTracePlotter::drawRecord(DrawingSurface& P, int recordIndex, const Band& window)
{
    // A record shorter than the window ends where its samples end, as the
    // relay's record does; a longer one fills the window.
    const Band band = ownBand(recordIndex, window);
    if (band.last < band.first)
        return;
    if (envelopeApplies(P, recordIndex, band))
        drawEnvelope(P, recordIndex, band);
    else
        drawEverySegment(P, recordIndex, band);
}

void AnalogTracePlotter::drawEverySegment(DrawingSurface& P, int recordIndex, const Band& band)
{
    const record::Matrix<float>& samples = samplesOf(record_, recordIndex);
    const Color color = Color::fromBgr(static_cast<std::uint32_t>(
        record_.OscFile[static_cast<std::size_t>(recordIndex)].TraceColor));
    const bool marks = options_.mnuShowDataPoints;
    const double markRadius = single(P.scaleWidth() / 450);
    auto y = [&](int s) { return single(band.centre - band.gain * samples.at(band.channel, s)); };
    auto t = [&](int s) {
        return static_cast<double>(record::sampleAt(record_.SampleTimeAxis, s));
    };

    double prev = y(band.first);
    long long i = band.first;
    for (; i <= static_cast<long long>(band.last) - 1; i += band.step) {
        const int s = static_cast<int>(i);
        const double x0 = t(s);
        const double x1 = t(s + 1);
        const double y1 = y(s + 1);
        P.line(x0, prev, x1, y1, color);
        if (marks)
            P.circle(x0, prev, markRadius, kMarkColor);
        prev = y1;
    }
    // The loop variable has passed the range: lastSample for step 1.
    if (marks)
        P.circle(t(static_cast<int>(i)), prev, markRadius, kMarkColor);
}

bool AnalogTracePlotter::envelopeApplies(const DrawingSurface& P, int recordIndex, const Band& band)
{
    if (rendering_ != TraceRendering::Auto || options_.mnuShowDataPoints || band.step != 1)
        return false;
    if (P.drawWidth() != 1 || P.drawMode() != common::DrawMode::CopyPen ||
        (P.drawStyle() != common::DrawStyle::Solid &&
         P.drawStyle() != common::DrawStyle::InsideSolid))
        return false;
    const record::Matrix<float>& samples = samplesOf(record_, recordIndex);
    const record::TimeAxis& axis = record_.SampleTimeAxis;
    if (band.first < 0 || band.first >= band.last || band.last >= static_cast<int>(axis.size()) ||
        band.last >= samples.columns() || band.channel < 0 || band.channel >= samples.rows())
        return false;
    // Worth it only with more samples than columns.
    const double columns = std::abs(pixelColumn(P, axis[static_cast<std::size_t>(band.last)]) -
                                    pixelColumn(P, axis[static_cast<std::size_t>(band.first)])) +
                           1;
    if (!(band.last - band.first + 1 > columns))
        return false;
    return cache_.isNonDecreasing(axis, band.first, band.last);
}

const std::vector<AnalogTracePlotter::Line>&
AnalogTracePlotter::envelopeLines(const DrawingSurface& P, int recordIndex, const Band& band,
                                  std::span<const float> values)
{
    const SampleSummaryCache::PixelRuns& runs =
        cache_.pixelRuns(P, record_.SampleTimeAxis, band.first, band.last);
    const Envelope::Key key{runs.id,   values.data(), values.size(),   band.centre,
                            band.gain, P.scaleTop(),  P.scaleHeight(), P.deviceHeight()};
    Envelope& kept = envelopes_[{recordIndex, band.channel}];
    if (kept.valid && kept.key == key)
        return kept.lines;
    kept.valid = false;
    workOutEnvelope(P, band, values, runs.starts, cache_.channel(recordIndex, band.channel, values),
                    kept.lines);
    kept.key = key;
    kept.valid = true;
    return kept.lines;
}

// The envelope of one record's trace, column by column (see the header):
//   1. the samples are split into runs that share a pixel column;
//   2. per run, its value range gives the rows the segments inside the column
//      cover: every row from the top one down to the row above the bottom one,
//      and the bottom row too when two neighbouring samples both lie on it (a
//      segment of no length) or when all lie on one row. The pyramid is asked
//      only for what decides these rows, so that it seldom has to open the
//      blocks that reach over the run's ends (see `settled`);
//   3. the segment joining a run to the next is drawn unless both columns are
//      neighbours and already cover every row between its ends. Its two
//      samples lie within the rows of their own columns, so they are read
//      only when those rows are not all covered by both columns.
// The runs are taken in order, the memory of a later one requested ahead: the
// arrays of a long record are far larger than the caches.
void AnalogTracePlotter::workOutEnvelope(const DrawingSurface& P, const Band& band,
                                         std::span<const float> values,
                                         const std::vector<int>& runs, const MinMaxPyramid& pyramid,
                                         std::vector<Line>& lines) const
{
    const record::TimeAxis& axis = record_.SampleTimeAxis;
    auto y = [&](float v) { return single(band.centre - band.gain * static_cast<double>(v)); };
    auto row = [&](float v) { return pixelRow(P, y(v)); };
    auto t = [&](int s) { return static_cast<double>(axis[static_cast<std::size_t>(s)]); };
    auto v = [&](int s) { return values[static_cast<std::size_t>(s)]; };

    // The rows of a summary, worked out again only when it changes.
    struct Rows
    {
        RunSummary of{};
        bool known = false;
        double yOfMin = 0;
        double yOfMax = 0;
        double top = 0;
        double bottom = 0;
        // Which value extreme lies on the bottom row depends on the gain's
        // sign and the picture's direction.
        bool bottomIsMin = false;
        // Both samples of some pair on the bottom row (the pair's value
        // farther from the extreme is on it too), or all on one row.
        bool bottomSet = false;
    } rows;
    auto rowsOf = [&](const RunSummary& s) -> const Rows& {
        if (rows.known && s.minValue == rows.of.minValue && s.maxValue == rows.of.maxValue &&
            s.minPairMax == rows.of.minPairMax && s.maxPairMin == rows.of.maxPairMin)
            return rows;
        rows.of = s;
        rows.known = true;
        rows.yOfMin = y(s.minValue);
        rows.yOfMax = y(s.maxValue);
        const double rowOfMin = pixelRow(P, rows.yOfMin);
        const double rowOfMax = pixelRow(P, rows.yOfMax);
        rows.bottomIsMin = rowOfMin >= rowOfMax;
        rows.top = std::min(rowOfMin, rowOfMax);
        rows.bottom = std::max(rowOfMin, rowOfMax);
        rows.bottomSet = rows.top == rows.bottom ||
                         row(rows.bottomIsMin ? s.minPairMax : s.maxPairMin) == rows.bottom;
        return rows;
    };
    // A block that holds a part of the run settles it when the part can
    // change neither the rows nor whether the bottom row is set, whatever the
    // rest of the run adds (if the rest reaches further, the part is off the
    // new bottom row too): its values lie within the rows reached so far, and
    // the bottom row is set already or its pairs keep off it. Values within
    // those of the summary so far need no row worked out. Rows that are not
    // numbers settle nothing.
    auto settled = [&](const RunSummary& soFar, const RunSummary& bound) {
        if (bound.minValue >= soFar.minValue && bound.maxValue <= soFar.maxValue &&
            bound.minPairMax >= soFar.minPairMax && bound.maxPairMin <= soFar.maxPairMin)
            return true;
        const Rows& r = rowsOf(soFar);
        if (!std::isfinite(r.top) || !std::isfinite(r.bottom))
            return false;
        const double rowOfMin = r.bottomIsMin ? r.bottom : r.top;
        const double rowOfMax = r.bottomIsMin ? r.top : r.bottom;
        if ((bound.minValue < soFar.minValue && row(bound.minValue) != rowOfMin) ||
            (bound.maxValue > soFar.maxValue && row(bound.maxValue) != rowOfMax))
            return false;
        if (r.bottomSet)
            return true;
        // The pair fact toward the bottom: no nearer to it than the one so
        // far (which is off the bottom row), or off the bottom row itself.
        if (r.bottomIsMin ? bound.minPairMax >= soFar.minPairMax
                          : bound.maxPairMin <= soFar.maxPairMin)
            return true;
        return row(r.bottomIsMin ? bound.minPairMax : bound.maxPairMin) != r.bottom;
    };

    // Rows [top, bottom] that a column's own segments cover, and the bottom
    // row its samples reach; none when the column holds one sample or values
    // that are not finite.
    struct Cover
    {
        double column = 0;
        double top = 0;
        double bottom = -1;
        double reached = -1;
        bool known = false;
    };
    lines.clear();
    constexpr std::size_t kAhead = 4;
    Cover previous;
    for (std::size_t c = 0; c + 1 < runs.size(); ++c) {
        if (c + kAhead + 1 < runs.size())
            pyramid.prefetch(values, runs[c + kAhead], runs[c + kAhead + 1] - 1);
        const int a = runs[c];
        const int b = runs[c + 1] - 1;
        const double x = t(a);
        Cover cover;
        cover.column = pixelColumn(P, x);
        if (b > a) {
            const RunSummary s = pyramid.summarize(values, a, b, settled);
            if (!s.finite) {
                // The back-end drops what cannot be drawn: draw as given.
                for (int i = a; i < b; ++i)
                    lines.push_back({{t(i), y(v(i))}, {t(i + 1), y(v(i + 1))}});
            } else {
                const Rows& r = rowsOf(s);
                const double yTop = r.bottomIsMin ? r.yOfMax : r.yOfMin;
                const double yBottom = r.bottomIsMin ? r.yOfMin : r.yOfMax;
                // A line stops short of its end row, so one that ends a row
                // further down sets the bottom row too.
                lines.push_back(
                    {{x, yTop}, {x, r.bottomSet ? P.fromDeviceY(r.bottom + 1) : yBottom}});
                cover.top = r.top;
                cover.bottom = r.bottomSet ? r.bottom : r.bottom - 1;
                cover.reached = r.bottom;
                cover.known = true;
            }
        }
        if (c > 0) {
            bool covered = false;
            if (previous.known && cover.known && std::abs(cover.column - previous.column) == 1) {
                const double low = std::max(previous.top, cover.top);
                const double high = std::min(previous.bottom, cover.bottom);
                auto within = [&](double from, double to) { return from >= low && to <= high; };
                if (within(previous.top, previous.reached) && within(cover.top, cover.reached)) {
                    covered = true;
                } else {
                    const double r0 = row(v(a - 1));
                    const double r1 = row(v(a));
                    covered = within(std::min(r0, r1), std::max(r0, r1));
                }
            }
            if (!covered)
                lines.push_back({{t(a - 1), y(v(a - 1))}, {x, y(v(a))}});
        }
        previous = cover;
    }
}

void AnalogTracePlotter::drawEnvelope(DrawingSurface& P, int recordIndex, const Band& band)
{
    const record::Matrix<float>& samples = samplesOf(record_, recordIndex);
    const std::span<const float> values(&samples.at(band.channel, 0),
                                        static_cast<std::size_t>(samples.columns()));
    const std::optional<Color> color = Color::fromBgr(static_cast<std::uint32_t>(
        record_.OscFile[static_cast<std::size_t>(recordIndex)].TraceColor));
    P.lines(envelopeLines(P, recordIndex, band, values), color);
}

} // namespace quelvor::display
