#pragma once
// The visible window of the plot: panning with the horizontal scroll bar, the
// scroll step in percent of the window, and one level of zoom between the
// selection bars. Rules on the display state only; the main window sets its
// scroll bar from what they give and replots.
//
// After every operation PlotEndSample = PlotStartSample + PlotWindowLength
// and PlotEndSample <= the record's sample count.

#include "quelvor/display/DisplayState.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/RecordState.h"

#include <optional>
#include <string>

namespace quelvor::display {

// The scroll bar's step: ScrollStepPercent of the window, to the nearest
// sample (halves to even), at least 1.
int scrollStep(const DisplayState& display);

// The scroll bar's maximum for the window: sampleCount - PlotWindowLength.
int scrollMaximum(const DisplayState& display, int sampleCount);

// The window starting at position, stopped at the record's end with its
// length kept.
void panTo(DisplayState& display, int position, int sampleCount);

// What the scroll box being dragged to position shows: the start of the
// window it would give, in cycles or milliseconds; nothing for no unit.
std::optional<std::string> scrollReadout(const record::RecordState& record,
                                         const DisplayState& display, int position,
                                         record::TimeUnitOption unit);

// The step percent one spin step down or up (5 to 100 in steps of 5); false
// when it is at its end and nothing changed.
bool spinDown(DisplayState& display);
bool spinUp(DisplayState& display);

// Zoom In: false (nothing changed) while a bar is missing. Otherwise bar 1
// becomes the left one (the caller swaps the bars' lines when swapped is
// set), the window is remembered and becomes the bars' span.
struct ZoomInResult
{
    bool zoomed = false;
    bool swapped = false;
};
ZoomInResult zoomIn(DisplayState& display);

// Zoom Out: the window remembered at the last Zoom In.
void zoomOut(DisplayState& display);

} // namespace quelvor::display
