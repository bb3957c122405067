/*
 * Checks the bar colour chooser from its swatch layout through the pending choice to the stored
 * colour. The first two tests work on plain values and need no plot. The last one runs real
 * overlays over two recording surfaces, so the pens that draw and erase a bar can be read back.
 * Its recordings are cleared between steps, which ties each line counted to one action.
 */
#include "quelvor/display/BarColorChoice.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/display/PlotTestRecord.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

using namespace quelvor::display;
using common::Color;
using common::DrawMode;
using common::PrimitiveKind;
using common::RecordingSurface;

TEST(BarColorChoice, SixteenSwatchesInFourRows)
{
    const Color palette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    for (int i = 0; i < kBarColorSwatches; ++i)
        EXPECT_EQ(barColorPaletteEntry(i), palette[i]) << i;
    // Swatches run four to a row, 660 twips apart across and 600 down: index 9 is row 2, column 1,
    // so left is 540 + 660 = 1200 and top is 960 + 2 * 600 = 2160.
    const struct
    {
        int index;
        TwipsRect swatch;
    } cases[] = {
        {0, {540, 960, 435, 375}},
        {3, {2520, 960, 435, 375}},
        {9, {1200, 2160, 435, 375}},
        {15, {2520, 2760, 435, 375}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(barColorSwatch(c.index), c.swatch) << c.index;
        // The frame is not centred: it reaches 65 twips past the left and top edges but 55 past
        // the right and bottom, as 65 + 435 + 55 = 555.
        EXPECT_EQ(barColorHighlight(c.index),
                  (TwipsRect{c.swatch.left - 65, c.swatch.top - 65, 555, 495}))
            << c.index;
    }
}

TEST(BarColorChoice, OpensOnTheBarsColourAndClicksOnlyChangeThePendingOne)
{
    // The start-up colour, blue, is swatch 9 (row 2, column 1).
    BarColorChoice choice(Color(0, 0, 255));
    EXPECT_EQ(choice.highlightedSwatch, 9);
    EXPECT_EQ(choice.highlight, (TwipsRect{1135, 2095, 555, 495}));
    EXPECT_EQ(choice.highlightColor, Color(0, 0, 255));
    EXPECT_EQ(choice.PendingBarColor, Color(0, 0, 255));

    // Two clicks in a row show that the last one wins and that the frame moves with it.
    choice.picColor_Click(3);
    choice.picColor_Click(12);
    EXPECT_EQ(choice.PendingBarColor, Color(255, 0, 0));
    EXPECT_EQ(choice.highlightedSwatch, 12);
    EXPECT_EQ(choice.highlight, (TwipsRect{475, 2695, 555, 495}));
    EXPECT_EQ(choice.highlightColor, Color(255, 0, 0));

    // A colour of no swatch: nothing framed, the frame at its design place.
    BarColorChoice other(Color(1, 2, 3));
    EXPECT_EQ(other.highlightedSwatch, -1);
    EXPECT_EQ(other.highlight, kHighlightDesign);
    EXPECT_EQ(other.PendingBarColor, Color(1, 2, 3));
}

// "Done" with a bar on the plot that was drawn in the old colour (placed
// while the window was open): it comes off in its own colour, then the next
// bar is drawn in the new one.
TEST(BarColorChoice, StoringTakesTheBarsOffInTheColourTheyWereDrawnIn)
{
    auto record = plottest::plotRecord(100);
    DisplayState display;
    display.PlotStartSample = 1;
    display.PlotEndSample = 100;
    RecordingSurface analog{640, 400}, digital{640, 200};
    analog.setScale(-10, 0, 160, 400);
    digital.setScale(-10, 0, 160, 1000);
    PlotOverlays overlays(record, display, analog, digital);

    ASSERT_TRUE(overlays.Move_Vertical_Line(Bar::Left, 30));
    // Drops the line that placed the bar, so the single line expected below can only be the erase.
    analog.clearRecording();
    storeBarColor(overlays, display, Color(255, 0, 0));

    EXPECT_EQ(display.SelectionBarColor, Color(255, 0, 0));
    EXPECT_EQ(display.SelectionBar1Sample, 0);
    EXPECT_FALSE(overlays.barOnScreen(Bar::Left, 0));
    const auto erase = analog.primitivesOf(PrimitiveKind::Line);
    ASSERT_EQ(erase.size(), 1u);
    EXPECT_EQ(erase[0].pen.color, Color(0, 0, 255));
    // A NotXor line vanishes only when redrawn over itself in the same colour; red over the blue
    // bar would leave a trace.
    EXPECT_EQ(erase[0].pen.mode, DrawMode::NotXorPen);

    analog.clearRecording();
    // The same overlays object draws this bar, so the colour cannot be one fixed when it was
    // constructed.
    ASSERT_TRUE(overlays.Move_Vertical_Line(Bar::Right, 40));
    const auto drawn = analog.primitivesOf(PrimitiveKind::Line);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].pen.color, Color(255, 0, 0));
}
