/*
 * Checks the two written forms of a parameter correction: the one-line list entry with fixed
 * columns and the printed report. The printing tests build a CheckingState with a chosen number of
 * corrections, lay it out into pages for a recording surface and print it there. They then read
 * the drawn texts back as text, column and height. The font has to be set on the surface before
 * the page room is taken from it, because the line height decides how many entries a page holds.
 */
#include "dandrix/checking/ParamErrorReport.h"
#include "common/RecordingSurface.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>

namespace dandrix::checking {
namespace {

using model::ParamValue;

std::string blanks(std::size_t n)
{
    return std::string(n, ' ');
}

TEST(ParamErrorListLine, ColumnsOfTheList)
{
    // The group takes 8 characters, the name 30 and the initial value 18, so the values start at
    // offsets 38 and 56. In the last row the padding is counted from the name without its trailing
    // blanks: "AB" gets 28 blanks, but the two blanks of the name are written as well, so the name
    // takes 32 characters and both values move right by 2.
    const struct
    {
        ParamErrorRecord record;
        std::string line;
    } cases[] = {
        {{"ABC", 3, 1.234, 1.2, kOffStep},
         "3" + blanks(7) + "ABC" + blanks(27) + "1.234" + blanks(13) + "1.2"},
        // Cut to 30 and followed directly by the initial value.
        {{std::string(32, 'N'), 0, 5.0f, 4.0f, kAboveMaximum},
         "0" + blanks(7) + std::string(30, 'N') + "5" + blanks(17) + "4"},
        // Trailing blanks within the first 30 push the columns on.
        {{"AB  ", 8, std::string("INVALID_INDEX"), std::string("ENABLE"), kInvalidChoice},
         "8" + blanks(7) + "AB  " + blanks(28) + "INVALID_INDEX" + blanks(5) + "ENABLE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paramErrorListLine(c.record), c.line);
}

TEST(CorrectionTexts, KindsAndTheirJoints)
{
    EXPECT_EQ(correctionDescription(0), "The Minimum value was below the lower limit.  It has "
                                        "been changed to the minimum value.");
    // Kind 2 joins its two sentences with one blank, while kinds 0 and 3 use two. The comparison
    // is exact, so the joints must not be made uniform.
    EXPECT_EQ(correctionDescription(2),
              "The value used a higher precision number than what is allowed. The value has been "
              "rounded up to the nearest allowed precision.");
    EXPECT_EQ(correctionDescription(3), "The value did not correspond to a valid option.  The "
                                        "value was set to the default value.");
    // Kinds outside 0 to 3 have no description, but their printed lines can still be indexed and
    // are empty.
    EXPECT_FALSE(correctionDescription(4));
    EXPECT_FALSE(correctionDescription(-1));
    EXPECT_EQ(correctionPrintedLines(1)[0], "The Maximum value was greater than the upper limit.");
    EXPECT_EQ(correctionPrintedLines(1)[1], "It has been changed to the maximum value.");
    EXPECT_EQ(correctionPrintedLines(7)[0], "");
}

CheckingState withEntries(int count)
{
    CheckingState st;
    for (int i = 0; i < count; ++i) {
        // Room is made for the new record and one spare element after it, so 60 entries leave a
        // list of 61. ParamErrorCount, not the size of the list, says how many records are real.
        st.ParamErrorList.resize(static_cast<std::size_t>(st.ParamErrorCount) + 2);
        st.ParamErrorList[static_cast<std::size_t>(st.ParamErrorCount++)] =
            ParamErrorRecord{"NAME_" + std::to_string(i), 3, 1.234, 1.2, kOffStep};
    }
    return st;
}

struct Printed
{
    std::string text;
    double column; // 1-based character column
    double y;      // user units
};

// The report printed on a recording page `height` pixels high at 96 dpi: its
// 10-point lines are 16.25 pixels high, its columns 6.5 pixels wide. Gives
// the pages started after the first.
int print(
    common::RecordingSurface& surface, const CheckingState& st, const std::string& file,
    const std::function<bool()>& newPage = [] { return true; })
{
    // The font is set first, because the page room is built from the surface as it stands at that
    // moment.
    surface.setFont({"Courier New", 10});
    const printing::PageRoom room(surface);
    const printing::PrintLayout layout =
        printing::layOutPages(paramErrorReportDocument(st, file), room);
    EXPECT_EQ(printing::printLayout(surface, layout, newPage), true);
    return static_cast<int>(layout.pages.size()) - 1;
}

// Gives the drawn texts in drawing order. The column comes from device pixels: x 45.5 gives 45.5 /
// 6.5 + 1 = 8, the column of the names. The height stays in user units, so that it can be compared
// with textHeight() and currentY().
std::vector<Printed> texts(const common::RecordingSurface& surface)
{
    std::vector<Printed> out;
    for (const auto& p : surface.primitivesOf(common::PrimitiveKind::Text))
        out.push_back({p.text, p.device.from.x / 6.5 + 1, p.user.from.y});
    return out;
}

TEST(PrintParamErrorReport, OneEntryLineByLine)
{
    common::RecordingSurface surface(816, 1056);
    EXPECT_EQ(print(surface, withEntries(1), "Line1.bin"), 0);
    // 12000 units over 1056 pixels make 0.088 pixels a unit, so y 0 lies 1800 units or 158.4
    // pixels below the top edge.
    EXPECT_EQ(surface.scaleLeft(), -10);
    EXPECT_EQ(surface.scaleTop(), -1800);
    EXPECT_EQ(surface.scaleWidth(), 85);
    EXPECT_EQ(surface.scaleHeight(), 12000);

    const std::vector<Printed> t = texts(surface);
    // Six texts belong to the headings and seven to the entry; empty lines draw nothing. This has
    // to be an ASSERT, since the checks below index up to 12.
    ASSERT_EQ(t.size(), 13u);
    const double line = surface.textHeight();
    const auto at = [&](std::size_t i, const std::string& text, double column, int lineNumber) {
        EXPECT_EQ(t[i].text, text) << i;
        EXPECT_NEAR(t[i].column, column, 1e-6) << text;
        EXPECT_NEAR(t[i].y, lineNumber * line, 1e-6) << text;
    };
    // Line 0 is empty, the caption follows, then two empty lines.
    at(0, "Parameter Error and Correction Report for file:  Line1.bin", 1, 1);
    at(1, "Group", 1, 4);
    at(2, "Name", 8, 4);
    at(3, "Initial Value", 33, 4);
    at(4, "Corrected Value", 53, 4);
    at(5, std::string(84, '-'), 1, 5);
    // Numbers are printed with a blank on either side, unlike in the list line. The column is that
    // of the leading blank, so the digit stands one column further right.
    at(6, " 3 ", 1, 6);
    at(7, "NAME_0", 8, 6);
    at(8, " 1.234 ", 33, 6);
    at(9, " 1.2 ", 53, 6);
    at(10, "Problem Description and corrective action:", 8, 7);
    at(11, "The value used a higher precision number than what is allowed.", 8, 8);
    at(12, "The value has been rounded up to the nearest allowed precision.", 8, 9);
    // The empty fifth line ends the entry.
    EXPECT_NEAR(surface.currentY(), 11 * line, 1e-6);
}

TEST(PrintParamErrorReport, EveryPageHasTheHeadingsAndWholeEntries)
{
    // From y 0: 10200 of 12000 units, 897.6 pixels, 55 lines a page; the six
    // heading lines leave room for 9 entries of five lines.
    common::RecordingSurface surface(816, 1056);
    // Six full pages take 54 entries and the seventh takes the last 6. A tenth entry on a page
    // would need 6 + 50 = 56 lines where 55 fit.
    const int entries = 60;
    EXPECT_EQ(print(surface, withEntries(entries), "Long.bin"), 6);
    // Per page: captions, column headings, entries begun and ended.
    std::vector<std::array<int, 4>> pages;
    for (const Printed& p : texts(surface)) {
        // The caption is the first text of a page, so it opens a new set of counters.
        if (p.text.starts_with("Parameter Error"))
            pages.push_back({});
        ASSERT_FALSE(pages.empty()) << p.text << " before the first caption";
        auto& page = pages.back();
        page[0] += p.text.starts_with("Parameter Error") ? 1 : 0;
        page[1] += p.text == "Corrected Value" ? 1 : 0;
        // An entry begins with its name and ends with the last line of its description, so unequal
        // counts on a page mean that an entry was split.
        page[2] += p.text.starts_with("NAME_") ? 1 : 0;
        page[3] += p.text.starts_with("The value has been rounded") ? 1 : 0;
        EXPECT_LE(p.y + surface.textHeight(), 10200 + 1e-6) << p.text << " past the page bottom";
    }
    ASSERT_EQ(pages.size(), 7u);
    int names = 0;
    for (const auto& page : pages) {
        EXPECT_EQ(page[1], 1);
        EXPECT_EQ(page[2], page[3]) << "an entry split over two pages";
        // The last page is recognized by its address, which works only while the loop variable is
        // a reference into pages.
        EXPECT_EQ(page[2], &page == &pages.back() ? 6 : 9);
        names += page[2];
    }
    EXPECT_EQ(names, entries);

    common::RecordingSurface failing(816, 1056);
    failing.setFont({"Courier New", 10});
    const printing::PageRoom room(failing);
    EXPECT_FALSE(printing::printLayout(
        failing,
        printing::layOutPages(paramErrorReportDocument(withEntries(entries), "Long.bin"), room),
        [] { return false; }));
    // A full print would draw 7 x 6 heading texts and 60 x 7 entry texts, 462 in all, so fewer
    // than 300 shows that printing stopped when a new page was refused. The first page alone has 6
    // + 9 x 7 = 69.
    EXPECT_LT(failing.count(common::PrimitiveKind::Text), 5u * entries);
}

} // namespace
} // namespace dandrix::checking
