// The printed settings report and the limits printout, laid out into pages
// on the recording surface, whose 10-point lines are 16.25 pixels high: a
// page 1056 pixels high holds 54 of them, one 960 pixels high 49.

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
using printing::PrintDocument;
using printing::PrintField;
using printing::PrintLayout;
using printing::PrintLine;
using printing::PrintPage;
using test::Report;

PrintLayout pagesOf(const PrintDocument& document, int pageHeight = 1056)
{
    common::RecordingSurface surface(816, pageHeight, 96);
    surface.setFont({"Arial", 10});
    const printing::PageRoom room(surface);
    return printing::layOutPages(document, room);
}

// Joins a line's fields with "|" so that a whole line compares as one string. A line without
// fields gives an empty string, which the tests use to recognise blank lines.
std::string textOf(const PrintLine& line)
{
    std::string out;
    for (const PrintField& f : line.fields)
        out += (out.empty() ? "" : "|") + f.text;
    return out;
}

// A page's titles and lines.
std::vector<std::string> texts(const PrintPage& page)
{
    // Titles come first, so on a page with two title lines index 1 is the second title and the
    // body starts at index 2.
    std::vector<std::string> out;
    for (const auto* part : {&page.titles, &page.lines})
        for (const PrintLine& l : *part)
            out.push_back(textOf(l));
    return out;
}

// Marks have to be set before the report is built, since the report prints what is marked.
// MarkForPrinting may also change the ticks in the choices, and the report then sees the changed
// ones.
PrintDocument printed(Report& t)
{
    MarkForPrinting(t.built->model, t.choices);
    return printedSettingsReport(t.built->model, *t.report, t.choices);
}

// Only group 1's settings, the first `count` of them marked; no maps.
PrintDocument groupOneWith(Report& t, int count)
{
    t.choices.chkPrintGroup.fill(0);
    t.choices.chkPrintGroup[1] = 1;
    t.choices.chkPrintInputMap = 0;
    t.choices.chkPrintOutputMap = 0;
    // The marks are adjusted by hand only after this call, because it would overwrite them.
    MarkForPrinting(t.built->model, t.choices);
    auto& s = t.slot();
    int marked = 0;
    // Covers the group settings alone, up to but not including the first output signal. The first
    // `count` printable ones get a mark and the rest lose theirs, so the number of printed lines
    // is known exactly. Entries named "Not used" or "END" are unmarked and do not count.
    for (int p = s.firstGroupSettingIndex; p < s.firstOutputSignalIndex; ++p) {
        auto& e = s.table[static_cast<std::size_t>(p)];
        const bool printable = e.name != "Not used" && e.name != "END";
        e.printMarks[1] = printable && marked < count ? -1 : 0;
        marked += printable && e.printMarks[1] != 0 ? 1 : 0;
    }
    // Without this check a table with too few settings would show up only as puzzling page sizes.
    EXPECT_EQ(marked, count) << "the group has too few settings for the case";
    return printedSettingsReport(t.built->model, *t.report, t.choices);
}

TEST(PrintedSettingsReport, PagesBreakAfterFiftyCountedLinesOrWhereTheFontFitsFewer)
{
    // The heading and the separator count as lines, so 49 marked settings make 51 lines: 50 on the
    // first page and 1 on the next. On the lower page 100 settings make 102 lines, split 49, 49
    // and 4.
    const struct
    {
        int pageHeight;
        int marked;
        std::vector<std::size_t> pageSizes;
    } cases[] = {
        {1056, 48, {50}},         // heading, separator and 48 lines fill the page exactly
        {1056, 49, {50, 1}},      // the 49th goes on a new page, under its header
        {1056, 100, {50, 50, 2}}, // no page holds more than 50
        {960, 47, {49}},          // a face that fits 49 lines: pages of 49
        {960, 48, {49, 1}},       {960, 100, {49, 49, 4}},
    };
    for (const auto& c : cases) {
        // A new report for each case, as groupOneWith changes both the choices and the model's
        // marks.
        Report t;
        const PrintLayout layout = pagesOf(groupOneWith(t, c.marked), c.pageHeight);
        std::vector<std::size_t> sizes;
        // Only body lines are counted; the page header is not part of page.lines.
        for (const auto& page : layout.pages)
            sizes.push_back(page.lines.size());
        EXPECT_EQ(sizes, c.pageSizes) << c.marked << " marked on " << c.pageHeight;
        EXPECT_EQ(textOf(layout.pages[0].lines[0]), "Group 1 Parameters");
    }
}

// Lays the full report out at three page heights, so that the breaks fall at different places. The
// number of part starts must not depend on the height, and no height may leave a heading stranded
// at the foot of a page.
TEST(PrintedSettingsReport, GroupsAndMapsStartPagesAndHeadingsKeepALineBelow)
{
    for (const int pageHeight : {1056, 960, 700}) {
        Report t;
        const PrintLayout layout = pagesOf(printed(t), pageHeight);
        // An upper limit for each height, not an exact size: a page may end early where a new
        // group or map begins.
        const std::size_t perPage = pageHeight == 1056 ? 50 : pageHeight == 960 ? 49 : 35;
        int groupStarts = 0;
        int mapStarts = 0;
        for (const auto& page : layout.pages) {
            // Guards the indexing of lines[0] and the call of back() below.
            ASSERT_FALSE(page.lines.empty());
            EXPECT_TRUE(page.titles.empty());
            EXPECT_LE(page.lines.size(), perPage);
            const std::vector<std::string> lines = texts(page);
            // Only the first line of a page is looked at, so a group heading that landed in the
            // middle of a page would go uncounted and the total would fall short.
            groupStarts += lines[0].find("Parameters") != std::string::npos ? 1 : 0;
            // A map page run opens with the inverter heading (version 2.31).
            mapStarts += lines.size() > 1 && lines[1] == "Input Inverter Settings" ? 1 : 0;
            // No page ends on a heading, a separator or a heading's empty line.
            EXPECT_NE(lines.back().find(" = "), std::string::npos)
                << "page ends with \"" << lines.back() << "\"";
            // Blank lines have no field and therefore no column to check.
            for (const PrintLine& l : page.lines) {
                if (!l.fields.empty()) {
                    EXPECT_EQ(l.fields[0].column, 10);
                }
            }
        }
        // Nine parts with parameters, the system part and eight groups, but eight map runs,
        // because the system part has no maps.
        EXPECT_EQ(groupStarts, 9) << pageHeight;
        EXPECT_EQ(mapStarts, 8) << pageHeight;
    }
}

// Compares the paper report with the text report line by line, then checks the page header by
// itself. Blank lines are dropped on both sides, so only the wording and order of the other lines
// must agree.
TEST(PrintedSettingsReport, LinesAreTheTextReportsAndHeaderTellsFileAndPage)
{
    Report t;
    // Set before the document is built, so that the name turns up in the header's substation
    // field.
    t.entry(Setting::STATION_NAME).values[0] = std::string("NORTH");
    const PrintDocument document = printed(t);
    std::vector<std::string> printedLines;
    for (const auto& page : pagesOf(document).pages)
        for (const std::string& s : texts(page))
            if (!s.empty())
                printedLines.push_back(s);
    std::vector<std::string> textReport;
    t.report->reportLines(textReport, false, false);
    textReport.erase(std::remove(textReport.begin(), textReport.end(), std::string()),
                     textReport.end());
    EXPECT_EQ(printedLines, textReport);

    ASSERT_TRUE(document.header);
    // The header is made on request from a page number, so page 3 can be asked for without laying
    // out three pages.
    const std::vector<PrintLine> header = document.header(3);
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
        // This range makes the ticks count; with all groups chosen they would not limit the
        // settings. The map boxes are left alone, so the missing map pages follow from no group
        // being ticked.
        t.choices.range = PrintRange::AllSettingsSelectedGroups;
        t.choices.chkPrintGroup.fill(0);
        t.choices.chkPrintGroup[0] = 1;
        const PrintLayout layout = pagesOf(printed(t));
        ASSERT_FALSE(layout.pages.empty());
        EXPECT_EQ(textOf(layout.pages[0].lines[0]), "System Parameters");
        for (const auto& page : layout.pages)
            for (const std::string& s : texts(page))
                EXPECT_EQ(s.find("Map Settings"), std::string::npos);
    }
    // A KRV710 file: the KRV710 map lines, and on paper the inverter part
    // from version 1.28 on, as for a KRV720 file.
    for (const float version : {2.1f, 1.27f}) {
        SCOPED_TRACE(version);
        Report t;
        t.built->model.RelayModelFlag = 2;
        t.built->model.current().version = version;
        const PrintLayout layout = pagesOf(printed(t));
        bool inputMap = false, inverter = false;
        for (const auto& page : layout.pages)
            for (const std::string& s : texts(page)) {
                inverter = inverter || s == "Input Inverter Settings";
                inputMap = inputMap || s == "Input Map Settings";
            }
        EXPECT_TRUE(inputMap);
        EXPECT_EQ(inverter, version >= 1.28f);
    }
}

// The error has to come from building the document, before any layout is asked for, so a failing
// report leaves no partly printed pages. Reaching FAIL means that no exception was thrown.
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
    // Minimum, step and unit stay unset here; the printout shows them as 0, 0 and "----".
    auto& pickup = add(1, "PICKUP", model::kNumeric);
    pickup.maximum = 2.5;
    pickup.defaultValue = 0.25f;
    auto& choice = add(2, "SYS_PHASE_SEQ", model::kEnumerated);
    choice.defaultValue = std::string("ABC");
    choice.choices = "ABC ACB ";
    add(3, "STATION_NAME", model::kText).defaultValue = std::string("STATION");
    add(4, "85CO", model::kInputSignal);
    add(5, "INVERTER", model::kInputInverter);
    // The index of the last entry, not the number of entries: the six entries are 0 to 5.
    s.slotCount = 5;
    return s;
}

TEST(ParameterLimits, SectionsColumnsAndNumberForms)
{
    // Type 0 is titled like type 5, so a slot whose type is unset still gets a heading.
    for (const auto& [type, title] : {std::pair<int16_t, const char*>{1, "FOR 1 AMP CT'S"},
                                      {5, "FOR 5 AMP CT'S"},
                                      {0, "FOR 5 AMP CT'S"}}) {
        const PrintLayout layout = pagesOf(parameterLimitsDocument(limitsSlot(type)));
        EXPECT_EQ(texts(layout.pages[0])[0], std::string("PARAMETER LIMITS ") + title);
    }
    const PrintDocument document = parameterLimitsDocument(limitsSlot(1));
    EXPECT_FALSE(document.header);
    const PrintLayout layout = pagesOf(document);
    // One page for each section, even when the section has no entries. The assertion stops the
    // test before a missing page would be indexed.
    ASSERT_EQ(layout.pages.size(), 5u);
    const auto& numeric = layout.pages[0];
    EXPECT_TRUE(numeric.titles[0].bold && numeric.titles[0].underline);
    // A number carries a leading space in the place of a minus sign and always a trailing space,
    // and a fraction has no zero before the point: 120 gives " 120 ", -5 gives "-5 " and 0.01
    // gives " .01 ". Text defaults such as OFF are printed without padding.
    EXPECT_EQ(texts(numeric), (std::vector<std::string>{
                                  "PARAMETER LIMITS FOR 1 AMP CT'S",
                                  "",
                                  "PARAMETER NANE|MAX|MIN|STEP|DEFAULT|UNIT",
                                  "Z1_PH_REACH| 120 |-5 | .01 |OFF|Ohms",
                                  "PICKUP| 2.5 | 0 | 0 | .25 |----",
                              }));
    EXPECT_TRUE(numeric.titles[2].bold);
    EXPECT_FALSE(numeric.lines[0].bold);
    std::vector<int> columns;
    for (const PrintField& f : numeric.lines[0].fields)
        columns.push_back(f.column);
    // The columns for name, maximum, minimum, step, default and unit, in the order of the fields.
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

TEST(ParameterLimits, ALongSectionGoesOnOverFullPagesUnderItsHeading)
{
    model::SettingsSlot s = limitsSlot(5);
    // Adds 200 output signals at 6 to 205, behind the input entries. Their place in the table does
    // not matter, since the sections are formed by kind.
    for (int i = 6; i < 206; ++i) {
        auto& e = s.table[static_cast<std::size_t>(i)];
        e.name = "OUT" + std::to_string(i);
        e.kind = model::kOutputSignal;
    }
    s.slotCount = 205;
    // From the page's top edge: 12000 units, 1056 pixels, 64 lines; the two
    // heading lines leave 62.
    const PrintLayout layout = pagesOf(parameterLimitsDocument(s));
    std::vector<std::size_t> outputPages;
    // The section heading is repeated as a title on every page it runs over, so the second title
    // tells which section a page belongs to.
    for (const PrintPage& page : layout.pages)
        if (texts(page)[1] == "OUTPUT PARAMETER NANE")
            outputPages.push_back(page.lines.size());
    // 200 signals fill three pages of 62, which is 186, and leave 14 for the fourth. The limit of
    // 50 lines of the settings report does not apply here.
    EXPECT_EQ(outputPages, (std::vector<std::size_t>{62, 62, 62, 14}));
}
} // namespace
} // namespace dandrix::editing
