#pragma once
// The selection bars' colour as the colour window chooses it: sixteen
// swatches of a fixed palette, a highlight frame around the chosen one, and
// the colour stored in the display state on "Done".
//
// Geometry in twips, in the colour window's client area.

#include "quelvor/display/DisplayState.h"
#include "quelvor/display/MainWindowLayout.h"

#include "common/Color.h"

namespace quelvor::display {

class PlotOverlays;

inline constexpr int kBarColorSwatches = 16;
// The highlight's place before any swatch is chosen (around swatch 0).
inline constexpr TwipsRect kHighlightDesign{480, 900, 555, 495};

// Palette entry index (0 to 15): black, navy, green, teal, maroon, purple,
// olive, light grey, grey, blue, lime, aqua, red, fuchsia, yellow, white.
common::Color barColorPaletteEntry(int index);

// Swatch index: row index / 4, column index % 4; 435 x 375.
TwipsRect barColorSwatch(int index);

// The highlight frame around swatch index: 65 twips above and left of it,
// 555 x 495.
TwipsRect barColorHighlight(int index);

// PendingBarColor and the highlight while the colour window is open.
class BarColorChoice
{
public:
    // The window opening on the bars' colour: the swatch of exactly that
    // colour is highlighted; with none, the highlight stays at its design place.
    explicit BarColorChoice(common::Color SelectionBarColor);

    // A click on swatch index (0 to 15): its colour becomes the pending one.
    void picColor_Click(int index);

    common::Color PendingBarColor;
    TwipsRect highlight = kHighlightDesign;
    // Outline colour of the highlight (the chosen swatch's colour).
    common::Color highlightColor;
    // The swatch framed; -1 while none is.
    int highlightedSwatch = -1;

private:
    void Highlight_Color_Swatch(int index);
};

// "Done": the bars come off the plot before the colour changes, so that none
// stays on screen in a colour the next erase would not match (the window is
// modeless: bars may have been placed while it was open).
void storeBarColor(PlotOverlays& overlays, DisplayState& display, common::Color color);

} // namespace quelvor::display
