/*
 * Runs two menu commands that differ only in the change they make to the record.
 * replotKeepingBars() wraps either change in the same steps: take the bars off, change the
 * samples, replot, put the bars back. Sample 0 stands for no bar and for no picked point.
 */
#include "quelvor/display/SecondaryShiftCommands.h"

#include "quelvor/record/SecondaryShift.h"

#include <utility>

namespace quelvor::display {

SecondaryShiftCommands::SecondaryShiftCommands(record::RecordState& record, DisplayState& display,
                                               PlotOverlays& overlays,
                                               std::function<void()> pressPlot)
    : record_(record), display_(display), overlays_(overlays), pressPlot_(std::move(pressPlot))
{
}

template <typename Change>
void SecondaryShiftCommands::replotKeepingBars(Change change)
{
    // Read before the bars come off, so that the samples to return to are known whatever
    // Turn_Vertical_Lines_Off() does to the display state.
    const int bar1 = display_.SelectionBar1Sample;
    const int bar2 = display_.SelectionBar2Sample;
    overlays_.Turn_Vertical_Lines_Off();
    change();
    display_.ActivePlotPicture = 0;
    display_.PlotRedrawPending = true;
    pressPlot_();
    if (bar1 != 0)
        overlays_.Move_Vertical_Line(Bar::Left, bar1);
    if (bar2 != 0)
        overlays_.Move_Vertical_Line(Bar::Right, bar2);
}

void SecondaryShiftCommands::mnuShiftOsc2ToSelectedPoint_Click()
{
    if (display_.PickedSample == 0)
        return;
    replotKeepingBars([&] { record::shiftSecondaryToSample(record_, display_.PickedSample); });
}

void SecondaryShiftCommands::mnuShiftOsc2Default_Click()
{
    if (record_.UnshiftedSecondarySaved == 0)
        return;
    replotKeepingBars([&] { record::restoreUnshiftedSecondary(record_); });
}

} // namespace quelvor::display
