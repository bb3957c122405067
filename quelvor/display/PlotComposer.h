#pragma once
// The one routine that draws Quelvor32's plot (the plot command's work): a pass
// redraws the analog picture PicturePlot(0) or the digital picture
// PicturePlot(1), as ActivePlotPicture says, and the time scale PictureHScale
// under them. It scales the pictures (x: milliseconds of SampleTimeAxis, a
// tenth of the span free on the left, half the span on the right, more where
// the names need it: plotHorizontalWindow), composes
// the analog figures in the layout chosen on the analog setup window, draws
// the time scale, hands the digital rows and the text column to their hooks,
// and, when the digital area is shown and both pictures are to be redrawn,
// runs a second, nested pass for the other picture.
//
// The composer keeps references to everything it is given; all must outlive
// it. It reads the record, the setup choices and the options at every pass
// and writes the display state (PlotRange, the plot geometry,
// ActivePlotPicture, PlotRedrawPending).
//
// Failures: until the first channel label of a Standard layout is printed, a
// failing step (a time axis shorter than the visible window, a channel outside
// the record, a picture of no width) ends the pass with
// common::RuntimeException; from that label on, a failing step is left out
// and the pass goes on.

#include "quelvor/display/AnalogLayoutPlan.h"
#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/display/AnalogTracePlotter.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/display/PlotHooks.h"
#include "quelvor/display/PlotHost.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/display/SampleSummaryCache.h"
#include "quelvor/display/TraceRendering.h"
#include "quelvor/record/RecordState.h"

#include "common/DialogService.h"
#include "common/DrawingSurface.h"

namespace quelvor::display {

// The main window's three plot pictures; none may be null.
struct PlotPictures
{
    common::DrawingSurface* analog = nullptr;    // PicturePlot(0)
    common::DrawingSurface* digital = nullptr;   // PicturePlot(1)
    common::DrawingSurface* timeScale = nullptr; // PictureHScale
};

class PlotComposer
{
public:
    PlotComposer(const record::RecordState& record, DisplayState& display,
                 const AnalogSetupChoices& setup, const PlotOptions& options, PlotPictures pictures,
                 PlotHost& host, common::DialogService& dialogs);

    // The steps that other parts of the display fill in; empty ones do nothing.
    PlotHooks& hooks() { return hooks_; }

    // One plot pass (and the nested one, see above). A visible window of one
    // sample or less shows "Plot range input incorrect. Check REPLOT" (title
    // "Plot Data Error") and draws nothing.
    // The summaries of long traces are worked out anew whenever the record's
    // SamplesGeneration has changed since the last pass.
    void runPlotPass();

    // PicturePlot(0) or PicturePlot(1).
    common::DrawingSurface& PicturePlot(int index) const;

    // Auto (the default) draws long traces and scales per pixel column.
    void setRendering(TraceRendering rendering);

private:
    // The share of the span before tStart (labelShareFor) that the
    // Standard layout's labels take: room for every channel name whole in
    // the picture's font where the figures' height holds its lines, else in
    // the largest smaller size that it holds (and that half the span gives
    // room for); the widest word at the smallest size where none does.
    double standardLabelShare();
    // labelsStartSkipping: from the first label on, failing steps are left
    // out (the Standard layout).
    void drawLayout(common::DrawingSurface& P, const AnalogLayoutPlan& plan, double tStart,
                    double tEnd, bool labelsStartSkipping, bool& resumeNext);

    const record::RecordState& record_;
    DisplayState& display_;
    const AnalogSetupChoices& setup_;
    const PlotOptions& options_;
    PlotPictures pictures_;
    PlotHost& host_;
    common::DialogService& dialogs_;
    PlotHooks hooks_;
    SampleSummaryCache cache_;
    unsigned samplesGeneration_ = 0;
    AnalogTracePlotter tracePlotter_;
    TraceRendering rendering_ = TraceRendering::Auto;
};

} // namespace quelvor::display
