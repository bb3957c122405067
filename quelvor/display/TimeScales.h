#pragma once
// The two time scales drawn under the plot on the time-scale picture
// PictureHScale, whose logical window the plot pass has set: x the same times
// as the plot pictures, y from 0 (top) to 400 (bottom), the picture cleared.
// Both use the picture's font and foreground colour, leave its pen width at 1
// and read the drawn range from display.PlotRange and the label margin from
// display.LabelLeft. Numbers are printed as the runtime prints them, with a
// blank before and after (" 3 ", "-2 ").
//
// With more samples than pixel columns both draw per column (one sample tick
// per column, each kind of mark once), which gives the same picture on a
// back-end that rounds to whole pixels; only where two labels (cycle numbers
// or milliseconds) fall into one pixel column is the first of them printed,
// instead of all of them on top of each other.

#include "quelvor/display/DisplayState.h"
#include "quelvor/display/SampleSummaryCache.h"
#include "quelvor/display/TraceRendering.h"
#include "quelvor/record/RecordState.h"

#include "common/DrawingSurface.h"

namespace quelvor::display {

// The cycles scale: a tick from 0 to 100 per sample; per sample with
// k = s - OscFile(0).TimeZeroSample a multiple of SamplesPerCycle a mark from
// 100 to 400 and the cycle number k / SamplesPerCycle at (x, 110); at the
// half cycles (even SamplesPerCycle) a mark from 100 to 175 and from 225 to
// 400; elsewhere a tick from 300 to 400. The caption "Cyc: " at (LabelLeft,
// 0) and rules at y 0 and 390 across the range. A step that fails (a sample
// outside the arrays) is left out and the rest is drawn.
void Draw_Time_Scale(common::DrawingSurface& scale, const record::RecordState& record,
                     const DisplayState& display, SampleSummaryCache& cache,
                     TraceRendering rendering = TraceRendering::Auto);

// The milliseconds scale with its baseline at the top edge (y 0): a rule of
// pen width 2 along it, a tick from 0 to 100 per sample, and at samples 1, 21,
// 41, ... a tick from 100 to 200 at ms, the sample's time rounded down to a
// whole millisecond, with ms printed at (ms, 200). The caption "Ms:" at
// (LabelLeft, 200). Failures (common::RuntimeException) are passed on.
void Draw_Time_Scale_Ms(common::DrawingSurface& scale, const record::RecordState& record,
                        const DisplayState& display, SampleSummaryCache& cache,
                        TraceRendering rendering = TraceRendering::Auto);

} // namespace quelvor::display
