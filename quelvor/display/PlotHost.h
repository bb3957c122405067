#pragma once
// What a plot pass asks of Quelvor32's main window besides its three
// pictures: the banner and popup tip, the mouse pointer, the analog and
// digital scroll bars, the command buttons and the window readout. The main
// window implements it; tests fake it.

#include <cstdint>

namespace quelvor::display {

class PlotHost
{
public:
    virtual ~PlotHost() = default;

    // Makes the start-up banner (imgQuelvor, picBanner, ImgQuelvorTitle1)
    // invisible.
    virtual void hideBanner() = 0;
    virtual void Hide_Popup_Tip() = 0;
    // true: the hourglass; false: the default pointer.
    virtual void setBusyPointer(bool busy) = 0;

    // AVScroll: its value (the analog picture's logical top, canvas units).
    virtual int analogScrollValue() const = 0;
    // AVScroll.Value = its minimum, running its change handler when the value
    // changes.
    virtual void setAnalogScrollToMinimum() = 0;
    // AVScroll's visibility and its small and large change (both `change`).
    virtual void setAnalogScrollBar(bool visible, int16_t change) = 0;
    // VScroll2: its value (the digital picture's logical top).
    virtual int digitalScrollValue() const = 0;

    // Enables CommandPlot, CommandInit, CommandPrint, CommandText,
    // CommandVector, cmdPlotImpedance, cmdHarmonics and CommandCopy, in that
    // order.
    virtual void enablePlotButtons() = 0;
    // Writes the visible window into the "From:" and "To:" readouts.
    virtual void Show_Plot_Time_Range() = 0;
};

} // namespace quelvor::display
