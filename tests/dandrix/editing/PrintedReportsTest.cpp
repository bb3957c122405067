// The printed settings report, the limits printout and the page renderer
// they share, read from their page layouts and from the recording surface.

#include "ReportFixture.h"

#include "common/RecordingSurface.h"
#include "common/RuntimeError.h"
#include "dandrix/editing/ParameterLimits.h"
#include "dandrix/editing/PrintedSettingsReport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dandrix::editing {
namespace {

using model::Setting;
using test::Report;

std::string textOf(const PrintLine& line)
{
    std::string out;
    for (const PrintField& f : line.fields)
        out += (out.empty() ? "" : "|") + f.text;
    return out;
}

std::vector<std::string> texts(const std::vector<PrintLine>& page)
{
    std::vector<std::string> out;
    for (const PrintLine& l : page)
        out.push_back(textOf(l));
    return out;
}

PrintLayout printed(Report& t)
{
    MarkForPrinting(t.built->model, t.choices);
    return printedSettingsReport(t.built->model, *t.report, t.choices);
}

// Only group 1's settings, the first `count` of them marked; no maps.
PrintLayout groupOneWith(Report& t, int count)
{
    t.choices.chkPrintGroup.fill(0);
    t.choices.chkPrintGroup[1] = 1;
    t.choices.chkPrintInputMap = 0;
    t.choices.chkPrintOutputMap = 0;
    MarkForPrinting(t.built->model, t.choices);
    auto& s = t.slot();
    int marked = 0;
    for (int p = s.firstGroupSettingIndex; p < s.firstOutputSignalIndex; ++p) {
        auto& e = s.table[static_cast<std::size_t>(p)];
        const bool printable = e.name != "Not used" && e.name != "END";
        e.printMarks[1] = printable && marked < count ? -1 : 0;
        marked += printable && e.printMarks[1] != 0 ? 1 : 0;
    }
    EXPECT_EQ(marked, count) << "the group has too few settings for the case";
    return printedSettingsReport(t.built->model, *t.report, t.choices);
}

TEST(PrintedSettingsReport, PagesBreakAfterFiftyCountedLines)
{
    const struct
    {
        int marked;
        std::vector<std::size_t> pageSizes;
    } cases[] = {
        {48, {50}},         // heading, separator and 48 lines fill the page exactly
        {49, {50, 1}},      // the 49th goes on a new page, under its header
        {100, {50, 50, 2}}, // no page holds more than 50
    };
    for (const auto& c : cases) {
        Report t;
        const PrintLayout layout = groupOneWith(t, c.marked);
        std::vector<std::size_t> sizes;
        for (const auto& page : layout.pages)
            sizes.push_back(page.size());
        EXPECT_EQ(sizes, c.pageSizes) << c.marked << " marked";
        EXPECT_EQ(textOf(layout.pages[0][0]), "Group 1 Parameters");
    }
}

TEST(PrintedSettingsReport, GroupsAndMapsStartPagesAndHeadingsKeepALineBelow)
{
    Report t;
    const PrintLayout layout = printed(t);
    int groupStarts = 0;
    int mapStarts = 0;
    for (const auto& page : layout.pages) {
        ASSERT_FALSE(page.empty());
        EXPECT_LE(page.size(), 50u);
        const std::string first = textOf(page.front());
        groupStarts += first.find("Parameters") != std::string::npos ? 1 : 0;
        // A map page run opens with the inverter heading (version 2.31).
        mapStarts += page.size() > 1 && textOf(page[1]) == "Input Inverter Settings" ? 1 : 0;
        // No page ends on a heading, a separator or a heading's empty line.
        const std::string last = textOf(page.back());
        EXPECT_TRUE(last.find(" = ") != std::string::npos) << "page ends with \"" << last << "\"";
        for (const PrintLine& l : page) {
            if (!l.fields.empty()) {
                EXPECT_EQ(l.fields[0].column, 10);
            }
        }
    }
    EXPECT_EQ(groupStarts, 9);
    EXPECT_EQ(mapStarts, 8);
}

TEST(PrintedSettingsReport, LinesAreTheTextReportsAndHeaderTellsFileAndPage)
{
    Report t;
    t.entry(Setting::STATION_NAME).values[0] = std::string("NORTH");
    const PrintLayout layout = printed(t);
    std::vector<std::string> printedLines;
    for (const auto& page : layout.pages)
        for (const std::string& s : texts(page))
            if (!s.empty())
                printedLines.push_back(s);
    std::vector<std::string> textReport;
    t.report->reportLines(textReport, false, false);
    textReport.erase(std::remove(textReport.begin(), textReport.end(), std::string()),
                     textReport.end());
    EXPECT_EQ(printedLines, textReport);

    ASSERT_TRUE(layout.header);
    const std::vector<PrintLine> header = layout.header(3);
    ASSERT_EQ(header.size(), 4u);
    EXPECT_EQ(header[0].fields, (std::vector<PrintField>{{7, "FILE: Temp.bin"}}));
    EXPECT_EQ(header[0].size, 14);
    EXPECT_TRUE(header[0].bold);
    EXPECT_EQ(header[1].fields,
              (std::vector<PrintField>{{10, "SUBSTATION: NORTH"}, {55, "Settings Version 2.31"}}));
    EXPECT_FALSE(header[1].bold);
    EXPECT_EQ(header[2].fields[1].text, "2024-05-06 07:08:09");
    EXPECT_EQ(header[3].fields[1], (PrintField{55, "page 3"}));
}

TEST(PrintedSettingsReport, BoxesChooseTheParts)
{
    {
        Report t; // the system part only: no group and no map pages
        t.choices.range = PrintRange::AllSettingsSelectedGroups;
        t.choices.chkPrintGroup.fill(0);
        t.choices.chkPrintGroup[0] = 1;
        const PrintLayout layout = printed(t);
        ASSERT_FALSE(layout.pages.empty());
        EXPECT_EQ(textOf(layout.pages[0][0]), "System Parameters");
        for (const auto& page : layout.pages)
            for (const std::string& s : texts(page))
                EXPECT_EQ(s.find("Map Settings"), std::string::npos);
    }
    {
        Report t; // a KRV710 file: no inverter part, the KRV710 map lines
        t.built->model.RelayModelFlag = 2;
        const PrintLayout layout = printed(t);
        bool inputMap = false;
        for (const auto& page : layout.pages)
            for (const std::string& s : texts(page)) {
                EXPECT_NE(s, "Input Inverter Settings");
                inputMap = inputMap || s == "Input Map Settings";
            }
        EXPECT_TRUE(inputMap);
    }
}

TEST(PrintedSettingsReport, ZeroCtRatioRefusesBeforeAnyPage)
{
    Report t;
    t.entry(Setting::CT_RATIO).values[0] = int16_t{0};
    MarkForPrinting(t.built->model, t.choices);
    try {
        printedSettingsReport(t.built->model, *t.report, t.choices);
        FAIL() << "no error";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, common::err::DivisionByZero);
    }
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
    std::vector<PrintLine> first;
    for (int i = 0; i < linesOnFirst; ++i)
        first.push_back(printLine({{10, "L" + std::to_string(i)}, {55, "R"}}));
    layout.pages = {first, {printLine({{10, "LAST"}})}};
    return layout;
}

TEST(PrintLayoutRenderer, HeaderBodyAndColumnsOnTheReportScale)
{
    common::RecordingSurface surface(816, 1056, 96);
    surface.setFontName("Arial");
    int pages = 1;
    std::vector<std::size_t> starts{0};
    ASSERT_TRUE(printLayout(surface, twoPageLayout(3), [&] {
        ++pages;
        starts.push_back(surface.primitives().size());
        return true;
    }));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(surface.scaleLeft(), -10);
    EXPECT_EQ(surface.scaleTop(), -1800);
    EXPECT_EQ(surface.scaleWidth(), 85);
    EXPECT_EQ(surface.scaleHeight(), 12000);
    const auto text = surface.primitivesOf(common::PrimitiveKind::Text);
    ASSERT_EQ(text.size(), 2u + 6u + 2u + 1u);
    EXPECT_EQ(text[0].text, "HEAD");
    EXPECT_EQ(text[0].user.from.y, -1000);
    EXPECT_TRUE(text[0].font.bold);
    EXPECT_EQ(text[1].text, "page 1");
    EXPECT_EQ(text[2].text, "L0");
    EXPECT_EQ(text[2].user.from.y, 200);
    EXPECT_EQ(text[2].font.name, "Arial");
    EXPECT_FALSE(text[2].font.bold);
    // Columns are character columns of the 10-point font from the left edge.
    surface.setFontSize(10);
    const double column = surface.textWidth("x");
    EXPECT_NEAR(text[2].user.from.x, -10 + 9 * column, 1e-9);
    EXPECT_NEAR(text[3].user.from.x, -10 + 54 * column, 1e-9);
    EXPECT_GT(text[4].user.from.y, text[2].user.from.y);
    EXPECT_EQ(text[9].text, "page 2");
    EXPECT_EQ(text[10].text, "LAST");
    EXPECT_EQ(text[10].user.from.y, 200);
}

TEST(PrintLayoutRenderer, ABodyPastThePageBottomGoesOnWithHeaderAndFailureStops)
{
    // A short page: about fifteen 10-point lines between body top and bottom.
    common::RecordingSurface surface(816, 300, 96);
    int newPages = 0;
    ASSERT_TRUE(printLayout(surface, twoPageLayout(40), [&] {
        ++newPages;
        return true;
    }));
    EXPECT_GE(newPages, 3);
    const auto text = surface.primitivesOf(common::PrimitiveKind::Text);
    long lines = 0;
    long headers = 0;
    for (const auto& p : text) {
        lines += p.text.front() == 'L' ? 1 : 0;
        headers += p.text == "HEAD" ? 1 : 0;
        EXPECT_LE(surface.toDeviceY(p.user.from.y), 300.0) << p.text;
    }
    EXPECT_EQ(lines, 41) << "every line is printed";
    EXPECT_EQ(headers, newPages + 1);

    common::RecordingSurface failing(816, 1056, 96);
    EXPECT_FALSE(printLayout(failing, twoPageLayout(3), [] { return false; }));
    for (const auto& p : failing.primitivesOf(common::PrimitiveKind::Text))
        EXPECT_NE(p.text, "LAST");
}

// --- Limits printout ------------------------------------------------------------

model::SettingsSlot limitsSlot(int16_t currentType)
{
    model::SettingsSlot s;
    s.image.prefix.currentType = currentType;
    const auto add = [&](int index, const char* name, int16_t kind) -> model::ParamDef& {
        auto& e = s.table[static_cast<std::size_t>(index)];
        e.name = name;
        e.kind = kind;
        return e;
    };
    auto& reach = add(0, "Z1_PH_REACH", model::kNumeric);
    reach.maximum = 120;
    reach.minimum = -5;
    reach.step = 0.01;
    reach.defaultValue = std::string("OFF");
    reach.unit = 4;
    auto& pickup = add(1, "PICKUP", model::kNumeric);
    pickup.maximum = 2.5;
    pickup.defaultValue = 0.25f;
    auto& choice = add(2, "SYS_PHASE_SEQ", model::kEnumerated);
    choice.defaultValue = std::string("ABC");
    choice.choices = "ABC ACB ";
    add(3, "STATION_NAME", model::kText).defaultValue = std::string("STATION");
    add(4, "85CO", model::kInputSignal);
    add(5, "INVERTER", model::kInputInverter);
    s.slotCount = 5;
    return s;
}

TEST(ParameterLimits, SectionsColumnsAndNumberForms)
{
    for (const auto& [type, title] : {std::pair<int16_t, const char*>{1, "FOR 1 AMP CT'S"},
                                      {5, "FOR 5 AMP CT'S"},
                                      {0, "FOR 5 AMP CT'S"}}) {
        const PrintLayout layout = parameterLimitsLayout(limitsSlot(type));
        EXPECT_EQ(textOf(layout.pages[0][0]), std::string("PARAMETER LIMITS ") + title);
    }
    const PrintLayout layout = parameterLimitsLayout(limitsSlot(1));
    EXPECT_FALSE(layout.header);
    ASSERT_EQ(layout.pages.size(), 5u);
    const auto& numeric = layout.pages[0];
    EXPECT_TRUE(numeric[0].bold && numeric[0].underline);
    EXPECT_EQ(texts(numeric), (std::vector<std::string>{
                                  "PARAMETER LIMITS FOR 1 AMP CT'S",
                                  "",
                                  "PARAMETER NANE|MAX|MIN|STEP|DEFAULT|UNIT",
                                  "Z1_PH_REACH| 120 |-5 | .01 |OFF|Ohms",
                                  "PICKUP| 2.5 | 0 | 0 | .25 |----",
                              }));
    EXPECT_TRUE(numeric[2].bold);
    EXPECT_FALSE(numeric[3].bold);
    std::vector<int> columns;
    for (const PrintField& f : numeric[3].fields)
        columns.push_back(f.column);
    EXPECT_EQ(columns, (std::vector<int>{10, 45, 55, 65, 75, 90}));
    EXPECT_EQ(texts(layout.pages[1]),
              (std::vector<std::string>{"", "PARAMETER NANE|DEFAULT|UNIT|CHOICES",
                                        "SYS_PHASE_SEQ|ABC|----|ABC ACB "}));
    EXPECT_EQ(texts(layout.pages[2]),
              (std::vector<std::string>{"", "PARAMETER NANE|DEFAULT", "STATION_NAME|STATION"}));
    // No output signals: the heading alone; the inverter word is not listed.
    EXPECT_EQ(texts(layout.pages[3]), (std::vector<std::string>{"", "OUTPUT PARAMETER NANE"}));
    EXPECT_EQ(texts(layout.pages[4]),
              (std::vector<std::string>{"", "INPUT PARAMETER NANE", "85CO"}));
}

TEST(ParameterLimits, ALongSectionGoesOnOverPagesWithEveryLine)
{
    model::SettingsSlot s = limitsSlot(5);
    for (int i = 6; i < 206; ++i) {
        auto& e = s.table[static_cast<std::size_t>(i)];
        e.name = "OUT" + std::to_string(i);
        e.kind = model::kOutputSignal;
    }
    s.slotCount = 205;
    common::RecordingSurface surface(816, 1056, 96);
    int newPages = 0;
    ASSERT_TRUE(printLayout(surface, parameterLimitsLayout(s), [&] {
        ++newPages;
        return true;
    }));
    EXPECT_GT(newPages, 5);
    long outs = 0;
    for (const auto& p : surface.primitivesOf(common::PrimitiveKind::Text))
        outs += p.text.rfind("OUT", 0) == 0 && p.text != "OUTPUT PARAMETER NANE" ? 1 : 0;
    EXPECT_EQ(outs, 200);
}

} // namespace
} // namespace dandrix::editing
