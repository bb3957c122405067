/*
 * Checks placing, storing and removing numbered notes by recording what is drawn on a fake picture
 * and comparing it with what the column redraw draws. A pass lays out the text column and leaves
 * the heading's line in the display state; placing then draws straight onto the picture from that
 * state, and a later pass has to repeat the result. The record, the display state and the
 * recording are shared within a test, so the recording is cleared wherever only the newest drawing
 * should count.
 */
#include "quelvor/display/MarkerNoteOps.h"

#include "quelvor/display/TextColumn.h"
#include "quelvor/display/TextColumnFixture.h"

#include "common/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quelvor::display;
using namespace columntest;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

struct MarkerNoteOps : ::testing::Test
{
    quelvor::record::RecordState record = headerRecord();
    DisplayState display;
    RecordingSurface analog{640, 400};
    common::ScriptedDialogService dialogs{"Quelvor32"};
    // Goes to both the redraw and the placing, so the two work from the same column layout; a test
    // that changes it between them would compare different heading lines.
    bool secondary = false;

    void SetUp() override
    {
        // The x values the tests place at, from 11 to 29, all lie inside this range.
        display.PlotStartSample = 10;
        display.PlotEndSample = 30;
        display.NotesColumnX = kColumnX;
        scaleAsPass(analog);
    }
    // A redraw's text column on a fresh picture; the recording starts empty.
    void pass()
    {
        analog.clearRecording();
        scaleAsPass(analog);
        drawTextColumn(analog, record, display, secondary);
    }
    // Passes on the result of the placing: true when the note was taken, false when it was
    // refused. The default texts give the note line "Va = 1.5, t = 4 ms" after its number.
    bool place(double x, double y, const std::string& text1 = "Va = 1.5",
               const std::string& text2 = "t = 4 ms")
    {
        return placeMarkerNote(analog, record, display, secondary, x, y, text1, text2, dialogs);
    }
    // What a pass drew from the marker heading on.
    std::vector<RecordedPrimitive> markerPartOfPass()
    {
        pass();
        const auto& all = analog.primitives();
        const auto heading = std::find_if(all.begin(), all.end(), [](const RecordedPrimitive& p) {
            return p.text == kMarkerHeading;
        });
        // Copies the primitives, so the result survives the next clearing of the recording.
        // Without a heading the search ends at the end and the result is empty.
        return {heading, all.end()};
    }
};

} // namespace

// Placing draws straight onto the picture what the next redraw draws, on the
// line the last pass gave the heading, whether the header had its phase line
// or not.
TEST_F(MarkerNoteOps, PlacedNoteSitsWhereTheNextPassPrintsIt)
{
    struct Case
    {
        const char* name;
        bool secondary;
        float firmware;
        int headingLine;
    } cases[] = {{"one record, phase line", false, 2.3f, 9},
                 {"one record, no phase line", false, 2.29f, 8},
                 {"two records, phase line", true, 2.3f, 14},
                 {"two records, no phase line", true, 2.29f, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record = headerRecord();
        giveSettingsReport(record, true);
        record.RelayFirmwareVersion = c.firmware;
        secondary = c.secondary;
        // Drops the notes and the heading line of the previous case, so that the pass below has to
        // work the line out afresh.
        display.Markers = {};
        pass();
        // Read after the pass, because the notes are expected in the colour the column drawing
        // leaves on the surface.
        const common::Color columnColour = analog.foreColor();
        analog.clearRecording();

        ASSERT_TRUE(place(20, 1000));
        ASSERT_TRUE(place(25, 2000, "Ib = 7", "t = 9 ms"));
        // Kept as descriptions now, since the pass run further down clears the recording.
        const std::vector<std::string> placed = describeAll(analog.primitives());

        const double y = c.headingLine * 180.0;
        // Each note prints twice: its number beside the mark, 0.4 left of and 20 below the given
        // point (20, 1000 gives 19.6, 1020), and its text in the column. The heading comes only
        // once, with the first note.
        EXPECT_EQ(
            printedOf(analog),
            (std::vector<Printed>{columnLine(c.headingLine, "   Marker Notes", columnColour),
                                  {19.6, 1020, " 1 ", columnColour},
                                  {kColumnX, y + 180, " 1. Va = 1.5, t = 4 ms", columnColour},
                                  {24.6, 2020, " 2 ", columnColour},
                                  {kColumnX, y + 360, " 2. Ib = 7, t = 9 ms", columnColour}}));
        EXPECT_EQ(describeAll(markerPartOfPass()), placed);
        EXPECT_EQ(display.Markers.HeadingLine, c.headingLine);
    }
}

TEST_F(MarkerNoteOps, StoresTheNoteAndLeavesPenWidthOne)
{
    pass();
    analog.clearRecording();
    ASSERT_TRUE(place(12.5, 750, "", ""));

    const MarkerNotes& m = display.Markers;
    EXPECT_EQ(m.MarkerCount, 1);
    // Notes are stored from index 1, matching the printed number. Empty texts still leave the
    // separating comma.
    EXPECT_EQ(m.MarkerNoteTexts[1], " 1. , ");
    EXPECT_EQ(m.MarkerXs[1], 12.5);
    EXPECT_EQ(m.MarkerYs[1], 750);
    // The mark is a vertical line reaching 20 to either side of the given y, so 750 gives 730 to
    // 770. It is drawn at width 2, and the width has to be back at 1 for whatever draws next.
    EXPECT_EQ(describeAll(analog.primitivesOf(PrimitiveKind::Line)),
              (std::vector<std::string>{"line (12.5, 730)-(12.5, 770) width 2 #000000"}));
    EXPECT_EQ(analog.drawWidth(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MarkerNoteOps, BeforeAnyPassTheHeadingTakesTheFixedLine)
{
    // Set by hand because no pass has run that could supply it.
    display.NotesLineHeight = 180;
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "two records" : "one record");
        secondary = open;
        display.Markers = {};
        analog.clearRecording();
        ASSERT_TRUE(place(20, 1000));
        // The same lines as in the cases with a phase line: 9 for one record, 14 for two.
        const int r = open ? 14 : 9;
        const auto texts = printedOf(analog);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts.front(), columnLine(r, "   Marker Notes"));
        EXPECT_EQ(texts.back(), columnLine(r + 1, " 1. Va = 1.5, t = 4 ms"));
    }
}

TEST_F(MarkerNoteOps, EleventhNoteIsRefusedAndDrawsNothing)
{
    pass();
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(place(10 + i, 100 * i));
    ASSERT_TRUE(dialogs.shown().empty());
    // A copy, so the comparisons below show that the refused note overwrote nothing.
    const MarkerNotes before = display.Markers;
    analog.clearRecording();

    EXPECT_FALSE(place(29, 5000));

    ASSERT_EQ(dialogs.shown().size(), 1u);
    const common::MessageRequest& m = dialogs.last().message;
    EXPECT_EQ(m.text, "Only 10 Notes are allowed.");
    EXPECT_EQ(m.buttons, common::Buttons::Ok);
    EXPECT_EQ(m.icon, common::Icon::None);
    EXPECT_EQ(m.title, "Quelvor32");
    EXPECT_TRUE(analog.primitives().empty());
    EXPECT_EQ(display.Markers.MarkerCount, 10);
    EXPECT_EQ(display.Markers.MarkerXs, before.MarkerXs);
    EXPECT_EQ(display.Markers.MarkerNoteTexts, before.MarkerNoteTexts);
}

TEST_F(MarkerNoteOps, RemovingTheLastNoteAndReusingItsNumber)
{
    display.PlotRedrawPending = false;
    // With no notes there is nothing to remove, and no redraw is asked for either.
    EXPECT_FALSE(removeLastMarkerNote(display));
    EXPECT_FALSE(display.PlotRedrawPending);

    pass();
    ASSERT_TRUE(place(11, 100, "a", "b"));
    ASSERT_TRUE(place(12, 200, "c", "d"));
    ASSERT_TRUE(place(13, 300, "e", "f"));
    EXPECT_TRUE(removeLastMarkerNote(display));
    EXPECT_EQ(display.Markers.MarkerCount, 2);
    EXPECT_TRUE(display.PlotRedrawPending);

    pass(); // the redraw the caller starts
    const auto texts = printedOf(analog);
    // Counts the column texts only: " 1. a, b" has its ". " at position 2, while the number beside
    // a mark, " 1 ", has none.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const Printed& p) { return p.text.find(". ") == 2; }),
              2);
    // One mark per note left, so the removed note's mark is gone as well.
    EXPECT_EQ(analog.count(PrimitiveKind::Line), 2u);

    analog.clearRecording();
    ASSERT_TRUE(place(14, 400, "g", "h"));
    EXPECT_EQ(display.Markers.MarkerNoteTexts[3], " 3. g, h");
    EXPECT_EQ(display.Markers.MarkerXs[3], 14);
    EXPECT_EQ(printedOf(analog).back(), columnLine(8 + 3, " 3. g, h"));
}

TEST_F(MarkerNoteOps, DeleteAllLeavesTheAnalogPictureToRedraw)
{
    pass();
    ASSERT_TRUE(place(11, 100));
    ASSERT_TRUE(place(12, 200));
    // Both start at values other than the expected ones, so the checks below can tell that the
    // deletion set them.
    display.ActivePlotPicture = 1;
    display.PlotRedrawPending = true;

    deleteAllMarkerNotes(display);

    EXPECT_EQ(display.Markers.MarkerCount, 0);
    EXPECT_EQ(display.ActivePlotPicture, 0);
    EXPECT_FALSE(display.PlotRedrawPending);
    pass();
    EXPECT_EQ(analog.count(PrimitiveKind::Line), 0u);
    EXPECT_EQ(printedOf(analog).size(), 7u); // the header only
}
