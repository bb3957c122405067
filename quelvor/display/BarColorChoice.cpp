/*
 * Lays a sixteen-colour palette out as a four by four grid and tracks which swatch is framed.
 * Opening on a colour and clicking a swatch both end in the same highlight step, and the choice
 * reaches the display state only through storeBarColor.
 */
#include "quelvor/display/BarColorChoice.h"

#include "quelvor/display/PlotOverlays.h"

#include <array>

namespace quelvor::display {

namespace {
constexpr std::array<double, 4> kSwatchLefts{540, 1200, 1860, 2520};
constexpr std::array<double, 4> kSwatchTops{960, 1560, 2160, 2760};
constexpr double kHighlightOffset = 65;
} // namespace

common::Color barColorPaletteEntry(int index)
{
    // The platform's sixteen-colour palette, in its order.
    return common::Color::qbColor(index);
}

TwipsRect barColorSwatch(int index)
{
    // Index 6 is row 1, column 2: left 1860, top 1560. An index outside 0 to 15 makes one of the
    // at() calls throw.
    const auto row = static_cast<size_t>(index / 4);
    const auto column = static_cast<size_t>(index % 4);
    return {kSwatchLefts.at(column), kSwatchTops.at(row), 435, 375};
}

TwipsRect barColorHighlight(int index)
{
    // Only the size comes from kHighlightDesign; index 0 gives 475, 895, not the design's 480,
    // 900.
    const TwipsRect swatch = barColorSwatch(index);
    return {swatch.left - kHighlightOffset, swatch.top - kHighlightOffset, kHighlightDesign.width,
            kHighlightDesign.height};
}

BarColorChoice::BarColorChoice(common::Color SelectionBarColor) : PendingBarColor(SelectionBarColor)
{
    for (int i = 0; i < kBarColorSwatches; ++i)
        if (barColorPaletteEntry(i) == PendingBarColor)
            Highlight_Color_Swatch(i);
}

void BarColorChoice::picColor_Click(int index)
{
    PendingBarColor = barColorPaletteEntry(index);
    Highlight_Color_Swatch(index);
}

void BarColorChoice::Highlight_Color_Swatch(int index)
{
    highlight = barColorHighlight(index);
    highlightColor = barColorPaletteEntry(index);
    highlightedSwatch = index;
}

void storeBarColor(PlotOverlays& overlays, DisplayState& display, common::Color color)
{
    overlays.Turn_Vertical_Lines_Off();
    display.SelectionBarColor = color;
}

} // namespace quelvor::display
