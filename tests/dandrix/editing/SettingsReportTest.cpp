/*
 * Checks the settings report from single text lines up to the file it writes. Tests change the
 * model's table, its map image or the print choices, then call a formatter directly or have the
 * whole report made. Entries must be marked by MarkForPrinting before a report is made; the
 * fixture's lines() and batch() do this, and tests that skip them do it themselves. settingLine
 * also depends on an earlier reportLines call, which reads the ratios it converts with. Dialog
 * answers are queued beforehand, and the boxes shown are read back afterwards.
 */
#include "ReportFixture.h"

#include "common/FileIo.h"
#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace dandrix::editing {
namespace {

using model::ParamValue;
using model::Setting;
using test::Report;

// The figures after the slash follow from a VT ratio of 2000 and a CT ratio of 600: 57.5 x 2000 /
// 1000 is 115 KV, 5 x 600 / 1000 is 3 KA, and 2.5 x 2000 / 600 is 8.333 ohms. A single shows seven
// digits and a double fifteen. OFF, the ratio itself and the time have no primary figure.
TEST(SettingLine, PrimaryTextsInTheValuesPrecision)
{
    const struct
    {
        Setting setting;
        ParamValue value;
        const char* line;
    } cases[] = {
        {Setting::Z1_PH_REACH, 2.5f, "Z1_PH_REACH = 2.5 / 8.333333 P - ohms"},
        {Setting::Z1_PH_REACH, 2.5, "Z1_PH_REACH = 2.5 / 8.33333333333333 P - ohms"},
        {Setting::HS_50P_PU, int16_t{5}, "HS_50P_PU = 5 / 3KA"},
        {Setting::HS_50P_PU, 0.1f, "HS_50P_PU = 0.1 / 0.06KA"},
        {Setting::UV_PH_PU, 57.5f, "UV_PH_PU = 57.5 / 115KV"},
        {Setting::UV_PH_PU, int32_t{60}, "UV_PH_PU = 60 / 120KV"},
        {Setting::Z1_PH_REACH, std::string("OFF"), "Z1_PH_REACH = OFF"},
        {Setting::VT_RATIO, int16_t{2000}, "VT_RATIO = 2000"},
        {Setting::RC1_DEAD_TM, 1.25f, "RC1_DEAD_TM = 1.25"},
    };
    for (const auto& c : cases) {
        Report t;
        // Stored for group 1 and for the system part, so the value is found whichever of the two
        // the setting belongs to.
        t.entry(c.setting).values[1] = c.value;
        t.entry(c.setting).values[0] = c.value;
        const int group = t.entry(c.setting).groupFlag == -1 ? 1 : 0;
        // Marking comes first because reportLines works from the marks; its lines are thrown away,
        // and only the ratios it leaves behind matter to settingLine.
        MarkForPrinting(t.built->model, t.choices);
        std::vector<std::string> unused;
        t.report->reportLines(unused, false, true); // reads the ratios
        EXPECT_EQ(t.report->settingLine(t.index(c.setting), group), c.line);
    }
}

// Each map is a set of bits whose order runs against the contact numbers, while the text lists
// contacts in rising order.
TEST(MapLines, InverterInputAndOutputMaps)
{
    Report t;
    auto& image = t.slot().image.groups[1];
    // Input n is bit 12 - n: input 1 is bit 11 and input 5 is bit 7.
    image.inputInverter = static_cast<int16_t>((1 << 11) | (1 << 7)); // inputs 1 and 5
    EXPECT_EQ(t.report->Format_Input_Inverter_Text(1), "Inputs Inverted = Inp1, Inp5");
    // Only group 1 was changed, so group 2 shows the text for an empty word.
    EXPECT_EQ(t.report->Format_Input_Inverter_Text(2), "Inputs Inverted = None");

    // The first input signal of the table reads word 0 of the group's input map, and later signals
    // the words after it.
    const int in = t.slot().firstInputSignalIndex;
    image.inputMap[0] = (1 << 0) | (1 << 11); // inputs 12 and 1
    EXPECT_EQ(t.report->Format_Input_Map_Text(1, in), "85CO = Inp1, Inp12");
    EXPECT_EQ(t.report->Format_Input_Map_Text(2, in), "85CO = No Connections");

    // An output signal: relays 2, 4 and 13 (entry (13 - r) x 2), and one of
    // bit 32 or more in the upper words.
    auto& out = t.slot().table[static_cast<std::size_t>(t.slot().firstOutputSignalIndex)];
    // For an output signal, defaultValue holds its bit number within each relay's pair of words.
    const int bit = model::valueToInt16(out.defaultValue);
    // Stops the test before the shift below, which is undefined for a 32-bit value when the bit is
    // 32 or more.
    ASSERT_LT(bit, 32);
    for (int r : {2, 4, 13})
        image.outputMap[static_cast<std::size_t>((13 - r) * 2)] |= int32_t(1u << bit);
    EXPECT_EQ(t.report->Format_Output_Map_Text(1, t.slot().firstOutputSignalIndex),
              out.name + " = RLY2, RLY4, RLY13");
    out.defaultValue = int16_t{63};
    // Bit 63 is bit 31 of the upper word, here entry 13, and INT32_MIN has just that bit set. The
    // bits set earlier for relays 2, 4 and 13 are still there but belong to another signal.
    image.outputMap[(13 - 7) * 2 + 1] = INT32_MIN; // bit 31 of relay 7's upper word
    EXPECT_EQ(t.report->Format_Output_Map_Text(1, t.slot().firstOutputSignalIndex),
              out.name + " = RLY7");
    out.defaultValue = int16_t{64}; // no such bit
    EXPECT_EQ(t.report->Format_Output_Map_Text(1, t.slot().firstOutputSignalIndex),
              out.name + " = No Connections");
}

// A bad group or table index must throw instead of reading past an array. The last check differs:
// its index is a valid table entry with a name, and only its map word is absent.
TEST(MapLines, IndicesOutsideTheTablesAreRefused)
{
    Report t;
    const int in = t.slot().firstInputSignalIndex;
    EXPECT_THROW(t.report->Format_Input_Map_Text(9, in), common::RuntimeException);
    EXPECT_THROW(t.report->Format_Input_Inverter_Text(0), common::RuntimeException);
    EXPECT_THROW(t.report->Format_Output_Map_Text(1, 381), common::RuntimeException);
    EXPECT_THROW(t.report->settingLine(0, 9), common::RuntimeException);
    // An input-map word past the 17 of the image reads as no connection.
    EXPECT_EQ(t.report->Format_Input_Map_Text(1, in + 17),
              t.slot().table[static_cast<std::size_t>(in + 17)].name + " = No Connections");
}

// These maps come from words stored with each table entry, not from the image, and an empty one
// reads No Connection, in the singular.
TEST(MapLines, Krv710Words)
{
    Report t;
    t.built->model.RelayModelFlag = 2;
    ContactRange contacts{1, 20, 1, 18};
    // A second report is made because the fixture's own was given the KRV720 contacts.
    SettingsReport report(t.built->model, t.choices, contacts);
    auto& e = t.slot().table[static_cast<std::size_t>(t.slot().firstInputSignalIndex)];
    // Rows are groups and columns are words; three rows reach only to group 2, which is why group
    // 5 below has none.
    e.inputMatrix.assign(3, std::vector<int32_t>(2, 0));
    // Bits count down from 15: input n of the first word is bit 16 - n, and the second word starts
    // again with input 17 at bit 15.
    e.inputMatrix[1][0] = (1 << 15) | (1 << 11); // inputs 1 and 5
    e.inputMatrix[1][1] = 1 << 15;               // input 17
    EXPECT_EQ(report.Format_Krv710_Input_Map_Text(1, t.slot().firstInputSignalIndex),
              e.name + " = Inp1, Inp5, Inp17");
    EXPECT_EQ(report.Format_Krv710_Input_Map_Text(2, t.slot().firstInputSignalIndex),
              e.name + " = No Connection");
    // A group the words do not reach reads as no connection.
    EXPECT_EQ(report.Format_Krv710_Output_Map_Text(5, t.slot().firstInputSignalIndex),
              e.name + " = No Connection");
}

TEST(SettingsReportLayout, InverterPartOnlyFromVersion128)
{
    for (float version : {1.27f, 1.28f}) {
        Report t(version);
        const auto lines = t.lines(false, true);
        const bool has =
            std::find(lines.begin(), lines.end(), "Input Inverter Settings") != lines.end();
        // The f matters: 1.28f is slightly below the double 1.28, so comparing against the double
        // would fail at the very version where the part begins.
        EXPECT_EQ(has, version >= 1.28f) << version;
    }
}

// Checks lines by position, so a line added or dropped anywhere before the second page shows up
// here.
TEST(SettingsReportLayout, PageHeadersAndBreaks)
{
    Report t;
    t.entry(Setting::STATION_NAME).values[0] = std::string("NORTH");
    t.entry(Setting::BAY_NAME).values[0] = std::string("BAY 7");
    t.entry(Setting::LINE_NAME).values[0] = std::string("LINE 9");
    const auto lines = t.lines(true, false);
    ASSERT_GT(lines.size(), 60u);
    // The right-hand texts start at column 54; SUBSTATION: NORTH takes 17 characters and leaves 37
    // blanks.
    const std::string pad45 = std::string(54 - 17, ' ');
    EXPECT_EQ(lines[3], "FILE: Temp.bin");
    EXPECT_EQ(lines[4], "SUBSTATION: NORTH" + pad45 + "Settings Version 2.31");
    // The time is the fixed text of the fixture's fileTimeText, so the file's real time plays no
    // part.
    EXPECT_EQ(lines[5], "BAY: BAY 7" + std::string(54 - 10, ' ') + "2024-05-06 07:08:09");
    EXPECT_EQ(lines[6], "LINE: LINE 9" + std::string(54 - 12, ' ') + "Page: 1");
    EXPECT_EQ(lines[7], "System Parameters");
    // The 48th setting line after the heading is followed by the break.
    const std::size_t first = 9;
    EXPECT_EQ(lines[first + 48], std::string(80, '-'));
    EXPECT_EQ(lines[first + 49], "FILE: Temp.bin");
    EXPECT_TRUE(lines[first + 52].ends_with("Page: 2"));
    EXPECT_EQ(lines[first + 53], "");
    // Every group of the KRV720 is there.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Group 8 Parameters"), lines.end());
}

TEST(SettingsReportLayout, ChoicesOfGroups)
{
    {
        Report t;
        t.choices.chkPrintGroup.fill(0);
        // With nothing ticked even the headers are left out.
        EXPECT_TRUE(t.lines(true, false).empty());
    }
    {
        Report t;
        t.choices.chkPrintGroup.fill(0);
        // Index 0 of the ticks is the system part, and the others are the group numbers.
        t.choices.chkPrintGroup[2] = 1;
        EXPECT_TRUE(t.lines(false, true).empty()) << "stop after group 1";
        const auto lines = t.lines(true, false);
        ASSERT_GT(lines.size(), 5u);
        EXPECT_EQ(lines[3], "Group 2 Parameters") << "no header without the system part";
    }
    {
        // A ticked group with nothing marked keeps its heading.
        Report t;
        t.choices.range = PrintRange::ShownSettingsSelectedGroups;
        t.choices.chkPrintGroup.fill(0);
        t.choices.chkPrintGroup[1] = 1;
        // The maps have ticks of their own and would add lines after the heading.
        t.choices.chkPrintInputMap = 0;
        t.choices.chkPrintOutputMap = 0;
        EXPECT_EQ(t.lines(false, false), (std::vector<std::string>{"", "", "", "Group 1 Parameters",
                                                                   std::string(42, '-')}));
    }
}

// The asked form takes its path from the save dialog, the batch form writes Temp.txt beside the
// settings file; they also treat a failed report differently.
TEST(PrintToFile, AskedNameMessagesAndFailures)
{
    {
        Report t;
        const std::string chosen = (t.dir / "chosen.txt").string();
        t.built->dialogs.answerSave(chosen);
        MarkForPrinting(t.built->model, t.choices);
        // A success that shows its box is still a success.
        EXPECT_TRUE(t.report->Print_TextFile_To_A_File(true, false, false));
        const auto& file = t.built->dialogs.shown().front().file;
        EXPECT_EQ(file.title, "Print Settings to a File");
        EXPECT_EQ(file.filter, "Text File (*.txt)|*.txt |All Files (*.*)|*.*");
        // The suggested name is the slot's display name, Temp.bin, with its extension replaced.
        EXPECT_EQ(file.fileName, "Temp.txt");
        EXPECT_TRUE(file.confirmOverwrite);
        EXPECT_EQ(t.built->dialogs.messageTexts().back(),
                  "The Settings were saved to the text file: " + chosen);
        // It tells of a success: no warning's icon.
        EXPECT_EQ(t.built->dialogs.last().message.icon, common::Icon::None);
        EXPECT_TRUE(common::fileExists(chosen));
    }
    {
        Report t;
        // No path stands for a cancelled dialog: the result is false, but no error box appears.
        t.built->dialogs.answerSave(std::nullopt);
        EXPECT_FALSE(t.report->Print_TextFile_To_A_File(true, false, false));
        EXPECT_TRUE(t.built->dialogs.messageTexts().empty());
    }
    {
        // A CT ratio of 0 stops at the first ohms setting. The batch form
        // leaves the report before it; the asked form keeps what was made.
        Report t;
        // Ohms are multiplied by the VT ratio and divided by the CT ratio, so 0 raises error 11
        // there.
        t.entry(Setting::CT_RATIO).values[0] = int16_t{0};
        const std::string before = "STATION_NAME = LAST RUN\r\n";
        common::writeFileAtomically((t.dir / "Temp.txt").string(), before);
        // The lines returned are ignored because they would be those of the old file, which is
        // compared as raw text below.
        t.batch();
        EXPECT_FALSE(t.written);
        EXPECT_EQ(common::readFileText((t.dir / "Temp.txt").string()), before);
        ASSERT_EQ(t.built->dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(t.built->dialogs.messageTexts()[0],
                  "There was an error trying to save the File.\r\nError number: 11\r\nError "
                  "description: Division by zero\r\nError Source: Print_TextFile_To_A_File");
        const std::string chosen = (t.dir / "chosen.txt").string();
        t.built->dialogs.answerSave(chosen);
        // The marks set by batch() still hold. The file has the group 1 heading, reached before
        // the error, but not the input maps, which come later.
        EXPECT_FALSE(t.report->Print_TextFile_To_A_File(true, false, false));
        const auto lines = common::readTextLines(chosen);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Group 1 Parameters"), lines.end());
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Input Map Settings"), lines.end());
    }
    {
        // A ratio that is no number stops the report instead of reading as 0.
        Report t;
        t.entry(Setting::VT_RATIO).values[0] = std::string("abc");
        // The folder starts without a Temp.txt, so an empty result means that the failed run left
        // no file.
        EXPECT_TRUE(t.batch().empty());
        EXPECT_FALSE(t.written);
        ASSERT_EQ(t.built->dialogs.messageTexts().size(), 1u);
        EXPECT_NE(t.built->dialogs.messageTexts()[0].find("Error number: 13"), std::string::npos);
    }
}

} // namespace
} // namespace dandrix::editing
