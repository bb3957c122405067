#pragma once
// The main window as a plot pass sees it, doing nothing: what the drawing
// benchmarks hand the composer.

#include "quelvor/display/PlotComposer.h"

namespace bench {

struct IdlePlotHost : quelvor::display::PlotHost
{
    void hideBanner() override {}
    void Hide_Popup_Tip() override {}
    void setBusy(bool) override {}
    int analogScrollValue() const override { return 0; }
    void setAnalogScrollToMinimum() override {}
    void setAnalogScrollBar(bool, int16_t) override {}
    int digitalScrollValue() const override { return 0; }
    void enablePlotButtons() override {}
    void Show_Plot_Time_Range() override {}
    void CommandPlot_Click() override {}
};

} // namespace bench
