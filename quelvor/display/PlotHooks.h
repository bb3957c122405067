#pragma once
// The steps of a plot pass that belong to other parts of the display: the
// digital rows, the text column with the record header and marker notes, and
// the cursor frame. Each is a hook that the owner of the plot fills; an empty
// hook does nothing. They run inside the pass, on the pictures and the
// display state as the pass has left them at that point.

#include "common/Color.h"

#include <functional>

namespace quelvor::display {

struct PlotHooks
{
    // The digital scroll range (VScroll2's value, maximum and changes), run
    // by the Standard layout in both passes right after DigitalRowHeight has
    // been set.
    std::function<void()> digitalScrollRange;
    // The digital rows, run in a digital pass after the time scale, with
    // PlotTop at the first row and PlotRange set.
    std::function<void()> digitalRows;
    // The header and marker-note column, run in an analog pass after the time
    // scale, at NotesColumnX.
    std::function<void()> textColumn;
    // Draw_Cursor_Frame(position, colour): redraws the cursor frame at the end
    // of a Standard analog pass while a cursor is set.
    std::function<void(int16_t position, common::Color color)> cursorFrame;
    // The pass has cleared PicturePlot(index): what was laid over it is gone.
    std::function<void(int index)> pictureCleared;
    // The pass has drawn PicturePlot(index), before the nested pass of the
    // other picture: the selection bars go back on it.
    std::function<void(int index)> pictureDrawn;
};

} // namespace quelvor::display
