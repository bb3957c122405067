#pragma once
// The check marks of the main window's menus that change what the plot draws.
// The window keeps this value in step with its menu items; the plot only
// reads it. Start-up values as the menus start.

namespace quelvor::display {

struct PlotOptions
{
    bool mnuDisplayOsc1 = true;       // "Display &Primary Oscillographic Data"
    bool mnuDisplayOsc2 = false;      // "Display &Secondary Oscillographic Data"
    bool mnuShowDataPoints = false;   // "Show Data Points"
    bool mnuShowDigitalPlots = false; // "&Show Digital Plots"
};

} // namespace quelvor::display
