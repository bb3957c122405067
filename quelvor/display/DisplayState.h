#pragma once
// Quelvor32's display state: the visible window, the plot pass bookkeeping,
// the main window's layout with the analog/digital split, and the plot
// geometry that every plot pass writes and that the cursor, mouse, marker
// and printing code read afterwards. One instance lives for the run, owned
// by the program's session (QuelvorSession) next to the record state; the
// window and the plot read and write this one, never copies of it.
//
// Units: samples are indexes into the record arrays (1 to SampleCount);
// heights, tops and x positions are the plot pictures' logical units (x in
// milliseconds of SampleTimeAxis, y in canvas units growing downwards); gains
// are canvas units per unit of a sample (volt or ampere, or kV / kA).
// Sample indexes are int, not 16-bit: records longer than the relays' 342
// samples (large COMTRADE files) must not overflow them.

#include "quelvor/display/MainWindowLayout.h"
#include "quelvor/display/MarkerNotes.h"
#include "quelvor/display/SampleRange.h"

#include "common/Color.h"

#include <cstdint>

namespace quelvor::display {

struct DisplayState
{
    // --- Visible window ------------------------------------------------------
    int PlotStartSample = 1;
    int PlotEndSample = 1;
    int PlotWindowLength = 0;

    // --- Plot pass -----------------------------------------------------------
    // The range handed to every drawing primitive; each layout sets it to
    // (PlotStartSample, PlotEndSample, 1) before drawing.
    SampleRange PlotRange;
    // 0: the analog picture is drawn by the next pass, 1: the digital one.
    int16_t ActivePlotPicture = 0;
    // Both pictures are to be redrawn; start-up sets it.
    bool PlotRedrawPending = true;

    // --- Geometry written by each pass ---------------------------------------
    int AnalogPlotCount = 0;   // analog figures of the last layout
    int DigitalTraceCount = 0; // digital bits marked Displayed
    double PlotTop = 0;        // top of the figure or digital row being drawn
    float LabelLeft = 0;       // logical left of the picture, where labels start
    double NotesColumnX = 0;   // x of the text column right of the traces
    double NotesLineHeight = 0;
    double DigitalRowHeight = 0;
    double AnalogPlotHeight = 0;
    double VoltageGain = 1;
    double CurrentGain = 1;

    // --- Main window layout and the analog/digital split ---------------------
    // Set by the window's layout and the split's drag; the pass reads it.
    MainWindowLayout Layout;

    // --- Tasks, selection bars and the fault point ----------------------------
    // The mouse's task: exactly one is 1.
    int16_t TaskDeltaMode = 1, TaskFaultMode = 0, TaskMarkerMode = 0;
    // The bars' samples (0: no bar). "Left" and "right" name the mouse button
    // that places a bar, not its place: no order is kept between them.
    int SelectionBar1Sample = 0;
    int SelectionBar2Sample = 0;
    // Times (ms) of the bars' samples, for the read-outs; kept when a bar is
    // removed.
    float SelectionBar1Time = 0;
    float SelectionBar2Time = 0;
    common::Color SelectionBarColor = common::Color::fromBgr(0xFF0000);
    // A press in the Delta task until the button is released.
    bool BarDragActive = false;
    // The sample under the pointer at the last press or release in the Delta
    // or Fault task, within the record.
    int PickedSample = 0;
    // The last sample of the fault calculation's one-cycle window.
    int FaultSample = 0;

    // --- Cursor (the Standard layout redraws its frame) ----------------------
    int16_t CursorTrace = -1; // analog channel carrying the cursor; -1 none
    int CursorSample = 0;
    double CursorPlotY = 0; // analog picture height that picks the cursor's plot
    int16_t CursorPlotPosition = 0;
    common::Color CursorFrameColor; // black until a double-click places the cursor

    // --- Scrolling and zoom ----------------------------------------------------
    int ScrollStepPercent = 25;
    // The window Zoom Out returns to; the whole record after each open.
    int ZoomPreviousStart = 1;
    int ZoomPreviousEnd = 1;

    // --- Marker notes (the Marker task; the text column prints them) ---------
    MarkerNotes Markers;
};

} // namespace quelvor::display
