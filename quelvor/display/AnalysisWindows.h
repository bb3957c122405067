#pragma once
// What the plot's mouse handling asks of the analysis windows: the fault
// calculation window that a fault point opens, the harmonic analysis window
// that follows the selection bars, and the impedance window's mode. The
// analysis windows fill it.

namespace quelvor::display {

class AnalysisWindows
{
public:
    virtual ~AnalysisWindows() = default;

    // The fault calculation window (FaultForm), shown modeless for the fault
    // point just chosen.
    virtual void showFaultForm() = 0;

    // The harmonic analysis window is open.
    virtual bool HarmonicWindowOpen() const = 0;
    // Its window choice is "one cycle" or "retain current size": the right
    // bar follows the left one at WindowLength - 1 samples.
    virtual bool harmonicWindowFollowsBars() const = 0;
    // Its signal list shows "Click On Plot": the clicked plot is analysed.
    virtual bool harmonicSignalClickOnPlot() const = 0;
    // The analysed window's length in samples.
    virtual int WindowLength() const = 0;
    // The position of the analysed plot among the shown plots.
    virtual void setSelectedPlotIndex(int position) = 0;
    // Computes the harmonics again for the current bars.
    virtual void UpdateWindow() = 0;

    // The impedance window plots or prints: a press in the Delta task shows
    // it again.
    virtual bool ImpedanceMode() const = 0;
};

} // namespace quelvor::display
