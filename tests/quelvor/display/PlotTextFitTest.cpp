// Labels and column lines in rooms made for narrower fonts: what fits prints
// as before; a long label breaks at its blanks, then gets smaller, and stays
// in its room; a long line gets smaller. Read back from what was printed.

#include "quelvor/display/PlotTextFit.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace quelvor::display;
using common::PrimitiveKind;
using common::RecordingSurface;

namespace {

struct Line
{
    double x, y, width, height, points;
    std::string text;
    common::Color color;
};

// What was printed, in reading order (top to bottom, left to right), with
// each line's extent in user units in the font it was printed in (the
// recording surface's letters are half an em wide).
std::vector<Line> printed(const RecordingSurface& P)
{
    std::vector<Line> lines;
    for (const auto& p : P.primitivesOf(PrimitiveKind::Text)) {
        const double em = std::round(p.font.size * P.dpiY() / 72.0);
        const double unitsPerPixelX = P.scaleWidth() / P.deviceWidth();
        const double unitsPerPixelY = P.scaleHeight() / P.deviceHeight();
        // Letters, not bytes: an ellipsis is one.
        const auto letters = std::count_if(p.text.begin(), p.text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        lines.push_back({p.user.from.x, p.user.from.y,
                         static_cast<double>(letters) * 0.5 * em * unitsPerPixelX,
                         1.25 * em * unitsPerPixelY, p.font.size, p.text, p.pen.color});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.y < b.y - 1e-9 || (std::abs(a.y - b.y) <= 1e-9 && a.x < b.x);
    });
    return lines;
}

struct LabelCase
{
    const char* name;
    std::string label;
    double right;                      // the room's right edge; it starts at 0
    double top, roomTop, roomBottom;   // y
    std::vector<std::string> expected; // the lines
    bool smaller;                      // printed in a smaller font
};

// A picture 400 pixels wide for 400 units (x) and 200 pixels for 100 units
// (y), in a 12-pixel font: a letter is 6 units wide, a line 7.5 units high.
const LabelCase kLabelCases[] = {
    {"FitsOnOneLine", "Ia", 20, 40, 0, 100, {"Ia"}, false},
    {"ExactlyAsWideAsItsRoom", "3Io", 18, 40, 0, 100, {"3Io"}, false},
    {"BreaksAtItsBlanks", "IP TX N", 20, 40, 0, 100, {"IP", "TX", "N"}, false},
    {"PacksWordsThatFitTogether", "IA FDR 12", 40, 40, 0, 100, {"IA FDR", "12"}, false},
    {"BlanksRunTogether", "  VS   BUS2 ", 30, 40, 0, 100, {"VS", "BUS2"}, false},
    {"MovesUpToEndInItsRoom", "IP TX N", 20, 40, 0, 50, {"IP", "TX", "N"}, false},
    {"AWordTooWideGetsSmaller", "VS BUS2", 20, 40, 0, 100, {"VS", "BUS2"}, true},
    // Words are never broken between their letters ("3I" over "o" reads as
    // two names): cut short instead, a lone word too.
    {"AtTheSmallestFontALoneWordIsCutShort", " BUS2 ", 6, 40, 0, 100, {"B\u2026"}, true},
    {"AtTheSmallestFontWordsStayWhole",
     "VS BUS2 PHASE B",
     6,
     40,
     0,
     100,
     {"VS", "B\u2026", "P\u2026", "B"},
     true},
    // A recorder's long identifier fills lines at the label's size, broken
    // after its last '_' that leaves a line half full, else at the room's edge.
    {"ALongIdentifierBreaksAfterAnUnderscore",
     "Phase_A_current_CT",
     60,
     40,
     0,
     100,
     {"Phase_A_", "current_CT"},
     false},
    {"ALongWordWithoutMarksBreaksAtTheRoomsEdge",
     "VA ABCDEFGHIJKLMNOPQRSTUVWXY",
     60,
     40,
     0,
     100,
     {"VA", "ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"},
     false},
    {"ALongWordInALowBandGetsSmaller",
     "ABCDEFGHIJKLMNOPQRSTUVWXY",
     60,
     40,
     0,
     10,
     {"ABCDEFGHIJKLMNO", "PQRSTUVWXY"},
     true},
    {"TooManyLinesGetSmaller", "A B C D E F", 8, 40, 30, 60, {"A", "B", "C", "D", "E", "F"}, true},
    // At the smallest font a letter is 2.5 units wide, a line 3.125 high.
    {"TooLongForItsBandIsCutShort",
     "IP TX N Phase A Line Terminal 1",
     12,
     40,
     0,
     10,
     {"IP", "TX N", "Pha\u2026"},
     true},
    {"ABandOfOneLineHoldsItsStart", "IP TX N Phase A", 12, 40, 30, 34, {"IP\u2026"}, true},
};

class PrintLabelWithin : public ::testing::TestWithParam<LabelCase>
{
};

} // namespace

TEST_P(PrintLabelWithin, EachLineWholeInTheRoom)
{
    const LabelCase& c = GetParam();
    RecordingSurface P(400, 200);
    P.setScale(0, 0, 400, 100);
    const common::FontSpec font{"MS Sans Serif", 9, true};
    P.setFont(font);
    const common::FontSpec before = P.font();
    printLabelWithin(P, c.label, 0, c.top, c.right, c.roomTop, c.roomBottom);
    EXPECT_EQ(P.font(), before) << "the font as it was";

    const std::vector<Line> lines = printed(P);
    std::vector<std::string> texts;
    for (const Line& l : lines)
        texts.push_back(l.text);
    EXPECT_EQ(texts, c.expected);
    ASSERT_FALSE(lines.empty());
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.x, 0);
        EXPECT_LE(l.width, c.right + 1e-9);
        EXPECT_GE(l.y, c.roomTop - 1e-9);
        EXPECT_LE(l.y + l.height, c.roomBottom + 1e-9);
        EXPECT_EQ(l.points < before.size, c.smaller);
        // The smallest font asked for, as the picture's pixels show it.
        EXPECT_GE(std::round(l.points * 96 / 72), std::round(kSmallestPlotTextPoints * 96 / 72));
    }
    // One below the other; a label that fits where it was put stays there.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NEAR(lines[i].y, lines[i - 1].y + lines[i - 1].height, 1e-9);
    if (lines.back().y + lines.back().height < c.roomBottom - 1e-9 && c.top >= c.roomTop) {
        EXPECT_NEAR(lines.front().y, c.top, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintLabelWithin, ::testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A column line too long for the room right of it prints smaller and ends
// in it; a line that fits prints in the font as it was, and the font stays.
TEST(PrintWithin, ALongLineGetsSmallerUntilItFits)
{
    RecordingSurface P(400, 200);
    P.setScale(0, 0, 400, 100);
    P.setFont({"MS Sans Serif", 9, true});
    const common::FontSpec before = P.font();
    P.moveTo(100, 10);
    printWithin(P, "Ref. File: FAULT1.KRV at 60 Hz", 400);
    P.moveTo(100, 20);
    printWithin(P, "Ref. File: r91asc960.dat at 60 Hz with a name longer", 400);
    EXPECT_EQ(P.font(), before);
    const std::vector<Line> lines = printed(P);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, before.size);
    EXPECT_LT(lines[1].points, before.size);
    EXPECT_EQ(lines[1].text, "Ref. File: r91asc960.dat at 60 Hz with a name longer");
    EXPECT_LE(lines[1].x + lines[1].width, 400 + 1e-9);
}

// A line too long even in the smallest font ends in its room, cut short
// with an ellipsis.
TEST(PrintWithin, ALineTooLongAtTheSmallestFontIsCutShort)
{
    RecordingSurface P(400, 200);
    P.setScale(0, 0, 400, 100);
    P.setFont({"MS Sans Serif", 9, true});
    P.moveTo(350, 10);
    printWithin(P, "Type 50 Phase A,B,C Current Unit 12", 400);
    const std::vector<Line> lines = printed(P);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Type 50 Phase A,B,C\u2026");
    EXPECT_LE(lines[0].x + lines[0].width, 400 + 1e-9);
    EXPECT_GE(std::round(lines[0].points * 96 / 72), std::round(kSmallestPlotTextPoints * 96 / 72));
}

// Two records' names of one row: each starts a line of its own in its
// record's colour, broken at its own blanks only, the two ending in the room;
// a room too low for two lines at the smallest font takes them side by side
// on one line; the font and colour are then as they were.
TEST(PrintLabelPartsWithin, EachNameOnItsOwnLineInItsColour)
{
    const common::Color black = common::Color::black();
    const common::Color magenta = common::Color::fromBgr(0xFF00FF);
    struct Case
    {
        const char* name;
        std::string reference, secondary;
        double right, top, roomTop, roomBottom;
        std::vector<std::string> expected; // the lines, "*" after the secondary's
        bool oneLine;
    };
    const Case cases[] = {
        {"TwoLines", "IP", "IN", 20, 40, 0, 100, {"IP", "IN*"}, false},
        {"EachBrokenAtItsBlanks", "VS BUS2", "VN", 30, 40, 0, 100, {"VS", "BUS2", "VN*"}, false},
        {"MovedUpToEndInTheRoom", "IP", "IN", 20, 40, 30, 45, {"IP", "IN*"}, false},
        // At the smallest font a line is 3.125 units high.
        {"SideBySideInALowRoom", "IP", "IN", 20, 40, 30, 34, {"IP", "IN*"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface P(400, 200);
        P.setScale(0, 0, 400, 100);
        P.setFont({"MS Sans Serif", 9, true});
        P.setForeColor(common::Color::fromBgr(0x00FF00));
        const common::FontSpec before = P.font();
        printLabelPartsWithin(P, {{c.reference, black}, {c.secondary, magenta}}, 0, c.top, c.right,
                              c.roomTop, c.roomBottom);
        EXPECT_EQ(P.font(), before);
        EXPECT_EQ(P.foreColor(), common::Color::fromBgr(0x00FF00));
        const std::vector<Line> lines = printed(P);
        std::vector<std::string> shown;
        for (const Line& line : lines)
            shown.push_back(line.text + (line.color == magenta ? "*" : ""));
        EXPECT_EQ(shown, c.expected);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].text);
            EXPECT_GE(lines[i].x, 0);
            EXPECT_LE(lines[i].x + lines[i].width, c.right + 1e-9);
            EXPECT_GE(lines[i].y, c.roomTop - 1e-9);
            EXPECT_LE(lines[i].y + lines[i].height, c.roomBottom + 1e-9);
            if (i > 0 && c.oneLine) {
                EXPECT_GE(lines[i].x, lines[i - 1].x + lines[i - 1].width - 1e-9);
            }
            if (i > 0 && !c.oneLine) {
                EXPECT_NEAR(lines[i].y, lines[i - 1].y + lines[i - 1].height, 1e-9);
            }
        }
    }
}
