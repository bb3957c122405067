#include "quelvor/display/DigitalRows.h"

#include "quelvor/display/DigitalTestRecord.h"

#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"

#include "support/PlainNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::display;
using common::Color;
using common::PrimitiveKind;
using common::RecordedPrimitive;
using common::RecordingSurface;

namespace {

const Color kRed = Color::fromBgr(0xFF);
const Color kMagenta = Color::fromBgr(0xFF00FF);
const Color kGrey = Color::fromBgr(0xC0C0C0);
const Color kBlue = Color::fromBgr(0xFF0000);

// What a row drew, in order: "L x1-x2 y colour" for lines, "M x y" for marks,
// "T name x y" for text; x and y in user units.
std::string shortColor(Color c)
{
    if (c == kRed)
        return "red";
    if (c == kMagenta)
        return "magenta";
    if (c == kGrey)
        return "grey";
    if (c == kBlue)
        return "blue";
    return std::to_string(c.bgr());
}

std::string number(double v)
{
    std::string s = testsupport::plainFixed(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

std::vector<std::string> drawing(const RecordingSurface& P)
{
    std::vector<std::string> out;
    for (const RecordedPrimitive& p : P.primitives()) {
        switch (p.kind) {
        case PrimitiveKind::Line:
            out.push_back("L " + number(p.user.from.x) + "-" + number(p.user.to.x) + " " +
                          number(p.user.from.y) + " " + shortColor(p.pen.color));
            break;
        case PrimitiveKind::Arc:
            out.push_back("M " + number(p.user.from.x) + " " + number(p.user.from.y) + " " +
                          shortColor(p.pen.color));
            break;
        case PrimitiveKind::Text:
            out.push_back("T " + p.text + " " + number(p.user.from.x) + " " +
                          number(p.user.from.y));
            break;
        default:
            out.push_back("?");
        }
    }
    return out;
}

using Lines = std::vector<std::string>;

// Two words on a 1 ms axis (t(s) = s, samples 0..6), both records holding
// words in DigitalWords; a picture 16 ms wide, 1000 units high.
struct DigitalRowDrawing : ::testing::Test
{
    quelvor::record::RecordState record;
    DisplayState display;
    PlotOptions options;
    DigitalRows rows{record, display, options};
    RecordingSurface P{640, 480};

    void SetUp() override
    {
        digitaltest::frame(record, 6, 2);
        const int samples[2] = {7, 7};
        digitaltest::fillWords(record, 2, samples, [](int, int, int) { return 0; });
        P.setScale(0, 0, 16, 1000);
        display.NotesColumnX = 12;
        display.DigitalRowHeight = 90;
        display.PlotRange = {1, 6, 1};
    }
    // Bit `bit` of word 0 of record `rec` at samples 0..6 from a text "1011...".
    void states(int rec, int bit, const std::string& s)
    {
        for (int i = 0; i < static_cast<int>(s.size()); ++i) {
            int16_t& w = record.OscFile[static_cast<std::size_t>(rec)].DigitalWords.at(0, i);
            const auto mask = static_cast<int16_t>(1 << bit);
            w = static_cast<int16_t>(s[static_cast<std::size_t>(i)] == '1' ? (w | mask)
                                                                           : (w & ~mask));
        }
    }
    Lines byFile(int bit, int first = 1, int last = 6, double rowTop = 300)
    {
        P.clearRecording();
        rows.Plot_Digital_Traces_By_File(P, 0, bit, rowTop, first, last, 1);
        return drawing(P);
    }
};

} // namespace

// --- Scroll range -----------------------------------------------------------

TEST(DigitalScroll, RangeFromRowsAndPictureHeight)
{
    struct Case
    {
        int traces;
        double height;
        int value;
        DigitalScrollSetting expected;
    };
    const Case cases[] = {
        {20, 1000, 0, {1070, 900, 900, false, 0}},    // 23 x 90 - 1000
        {20, 1000, 1070, {1070, 900, 900, false, 0}}, // not greater: kept
        {20, 1000, 1100, {1070, 900, 900, true, 1070}},
        {5, 1000, 300, {-280, 900, 900, true, 0}}, // negative reach: to 0
        {5, 1000, -280, {-280, 900, 900, false, 0}},
        {0, 269.5, 5, {0, 900, 900, true, 0}},  // 0.5 to even: 0
        {0, 268.5, 0, {2, 900, 900, false, 0}}, // 1.5 to even: 2
        {0, 267.5, 0, {2, 900, 900, false, 0}}, // 2.5 to even: 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.traces) + " rows, height " + number(c.height) + ", value " +
                     std::to_string(c.value));
        EXPECT_EQ(digitalScrollRange(c.traces, 90, c.height, c.value), c.expected);
    }
    EXPECT_THROW(digitalScrollRange(400, 90, 0, 0), common::RuntimeException); // past 16 bits
}

// --- Rows pass --------------------------------------------------------------

TEST_F(DigitalRowDrawing, PassDrawsDisplayedBitsOfShownWordsInsideTheBand)
{
    // Word 0: group flag 0 with two bits ticked; word 1: flag 1 (any non-zero
    // counts) with bits 0, 3 and 15.
    for (auto& b : record.DigitalTraces[0].Bits)
        b.Displayed = 0;
    for (auto& b : record.DigitalTraces[1].Bits)
        b.Displayed = 0;
    record.DigitalTraces[0].AnyBitDisplayed = 0;
    record.DigitalTraces[0].Bits[2].Displayed = 1;
    record.DigitalTraces[0].Bits[5].Displayed = 1;
    record.DigitalTraces[1].AnyBitDisplayed = 1;
    record.DigitalTraces[1].Bits[0].Displayed = 1;
    record.DigitalTraces[1].Bits[3].Displayed = 1;
    record.DigitalTraces[1].Bits[7].Displayed = -1; // only 1 means ticked
    record.DigitalTraces[1].Bits[15].Displayed = 1;
    record.DigitalTraces[1].Bits[16].Displayed = 1; // never a row
    display.PlotTop = 270;
    rows.drawRows(P);
    std::vector<std::string> names;
    for (const auto& t : P.primitivesOf(PrimitiveKind::Text))
        names.push_back(t.text + "@" + number(t.user.from.y + 50));
    // Word 0's rows take no place: word 1's move up.
    EXPECT_EQ(names, (std::vector<std::string>{"W1B0@270", "W1B3@360", "W1B15@450"}));
    EXPECT_EQ(display.PlotTop, 540);
}

TEST_F(DigitalRowDrawing, PassStrictAtTheTopAndStopsAfterTheWordPastTheBottom)
{
    // Band 270..700: the row at 270 is not drawn but takes its place; word 0
    // takes PlotTop to 270 + 16 x 90 = 1710, past the bottom: word 1 is not
    // walked.
    P.setScale(0, 270, 16, 430);
    display.PlotTop = 270;
    rows.drawRows(P);
    std::vector<std::string> names;
    for (const auto& t : P.primitivesOf(PrimitiveKind::Text))
        names.push_back(t.text);
    EXPECT_EQ(names, (std::vector<std::string>{"W0B1", "W0B2", "W0B3", "W0B4"}));
    EXPECT_EQ(display.PlotTop, 1710);

    // A word count beyond the channel table ends the walk with the table.
    P.clearRecording();
    record.DigitalWordCount = 40;
    P.setScale(0, 0, 16, 100000);
    display.PlotTop = 270;
    rows.drawRows(P);
    EXPECT_EQ(P.count(PrimitiveKind::Text), 32u);
    EXPECT_EQ(display.PlotTop, 270 + 32 * 90);
}

TEST_F(DigitalRowDrawing, PassChoosesThePrimitiveOnceByNoDigitalDataFound)
{
    digitaltest::fillBitSamples(record, [](int, int, int, int) { return 0; });
    record.NoDigitalDataFound = 0;
    auto lines = [&] {
        P.clearRecording();
        display.PlotTop = 270;
        P.setScale(0, 0, 16, 300); // one row: 270 (360 is past the bottom)
        rows.drawRows(P);
        return P.count(PrimitiveKind::Line);
    };
    EXPECT_EQ(lines(), 5u); // by file: one line per interval
    record.NoDigitalDataFound = -1;
    EXPECT_EQ(lines(), 5u * 16u);
}

// The names print in the picture's font whatever their width, where a line
// is no taller than a row's pitch, else at the largest size where it is; a
// name wider than the text column goes on lines of its own, broken as the
// analog names are, and its row takes the pitches its lines need. With the
// recording's fixed metrics (a character half the em wide, a line 1.25 em):
// the column runs from 12 to 2 pixels before the picture's edge at 16, 158
// pixels. A band of 1000 units on 480 pixels gives a pitch of 43.2 pixels:
// 12 points (em 16, lines of 20) hold; the identifier's three lines take two
// pitches. Of 3000 units, 14.4 pixels: 8.25 points (em 11, lines of 13.75).
TEST_F(DigitalRowDrawing, NamesKeepOneSizeAndBreakIntoLinesTheirRowsMakeRoomFor)
{
    for (auto& g : record.DigitalTraces)
        for (auto& b : g.Bits)
            b.Displayed = 0;
    auto& bits = record.DigitalTraces[0].Bits;
    bits[1] = {"Z1 Ground A", 1, -1};
    bits[2] = {"Phase_Selection_Zone_Ground_A_Trip_Output_Contact", 1, -1};
    bits[3] = {"Phase Selection FP Ground A", 1, -1};
    common::FontSpec font = P.font();
    font.size = 12;
    struct Case
    {
        double bottom; // of the picture's band
        double size;   // of every name printed
        Lines names;   // each line "text@top", the top in pitches after the first row's
    };
    const Case cases[] = {
        {1000,
         12,
         {"Z1 Ground A@0", "Phase_Selection_@1", "Zone_Ground_A_Trip_@1.463",
          "Output_Contact@1.926", "Phase Selection FP@3", "Ground A@3.463"}},
        {3000,
         8.25,
         {"Z1 Ground A@0", "Phase_Selection_Zone_Ground_@1", "A_Trip_Output_Contact@1.955",
          "Phase Selection FP Ground A@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("band to " + number(c.bottom));
        P.clearRecording();
        P.setScale(0, 0, 16, c.bottom);
        P.setFont(font);
        display.PlotTop = 270;
        rows.drawRows(P);
        auto texts = P.primitivesOf(PrimitiveKind::Text);
        std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
            return a.user.from.y < b.user.from.y;
        });
        Lines names;
        for (const auto& t : texts) {
            const double pitches = (t.user.from.y - 220) / 90;
            names.push_back(t.text + "@" + number(std::round(pitches * 1000) / 1000));
            EXPECT_EQ(t.font.size, c.size) << t.text;
        }
        EXPECT_EQ(names, c.names);
        EXPECT_DOUBLE_EQ(display.PlotTop, 270 + 4 * 90) << "the rows' pitches";
        EXPECT_EQ(rows.rowPitches(P), 4);
        EXPECT_TRUE(P.font() == font); // as the pass found it
    }
}

// --- By-file rows -----------------------------------------------------------

TEST_F(DigitalRowDrawing, ByFileOnInTraceColourOffInGreyUpToTheLastSample)
{
    states(0, 4, "0110101"); // sample 6 is on, but only its start is drawn
    EXPECT_EQ(byFile(4), (Lines{"L 1-2 300 red", "L 2-3 300 red", "L 3-4 300 grey", "L 4-5 300 red",
                                "L 5-6 300 grey", "T W0B4 12 250"}));
    EXPECT_EQ(P.drawWidth(), 2);
    for (const auto& l : P.primitivesOf(PrimitiveKind::Line))
        EXPECT_EQ(l.pen.width, 2);
}

TEST_F(DigitalRowDrawing, ByFileSecondaryTwentyBelowOnlyWhereOnWithMarksInOrder)
{
    options.mnuDisplayOsc2 = true;
    options.mnuShowDataPoints = true;
    states(0, 15, "0100000"); // the sign bit like any other
    states(1, 15, "0110000");
    const std::string m = number(static_cast<float>(16.0 / 450));
    EXPECT_EQ(byFile(15, 1, 4), (Lines{"L 1-2 300 red", "M 1 300 blue", "L 1-2 320 magenta",
                                       "M 1 320 blue", "L 2-3 300 grey", "L 2-3 320 magenta",
                                       "M 2 320 blue", "L 3-4 300 grey", "T W0B15 12 250"}));
    for (const auto& c : P.primitivesOf(PrimitiveKind::Arc))
        EXPECT_EQ(number(c.circle.radius), m);

    // Off everywhere: a grey reference row, no secondary row.
    states(0, 15, "0000000");
    states(1, 15, "0000000");
    EXPECT_EQ(byFile(15, 1, 3), (Lines{"L 1-2 300 grey", "L 2-3 300 grey", "T W0B15 12 250"}));

    // Only the secondary shown: no reference row at all.
    options.mnuDisplayOsc1 = false;
    states(1, 15, "0010000");
    EXPECT_EQ(byFile(15, 1, 3), (Lines{"L 2-3 320 magenta", "M 2 320 blue", "T W0B15 12 250"}));
}

TEST_F(DigitalRowDrawing, ByFileReadsEachRecordOnlyInsideItsOwnArrays)
{
    options.mnuDisplayOsc2 = true;
    states(0, 0, "1111111");
    states(1, 0, "1111111");
    // A secondary of samples 0..2: its row ends with its samples.
    record.OscFile[1].DigitalWords.resizeKeepingContents(2, 3);
    EXPECT_EQ(byFile(0, 1, 4), (Lines{"L 1-2 300 red", "L 1-2 320 magenta", "L 2-3 300 red",
                                      "L 2-3 320 magenta", "L 3-4 300 red", "T W0B0 12 250"}));
    // One word only: word 1 has no secondary row; no secondary record at all.
    record.OscFile[1].DigitalWords.resizeKeepingContents(1, 7);
    P.clearRecording();
    rows.Plot_Digital_Traces_By_File(P, 1, 0, 300, 1, 3, 1);
    EXPECT_EQ(drawing(P), (Lines{"L 1-2 300 grey", "L 2-3 300 grey", "T W1B0 12 250"}));
    record.OscFile[1].DigitalWords.clear();
    EXPECT_EQ(byFile(0, 1, 3), (Lines{"L 1-2 300 red", "L 2-3 300 red", "T W0B0 12 250"}));

    // A window past the time axis or the arrays draws what they have; a
    // channel outside the table draws nothing.
    EXPECT_EQ(byFile(0, 5, 40), (Lines{"L 5-6 300 red", "T W0B0 12 250"}));
    EXPECT_EQ(byFile(0, -3, 2), (Lines{"L 0-1 300 red", "L 1-2 300 red", "T W0B0 12 250"}));
    P.clearRecording();
    rows.Plot_Digital_Traces_By_File(P, 7, 0, 300, 1, 6, 1);
    rows.Plot_Digital_Traces_By_File(P, -1, 0, 300, 1, 6, 1);
    rows.Plot_Digital_Traces_By_File(P, 0, 16, 300, 1, 6, 1);
    rows.Plot_Digital_Traces_By_File(P, 0, -1, 300, 1, 6, 1);
    EXPECT_EQ(drawing(P), Lines{});
}

// --- Sixteen-state rows -----------------------------------------------------

TEST_F(DigitalRowDrawing, SixteenthsBit15FirstEachOverItsSixteenth)
{
    digitaltest::fillBitSamples(record, [](int rec, int w, int b, int s) {
        if (w != 0 || b != 3)
            return 0;
        if (s == 1)
            return rec == 0 ? 0x8001 : 0x4000;
        return s == 2 ? 0xFFFF : 0;
    });
    record.SamplePeriod = 0.001f; // sixteenths of 0.0625 ms
    options.mnuDisplayOsc2 = true;
    P.clearRecording();
    rows.Plot_Digital_Traces(P, 0, 3, 300, 1, 2, 1);
    Lines expected{"L 1-1.0625 300 red", "L 1.0625-1.125 320 magenta"};
    expected.insert(expected.begin() + 1, "L 1.0625-1.125 300 grey");
    for (int k = 2; k < 15; ++k)
        expected.push_back("L " + number(1 + k * 0.0625) + "-" + number(1 + (k + 1) * 0.0625) +
                           " 300 grey");
    expected.push_back("L 1.9375-2 300 red");
    expected.push_back("T W0B3 12 250");
    EXPECT_EQ(drawing(P), expected);

    // On through a whole interval: sixteen adjoining lines, sixteen marks.
    options.mnuDisplayOsc2 = false;
    options.mnuShowDataPoints = true;
    P.clearRecording();
    rows.Plot_Digital_Traces(P, 0, 3, 300, 2, 3, 1);
    const auto lines = P.primitivesOf(PrimitiveKind::Line);
    const auto marks = P.primitivesOf(PrimitiveKind::Arc);
    ASSERT_EQ(lines.size(), 16u);
    ASSERT_EQ(marks.size(), 16u);
    for (std::size_t k = 0; k < 16; ++k) {
        EXPECT_DOUBLE_EQ(lines[k].user.from.x, 2 + 0.0625 * static_cast<double>(k));
        EXPECT_DOUBLE_EQ(lines[k].user.to.x, 2 + 0.0625 * static_cast<double>(k + 1));
        EXPECT_DOUBLE_EQ(marks[k].user.from.x, lines[k].user.from.x);
    }
}

TEST_F(DigitalRowDrawing, SixteenthsLeaveOutRecordsWithoutDigitalDataOrTableRoom)
{
    digitaltest::frame(record, 341, 2);
    digitaltest::fillBitSamples(record, [](int, int, int, int) { return 0xFFFF; });
    record.SamplePeriod = 0.001f;
    P.setScale(0, 0, 400, 1000);
    options.mnuDisplayOsc2 = true;
    rows.setRendering(TraceRendering::EverySegment); // to count the intervals
    auto colours = [&](int first, int last) {
        P.clearRecording();
        rows.Plot_Digital_Traces(P, 0, 0, 300, first, last, 1);
        std::vector<std::string> out;
        for (const auto& l : P.primitivesOf(PrimitiveKind::Line))
            out.push_back(shortColor(l.pen.color));
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return std::make_pair(out, P.count(PrimitiveKind::Line));
    };
    record.NoDigitalData = {0, -1};
    EXPECT_EQ(colours(1, 2), (std::make_pair(std::vector<std::string>{"red"}, std::size_t{16})));
    record.NoDigitalData = {-1, 0};
    EXPECT_EQ(colours(1, 2),
              (std::make_pair(std::vector<std::string>{"magenta"}, std::size_t{16})));
    // A table that ends within the secondary's word 0, bit 0 after sample 99.
    record.NoDigitalData = {0, 0};
    using quelvor::record::kDigitalWords;
    using quelvor::record::kRelaySamples;
    record.DigitalBitSamples.resize(static_cast<std::size_t>(kDigitalWords) * 17 * kRelaySamples +
                                    100);
    EXPECT_EQ(colours(99, 101).second, 3u * 16u);   // the reference's 32, the secondary's 16
    EXPECT_EQ(colours(300, 400).second, 42u * 16u); // samples 300..341: the reference
    record.DigitalBitSamples.clear();
    EXPECT_EQ(colours(1, 6).second, 0u);
    EXPECT_NO_THROW(rows.Plot_Digital_Traces(P, 30, 0, 300, 1, 6, 1));
    EXPECT_NO_THROW(rows.Plot_Digital_Traces(P, 0, 17, 300, 1, 6, 1));
}

// --- Long rows --------------------------------------------------------------

TEST_F(DigitalRowDrawing, LongRowsDrawPerPixelColumnAndFollowTheirSamples)
{
    // 100000 intervals over 640 pixel columns; the reference's bit 0 is off
    // throughout, bit 1 on over samples 30000..59999; a secondary of half the
    // samples has bit 1 on everywhere.
    digitaltest::frame(record, 100000, 1);
    const int samples[2] = {100001, 50000};
    digitaltest::fillWords(record, 1, samples, [](int rec, int, int s) {
        return rec == 1 || (s >= 30000 && s < 60000) ? 2 : 0;
    });
    P.setScale(-10000, 0, 160000, 1000);
    EXPECT_EQ(byFile(0, 1, 100000), (Lines{"L 1-100000 300 grey", "T W0B0 12 250"}));

    // The reference's on state from the column of sample 30000 to that of
    // sample 60000; the secondary's row ends with its samples.
    options.mnuDisplayOsc2 = true;
    const Lines perColumn = byFile(1, 1, 100000);
    ASSERT_EQ(perColumn.size(), 5u);
    const auto lines = P.primitivesOf(PrimitiveKind::Line);
    auto column = [&](double x) { return std::floor(P.toDeviceX(x) + 0.5); };
    EXPECT_EQ(lines[0].pen.color, kGrey);
    EXPECT_EQ(lines[0].user.from.x, 1);
    EXPECT_EQ(lines[1].pen.color, kRed);
    EXPECT_EQ(lines[0].user.to.x, lines[1].user.from.x);
    EXPECT_EQ(column(lines[1].user.from.x), column(30000));
    EXPECT_EQ(lines[2].pen.color, kGrey);
    EXPECT_EQ(lines[1].user.to.x, lines[2].user.from.x);
    EXPECT_EQ(column(lines[2].user.from.x), column(60000));
    EXPECT_EQ(lines[2].user.to.x, 100000);
    EXPECT_EQ(perColumn[3], "L 1-50000 320 magenta");
    EXPECT_EQ(perColumn[4], "T W0B1 12 250");

    // Another window, then samples committed anew: each seen.
    EXPECT_EQ(byFile(1, 60000, 100000)[0], "L 60000-100000 300 grey");
    for (int s = 80000; s < 85000; ++s)
        record.OscFile[0].DigitalWords.at(0, s) = 2;
    ++record.SamplesGeneration;
    EXPECT_EQ(byFile(1, 60000, 100000).size(), 4u); // grey, red, grey, name

    // Drawn interval by interval when asked.
    rows.setRendering(TraceRendering::EverySegment);
    options.mnuDisplayOsc2 = false;
    EXPECT_EQ(byFile(0, 1, 100000).size(), 99999u + 1u);
}

// The secondary's own channel (a name the reference does not have there)
// takes a row of its own after the reference's, named in the secondary's
// colour as its analog rows are; the reference's rows keep the picture's.
TEST_F(DigitalRowDrawing, TheSecondarysOwnRowIsNamedInItsColour)
{
    for (auto& group : record.DigitalTraces) {
        group.AnyBitDisplayed = 0;
        for (auto& b : group.Bits)
            b.Displayed = 0;
    }
    record.DigitalTraces[1].AnyBitDisplayed = -1;
    record.DigitalTraces[1].Bits[0].Displayed = 1;
    for (int slot = 0; slot < 2; ++slot) {
        auto& r = record.OscFile[static_cast<std::size_t>(slot)];
        r.FileType = "CFG";
        r.OpenGeneration = static_cast<unsigned>(slot + 1);
        r.Channels = record;
    }
    record.OscFile[1].TraceColor = 0xFF00FF;
    auto& own = record.OscFile[1].Channels.DigitalTraces;
    own[1].AnyBitDisplayed = 0;
    own[1].Bits[0].Displayed = 0;
    own[0].AnyBitDisplayed = -1;
    own[0].Bits[0].BitName = "SEC ONLY";
    own[0].Bits[0].Displayed = 1;
    display.PlotTop = 270;
    rows.drawRows(P);
    std::vector<std::string> names;
    for (const auto& t : P.primitivesOf(PrimitiveKind::Text))
        names.push_back(t.text + " " + shortColor(t.pen.color));
    EXPECT_EQ(names, (std::vector<std::string>{"W1B0 0", "SEC ONLY magenta"}));
}
