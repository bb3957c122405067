/*
 * Checks the text of the fault summary in its three outlets: the window rows, the same rows drawn
 * on a recording surface, and the text for the notes page. A fixture holds ready-made results, so
 * nothing here computes phasors; the tests change options, samples or magnitudes and then build a
 * report. Building also writes the heading texts into the shared analysis state, so a test has to
 * build before it reads them, and a later build can see what an earlier one left. The last test
 * covers joining a report to existing notes and needs no fixture.
 */
#include "quelvor/analysis/FaultReport.h"
#include "quelvor/analysis/FaultComputation.h"

#include "DrawnReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::analysis;
using faulttest::drawnText;
using faulttest::windowReportText;
using quelvor::record::RecordState;

namespace {

// The count must not be negative: the cast to an unsigned size would turn -1 into an enormous
// length.
std::string blanks(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Results as a normal-mode computation leaves them: degrees, cut.
struct FaultReportFixture : ::testing::Test
{
    RecordState records;
    // Passed to the report builder by reference and changed by it: the window heading texts land
    // here, beside the results the report reads.
    FaultAnalysisState state;
    FaultOptions options;
    FaultWorkingValues working;
    // With 20 samples per cycle and time zero at sample 100, the window ending here covers samples
    // 101 to 120. Its ends print as (101 - 100) / 20 = .05 and (120 - 100) / 20 = 1 cycle.
    int faultSample = 120;

    FaultReportFixture()
    {
        records.SamplesPerCycle = 20;
        records.VoltageUnit = " V";
        records.CurrentUnit = " A";
        auto& ref = records.OscFile[0];
        ref.TimeZeroSample = 100;
        ref.FileName = "FAULT1.KRV";
        ref.TriggerTimeText = "11/07/2002 14:30:05.25000";
        // Station, bay and line names are padded to 16 characters. The expected notes keep the
        // trailing blanks, so trimming them on the way to the report would fail the comparison.
        ref.StationName = "SPRINGFIELD SUB ";
        ref.BayName = "BAY 4           ";
        ref.LineName = "LINE 4 EAST     ";
        auto& sec = records.OscFile[1];
        // Differs from the first record's time zero on purpose of telling them apart: counted from
        // 90, sample 120 would print as 1.5 cycles instead of 1.
        sec.TimeZeroSample = 90;
        sec.FileName = "FAULT2.KRV";
        sec.TriggerTimeText = "11/07/2002 14:30:05.26000";
        sec.StationName = "SPRINGFIELD SUB ";
        sec.BayName = "BAY 9           ";
        sec.LineName = "LINE 4 WEST     ";

        FaultResults& f = state.Results;
        // Magnitude and angle in degrees. Both print with two decimals, so whole numbers and
        // single decimals such as 66.4 show the padding to 66.40.
        f.FaultVa = {63.25, 0};
        f.FaultIa = {19.87, 292.45};
        f.FaultVb = {66.4, 239.99};
        f.FaultIb = {3.12, 280};
        f.FaultVc = {66.4, 120.01};
        f.FaultIc = {3.02, 287.5};
        f.Fault3V0 = {8.15, 190.5};
        f.Fault3I0 = {21, 290};
        f.Fault3V2 = {5.2, 175.25};
        f.Fault3I2 = {12, 290};
        f.FaultIp = {1.5, 300};
        f.FaultV1 = {65.33, 359.1};
        f.FaultI1 = {9.1, 288.2};
        f.FaultV2 = {1.73, 178.6};
        f.FaultI2 = {6, 290};
        f.FaultV0 = {2.71, 190.5};
        f.FaultI0 = {7, 290};
        f.PrefaultVa = {66.4, 12.3};
        f.PrefaultIa = {4, 347.7};
        f.PrefaultVb = {66.4, 252.3};
        f.PrefaultIb = {4, 227.7};
        f.PrefaultVc = {66.4, 132.3};
        f.PrefaultIc = {4, 107.7};
        f.FaultZ = {12.5, 78.69};
        f.DistanceToFault = 3.75;
        state.FaultTypeName = "AG";
        // Nonzero makes the builder fill the notes text; with zero that optional stays empty, as
        // the end of the options test checks.
        state.RecordFaultInfo = 1;

        working.EffectiveFaultTypeIndex = 0;
        working.VAAngle = 45;
        // These values exercise the number formats. The window shows 0.0, 36.0 and 36.125, while
        // the notes show the same three as ".", "36." and "36.125"; 1.2345 appears as 1.235 in
        // both.
        working.DA = 0;
        working.DB = 36;
        working.DC = 36.125;
        working.DA1 = 361;
        working.DB1 = 1.2345;
        working.DC1 = 1;
        // Ends the prefault window 20 samples before time zero, at -1 cycle. The window starts at
        // sample 61, and (61 - 100) / 20 gives the -1.95 of its heading.
        working.PrefaultEndSample = 80;

        options.optOsc1Data = true;
        options.lblLineLengthUnits = " km";
        options.ControlsShown = false;
        // Ticks the channel that brings in the "Ip = " row; the options test clears it and expects
        // the row to vanish from both texts.
        options.AnalogCheckBox3 = 1;
        options.mnuDisplayOsc2 = true;
    }

    // Reads the fixture's members as they stand at the call, so a test sets them first and calls
    // again after each change. The slot is derived from the same options that go to the builder,
    // which keeps the two consistent.
    FaultReport build()
    {
        return buildFaultSummaryReport(records, faultComputationSlot(options), faultSample, options,
                                       state, working);
    }
};

} // namespace

TEST_F(FaultReportFixture, WindowAndNotesTexts)
{
    // Has to come before the checks on the state, since this call writes both heading texts.
    const FaultReport report = build();
    EXPECT_EQ(state.FaultWindowText, " @  .05/ 1 cyc.");
    EXPECT_EQ(state.PrefaultWindowText, " @ -1.95/-1 cyc.");
    EXPECT_EQ(report.firstColumn, 1);
    EXPECT_EQ(report.secondColumn, 25);

    // The blanks pad the left text to 24 characters so that the right one starts at column 25: "Va
    // = 63.25 V < 0.00" has 19 characters and takes 5 blanks, "Vb = 66.40 V < 239.99" has 21 and
    // takes 3.
    const std::string window =
        "Phasors @  .05/ 1 cyc.(Samples  101  to  120 )\n"
        "Va = 63.25 V < 0.00" +
        blanks(5) + "Ia = 19.87 A < 292.45\n" + "Vb = 66.40 V < 239.99" + blanks(3) +
        "Ib = 3.12 A < 280.00\n" + "Vc = 66.40 V < 120.01" + blanks(3) + "Ic = 3.02 A < 287.50\n" +
        "3Vo= 8.15 V < 190.50" + blanks(4) + "3Io= 21.00 A < 290.00\n" + "3V2= 5.20 V < 175.25" +
        blanks(4) + "3I2= 12.00 A < 290.00\n" + blanks(24) + "Ip = 1.50 A < 300.00\n" +
        "\n"
        "Sequence Quantities @  .05/ 1 cyc.\n"
        "V1 = 65.33 V < 359.10" +
        blanks(3) + "I1 = 9.10 A < 288.20\n" + "V2 = 1.73 V < 178.60" + blanks(4) +
        "I2 = 6.00 A < 290.00\n" + "V0 = 2.71 V < 190.50" + blanks(4) + "I0 = 7.00 A < 290.00\n" +
        "\n"
        "Prefault  @ -1.95/-1 cyc.  (Samples  61  to  80 )\n"
        "Va  = 66.40 V < 12.30" +
        blanks(3) + "Ia = 4.00 A < 347.70\n" + "Vb  = 66.40 V < 252.30" + blanks(2) +
        "Ib = 4.00 A < 227.70\n" + "Vc  = 66.40 V < 132.30" + blanks(2) + "Ic = 4.00 A < 107.70\n" +
        "VAAngle = 45.0\n"
        "\n"
        "Fault @  .05/ 1 cyc.\n"
        "Type = AG\n"
        "Zf  = 12.50 < 78.69\n"
        "Distance = 3.75 km\n" +
        std::string(73, '-') +
        "\n"
        "\n"
        " 0 -AG (DA=0.0, DB=36.0, DC=36.125\n"
        "DA1=361.0, DB1=1.235, DC1=1.0)\n";
    EXPECT_EQ(windowReportText(report), window);
    // The text read back from the drawing must match the text laid out from the rows, so the two
    // column rules cannot drift apart.
    EXPECT_EQ(drawnText(report), window);

    const std::string hyphens(68, '-');
    // The notes put a fixed 25 blanks between left and right texts whatever the length of the left
    // one, so unlike the window their right-hand texts do not line up.
    const std::string gap = blanks(25);
    const std::string notes =
        "\r\n" + hyphens +
        "\r\n"
        "-                     Fault Summary                   -\r\n"
        "-  Fault Calculation using only the Ref. data file.   -\r\n" +
        hyphens +
        "\r\n"
        "Ref. File: FAULT1.KRV\r\n"
        "11/07/2002 14:30:05.25000\r\n"
        "SPRINGFIELD SUB \r\n"
        "BAY 4           \r\n"
        "LINE 4 EAST     \r\n"
        "\r\n"
        "Sec. File: FAULT2.KRV\r\n"
        "11/07/2002 14:30:05.26000\r\n"
        "SPRINGFIELD SUB \r\n"
        "BAY 9           \r\n"
        "LINE 4 WEST     \r\n"
        "\r\n"
        "Phasors @  .05/ 1 cyc.  (Samples 101 to 120)\r\n"
        "Va = 63.25 V < 0.00" +
        gap + "Ia = 19.87 A < 292.45\r\n" + "Vb = 66.40 V < 239.99" + gap +
        "Ib = 3.12 A < 280.00\r\n" + "Vc = 66.40 V < 120.01" + gap + "Ic = 3.02 A < 287.50\r\n" +
        "3Vo= 8.15 V < 190.50" + gap + "3Io= 21.00 A < 290.00\r\n" + "3V2= 5.20 V < 175.25" + gap +
        "3I2= 12.00 A < 290.00\r\n" + gap + "Ip = 1.50 A < 300.00\r\n" +
        "\r\n"
        "Sequence Quantities\r\n"
        "V1 = 65.33 V < 359.10" +
        gap + "I1 = 9.10 A < 288.20\r\n" + "V2 = 1.73 V < 178.60" + gap +
        "I2 = 6.00 A < 290.00\r\n" + "V0 = 2.71 V < 190.50" + gap + "I0 = 7.00 A < 290.00\r\n" +
        "\r\n"
        "Prefault  @ -1.95/-1 cyc.  (Samples 61 to 80)\r\n"
        "Va  = 66.40 V < 12.30" +
        gap + "Ia = 4.00 A < 347.70\r\n" + "Vb  = 66.40 V < 252.30" + gap +
        "Ib = 4.00 A < 227.70\r\n" + "Vc  = 66.40 V < 132.30" + gap + "Ic = 4.00 A < 107.70\r\n" +
        "VAAngle = 45.0\r\n"
        "\r\n"
        "Fault  @  .05/ 1 cyc.\r\n"
        "Type = AG\r\n"
        "Zf  = 12.50 < 78.69\r\n"
        "Distance = 3.75 km\r\n"
        "\r\n"
        "0-AG (DA=., DB=36., DC=36.125\r\n"
        "DA1=361.0, DB1=1.235, DC1=1.0)\r\n"
        "\r\n";
    // Stops the test when there is no notes text, because the next line dereferences the optional.
    ASSERT_TRUE(report.notesText);
    EXPECT_EQ(*report.notesText, notes);
}

TEST_F(FaultReportFixture, OptionalRowsFollowTheirChoices)
{
    // One change of options per case, with pieces the window and notes must contain or lack.
    // Pieces that include line ends also fix the spacing: without prefault load the window leaves
    // three blank lines before the "not used" line and the notes one. With no data source the line
    // naming the data file drops out and the hyphens follow the title directly.
    const struct
    {
        const char* what;
        void (*choose)(FaultOptions&);
        std::vector<std::string> windowHas, windowLacks, notesHas, notesLacks;
    } cases[] = {
        {"prefault load not used",
         [](FaultOptions& o) { o.CheckPFL = 0; },
         {"290.00\n\n\n\nPrefault quantities not used.\n\nFault @"},
         {"Prefault  @", "VAAngle"},
         {"290.00\r\n\r\nPrefault quantities not used.\r\n\r\nFault  @"},
         {"Prefault  @", "VAAngle"}},
        {"Ip channel not ticked",
         [](FaultOptions& o) { o.AnalogCheckBox3 = 0; },
         {},
         {"Ip = "},
         {},
         {"Ip = "}},
        {"secondary record not displayed",
         [](FaultOptions& o) { o.mnuDisplayOsc2 = false; },
         {},
         {},
         {"LINE 4 EAST     \r\n\r\nPhasors"},
         {"Sec. File", "FAULT2"}},
        {"File 2",
         [](FaultOptions& o) {
             o.optOsc1Data = false;
             o.optOsc2Data = true;
         },
         {},
         {},
         {"-  Fault Calculation using only the Sec. data file.   -\r\n"},
         {"Ref. data file"}},
        {"no data source selected",
         [](FaultOptions& o) { o.optOsc1Data = false; },
         {},
         {},
         {"Fault Summary                   -\r\n" + std::string(68, '-')},
         {"data file"}},
        {"notes already loaded", [](FaultOptions& o) { o.NotesLoaded = true; }, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // Fresh copies per case, because the choice alters the options and the builder alters the
        // state; otherwise one case would carry over into the next.
        FaultOptions o = options;
        FaultAnalysisState s = state;
        c.choose(o);
        const FaultReport report =
            buildFaultSummaryReport(records, faultComputationSlot(o), faultSample, o, s, working);
        const std::string window = windowReportText(report);
        ASSERT_TRUE(report.notesText) << c.what;
        const std::string& notes = *report.notesText;
        faulttest::expectReportTexts(window, notes, c);
        // A search limited to position 0 is a starts-with test. The notes text opens with a line
        // break, except when notes are already loaded: then it starts at once with the hyphens.
        // This is the real check of the last case, whose lists are empty.
        EXPECT_EQ(notes.rfind(std::string(68, '-'), 0) == 0, o.NotesLoaded) << c.what;
        // The prefault heading text is rebuilt whether or not it is used.
        EXPECT_EQ(s.PrefaultWindowText, " @ -1.95/-1 cyc.") << c.what;
    }

    // "Compute" alone: nothing for the notes page.
    state.RecordFaultInfo = 0;
    EXPECT_FALSE(build().notesText);
}

TEST_F(FaultReportFixture, CycleTextsOfTheTimeScale)
{
    // 1000 samples after time zero at 81 samples per cycle: 12.34568 cycles
    // in a single's seven digits.
    records.SamplesPerCycle = 81;
    records.OscFile[0].TimeZeroSample = 0;
    faultSample = 1000;
    build();
    // The window starts at sample 1000 - 81 + 1 = 920, and 920 / 81 = 11.35802 in seven digits.
    EXPECT_EQ(state.FaultWindowText, " @  11.35802/ 12.34568 cyc.");

    // "Milliseconds": the headings keep what the last "Cycles" report left.
    options.CycOption = false;
    // The window now starts at 5 - 20 + 1 = -14, so the sample numbers follow the new build while
    // the cycle text stays old. This relies on the build above having filled the state first.
    faultSample = 5;
    records.SamplesPerCycle = 20;
    const FaultReport report = build();
    EXPECT_EQ(state.FaultWindowText, " @  11.35802/ 12.34568 cyc.");
    EXPECT_EQ(report.windowRows.front().first,
              "Phasors @  11.35802/ 12.34568 cyc.(Samples -14  to  5 )");
}

TEST_F(FaultReportFixture, SecondColumnMovesToTheNextLineWhenReached)
{
    records.VoltageUnit = " kV";
    records.OscFile[0].VoltagesInKilo = -1;
    // Fills columns 1 to 24 and leaves no blank before the second column at 25, so the current
    // moves to the next line. The Vb text below has 25 characters and runs past the column.
    state.Results.FaultVa = {123456.78, 0}; // "Va = 123456.78 kV < 0.00": 24 characters
    state.Results.FaultVb = {123456.78, 10};
    const FaultReport narrow = build();
    const std::string text = windowReportText(narrow);
    EXPECT_NE(text.find("\nVa = 123456.78 kV < 0.00\n" + blanks(24) + "Ia = 19.87 A < 292.45\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nVb = 123456.78 kV < 10.00\n" + blanks(24) + "Ib = 3.12 A < 280.00\n"),
              std::string::npos);
    EXPECT_EQ(drawnText(narrow), text);
    // One character less leaves a blank between the two: one line.
    state.Results.FaultVa = {12345.67, 0}; // 23 characters
    const FaultReport fits = build();
    EXPECT_NE(windowReportText(fits).find("\nVa = 12345.67 kV < 0.00 Ia = 19.87 A < 292.45\n"),
              std::string::npos);
    EXPECT_EQ(drawnText(fits), windowReportText(fits));

    // With the controls shown the summary stands at columns 53 and 78.
    options.ControlsShown = true;
    // The columns are now 25 apart instead of 24, so the 22 characters of the Vc text take 3
    // blanks after the 52 of the indent.
    const FaultReport wide = build();
    EXPECT_EQ(wide.firstColumn, 53);
    EXPECT_EQ(wide.secondColumn, 78);
    const std::string wideText = windowReportText(wide);
    EXPECT_NE(wideText.find("\n" + blanks(52) + "Vc = 66.40 kV < 120.01" + blanks(3) +
                            "Ic = 3.02 A < 287.50\n"),
              std::string::npos);
    EXPECT_NE(wideText.find("\n" + blanks(52) + "Type = AG\n"), std::string::npos);
    EXPECT_EQ(drawnText(wide), wideText);
}

// Beside the controls on a narrow screen: a text that would pass the right
// edge the window can reach goes on at its own column on the lines below,
// broken at its blanks, every word kept in order; the rule of hyphens is
// shortened to the room.
TEST_F(FaultReportFixture, LongLinesGoOnBelowBeforeTheRightEdge)
{
    options.ControlsShown = true;
    const FaultReport report = build();
    common::RecordingSurface surface(1200, 800);
    // Text widths and the recorded device positions are added and compared below, so they need the
    // same unit.
    surface.setScaleMode(common::ScaleMode::Pixels);
    // One character's width serves as the column pitch, which presumes a fixed-pitch font.
    const double column = surface.textWidth("x");
    const double right = (52 + 40) * column; // 40 characters from the first column
    drawFaultReport(surface, report, right);

    // Splits at blanks and drops empty pieces, so runs of blanks do not matter. The blank added to
    // the end flushes the last word.
    auto words = [](const std::string& text) {
        std::vector<std::string> out;
        std::string word;
        for (const char c : text + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                out.push_back(word);
                word.clear();
            }
        }
        return out;
    };
    std::vector<std::string> expected;
    for (const auto& row : report.windowRows) {
        // A word made up of hyphens alone is the rule line: it is expected cut to the 40
        // characters of room, not continued below.
        for (const std::string& w : words(row.first))
            expected.push_back(w.find_first_not_of('-') == std::string::npos ? std::string(40, '-')
                                                                             : w);
        if (row.second)
            for (const std::string& w : words(*row.second))
                expected.push_back(w);
    }
    const auto texts = surface.primitivesOf(common::PrimitiveKind::Text);
    std::vector<std::string> drawn;
    for (const auto& p : texts) {
        SCOPED_TRACE(p.text);
        EXPECT_LE(p.device.from.x + surface.textWidth(p.text), right + 1e-9);
        // Turns a position back into a column counted from 1: x = 52 pitches gives column 53.
        // Continued lines must therefore start at one of the two columns as well.
        const long col = std::lround(p.device.from.x / column) + 1;
        EXPECT_TRUE(col == report.firstColumn || col == report.secondColumn) << col;
        for (const std::string& w : words(p.text))
            drawn.push_back(w);
    }
    // Equality fixes the order too: a left text is drawn to its end, continuation lines included,
    // before the right text of its row begins.
    EXPECT_EQ(drawn, expected);
    // The first line goes on at its column on the next.
    ASSERT_GE(texts.size(), 2u);
    // 39 characters; two more blanks and "120" would make 44, over the 40 available. Blanks inside
    // the line survive, those at the break are dropped.
    EXPECT_EQ(texts[0].text, "Phasors @  .05/ 1 cyc.(Samples  101  to");
    EXPECT_EQ(texts[1].text, "120 )");
    EXPECT_EQ(texts[1].device.from.x, texts[0].device.from.x);
    EXPECT_NEAR(texts[1].device.from.y, texts[0].device.from.y + surface.textHeight(), 1e-9);
    // Without a right edge nothing goes on below: as the column rule gives it.
    EXPECT_EQ(drawnText(report), windowReportText(report));
    EXPECT_NE(windowReportText(report).find("Phasors @  .05/ 1 cyc.(Samples  101  to  120 )\n"),
              std::string::npos);
}

TEST(FaultNotes, AppendedOnANewLine)
{
    // Empty notes get no leading line break, notes without a final line break get one, and notes
    // that already end in one get no second.
    const struct
    {
        const char* notes;
        const char* result;
    } cases[] = {
        {"", "X\r\n"},
        {"Relay tripped", "Relay tripped\r\nX\r\n"},
        {"Relay tripped\r\n", "Relay tripped\r\nX\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appendToNotes(c.notes, "X\r\n"), c.result) << c.notes;
}
