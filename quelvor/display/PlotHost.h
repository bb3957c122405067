#pragma once
// What a plot pass asks of Quelvor32's main window besides its three
// pictures: the banner and popup tip, the mouse pointer, the analog and
// digital scroll bars, the command buttons and the window readout. The main
// window implements it; tests fake it.

#include "quelvor/display/PlotCommands.h"
#include "quelvor/record/BusyHost.h"

#include <cstdint>

namespace quelvor::display {

// The pointer: setBusy (the hourglass while the pass runs). The readout:
// Show_Plot_Time_Range.
class PlotHost : public virtual record::BusyHost, public virtual PlotCommands
{
public:
    // Makes the start-up banner (imgQuelvor, picBanner, ImgQuelvorTitle1)
    // invisible.
    virtual void hideBanner() = 0;
    virtual void Hide_Popup_Tip() = 0;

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
};

} // namespace quelvor::display
