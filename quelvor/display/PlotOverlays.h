#pragma once
// The lines laid over the drawn plot and taken away again without a replot:
// the two selection bars (on both plot pictures) and the cursor frame (on the
// analog picture). They are drawn with the not-exclusive-or pen, so drawing
// the same line again restores every pixel under it, traces and labels
// included.
//
// The overlays remember what lies on each picture, in device pixels. A plot
// pass that clears a picture tells them (pictureCleared), and its lines are
// forgotten; at the end of the pass they are drawn again on it
// (redrawAfterPass): a bar is on screen exactly when its sample is not 0 and
// inside the visible window. Erasing draws exactly what was drawn, wherever
// the scale has gone since, and touches only lines that are on screen.

#include "quelvor/display/DisplayState.h"
#include "quelvor/record/RecordState.h"

#include "common/Color.h"
#include "common/DrawingSurface.h"

#include <array>
#include <functional>
#include <optional>

namespace quelvor::display {

enum class Bar { Left = 0, Right = 1 };

class PlotOverlays
{
public:
    // analog and digital: PicturePlot(0) and PicturePlot(1); both must
    // outlive the overlays, as must record and display.
    PlotOverlays(const record::RecordState& record, DisplayState& display,
                 common::DrawingSurface& analog, common::DrawingSurface& digital);

    // The bar's sample variable in the display state.
    int& sampleOf(Bar bar);

    // Moves the bar to newSample and stores it in its variable. A sample
    // outside PlotStartSample..PlotEndSample changes nothing and gives false.
    bool Move_Vertical_Line(Bar bar, int newSample);
    // The bars' lines trade owners, after Zoom In has swapped their samples
    // to order them.
    void swapBarLines();
    // Erases both bars where they are on screen and sets both samples to 0.
    void Turn_Vertical_Lines_Off();
    // Run after a bar has moved or both have gone off.
    void setBarsMovedHook(std::function<void()> hook) { barsMoved_ = std::move(hook); }

    // Frames shown plot `position` of the analog picture in `color`; a frame
    // on screen is taken away first.
    void Draw_Cursor_Frame(int position, common::Color color);
    // Takes the cursor frame away, when one is on screen.
    void eraseCursorFrame();
    bool cursorFrameOnScreen() const { return frame_.has_value(); }

    // Runs draw with the bars and the frame off the pictures and puts them
    // back afterwards, so that drawing with the copy pen (a marker note)
    // lands under them and they still come off cleanly.
    template <typename F>
    void beneath(F&& draw)
    {
        toggleAll();
        draw();
        toggleAll();
    }

    // A plot pass has cleared picture `index` (0 or 1): nothing of ours lies
    // on it any more.
    void pictureCleared(int index);
    // A plot pass has finished picture `index`: the bars in the window are
    // drawn on it again.
    void redrawAfterPass(int index);

    // PicturePlot(index).
    common::DrawingSurface& picture(int index) const;

    // Whether the bar's line lies on picture `index` (tests and callers that
    // must know what the user sees).
    bool barOnScreen(Bar bar, int index) const;

private:
    struct DrawnLine
    {
        common::Segment device;
        common::Color color;
        bool box = false;
    };

    std::optional<DrawnLine> drawBarLine(int index, int sample);
    std::optional<DrawnLine> drawFrame(int position, common::Color color);
    void undraw(int index, const DrawnLine& line);
    // Draws every line on screen once more: off, or back on.
    void toggleAll();

    const record::RecordState& record_;
    DisplayState& display_;
    std::array<common::DrawingSurface*, 2> pictures_;
    // [picture][bar]
    std::array<std::array<std::optional<DrawnLine>, 2>, 2> bars_{};
    std::optional<DrawnLine> frame_;
    std::function<void()> barsMoved_;
};

} // namespace quelvor::display
