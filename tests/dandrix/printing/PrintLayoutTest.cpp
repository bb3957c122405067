// The pages of a printout laid out in the room the job's font leaves, and
// the renderer that draws them, on the recording surface: its lines are
// 1.25 em high, so a page's height in pixels sets how many fit.

#include "dandrix/printing/PrintLayout.h"

#include "common/RecordingSurface.h"

#include <gtest/gtest.h>

#include <tuple>

namespace dandrix::printing {
namespace {

// A recording page `height` pixels high at 96 dpi in a 10-point font: lines
// of 16.25 pixels (em 13), the body the 10000 units of 12000 below y 200.
struct Page
{
    common::RecordingSurface surface;
    int newPages = 0;

    explicit Page(int height, int width = 816) : surface(width, height, 96)
    {
        surface.setFont({"Arial", 10});
    }

    PrintLayout layOut(const PrintDocument& document)
    {
        const PageRoom room(surface);
        return layOutPages(document, room);
    }
    bool print(const PrintLayout& layout)
    {
        return printLayout(surface, layout, [this] { return ++newPages, true; });
    }
};

std::vector<std::size_t> sizes(const PrintLayout& layout)
{
    std::vector<std::size_t> out;
    for (const PrintPage& p : layout.pages)
        out.push_back(p.lines.size());
    return out;
}

PrintBlock oneLine(const std::string& text)
{
    return {.lines = {printLine({{10, text}})}};
}

PrintBlock lines(int count, const std::string& prefix = "L")
{
    PrintBlock b;
    for (int i = 0; i < count; ++i)
        b.lines.push_back(printLine({{10, prefix + std::to_string(i)}}));
    return b;
}

std::vector<PrintLine> titles(const std::string& heading)
{
    PrintLine first = printLine({{1, heading}, {30, "Primary"}});
    PrintLine second = printLine({{1, "Name"}, {30, "Settings"}});
    PrintLine gap;
    for (PrintLine* l : {&first, &second, &gap}) {
        l->size = 14;
        l->bold = true;
    }
    return {first, second, gap};
}

TEST(PageLayout, LinesPerPageAreWhatTheFontLeavesUpToTheDocumentsCount)
{
    const struct
    {
        int height;
        int maxLines;
        int lines;
        std::vector<std::size_t> pages;
    } cases[] = {
        {1056, 0, 120, {54, 54, 12}},  // 880 body pixels: 54 lines
        {1056, 50, 120, {50, 50, 20}}, // the document's count where more would fit
        {960, 50, 120, {49, 49, 22}},  // a face one line too tall for 50
        {600, 0, 61, {30, 30, 1}},
    };
    for (const auto& c : cases) {
        Page page(c.height);
        PrintDocument document;
        document.maxLines = c.maxLines;
        for (int i = 0; i < c.lines; ++i)
            document.blocks.push_back(oneLine("L" + std::to_string(i)));
        const PrintLayout layout = page.layOut(document);
        EXPECT_EQ(sizes(layout), c.pages) << c.height << " pixels, at most " << c.maxLines;

        // Drawn as planned: no page the layout did not make, no line past the bottom.
        ASSERT_TRUE(page.print(layout));
        EXPECT_EQ(page.newPages + 1, static_cast<int>(c.pages.size()));
        long drawn = 0;
        for (const auto& p : page.surface.primitivesOf(common::PrimitiveKind::Text)) {
            drawn += 1;
            EXPECT_LE(p.device.from.y + 16.25, c.height + 1e-6) << p.text;
        }
        EXPECT_EQ(drawn, c.lines);
    }
}

TEST(PageLayout, TitlesHeadEveryPageInTheRoomTheyLeave)
{
    // Three 14-point titles (23.75 pixels each) leave 808.75 of 880 pixels:
    // 49 body lines, though the document allows 50.
    Page page(1056);
    PrintDocument document;
    document.maxLines = 50;
    document.header = [](int n) {
        return std::vector<PrintLine>{printLine({{7, "HEAD"}, {55, "page " + std::to_string(n)}})};
    };
    PrintBlock system = lines(1, "S");
    system.titles = titles("System");
    document.blocks.push_back(system);
    for (int i = 1; i < 60; ++i)
        document.blocks.push_back(oneLine("S" + std::to_string(i)));
    PrintBlock group = lines(10, "G");
    group.titles = titles("Group");
    document.blocks.push_back(group);

    const PrintLayout layout = page.layOut(document);
    EXPECT_EQ(sizes(layout), (std::vector<std::size_t>{49, 11, 10}));
    ASSERT_TRUE(page.print(layout));
    EXPECT_EQ(page.newPages, 2);
    std::vector<std::string> pageTops;
    for (const auto& p : page.surface.primitivesOf(common::PrimitiveKind::Text)) {
        if (p.user.from.y == 200 && p.user.from.x == -10) // the titles' first
            pageTops.push_back(p.text);
        if (p.text.starts_with("page "))
            pageTops.push_back(p.text);
    }
    EXPECT_EQ(pageTops, (std::vector<std::string>{"page 1", "System", "page 2", "System", "page 3",
                                                  "Group"}));
}

TEST(PageLayout, BlocksStayTogetherHeadingsKeepALineAndPagesStartWhereAsked)
{
    const auto heading = [] {
        PrintBlock b = lines(2, "H");
        b.keepWithNext = 1;
        return b;
    };
    PrintBlock newPage = lines(1, "N");
    newPage.startsPage = true;
    PrintBlock titlesOnly;
    titlesOnly.titles = titles("Empty");
    const struct
    {
        const char* what;
        std::vector<PrintBlock> blocks;
        std::vector<std::size_t> pages;
    } cases[] = {
        {"a block of five after 28 lines goes whole", {lines(28), lines(5)}, {28, 5}},
        // 30 lines fit a 600-pixel page.
        {"a heading with room for a line below stays", {lines(27), heading(), lines(1)}, {30}},
        {"a heading without it goes on", {lines(28), heading(), lines(1)}, {28, 3}},
        {"a block that starts a page", {lines(3), newPage, lines(2)}, {3, 3}},
        {"a block taller than a page fills the pages", {lines(10), lines(70)}, {30, 30, 20}},
        {"titles alone make a page", {lines(3), titlesOnly}, {3, 0}},
    };
    for (const auto& c : cases) {
        Page page(600);
        PrintDocument document;
        document.blocks = c.blocks;
        const PrintLayout layout = page.layOut(document);
        EXPECT_EQ(sizes(layout), c.pages) << c.what;
    }
}

TEST(PageRoom, HeightsFollowTheLinesFontAndRows)
{
    Page page(1200); // 10 units a pixel
    const PageRoom room(page.surface);
    page.surface.moveTo(3, 4);
    EXPECT_NEAR(room.height(PrintLine{}), 162.5, 1e-9);
    EXPECT_NEAR(room.height(printLine({{10, "ABC"}, {55, "DEF"}})), 162.5, 1e-9);
    PrintLine big = printLine({{1, "Title"}});
    big.size = 14; // em 19
    EXPECT_NEAR(room.height(big), 237.5, 1e-9);
    // 50 characters from column 10 pass column 55: the field takes a row of its own.
    EXPECT_NEAR(room.height(printLine({{10, std::string(50, 'N')}, {55, "DEF"}})), 325, 1e-9);
    // Measuring draws nothing and leaves the surface as it was.
    EXPECT_EQ(page.surface.primitives().size(), 0u);
    EXPECT_EQ(page.surface.currentX(), 3);
    EXPECT_EQ(page.surface.currentY(), 4);
    EXPECT_EQ(page.surface.font().size, 9.75); // 10 points in whole pixels
}

// --- The renderer ---------------------------------------------------------------

PrintLayout twoPageLayout(int linesOnFirst)
{
    PrintLayout layout;
    layout.header = [](int page) {
        PrintLine l = printLine({{7, "HEAD"}, {55, "page " + std::to_string(page)}});
        l.size = 14;
        l.bold = true;
        return std::vector<PrintLine>{l};
    };
    PrintPage first;
    first.titles = {printLine({{10, "TITLE"}})};
    for (int i = 0; i < linesOnFirst; ++i)
        first.lines.push_back(printLine({{10, "L" + std::to_string(i)}, {55, "R"}}));
    PrintPage second;
    second.lines = {printLine({{10, "LAST"}})};
    layout.pages = {first, second};
    return layout;
}

TEST(PrintLayoutRenderer, HeaderTitlesBodyAndColumnsOnTheReportScale)
{
    Page page(1056);
    const PrintLayout layout = twoPageLayout(3);
    ASSERT_TRUE(page.print(layout));
    EXPECT_EQ(page.newPages, 1);
    common::RecordingSurface& surface = page.surface;
    EXPECT_EQ(surface.scaleLeft(), -10);
    EXPECT_EQ(surface.scaleTop(), -1800);
    EXPECT_EQ(surface.scaleWidth(), 85);
    EXPECT_EQ(surface.scaleHeight(), 12000);
    const auto text = surface.primitivesOf(common::PrimitiveKind::Text);
    ASSERT_EQ(text.size(), 2u + 1u + 6u + 2u + 1u);
    EXPECT_EQ(text[0].text, "HEAD");
    EXPECT_EQ(text[0].user.from.y, -1000);
    EXPECT_TRUE(text[0].font.bold);
    EXPECT_EQ(text[1].text, "page 1");
    EXPECT_EQ(text[2].text, "TITLE");
    EXPECT_EQ(text[2].user.from.y, 200);
    EXPECT_EQ(text[3].text, "L0");
    EXPECT_GT(text[3].user.from.y, 200);
    EXPECT_EQ(text[3].font.name, "Arial");
    EXPECT_FALSE(text[3].font.bold);
    // Columns are character columns of the 10-point font from the left edge.
    surface.setFontSize(10);
    const double column = surface.textWidth("x");
    EXPECT_NEAR(text[3].user.from.x, -10 + 9 * column, 1e-9);
    EXPECT_NEAR(text[4].user.from.x, -10 + 54 * column, 1e-9);
    EXPECT_EQ(text[10].text, "page 2");
    EXPECT_EQ(text[11].text, "LAST");
    EXPECT_EQ(text[11].user.from.y, 200);
}

TEST(PrintLayoutRenderer, ALineStillPastTheBottomGoesOnUnderHeaderAndTitlesAndFailureStops)
{
    // About fifteen lines between body top and bottom: a page planned for 40.
    Page page(300);
    ASSERT_TRUE(page.print(twoPageLayout(40)));
    EXPECT_GE(page.newPages, 3);
    long lines = 0;
    long headers = 0;
    long titles = 0;
    for (const auto& p : page.surface.primitivesOf(common::PrimitiveKind::Text)) {
        lines += p.text.front() == 'L' ? 1 : 0;
        headers += p.text == "HEAD" ? 1 : 0;
        titles += p.text == "TITLE" ? 1 : 0;
        EXPECT_LE(page.surface.toDeviceY(p.user.from.y), 300.0) << p.text;
    }
    EXPECT_EQ(lines, 41) << "every line is printed";
    EXPECT_EQ(headers, page.newPages + 1);
    EXPECT_EQ(titles, page.newPages) << "the first page's titles on each of its sheets";

    common::RecordingSurface failing(816, 1056, 96);
    EXPECT_FALSE(printLayout(failing, twoPageLayout(3), [] { return false; }));
    for (const auto& p : failing.primitivesOf(common::PrimitiveKind::Text))
        EXPECT_NE(p.text, "LAST");
}

// A text that would pass the page's right edge goes on at its blanks under
// its column; a column too far right for its widest word moves left; a word
// wider than the page is cut at the edge. Characters are 6.5 pixels wide.
TEST(PrintLayoutRenderer, EveryWordOfALongFieldLiesOnThePageUnderItsColumn)
{
    const std::string choices = " 300 1200 2400 4800 9600 19200 38400 ";
    const struct
    {
        const char* what;
        int width; // pixels
        PrintLine line;
        // Each piece drawn: its text and its left edge in pixels, its row.
        std::vector<std::tuple<std::string, double, int>> pieces;
    } cases[] = {
        {"room to spare: one row as it stands",
         816,
         printLine({{10, "BAUD"}, {85, choices}}),
         {{"BAUD", 58.5, 0}, {choices, 546, 0}}},
        {"the choices go on under their column",
         640,
         printLine({{10, "BAUD"}, {85, choices}}),
         {{"BAUD", 58.5, 0},
          {" 300 1200 2400", 546, 0},
          {"4800 9600", 546, 1},
          {"19200 38400 ", 546, 2}}},
        {"blanks that would pass the edge are left out",
         640,
         printLine({{85, " 300 1200 2400 "}}),
         {{" 300 1200 2400", 546, 0}}},
        {"a column past the edge moves left by its widest word",
         640,
         printLine({{10, "TIME"}, {120, "Seconds Cycles"}}),
         {{"TIME", 58.5, 0}, {"Seconds", 594.5, 0}, {"Cycles", 594.5, 1}}},
        {"and starts a row when the row has passed it",
         640,
         printLine({{1, std::string(93, 'N')}, {120, "Seconds"}}),
         {{std::string(93, 'N'), 0, 0}, {"Seconds", 594.5, 1}}},
        {"or when the row's letters come within two blanks of it",
         640,
         printLine({{1, std::string(90, 'N') + " "}, {120, "Seconds"}}),
         {{std::string(90, 'N') + " ", 0, 0}, {"Seconds", 594.5, 1}}},
        {"a word wider than the page is cut at the edge",
         640,
         printLine({{10, std::string(200, 'W')}}),
         {{std::string(98, 'W'), 0, 0}, {std::string(98, 'W'), 0, 1}, {"WWWW", 0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(1056, c.width);
        PrintLayout layout;
        layout.pages = {PrintPage{{}, {c.line, printLine({{10, "NEXT"}})}}};
        ASSERT_TRUE(page.print(layout));
        const auto text = page.surface.primitivesOf(common::PrimitiveKind::Text);
        ASSERT_EQ(text.size(), c.pieces.size() + 1);
        const double top = text.front().device.from.y;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const auto& [piece, left, row] = c.pieces[i];
            EXPECT_EQ(text[i].text, piece);
            EXPECT_NEAR(text[i].device.from.x, left, 1e-6) << piece;
            EXPECT_NEAR(text[i].device.from.y, top + row * 16.25, 1e-6) << piece;
            EXPECT_LE(text[i].device.from.x + 6.5 * static_cast<double>(piece.size()),
                      c.width + 1e-6)
                << piece;
        }
        // The next line below the last row, as the layout measured the line.
        const int rows = std::get<2>(c.pieces.back()) + 1;
        EXPECT_NEAR(text.back().device.from.y, top + rows * 16.25, 1e-6);
        EXPECT_NEAR(PageRoom(page.surface).height(c.line), rows * 16.25 * 12000 / 1056, 1e-6);
    }
}

} // namespace
} // namespace dandrix::printing
