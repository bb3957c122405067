#pragma once
// Plot_Analog_Trace: one analog channel of the open records drawn into a
// horizontal band of a plot picture, as a polyline per displayed record in
// the record's trace colour, with optional blue marks on the samples, and a
// black zero-level mark at the band's right end.
//
// Long traces. When a trace has more samples than the pixel columns it covers,
// it is drawn from per-column summaries (MinMaxPyramid) in time proportional
// to the columns: per column one vertical line over the rows the samples of
// that column reach (plus, where the segments would set it, the pixel of the
// lowest row), from a sample value on the top row to one on the bottom row,
// and the segment joining two columns only where its pixels are not already
// covered. On a back-end that rounds coordinates to whole pixels
// and draws one-pixel lines as the screen image does (a line covers its start
// pixel and stops short of its end along its longer axis, whichever way it is
// drawn; a line of no length sets one pixel; no pixel outside the box of its
// ends), the picture is pixel for pixel that of drawing every segment. Other
// back-ends (printers) get the same lines to within their own rounding.
// Segments are drawn one by one instead when that guarantee cannot hold: a
// pen wider than one pixel, a dashed or exclusive-or pen, sample marks on
// ("Show Data Points": marks and segments interleave), a step other than 1, a
// time axis that goes back, or a range outside the arrays (which must fail
// at the very segment where the loop over the samples fails).
// The lines of each long trace are kept between calls while the visible
// window, the picture's scale, the trace's band and gain and the samples stay
// the same, so that replots of an unchanged window cost what drawing the
// lines costs.

#include "quelvor/display/AnalogLayoutPlan.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/display/SampleSummaryCache.h"
#include "quelvor/display/TraceRendering.h"
#include "quelvor/record/RecordState.h"

#include "common/DrawingSurface.h"

#include <map>
#include <span>
#include <utility>
#include <vector>

namespace quelvor::display {

class AnalogTracePlotter
{
public:
    // Keeps references to all three; they must outlive the plotter. The
    // options are read at every call.
    AnalogTracePlotter(const record::RecordState& record, const PlotOptions& options,
                       SampleSummaryCache& cache);

    void setRendering(TraceRendering rendering) { rendering_ = rendering; }
    TraceRendering rendering() const { return rendering_; }

    // Draws channel `channel` of the reference record (when mnuDisplayOsc1 is
    // checked) and of the secondary record (mnuDisplayOsc2) over samples
    // firstSample..lastSample by sampleStep (below 1 counts as 1) on P, with
    // y = bandTop + bandHeight / 2 - gain x value, then the end mark. Leaves
    // P's foreground colour as it found it.
    // Failures (common::RuntimeException, run-time error 9 for a sample or
    // time outside the arrays): in the reference trace they end that trace
    // only; in the secondary trace or the end mark they end the call and are
    // passed on.
    // What a pass is about to draw, worked out ahead on several cores: the
    // summaries of its channels in the records it shows (see
    // SampleSummaryCache) and, on a long record, each band's envelope. The
    // drawing then finds them ready; what it needs otherwise (another scale,
    // pen or band) it still works out itself.
    struct PlannedTrace
    {
        int channel;
        TraceGains gains;
        double bandTop;
        double bandHeight;
        TraceRecords drawn{true, true};
    };
    void prepareTraces(const common::DrawingSurface& P, const std::vector<PlannedTrace>& traces,
                       int firstSample, int lastSample, int sampleStep);

    void Plot_Analog_Trace(common::DrawingSurface& P, int channel, double gain, double bandTop,
                           double bandHeight, int firstSample, int lastSample, int sampleStep)
    {
        Plot_Analog_Trace(P, channel, TraceGains{gain, gain}, bandTop, bandHeight, firstSample,
                          lastSample, sampleStep);
    }
    // The same with each record's own gain, of the records `drawn` names.
    void Plot_Analog_Trace(common::DrawingSurface& P, int channel, const TraceGains& gains,
                           double bandTop, double bandHeight, int firstSample, int lastSample,
                           int sampleStep, const TraceRecords& drawn = {true, true});

private:
    struct Band
    {
        int channel;
        double gain;
        double centre;
        int first;
        int last;
        int step;
    };
    // The band cut at the record's own last sample.
    Band ownBand(int recordIndex, const Band& band) const;
    void drawRecord(common::DrawingSurface& P, int recordIndex, const Band& window);
    void drawEverySegment(common::DrawingSurface& P, int recordIndex, const Band& band);
    bool envelopeApplies(const common::DrawingSurface& P, int recordIndex, const Band& band);
    void drawEnvelope(common::DrawingSurface& P, int recordIndex, const Band& band);

    const record::RecordState& record_;
    const PlotOptions& options_;
    SampleSummaryCache& cache_;
    TraceRendering rendering_ = TraceRendering::Auto;

    // Per (record, channel): the lines of the trace's envelope, kept while
    // they stay the same (a replot of an unchanged window: selection bars,
    // options), so that such replots do not read the long sample arrays at
    // all.
    using Line = common::Segment;
    struct Envelope
    {
        // What the lines depend on: the split into pixel columns (the samples
        // and the horizontal scale), the samples, the band and the vertical
        // scale.
        struct Key
        {
            unsigned runsId = 0;
            const float* data = nullptr;
            std::size_t size = 0;
            double centre = 0;
            double gain = 0;
            double scaleTop = 0;
            double scaleHeight = 0;
            int deviceHeight = 0;
            bool operator==(const Key&) const = default;
        };
        Key key;
        bool valid = false;
        std::vector<Line> lines;
    };
    const std::vector<Line>& envelopeLines(const common::DrawingSurface& P, int recordIndex,
                                           const Band& band, std::span<const float> values);
    void workOutEnvelope(const common::DrawingSurface& P, const Band& band,
                         std::span<const float> values, const std::vector<int>& runs,
                         const MinMaxPyramid& pyramid, std::vector<Line>& lines) const;
    std::map<std::pair<int, int>, Envelope> envelopes_;
};

} // namespace quelvor::display
