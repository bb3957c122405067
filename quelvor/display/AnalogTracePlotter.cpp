#include "quelvor/display/AnalogTracePlotter.h"

#include "quelvor/display/PixelColumns.h"
#include "quelvor/record/RecordModel.h"

#include "common/RuntimeError.h"

#include <algorithm>
#include <cmath>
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

void AnalogTracePlotter::Plot_Analog_Trace(DrawingSurface& P, int channel, double gain,
                                           double bandTop, double bandHeight, int firstSample,
                                           int lastSample, int sampleStep)
{
    const Band band{channel,     gain,       bandTop + bandHeight / 2,
                    firstSample, lastSample, std::max(1, sampleStep)};
    const double endHalf = bandHeight / 7.5;
    const double tFirst = record::sampleAt(record_.SampleTimeAxis, firstSample);
    const double tLast = record::sampleAt(record_.SampleTimeAxis, lastSample);
    const double endTick = (tLast - tFirst) / 50;

    if (options_.mnuDisplayOsc1) {
        try {
            drawRecord(P, 0, band);
        } catch (const common::RuntimeException&) {
            // The rest of the reference trace is given up; the secondary still
            // draws.
        }
    }
    if (options_.mnuDisplayOsc2)
        drawRecord(P, 1, band);

    const Color kept = P.foreColor();
    P.setForeColor(Color::black());
    P.line(single(tLast), single(band.centre + endHalf), single(tLast),
           single(band.centre - endHalf));
    P.line(single(tLast), single(band.centre), single(tLast - endTick), single(band.centre));
    P.setForeColor(kept);
}

void AnalogTracePlotter::drawRecord(DrawingSurface& P, int recordIndex, const Band& band)
{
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
    const std::vector<float>& axis = record_.SampleTimeAxis;
    if (band.first < 0 || band.first >= band.last || band.last >= static_cast<int>(axis.size()) ||
        band.last >= samples.columns() || band.channel < 0 || band.channel >= samples.rows())
        return false;
    // Worth it only with more samples than columns.
    const double columns = std::abs(pixelColumn(P, axis[static_cast<std::size_t>(band.last)]) -
                                    pixelColumn(P, axis[static_cast<std::size_t>(band.first)])) +
                           1;
    if (!(band.last - band.first + 1 > columns))
        return false;
    return cache_.isNonDecreasing(axis);
}

const std::vector<AnalogTracePlotter::Column>&
AnalogTracePlotter::columnSummaries(int recordIndex, int channel, std::span<const float> values,
                                    const SampleSummaryCache::PixelRuns& pixelRuns)
{
    ColumnSummaries& kept = columnSummaries_[{recordIndex, channel}];
    if (kept.runsId == pixelRuns.id && kept.data == values.data() && kept.size == values.size() &&
        !kept.columns.empty())
        return kept.columns;
    const std::vector<int>& runs = pixelRuns.starts;
    const MinMaxPyramid& pyramid = cache_.channel(recordIndex, channel, values);
    kept.columns.assign(runs.size() - 1, Column{});
    // Runs in order, the memory of a later one requested ahead: the arrays
    // of a long record are far larger than the caches.
    constexpr std::size_t kAhead = 4;
    for (std::size_t c = 0; c + 1 < runs.size(); ++c) {
        if (c + kAhead < runs.size())
            pyramid.prefetch(values, runs[c + kAhead] - 1);
        const int a = runs[c];
        const int b = runs[c + 1] - 1;
        Column& column = kept.columns[c];
        if (b > a)
            column.run = pyramid.summarize(values, a, b);
        column.firstValue = values[static_cast<std::size_t>(a)];
        column.lastValue = values[static_cast<std::size_t>(b)];
    }
    kept.runsId = pixelRuns.id;
    kept.data = values.data();
    kept.size = values.size();
    return kept.columns;
}

// The envelope of one record's trace, column by column (see the header):
//   1. the samples are split into runs that share a pixel column;
//   2. per run, its value range gives the rows the segments inside the column
//      cover: every row from the top one down to the row above the bottom one,
//      and the bottom row too when two neighbouring samples both lie on it (a
//      segment of no length) or when all lie on one row;
//   3. the segment joining a run to the next is drawn unless both columns are
//      neighbours and already cover every row between its ends.
void AnalogTracePlotter::drawEnvelope(DrawingSurface& P, int recordIndex, const Band& band)
{
    const record::Matrix<float>& samples = samplesOf(record_, recordIndex);
    const std::vector<float>& axis = record_.SampleTimeAxis;
    const std::span<const float> values(&samples.at(band.channel, 0),
                                        static_cast<std::size_t>(samples.columns()));
    const Color color = Color::fromBgr(static_cast<std::uint32_t>(
        record_.OscFile[static_cast<std::size_t>(recordIndex)].TraceColor));
    const SampleSummaryCache::PixelRuns& pixelRuns =
        cache_.pixelRuns(P, axis, band.first, band.last);
    const std::vector<int>& runs = pixelRuns.starts;
    const std::vector<Column>& columns =
        columnSummaries(recordIndex, band.channel, values, pixelRuns);

    auto y = [&](float v) { return single(band.centre - band.gain * static_cast<double>(v)); };
    auto t = [&](int s) { return static_cast<double>(axis[static_cast<std::size_t>(s)]); };
    auto v = [&](int s) { return values[static_cast<std::size_t>(s)]; };

    // Rows [top, bottom] that a column's own segments cover; none when the
    // column holds one sample or values that are not finite.
    struct Cover
    {
        double column = 0;
        double top = 0;
        double bottom = -1;
        bool known = false;
    };
    Cover previous;
    for (std::size_t c = 0; c + 1 < runs.size(); ++c) {
        const int a = runs[c];
        const int b = runs[c + 1] - 1;
        const double x = t(a);
        Cover cover;
        cover.column = pixelColumn(P, x);
        if (b > a) {
            const RunSummary& s = columns[c].run;
            if (!s.finite) {
                // The back-end drops what cannot be drawn: draw as given.
                for (int i = a; i < b; ++i)
                    P.line(t(i), y(v(i)), t(i + 1), y(v(i + 1)), color);
            } else {
                const double yOfMin = y(s.minValue);
                const double yOfMax = y(s.maxValue);
                const double rowOfMin = pixelRow(P, yOfMin);
                const double rowOfMax = pixelRow(P, yOfMax);
                // Which value extreme lies on the bottom row depends on the
                // gain's sign and the picture's direction.
                const bool bottomIsMin = rowOfMin >= rowOfMax;
                const double top = std::min(rowOfMin, rowOfMax);
                const double bottom = std::max(rowOfMin, rowOfMax);
                const double yTop = bottomIsMin ? yOfMax : yOfMin;
                const double yBottom = bottomIsMin ? yOfMin : yOfMax;
                // Both samples of some pair on the bottom row (the pair's value
                // farther from the extreme is on it too), or all on one row:
                // the bottom row is set as well.
                const bool bottomSet =
                    top == bottom ||
                    pixelRow(P, y(bottomIsMin ? s.minPairMax : s.maxPairMin)) == bottom;
                // A line stops short of its end row, so one that ends a row
                // further down sets the bottom row too.
                P.line(x, yTop, x, bottomSet ? P.fromDeviceY(bottom + 1) : yBottom, color);
                cover.top = top;
                cover.bottom = bottomSet ? bottom : bottom - 1;
                cover.known = true;
            }
        }
        if (c > 0) {
            const double y0 = y(columns[c - 1].lastValue);
            const double y1 = y(columns[c].firstValue);
            bool covered = false;
            if (previous.known && cover.known && std::abs(cover.column - previous.column) == 1) {
                const double r0 = pixelRow(P, y0);
                const double r1 = pixelRow(P, y1);
                covered = std::min(r0, r1) >= std::max(previous.top, cover.top) &&
                          std::max(r0, r1) <= std::min(previous.bottom, cover.bottom);
            }
            if (!covered)
                P.line(t(a - 1), y0, x, y1, color);
        }
        previous = cover;
    }
}

} // namespace quelvor::display
