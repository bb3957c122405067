/*
 * Checks the text report of a logic: its blocks, the texts inside them, how they are cut into
 * pages, and the default file name and date. Builders at the top make logic states in memory; a
 * test changes a few entries, turns the state into blocks and compares the joined text with a
 * golden file, while smaller helpers run against tables of cases. Joining drops the borders
 * between blocks, so block and page sizes are checked on their own. The last test covers the path
 * splitting routine.
 */
#include "tembrak/editor/LogicTextReport.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"
#include "tembrak/editor/FileNameParts.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/SignalLabels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace tembrak::editor;
using namespace tembrak::logic;

namespace {

// Golden reports live beside this test. SUITE_UPDATE_REPORTS=1 writes them
// anew from the code (then read them before committing).
std::string goldenPath(const std::string& name)
{
    return (std::filesystem::path(SUITE_SOURCE_DIR) / "tests" / "tembrak" / "editor" / "reports" /
            name)
        .string();
}

std::string joined(const std::vector<std::vector<std::string>>& blocks)
{
    std::vector<std::string> lines;
    for (const auto& b : blocks)
        lines.insert(lines.end(), b.begin(), b.end());
    return common::joinLinesCrLf(lines);
}

void expectGolden(const std::vector<std::vector<std::string>>& blocks, const std::string& name)
{
    const std::string text = joined(blocks);
    // Any value switches this on, even 0, because only the presence of the variable is tested. The
    // file just written is read back below, so an updating run passes whatever the report says.
    if (std::getenv("SUITE_UPDATE_REPORTS"))
        common::writeFileAtomically(goldenPath(name), text);
    EXPECT_EQ(text, common::readFileText(goldenPath(name))) << name;
}

// A fixed print time keeps the golden files independent of the clock.
const std::string kWhen = "12/13/2026 3:45:00 PM";

LogicState krv720(float version)
{
    LogicState s;
    s.PlcVersion = version;
    // The relay range depends on the version: below 2.30 it ends at relay 9, otherwise at 13.
    // Tests set higher map bits to see them left out.
    s.LastRelayOutput = version < kVersion230 ? 9 : 13;
    Init_Logic_Signal_Labels(s);
    Clear_Logic_Data(s);
    s.LogicFileName = "Feeder.pl";
    s.LogicFilePath = "C:\\Relay\\Feeder.pl";
    return s;
}

// A feeder logic whose report blocks are written out by hand.
LogicState feeder()
{
    LogicState s = krv720(kVersion230);
    auto& g = s.LogicData.group(1);
    g.input(5, 1) = 2;
    g.input(6, 1) = 171;
    g.input(9, 1) = 1;
    g.timer(1, 1) = 500;
    // Relay bits count down: bit 17 is relay 1, so bit 16 is relay 2 and bit 13 is relay 5.
    g.outputMap(1, 1) = 65536 + 8192;
    return s;
}

// A KRV710 logic of six groups with relays 1 to 20 in two words.
LogicState krv710()
{
    LogicState s;
    s.PlcModel = plcmodel::Krv710;
    s.PlcVersion = kVersion230;
    s.NumberOfGroups = 6;
    s.SignalCount = 200;
    s.FalseSignalCode = 199;
    s.FirstRelayOutput = 1;
    s.LastRelayOutput = 20;
    s.SignalInfo = {{1, 0, "NO CONNECT", "", -1, -1},
                    {1, 1, "TRUE", "", -1, -1},
                    {1, 7, "BKR OPEN", "", -1, -1},
                    {1, 199, "FALSE", "", -1, -1},
                    {}};
    s.SignalInfoCount = 4;
    s.LogicFileName = "Line 1.ckv";
    auto& g = s.LogicData.group(6);
    g.input(5, 9) = 7;
    g.input(6, 9) = 193; // NOT of 7
    g.input(7, 9) = 199;
    g.input(8, 9) = 150;        // negated, no such signal
    g.outputMap(8, 1) = 0x8001; // relays 1 and 16
    g.outputMap(8, 2) = 0x1000; // relay 20
    g.outputMap(8, 3) = 0x7FFF; // beyond the range: never printed
    s.CurrentGroup = 6;
    s.CurrentUnit = 9;
    return s;
}

} // namespace

TEST(LogicTextReport, HandWrittenBlocksMatchLineForLine)
{
    LogicState s = feeder();
    s.CurrentUnit = 1;
    expectGolden(logicReportBlocks(s, {}, false, kWhen), "Feeder_T1.txt");
    // The units of a group start with six timers, so unit 7 is the first latch unit, R1, and unit
    // 9 is R2.
    s.CurrentUnit = 7;
    expectGolden(logicReportBlocks(s, {}, false, kWhen), "Feeder_R1.txt");
}

TEST(LogicTextReport, SelectedGroupsOfAVersion100LogicWithNumbers)
{
    LogicState s = krv720(1.0f);
    auto& g2 = s.LogicData.group(2);
    g2.input(1, 1) = 171;
    g2.input(16, 1) = 255;
    g2.input(3, 8) = 128;
    g2.timer(2, 6) = 600000;
    g2.outputMap(7, 1) = 0x3FFFF; // every bit: only relays 2 to 9 print
    s.LogicData.group(5).outputMap(8, 1) = 1 << 16;
    PrintRange range{PrintRange::Kind::SelectedGroups, {}};
    range.groupTicked[2] = range.groupTicked[5] = true;
    const auto blocks = logicReportBlocks(s, range, true, kWhen);
    // Two ticked groups of ten units each. Within a group the six timer blocks have 43 lines and
    // the four latch blocks 39, which i % 10 tells apart.
    ASSERT_EQ(blocks.size(), 20u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].size(), i % 10 < 6 ? 43u : 39u) << i;
    expectGolden(blocks, "Krv720_100_Groups2And5_Numbers.txt");
}

TEST(LogicTextReport, Krv710UnitOnView)
{
    expectGolden(logicReportBlocks(krv710(), {}, false, kWhen), "Krv710_G6_R2.txt");
}

TEST(LogicTextReport, InputTexts)
{
    const LogicState s = feeder();
    // With numbers the code is shown in hexadecimal: 171 is 10 * 16 + 11, so AB. Code 255 reads
    // FALSE without (NOT), and 128 has no label, which leaves the name empty after the prefix.
    const struct
    {
        int32_t code;
        const char* plain;
        const char* numbers;
    } cases[] = {
        {0, "NO CONNECT", "0 -> NO CONNECT"},
        {1, "TRUE", "1 -> TRUE"},
        {2, "Z1GT", "2 -> Z1GT"},
        {171, "(NOT) INP1", "(NOT) AB -> INP1"},
        {255, "FALSE", "FF -> FALSE"},
        {128, "(NOT) ", "(NOT) 80 -> "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportInputText(s, c.code, false), c.plain) << c.code;
        EXPECT_EQ(reportInputText(s, c.code, true), c.numbers) << c.code;
    }
}

TEST(LogicTextReport, RelayListsFollowTheRangeAndTheLatchSlots)
{
    LogicState s = feeder();
    // Bits 0 to 17 are all set, which would be relays 1 to 18; the range lets only 2 to 13
    // through.
    s.LogicData.group(1).outputMap(1, 1) = 0x3FFFF;
    EXPECT_EQ(reportRelayList(s, 1, 1),
              "Rly2, Rly3, Rly4, Rly5, Rly6, Rly7, Rly8, Rly9, Rly10, Rly11, Rly12, Rly13");
    // Latch units share map slots in pairs: units 7 and 8 read slot 7, units 9 and 10 read slot 8.
    // Slot 8 is still empty when unit 9 is asked for.
    s.LogicData.group(1).outputMap(7, 1) = 1 << 16;
    EXPECT_EQ(reportRelayList(s, 1, 7), "Rly2");
    EXPECT_EQ(reportRelayList(s, 1, 8), "Rly2");
    EXPECT_EQ(reportRelayList(s, 1, 9), "None");
    s.LogicData.group(1).outputMap(8, 1) = 1 << 17; // relay 1: outside 2 to 13
    EXPECT_EQ(reportRelayList(s, 1, 10), "None");
}

TEST(LogicTextReport, AllGroupsGiveEightyBlocksOnFortyPages)
{
    const LogicState s = krv720(1.0f);
    const auto blocks = logicReportBlocks(s, {PrintRange::Kind::AllGroups, {}}, false, kWhen);
    ASSERT_EQ(blocks.size(), 80u);
    EXPECT_EQ(reportPages(blocks, 100).size(), 40u);
    // Two 43-line timers fit 82 lines: the second one's closing empty lines
    // fall at the foot of the page. One line less and each timer starts a
    // page; the latch inputs (39 lines) still go two a page.
    const auto exact = reportPages(blocks, 82);
    ASSERT_EQ(exact.size(), 40u);
    EXPECT_EQ(exact[0].size(), 82u);
    const auto each = reportPages(blocks, 81);
    ASSERT_EQ(each.size(), 8u * (6 + 2));
    // A 43-line timer block without its four closing empty lines. On a latch page only the block
    // at the foot loses them: 39 + 35 = 74.
    EXPECT_EQ(each[0].size(), 39u);
    EXPECT_EQ(each[6].size(), 39u + 35u);
    for (const auto& page : each) {
        EXPECT_EQ(page.front().rfind("Programmable Logic For Group G", 0), 0u);
        EXPECT_FALSE(page.back().empty());
    }
}

TEST(LogicTextReport, PageBreaks)
{
    const auto block = [](int n) {
        return std::vector<std::string>(static_cast<std::size_t>(n), "x");
    };
    // A page takes at most two blocks: 29 + 29 + 25 is 83 and would fit 100 lines, yet the third
    // starts a page. A block longer than a page is cut so that its last page holds at least six
    // lines: 43 on 40 would leave 3, so the first page stops at 37. Where a page is too small for
    // that, 4, 4, 2 becomes 4, 3, 3.
    const struct
    {
        std::vector<int> blocks;
        int perPage;
        std::vector<std::size_t> pages;
    } cases[] = {
        {{}, 50, {}},
        {{29}, 50, {29}},      // the unit on view: no break
        {{29, 29}, 100, {58}}, // two blocks a page, no empty last page
        {{29, 29, 25}, 100, {58, 25}},
        {{43, 43, 43, 43}, 60, {43, 43, 43, 43}}, // two do not fit: each starts a page
        {{29, 43}, 60, {29, 43}},
        {{43}, 40, {37, 6}}, // no page of a few lines carried over
        {{90}, 40, {40, 40, 10}},
        {{10}, 4, {4, 3, 3}}, // pages too small for six lines share the rest
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> blocks;
        for (int n : c.blocks)
            blocks.push_back(block(n));
        std::vector<std::size_t> sizes;
        for (const auto& p : reportPages(blocks, c.perPage))
            sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.pages) << c.blocks.size() << " blocks, " << c.perPage;
    }
}

TEST(LogicTextReport, DefaultFileNamesAndDateForms)
{
    // The name is cut at its first dot, so My.Logic.pl loses Logic as well; an empty path falls
    // back to New_File.
    EXPECT_EQ(reportFileName("C:\\Relay\\Feeder.pl"), "Feeder.txt");
    EXPECT_EQ(reportFileName("/home/me/My.Logic.pl"), "My.txt");
    EXPECT_EQ(reportFileName("/home/me/New_File.pl"), "New_File.txt");
    EXPECT_EQ(reportFileName(""), "New_File.txt");
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 126 and 0 are January 2026. Hour 0 prints as
    // 12 AM and hour 12 as 12 PM; only minutes and seconds are padded.
    t.tm_year = 126;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 0;
    t.tm_min = 7;
    t.tm_sec = 9;
    EXPECT_EQ(reportDateTime(t), "1/5/2026 12:07:09 AM");
    t.tm_hour = 12;
    EXPECT_EQ(reportDateTime(t), "1/5/2026 12:07:09 PM");
}

TEST(FileNameParts, CutsFolderRootAndExtension)
{
    const struct
    {
        const char* path;
        const char* folder;
        const char* root;
        const char* extension;
    } cases[] = {
        {"C:\\Logic\\Unit.A.pl", "C:\\Logic\\", "Unit", "A.pl"},
        {"New_File.pl", "(kept)", "New_File", "pl"},
        {"x\\y.pl", "x\\", "y", "pl"},
        {"x\\y.p", "x\\", "y", ""},
        {"/home/me/Feeder.pl", "/home/me/", "Feeder", "pl"},
        {"D:\\a.b\\name", "D:\\a.b\\", "name", ""}, // no dot: the whole name
        {"", "(kept)", "(kept)", "(kept)"},
    };
    for (const auto& c : cases) {
        // The marker tells a part set to empty from one left untouched. A path without a folder
        // leaves folder as it was, and an empty path leaves all three. Dots in the folder do not
        // count towards the extension.
        std::string folder = "(kept)", root = "(kept)", extension = "(kept)";
        Get_File_Name_Parts(c.path, folder, root, extension);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(root, c.root) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
}
