#include "dandrix/shell/Krv710Conversion.h"
#include "dandrix/shell/Krv710InfoFiles.h"
#include "dandrix/shell/Krv710SettingsFile.h"

#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "dandrix/editing/ShowRules.h"
#include "tools/fixtures/dandrix/Krv710DownloadFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dandrix::shell;
using fixtures::Krv710Download;

namespace {

Krv710ReadResult read(const std::string& bytes, const Krv710DefinitionSource& source = {})
{
    return Read_Krv710_Settings_File(bytes, source);
}

Krv710Table readFixture(const Krv710Download& file = {})
{
    Krv710ReadResult r = read(fixtures::krv710DownloadFile(file));
    EXPECT_FALSE(r.refused) << r.message;
    return r.table;
}

// The fixture with line n (from 1) replaced, or removed when text is empty.
std::string withLine(int n, const std::string& text, const Krv710Download& file = {})
{
    std::vector<std::string> lines = fixtures::krv710DownloadLines(file);
    if (text.empty())
        lines.erase(lines.begin() + (n - 1));
    else
        lines[static_cast<std::size_t>(n - 1)] = text;
    return common::joinLinesCrLf(lines);
}

std::vector<std::string> linesOf(const std::string& bytes)
{
    return common::splitLines(bytes);
}

} // namespace

// --- Reading a download file --------------------------------------------------------

TEST(Krv710Reader, DownloadFileFillsHeaderRunsValuesMapsAndRules)
{
    const Krv710ReadResult r = read(fixtures::krv710DownloadFile());
    ASSERT_FALSE(r.refused) << r.message;
    EXPECT_TRUE(r.headerComplete);
    const Krv710Table& t = r.table;
    const Krv710HeaderRecord& h = t.header;
    EXPECT_EQ(h.IdentText, "K710LINE");
    EXPECT_FLOAT_EQ(h.SettingsVersion, 2.31f);
    EXPECT_EQ(h.CTRating, 5);
    EXPECT_EQ(h.GroupsInFile, 6);
    EXPECT_EQ(h.ModelCode, "K7100000");
    // Runs: system, group types 1-3, input map, output map.
    EXPECT_EQ(h.SystemCount, 4);
    EXPECT_EQ(h.GroupParamStart, 4);
    EXPECT_EQ(h.GroupParamCount, 4);
    EXPECT_EQ(h.InputParamStart, 8);
    EXPECT_EQ(h.InputParamCount, 2);
    EXPECT_EQ(h.OutputParamStart, 10);
    EXPECT_EQ(h.OutputParamCount, 2);
    EXPECT_EQ(h.TotalParams, 12);
    EXPECT_EQ(h.InputWords, 1);
    EXPECT_EQ(h.OutputWords, 1);

    const Krv710ParamRecord& reach = t.params[4];
    EXPECT_EQ(reach.ParamID, 201);
    EXPECT_EQ(reach.ScaleDivisor, 100);
    EXPECT_EQ(reach.ExtraText, "OHMS");
    EXPECT_EQ(reach.Values, (std::array<int32_t, 7>{0, 150, 200, 250, 150, 200, 250}));
    const Krv710ParamRecord& function = t.params[5];
    EXPECT_EQ(function.Choices, (std::vector<std::string>{"DISABLE", "ENABLE", "BLOCK"}));
    EXPECT_EQ(function.Values, (std::array<int32_t, 7>{0, 1, 0, 2, 1, 0, 2}));
    EXPECT_EQ(t.params[1].Values[0], 1); // "60HZ"
    EXPECT_EQ(t.params[2].TextValues[0], "NORTH SUB");
    EXPECT_EQ(t.params[7].TextValues[2], "LINE B");
    EXPECT_EQ(t.params[8].InputMapWords[1], std::vector<int32_t>{1 << 15});
    EXPECT_EQ(t.params[8].InputMapWords[6], std::vector<int32_t>{0});
    EXPECT_EQ(t.params[10].OutputMapWords[1], std::vector<int32_t>{1 << 13});

    // Show rules resolved over the file's own entries.
    EXPECT_EQ(t.params[3].RuleMode, 1);
    EXPECT_EQ(t.params[3].RefIndex[0], 1);
    EXPECT_EQ(t.params[3].RefOperand[0], 1);
    EXPECT_EQ(t.params[3].RefIndex[1], -1);
    const Krv710ParamRecord& delay = t.params[6];
    EXPECT_EQ(delay.RefIndex[0], 5);
    EXPECT_EQ(delay.RefIndex[1], 500005);
    EXPECT_EQ(delay.RefOperand[1], 0);
    EXPECT_EQ(delay.RefCodes[2], -1);
}

TEST(Krv710Reader, EdgeCasesOfLinesAndReferences)
{
    // Values after the end marker are stored without their counts checked; an
    // unknown identifier and an unknown header key are passed over; a choice
    // text differing in case keeps the value; an unknown reference never
    // indexes the table.
    std::vector<std::string> lines = fixtures::krv710DownloadLines();
    lines[20] = "2,15,1,203,Z1 DELAY,0,9999,1,1000,SEC,0,*,2,777,1";
    lines.insert(lines.begin() + 1, "0,4,12,IGNORED");
    lines.push_back("3,99,101,240");
    lines.push_back("3,4,999,7");
    lines.push_back("4,9,202,enable,ENABLE,ENABLE,ENABLE,ENABLE,ENABLE");
    lines.push_back("");
    const Krv710ReadResult r = read(common::joinLinesCrLf(lines));
    ASSERT_FALSE(r.refused) << r.message;
    EXPECT_EQ(r.table.params[0].Values[0], 240);
    EXPECT_EQ(r.table.params[5].Values[1], 1); // "enable" kept ENABLE's 1
    EXPECT_EQ(r.table.params[5].Values[2], 1);
    EXPECT_EQ(r.table.params[6].RefIndex[0], kKrv710Unresolved);
    // ... and a rule whose only condition names no parameter never shows its setting.
    common::ScriptedDialogService dialogs("Dandrix32");
    dandrix::model::ParameterModel model(dialogs);
    FillDandrixStructure(model, r.table);
    dandrix::editing::FillInShowVariable(model, 1);
    EXPECT_EQ(model.current().table[6].showFlags[1], 0);
    EXPECT_EQ(model.current().table[4].showFlags[1], -1);

    // A definition line's record is made anew: nothing of an earlier file stays.
    Krv710Table t;
    t.params[0].RefCodes.fill(42);
    t.params[0].Values.fill(9);
    const std::vector<std::string_view> def = {"2", "12",   "2", "7", "X", "1",
                                               "0", "ONLY", "*", "1", "5", "9"};
    EXPECT_EQ(Parse_Krv710_Setting_Fields(t, 0, def), 2);
    EXPECT_EQ(t.params[0].RefCodes[0], 5);
    EXPECT_EQ(t.params[0].RefValues[0], 9);
    EXPECT_EQ(t.params[0].RefCodes[1], -1);
    EXPECT_EQ(t.params[0].Values[3], 0);
    // A type none of 1-5 stores nothing; the record is left empty all the same.
    const std::vector<std::string_view> six = {"2", "6", "6", "8", "Y", "0"};
    EXPECT_EQ(Parse_Krv710_Setting_Fields(t, 0, six), -1);
    EXPECT_EQ(t.params[0].ParamType, 0);
    EXPECT_EQ(t.params[0].ParamID, 0);
}

TEST(Krv710Reader, RefusesShortHostileAndMalformedFilesWithTheirMessages)
{
    Krv710Download tooMany;
    tooMany.extraGroupSettings = 380;
    Krv710Table table = readFixture();
    const struct
    {
        const char* name;
        std::string bytes;
        std::string expected; // the whole message, or a part of it
    } cases[] = {
        {"empty", "", "The file is empty."},
        {"missing fields", withLine(10, "0,6,9,6"),
         "KRV7XX File Read in Problem (Data)\r\nMissing 2Fields\r\nArray Element = 10 Should be "
         "Have 6 Fields.\r\nHas 4Fields\r\nAborting!"},
        {"extra fields", withLine(10, "0,3,9,6"), "Extra 1Fields"},
        {"blank line", withLine(13, " "), "does not begin with its kind and its field count"},
        {"no end marker", withLine(41, ""),
         "KRV7XX File Read in Problem (Data)\r\n<END OF FILE> Marker not found\r\nFile Was not "
         "Downloaded from The Relay Properly!!!\r\nAborting!"},
        {"no masking marker", withLine(19, "2,12,1,201,Z1 REACH,10,2000,5,100,OHMS,150,0"),
         "KRV7XX File Read in Problem (Data)\r\nMasking Marker not found\r\nAt input Line: "
         "19\r\nAborting!"},
        {"star only inside a name", withLine(19, "2,13,1,201,Z1*,10,2000,5,100,OHMS,150,X,0"),
         "Masking Marker not found.\r\nAt input Line: 19"},
        {"no settings information", "<HEADER>\r\n0,4,3,2.31\r\n<END OF FILE>\r\n",
         "KRV7XX File Read in Problem (Data)\r\nNo Settings Information Found!\r\nAborting!"},
        {"numeric line too short", withLine(19, "2,10,1,201,Z1 REACH,10,2000,5,100,*"),
         "Field 10 is missing.\r\nAt input Line: 19"},
        {"choices cut short", withLine(20, "2,10,2,202,Z1 FUNCTION,5,0,A,*,0"),
         "lacks some of its 5 choices"},
        {"no choice", withLine(20, "2,9,2,202,Z1 FUNCTION,0,0,*,0"), "fewer than one choice"},
        {"scale divisor 0", withLine(19, "2,13,1,201,Z1 REACH,10,2000,5,0,OHMS,150,*,0"),
         "scale divisor of setting 201 is 0"},
        {"condition cut short", withLine(19, "2,14,1,201,Z1 REACH,10,2000,5,100,OHMS,150,*,1,202"),
         "cut short"},
        {"operand past 16 bits",
         withLine(19, "2,15,1,201,Z1 REACH,10,2000,5,100,OHMS,150,*,1,202,40000"), "past 16 bits"},
        {"not a number", withLine(19, "2,13,1,201,Z1 REACH,ten,2000,5,100,OHMS,150,*,0"),
         "Field 5 is not a 32-bit number.\r\nAt input Line: 19"},
        {"seven groups", withLine(10, "0,4,9,7"), "7 setting groups; a KRV710 file has 1 to 6"},
        {"no groups", withLine(10, "0,4,9,0"), "0 setting groups"},
        {"header past 16 bits", withLine(7, "0,4,6,70000"), "Field 3 is not a 16-bit number"},
        {"reversed inputs", withLine(8, "0,5,7,8,1"), "contact inputs run backwards"},
        {"reversed outputs", withLine(9, "0,5,8,9,2"), "output relays run backwards"},
        {"too few group values", withLine(33, "4,8,201,150,200,250,150,200"),
         "fewer values than the 6 groups"},
        {"too many definitions", fixtures::krv710DownloadFile(tooMany),
         "defines 392 settings; Dandrix32 holds at most 381"},
        {"upload file", Write_Krv710_Settings_File(table, false).bytes,
         "This is a KRV710 upload settings file (.skv)"},
    };
    for (const auto& c : cases) {
        const Krv710ReadResult r = read(c.bytes);
        EXPECT_TRUE(r.refused) << c.name;
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << c.name << ":\n" << r.message;
    }
}

TEST(Krv710Reader, EveryCutOfAFileIsReadOrRefusedNeverMisread)
{
    const std::string whole = fixtures::krv710DownloadFile();
    for (std::size_t n = 0; n < whole.size(); n += 7) {
        if (whole.substr(0, n).find("<END OF FILE>") != std::string::npos)
            continue;
        const Krv710ReadResult r = read(whole.substr(0, n));
        // Without its end marker no cut is accepted.
        EXPECT_TRUE(r.refused) << n;
        EXPECT_FALSE(r.message.empty()) << n;
    }
    EXPECT_FALSE(read(whole).refused);
    EXPECT_FALSE(read(whole + "\x1a").refused); // an end-of-file mark
}

TEST(Krv710Reader, FileWithoutDefinitionsTakesThoseOfItsInformationFile)
{
    const std::string info = krv710InfoFileText(fixtures::krv710DownloadFile());
    int asked = 0;
    const Krv710DefinitionSource source = [&]() -> std::optional<Krv710Table> {
        ++asked;
        return Load_Krv710_Version_Definitions(info, false).table;
    };
    const Krv710ReadResult r =
        read("<HEADER>\r\n0,4,1,OTHER\r\n<GROUP SETTINGS>\r\n4,9,201,1,2,3,4,5,6\r\n<END OF "
             "FILE>\r\n",
             source);
    ASSERT_FALSE(r.refused) << r.message;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(r.definitionsFromInformationFile);
    EXPECT_EQ(r.table.header.IdentText, "OTHER");
    EXPECT_EQ(r.table.header.TotalParams, 12);
    EXPECT_EQ(r.table.params[4].Values, (std::array<int32_t, 7>{0, 1, 2, 3, 4, 5, 6}));
}

// --- Writing the upload file ---------------------------------------------------------------

TEST(Krv710Writer, UploadFileHoldsHeaderAndValueLines)
{
    Krv710Table t = readFixture();
    const std::vector<std::string> lines = linesOf(Write_Krv710_Settings_File(t, false).bytes);
    const std::vector<std::string> expected = {"K710LINE",
                                               "1.05",
                                               "2.31",
                                               " 5 ",
                                               " 60 ",
                                               " 3 ",
                                               "1,8",
                                               "2,9",
                                               "<SYSTEM SETTINGS>",
                                               "0,3,101,120",
                                               "0,3,102,1",
                                               "0,3,103,NORTH SUB",
                                               "0,3,104,12000",
                                               "<GROUP SETTINGS>",
                                               "0,3,201,150,200,250,150,200,250",
                                               "0,3,202,1,0,2,1,0,2",
                                               "0,3,203,0,125,375,0,125,375",
                                               "0,3,204,LINE A,LINE B,LINE A,LINE B,LINE A,LINE B",
                                               "0,3,301,32768,0,0,0,0,0",
                                               "0,3,302,0,0,0,0,0,0",
                                               "0,3,401,8192,0,0,0,0,0",
                                               "0,3,402,0,0,0,0,0,0"};
    EXPECT_EQ(lines, expected);
    const std::string bytes = Write_Krv710_Settings_File(t, true).bytes;
    EXPECT_EQ(bytes.substr(0, 29), "K710LINE\r\n<SYSTEM SETTINGS>\r\n");

    // A map parameter among the system ones: its line ends after the identifier.
    t.params[0].ParamType = kKrv710InputMap;
    EXPECT_EQ(linesOf(Write_Krv710_Settings_File(t, true).bytes)[2], "0,3,101");
    // A text that would break the file's lines is refused.
    t.params[2].TextValues[0] = "NORTH, SUB";
    const Krv710WriteResult refused = Write_Krv710_Settings_File(t, false);
    EXPECT_TRUE(refused.refused);
    EXPECT_NE(refused.problem.find("comma or a line break"), std::string::npos);
}

// --- Conversion to and from the settings slot ----------------------------------------------

TEST(Krv710Conversion, DownloadToSlotToUploadFile)
{
    common::ScriptedDialogService dialogs("Dandrix32");
    dandrix::model::ParameterModel model(dialogs);
    const Krv710Table table = readFixture();
    FillDandrixStructure(model, table);
    EXPECT_TRUE(dialogs.shown().empty());
    const auto& s = model.current();
    EXPECT_EQ(model.RelayModelFlag, 2);
    EXPECT_EQ(model.GroupCount, 6);
    EXPECT_EQ(s.slotCount, 11);
    EXPECT_EQ(s.oneAmpFlag, 0);
    EXPECT_EQ(s.catalogNumber, "K710H6B1N4NN1N");
    // Blocks: system 0-3, group 4-7, output map 8-9, input map 10-11.
    EXPECT_EQ(s.firstGroupSettingIndex, 4);
    EXPECT_EQ(s.firstOutputSignalIndex, 8);
    EXPECT_EQ(s.firstInputSignalIndex, 10);
    EXPECT_EQ(s.table[8].number, 401);
    EXPECT_EQ(s.table[8].kind, dandrix::model::kOutputSignal);
    EXPECT_EQ(s.table[10].number, 301);
    EXPECT_EQ(s.table[10].kind, dandrix::model::kInputSignal);
    EXPECT_EQ(s.table[10].inputMatrix[1], std::vector<int32_t>{1 << 15});
    EXPECT_EQ(s.table[8].outputMatrix[1], std::vector<int32_t>{1 << 13});

    // The worked numbers: 10 / 2000 / 5 / 150 with divisor 100.
    const auto& reach = s.table[4];
    EXPECT_EQ(reach.minimum, 0.1);
    EXPECT_EQ(reach.maximum, 20.0);
    EXPECT_EQ(reach.step, 0.05);
    EXPECT_EQ(std::get<double>(reach.defaultValue), 1.5);
    EXPECT_EQ(std::get<double>(reach.values[1]), 1.5);
    EXPECT_EQ(reach.groupFlag, -1);
    EXPECT_EQ(s.table[0].groupFlag, 0);
    // A choice of three: four list entries, the last empty.
    const auto& function = s.table[5];
    EXPECT_EQ(function.choiceCount, 3);
    EXPECT_EQ(function.choiceList, (std::vector<std::string>{"DISABLE", "ENABLE", "BLOCK", ""}));
    EXPECT_EQ(function.choices, "");
    EXPECT_EQ(std::get<int32_t>(function.values[3]), 2);
    EXPECT_EQ(s.table[6].resolvedCodes[1], 500005);

    // Edited values back into a copy and out: 0.125 -> 12, 0.375 -> 38 (halves to even).
    auto& slot = model.current();
    slot.table[4].values[1] = 0.125;
    slot.table[4].values[2] = 0.375;
    slot.table[5].values[6] = int32_t{1};
    slot.table[2].values[0] = std::string("SOUTH SUB");
    slot.table[10].inputMatrix[2][0] = 1 << 14; // input 2 in group 2
    slot.table[8].outputMatrix[6][0] = 1 << 15;
    Krv710Table copy = table;
    ASSERT_EQ(FillKrv710Structure(model, copy), "");
    const std::vector<std::string> lines = linesOf(Write_Krv710_Settings_File(copy, false).bytes);
    EXPECT_EQ(lines[11], "0,3,103,SOUTH SUB");
    EXPECT_EQ(lines[14], "0,3,201,12,38,250,150,200,250");
    EXPECT_EQ(lines[15], "0,3,202,1,0,2,1,0,1");
    EXPECT_EQ(lines[18], "0,3,301,32768,16384,0,0,0,0");
    EXPECT_EQ(lines[20], "0,3,401,8192,0,0,0,0,32768");

    // Values that a KRV710 file cannot hold refuse the save.
    slot.table[4].values[3] = 3e7;
    copy = table;
    EXPECT_NE(FillKrv710Structure(model, copy).find("Z1 REACH of group 3"), std::string::npos);
    slot.table[4].values[3] = 1.0;
    slot.table[7].values[1] = std::string("A\r\nB");
    EXPECT_NE(FillKrv710Structure(model, copy).find("comma or a line break"), std::string::npos);
    slot.table[7].values[1] = std::string("A");
    slot.table[5].values[1] = std::string("ENABLE");
    EXPECT_NE(FillKrv710Structure(model, copy).find("not a number"), std::string::npos);
}

TEST(Krv710Conversion, UnknownTypeIsToldAndLaterParametersKeepTheirPlaces)
{
    common::ScriptedDialogService dialogs("Dandrix32");
    dandrix::model::ParameterModel model(dialogs);
    Krv710Table table = readFixture();
    table.params[1].ParamType = 0;
    FillDandrixStructure(model, table);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.title, "KRV710 ERROR!");
    EXPECT_EQ(dialogs.last().message.icon, common::Icon::Exclamation);
    EXPECT_EQ(dialogs.last().message.text,
              "ERROR IN KRV710 LAND! (FillDandrixStructure)\r\nCase =  0\r\nKRV710 Index =  "
              "1\r\nKRV720 Index =  1");
    EXPECT_EQ(model.current().table[1].number, 102);
    EXPECT_EQ(model.current().table[2].name, "STATION NAME");

    // The occurrence counts go back to 0 before a table is filled anew.
    Clear_Parameter_Group_Flags(model);
    EXPECT_EQ(model.current().table[4].setCounts[6], 0);
}

TEST(Krv710Conversion, VersionChangeCarriesValuesByIdentifier)
{
    const Krv710Table from = readFixture();
    // The new version: Z1 REACH in hundredths of a tenth, Z1 FUNCTION without BLOCK.
    std::vector<std::string> lines = fixtures::krv710DownloadLines();
    lines[18] = "2,13,1,201,Z1 REACH,100,20000,50,1000,OHMS,1500,*,0";
    lines[19] = "2,11,2,202,Z1 FUNCTION,2,0,ENABLE,DISABLE,*,0";
    lines[32] = "4,9,201,1,1,1,1,1,1";
    lines[33] = "4,9,202,DISABLE,DISABLE,DISABLE,DISABLE,DISABLE,DISABLE";
    Krv710Table to = read(common::joinLinesCrLf(lines)).table;
    carryKrv710ValuesById(from, to);
    EXPECT_EQ(to.params[4].Values, (std::array<int32_t, 7>{0, 1500, 2000, 2500, 1500, 2000, 2500}));
    // ENABLE moves from index 1 to 0; BLOCK has no counterpart and keeps DISABLE.
    EXPECT_EQ(to.params[5].Values, (std::array<int32_t, 7>{1, 0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(to.params[8].InputMapWords[1], std::vector<int32_t>{1 << 15});
}

// --- Information files and the version table --------------------------------------------------

TEST(Krv710InfoFiles, NamesAndContent)
{
    Krv710HeaderRecord h;
    h.SettingsVersion = 2.31f;
    h.OptionsCode = 3;
    h.Frequency = 60;
    h.CTRating = 5;
    h.IdentText = "X";
    EXPECT_EQ(krv710InfoFileName(h), "00231_00003_60_5_X.INFO");
    h.SettingsVersion = 0.5f;
    h.OptionsCode = 12345;
    EXPECT_EQ(krv710InfoFileName(h).substr(0, 12), "00050_12345_");
    h.SettingsVersion = 12.5f;
    h.OptionsCode = 0;
    h.IdentText = "../a_b.c\\d/e";
    EXPECT_EQ(krv710InfoFileName(h), "01250_00000_60_5_---a-b-c-d-e.INFO");
    const Krv710VersionTable table({krv710InfoFileName(h)});
    EXPECT_EQ(table.entries()[0].IdentText, "---a-b-c-d-e");

    // Header and definition lines as they are; markers, values and non-numbers left out.
    EXPECT_EQ(
        krv710InfoFileText("<HEADER>\r\n0,4,1,X\r\n 2,6,4,1,A,0\n3,4,1,2\r\nX,1\r\n1,7,3,5,N,4,D"),
        "0,4,1,X\r\n 2,6,4,1,A,0\r\n1,7,3,5,N,4,D\r\n");
}

TEST(Krv710InfoFiles, SavedOnceIntoTheFolderAndNeverOverAFileOfThatName)
{
    testsupport::TempFolder folder;
    const std::string download = fixtures::krv710DownloadFile();
    const Krv710Table t = readFixture();
    const std::string name = "00231_00003_60_5_K710LINE.INFO";
    EXPECT_TRUE(Save_Krv710_Info_File(folder.path(), t.header, download));
    EXPECT_EQ(folder.read(name), krv710InfoFileText(download));
    folder.write(name, "kept");
    EXPECT_FALSE(Save_Krv710_Info_File(folder.path(), t.header, download));
    EXPECT_EQ(folder.read(name), "kept");
    EXPECT_FALSE(Save_Krv710_Info_File(folder.file("no/such/folder"), t.header, download));

    const Krv710VersionTable table = Read_Krv710_Version_Table(folder.path());
    ASSERT_EQ(table.EntryCount(), 1);
    EXPECT_EQ(table.entries()[0].FileName, name);

    // The loader lays the definitions out in runs and gives every setting its default.
    const Krv710DefinitionsLoad load =
        Load_Krv710_Version_Definitions(krv710InfoFileText(download), true);
    ASSERT_TRUE(load.table) << load.problem;
    const Krv710Table& d = *load.table;
    EXPECT_EQ(d.header.TotalParams, 12);
    EXPECT_EQ(d.header.InputParamStart, 8);
    EXPECT_EQ(d.header.OutputParamStart, 10);
    EXPECT_EQ(d.params[0].Values[0], 120);
    EXPECT_EQ(d.params[0].Values[1], 0); // a system setting has only its system value
    EXPECT_EQ(d.params[4].Values, (std::array<int32_t, 7>{0, 150, 150, 150, 150, 150, 150}));
    EXPECT_EQ(d.params[7].TextValues[6], "GROUP");
    EXPECT_EQ(d.params[6].RefIndex[0], 5);
    EXPECT_FALSE(Load_Krv710_Version_Definitions("0,4,9,9\r\n", false).table);
}

TEST(Krv710InfoFiles, VersionTableKeysIndexesAndLookups)
{
    const Krv710VersionTable three({"00231_00003_60_5_X.INFO", "00110_00003_60_5_X.INFO",
                                    "00231_00007_50_1_X.INFO", "notes.txt", "00231_3.INFO"});
    ASSERT_EQ(three.EntryCount(), 3);
    EXPECT_EQ(three.entries()[0].VersionKey, 0);
    EXPECT_EQ(three.entries()[1].VersionKey, 1);
    EXPECT_EQ(three.entries()[2].VersionKey, 1);
    EXPECT_EQ(three.entries()[3].VersionKey, -1); // the terminator
    EXPECT_DOUBLE_EQ(three.Get_Krv710_Version_Number(0), 1.1);
    EXPECT_DOUBLE_EQ(three.Get_Krv710_Version_Number(1), 2.31);
    EXPECT_EQ(three.Get_Krv710_Version_Number(2), -1);
    // Two options codes of 2.31: two indexes, each naming one entry.
    EXPECT_EQ(three.Get_Krv710_Options_Code(1, 0), 3);
    EXPECT_EQ(three.Get_Krv710_Options_Code(1, 1), 7);
    EXPECT_EQ(three.Get_Krv710_Options_Code(1, 2), -1);
    EXPECT_EQ(three.Check_Krv710_CT_Code(1, 1, 0), 0);
    EXPECT_EQ(three.Check_Krv710_CT_Code(1, 1, 1), -1);
    EXPECT_EQ(three.Check_Krv710_CT_Code(1, 1, 2), -2);
    EXPECT_EQ(three.Check_Krv710_Frequency_Code(1, 0, 1, 1), 1);
    EXPECT_EQ(three.Check_Krv710_Frequency_Code(1, 0, 1, 0), -1);
    EXPECT_EQ(three.Check_Krv710_Frequency_Code(1, 0, 1, 5), -2);
    ASSERT_NE(three.Select_Krv710_Version(1, 1, 0, 0), nullptr);
    EXPECT_EQ(three.Select_Krv710_Version(1, 1, 0, 0)->FileName, "00231_00007_50_1_X.INFO");
    EXPECT_EQ(three.Select_Krv710_Version(-1, 9, 9, 9)->FileName, "00110_00003_60_5_X.INFO");
    EXPECT_EQ(three.Select_Krv710_Version(3, 0, 0, 0), nullptr);
    const Krv710VersionEntry* match = three.Match_Krv710_Version_Entry(2.31f, 7, 50, 1);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->OptionIndex, 1);
    EXPECT_EQ(three.Match_Krv710_Version_Entry(2.31f, 7, 60, 1), nullptr);

    const Krv710VersionTable none;
    EXPECT_EQ(none.EntryCount(), 0);
    EXPECT_EQ(none.Get_Krv710_Version_Number(0), -1);
    EXPECT_EQ(none.Get_Krv710_Options_Code(0, 0), -1);
    EXPECT_EQ(none.Check_Krv710_CT_Code(0, 0, 0), -1);
    EXPECT_EQ(none.Select_Krv710_Version(-1, 0, 0, 0), nullptr);
    EXPECT_EQ(none.Match_Krv710_Version_Entry(2.31, 3, 60, 5), nullptr);
    // Frequency and CT codes: only 50 Hz and 1 A give 0.
    const Krv710VersionTable codes({"00100_00001_0_10_A.INFO"});
    EXPECT_EQ(codes.entries()[0].FrequencyCode, 1);
    EXPECT_EQ(codes.entries()[0].CTCode, 1);
}
