#pragma once
// Edit > "Shift Osc2 relative to Osc1": its two commands, which move the
// secondary record's samples against the reference (quelvor/record/
// SecondaryShift.h) and replot both pictures, the selection bars kept: they
// come off before the samples move and go back afterwards, except one whose
// sample has left the visible window.

#include "quelvor/display/DisplayState.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/record/RecordState.h"

#include <functional>

namespace quelvor::display {

class SecondaryShiftCommands
{
public:
    // pressPlot runs the Plot button's handler (the caller has set
    // ActivePlotPicture and PlotRedrawPending). All references must outlive
    // the commands.
    SecondaryShiftCommands(record::RecordState& record, DisplayState& display,
                           PlotOverlays& overlays, std::function<void()> pressPlot);

    // "Shift selected point to fault inception point": the secondary's time
    // zero becomes PickedSample; nothing before a point is picked. Without a
    // secondary record only the replot is seen.
    void mnuShiftOsc2ToSelectedPoint_Click();
    // "Default (No Alignment)": the unshifted samples back; nothing (not even
    // a replot) before the first shift of the secondary record on show.
    void mnuShiftOsc2Default_Click();

private:
    template <typename Change>
    void replotKeepingBars(Change change);

    record::RecordState& record_;
    DisplayState& display_;
    PlotOverlays& overlays_;
    std::function<void()> pressPlot_;
};

} // namespace quelvor::display
