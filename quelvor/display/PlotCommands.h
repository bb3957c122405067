#pragma once
// The plot's two commands that everything around the plot uses: the Plot
// button and the "From:" and "To:" readouts. The plot pass, the plot's
// mouse and keys and the other windows all ask the main window for them;
// each of their hosts has this one (a virtual base), so the window answers
// under one name.

namespace quelvor::display {

class PlotCommands
{
public:
    virtual ~PlotCommands() = default;

    // The Plot button: draws the plot from the display state. Pressing it
    // (the caller sets PlotRedrawPending first where both pictures are to
    // be drawn) runs this at once.
    virtual void CommandPlot_Click() = 0;
    // Writes the visible window into the "From:" and "To:" readouts.
    virtual void Show_Plot_Time_Range() = 0;
};

} // namespace quelvor::display
