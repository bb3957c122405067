/*
 * Checks the column of texts printed beside the analog plot: file headers, scale lines, phase
 * sequence and marker notes. A test fills a record and a display state, scales a recording surface
 * as a plot pass leaves it, calls drawTextColumn and compares the recorded texts and lines in
 * drawing order. Column texts are numbered from 1 and stand at 180 times their number, so an extra
 * or missing line shifts what follows. The call also writes the line height and the heading's line
 * number back into the display state, and these are checked too.
 */
#include "quelvor/display/TextColumn.h"

#include "quelvor/display/TextColumnFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quelvor::display;
using namespace columntest;
using common::Color;
using common::PrimitiveKind;
using common::RecordingSurface;

namespace {

// None leaves the record without a settings report. The other two give it one, with or without the
// phase sequence entry, because a missing report drops the line while a missing entry prints 0.
enum class Report { None, WithPhaseSequence, WithoutPhaseSequence };

struct HeaderCase
{
    const char* name;
    bool secondary;
    float firmware;
    Report report;
    float frequency;
    std::vector<Printed> lines;
    // The line after the last header text, where the marker notes' heading goes. It is set even
    // when there are no markers and no heading is printed.
    int headingLine;
};

std::vector<Printed> referenceHeader(const std::string& frequency = "60")
{
    return {columnLine(1, "Ref. File: FAULT1.KRV at " + frequency + " Hz"),
            columnLine(2, "03/14/2001 10:22:31.125"), columnLine(3, "NORTH SUB       "),
            columnLine(4, "BAY 4           "), columnLine(5, "LINE 12 WEST    ")};
}

// Takes the first list by value, so several parts can be chained in one expression without
// changing the lists they come from.
std::vector<Printed> operator+(std::vector<Printed> a, const std::vector<Printed>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Must stay above kHeaderCases: both are filled at run time in the order they are defined, and the
// cases copy this list.
const std::vector<Printed> kSecondaryHeader{
    columnLine(6, "Sec. File: FAULT2.OSC at 60 Hz", kMagenta),
    columnLine(7, "03/14/2001 10:22:31.140", kMagenta), columnLine(8, "SOUTH SUB       ", kMagenta),
    columnLine(9, "BAY 7           ", kMagenta), columnLine(10, "LINE 12 EAST    ", kMagenta)};

// The scale lines undo the factor 1.075: 13.4 / 1.075 = 12.465, cut to 12.46, and 430 / 1.075 =
// 400. The phase line needs firmware 2.3 or higher. The two blanks after "=" are one from the
// label and one in front of the number.
const HeaderCase kHeaderCases[] = {
    {"OneRecordWithPhaseSequence", false, 2.3f, Report::WithPhaseSequence, 60,
     referenceHeader() + std::vector<Printed>{columnLine(6, "VScale =  12.46 kV"),
                                              columnLine(7, "IScale =  400 A"),
                                              columnLine(8, "Phase Sequence = ACB")},
     9},
    {"FirmwareBelow2_3HasNoPhaseLine", false, 2.29f, Report::WithPhaseSequence, 60,
     referenceHeader() + std::vector<Printed>{columnLine(6, "VScale =  12.46 kV"),
                                              columnLine(7, "IScale =  400 A")},
     8},
    {"NoSettingsReportLeavesOutOnlyThePhaseLine", false, 2.5f, Report::None, 60,
     referenceHeader() + std::vector<Printed>{columnLine(6, "VScale =  12.46 kV"),
                                              columnLine(7, "IScale =  400 A")},
     8},
    {"AbsentSettingPrintsZero", false, 2.3f, Report::WithoutPhaseSequence, 60,
     referenceHeader() + std::vector<Printed>{columnLine(6, "VScale =  12.46 kV"),
                                              columnLine(7, "IScale =  400 A"),
                                              columnLine(8, "Phase Sequence = 0")},
     9},
    {"FrequencyInItsSingleDigits", false, 2.29f, Report::None, 59.94f,
     referenceHeader("59.94") + std::vector<Printed>{columnLine(6, "VScale =  12.46 kV"),
                                                     columnLine(7, "IScale =  400 A")},
     8},
    {"SecondaryInItsColourThenReferenceColour", true, 2.3f, Report::WithPhaseSequence, 60,
     referenceHeader() + kSecondaryHeader +
         std::vector<Printed>{columnLine(11, "VScale =  12.46 kV", kReferenceGreen),
                              columnLine(12, "IScale =  400 A", kReferenceGreen),
                              columnLine(13, "Phase Sequence = ACB", kReferenceGreen)},
     14},
    {"SecondaryWithoutPhaseLine", true, 2.29f, Report::WithPhaseSequence, 60,
     referenceHeader() + kSecondaryHeader +
         std::vector<Printed>{columnLine(11, "VScale =  12.46 kV", kReferenceGreen),
                              columnLine(12, "IScale =  400 A", kReferenceGreen)},
     13},
};

struct TextColumn : ::testing::Test
{
    quelvor::record::RecordState record = headerRecord();
    DisplayState display;
    RecordingSurface analog{640, 400};

    void SetUp() override
    {
        display.PlotStartSample = 10;
        display.PlotEndSample = 30;
        display.NotesColumnX = kColumnX;
        scaleAsPass(analog);
    }
    // The count is raised first and then used as the index, so markers fill the arrays from 1 and
    // entry 0 stays unused.
    void addMarker(double x, double y, const std::string& text)
    {
        const auto n = static_cast<std::size_t>(++display.Markers.MarkerCount);
        display.Markers.MarkerXs[n] = x;
        display.Markers.MarkerYs[n] = y;
        display.Markers.MarkerNoteTexts[n] = text;
    }
    // Returns the first match; "(none)" makes a missing line show up as a readable mismatch.
    std::string lineStartingWith(const std::string& start) const
    {
        for (const Printed& p : printedOf(analog))
            if (p.text.starts_with(start))
                return p.text;
        return "(none)";
    }
};

} // namespace

TEST_F(TextColumn, HeaderLinesTextsPositionsAndColours)
{
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's objects, so record, display and picture are set up afresh.
        // Otherwise a settings report given to one case would still be there in the next, such as
        // the one that expects none.
        record = headerRecord();
        record.RelayFirmwareVersion = c.firmware;
        record.SystemFrequency = c.frequency;
        if (c.report != Report::None)
            giveSettingsReport(record, c.report == Report::WithPhaseSequence);
        display = {};
        display.PlotStartSample = 10;
        display.PlotEndSample = 30;
        display.NotesColumnX = kColumnX;
        analog.clearRecording();
        scaleAsPass(analog);

        drawTextColumn(analog, record, display, c.secondary);

        EXPECT_EQ(printedOf(analog), c.lines);
        // Without markers there are no tick lines, the only lines this column draws.
        EXPECT_EQ(analog.count(PrimitiveKind::Line), 0u);
        EXPECT_EQ(display.NotesLineHeight, 180);
        EXPECT_EQ(display.Markers.HeadingLine, c.headingLine);
        EXPECT_EQ(analog.drawWidth(), 1);
    }
}

// The scale values hold a float peak x 1.075 (/ 1000 in kV); a peak of whole
// hundredths must come back whole, not a hundredth lower.
TEST_F(TextColumn, ScaleLinesCutThePeakDownToHundredths)
{
    // The float peak is widened to double before the multiplication, so its error stays in. 0.21f
    // is really 0.2099999934: a plain cut to hundredths would give .20 where .21 is expected.
    // 12.459 must still be cut to 12.45, so rounding to hundredths is no substitute.
    auto opened = [](float peak, bool kilo) {
        const double max = peak * 1.075;
        return kilo ? max / 1000 : max;
    };
    struct Case
    {
        const char* name;
        double maxValue;
        const char* unit;
        const char* expected;
    } cases[] = {
        {"13.4 kV", 13.4, " kV", " 12.46 kV"},
        {"peak 1240 V in kV", opened(1240, true), " kV", " 1.24 kV"},
        {"peak 12460 V in kV", opened(12460, true), " kV", " 12.46 kV"},
        {"peak .21 V", opened(0.21f, false), " V", " .21 V"},
        {"peak .01 V", opened(0.01f, false), " V", " .01 V"},
        {"peak 12.459 kV is cut, not rounded", opened(12.459f, false), " kV", " 12.45 kV"},
        {"whole 10.75", 10.75, " kV", " 10 kV"},
        {"zero", 0, " V", " 0 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Voltage and current get the same value and unit, so one table covers both lines.
        record.MaxVoltageValue = c.maxValue;
        record.VoltageUnit = c.unit;
        record.MaxCurrentValue = c.maxValue;
        record.CurrentUnit = c.unit;
        analog.clearRecording();
        drawTextColumn(analog, record, display, false);
        EXPECT_EQ(lineStartingWith("VScale"), std::string("VScale = ") + c.expected);
        EXPECT_EQ(lineStartingWith("IScale"), std::string("IScale = ") + c.expected);
    }
}

// Window 10..30 ms: markers just outside either end get only their note line.
TEST_F(TextColumn, MarksOnlyForVisibleMarkersNoteLinesForAll)
{
    // Marker positions are in ms, and both ends of the window count as visible: 10 and 30 get a
    // tick and a number, 9.99 and 30.01 do not.
    addMarker(9.99, 500, " 1. Va = 1, t = 9.99");
    addMarker(10, 600, " 2. Va = 2, t = 10");
    addMarker(30, 700, " 3. Va = 3, t = 30");
    addMarker(30.01, 800, " 4. Va = 4, t = 30.01");
    // Ticks are drawn 2 wide; starting from 1 lets the last check show that the width is put back.
    analog.setDrawWidth(1);

    drawTextColumn(analog, record, display, false);

    // Heading after IScale (no phase line at firmware 0); numbers 2 % of the
    // 20 ms span left of the tick, at its lower end.
    const std::vector<Printed> expected =
        referenceHeader() +
        std::vector<Printed>{
            columnLine(6, "VScale =  12.46 kV"),    columnLine(7, "IScale =  400 A"),
            columnLine(8, "   Marker Notes"),       columnLine(9, " 1. Va = 1, t = 9.99"),
            {10 - 0.4, 620, " 2 ", Color::black()}, columnLine(10, " 2. Va = 2, t = 10"),
            {30 - 0.4, 720, " 3 ", Color::black()}, columnLine(11, " 3. Va = 3, t = 30"),
            columnLine(12, " 4. Va = 4, t = 30.01")};
    // The order matters as well: a visible marker's number is printed just before its note line.
    EXPECT_EQ(printedOf(analog), expected);
    // A tick reaches 20 units above and below its marker, so the one at 600 runs from 580 to 620.
    EXPECT_EQ(describeAll(analog.primitivesOf(PrimitiveKind::Line)),
              (std::vector<std::string>{"line (10, 580)-(10, 620) width 2 #000000",
                                        "line (30, 680)-(30, 720) width 2 #000000"}));
    EXPECT_EQ(display.Markers.HeadingLine, 8);
    EXPECT_EQ(analog.drawWidth(), 1);
}

TEST_F(TextColumn, WithSecondaryMarksTakeTheReferenceTraceColour)
{
    // A note with empty values still gets its tick, number and line.
    addMarker(20, 500, " 1. , ");

    drawTextColumn(analog, record, display, true);

    const auto texts = printedOf(analog);
    // Stepping back three from the end is only valid with at least three texts.
    ASSERT_GE(texts.size(), 3u);
    // The secondary's five header lines move the scale lines to 11 and 12, so the heading is on 13
    // and the note on 14.
    EXPECT_EQ(std::vector<Printed>(texts.end() - 3, texts.end()),
              (std::vector<Printed>{columnLine(13, "   Marker Notes", kReferenceGreen),
                                    {20 - 0.4, 520, " 1 ", kReferenceGreen},
                                    columnLine(14, " 1. , ", kReferenceGreen)}));
    EXPECT_EQ(describeAll(analog.primitivesOf(PrimitiveKind::Line)),
              (std::vector<std::string>{"line (20, 480)-(20, 520) width 2 #008000"}));
}
