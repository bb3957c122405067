/*
 * Tests the signal databases, text files in the program folder that keep the vocabulary for one
 * firmware version and option number. Both numbers are encoded in the file name, so a listing is
 * built from names alone and sorted by version. Saving writes the file for the current header if
 * there is none and then lists the folder again; reading takes a version and option and fills
 * header values, categories and labels. Tests of names and lists need no folder, while the others
 * point the program folder at a temporary one.
 */
#include "tembrak/logic/Krv710SignalDatabase.h"

#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tembrak::logic;

namespace {
class SignalDatabases : public ::testing::Test
{
protected:
    void SetUp() override { common::setProgramFolder(folder.path()); }
    void TearDown() override { common::setProgramFolder(""); }

    testsupport::TempFolder folder;
    LogicState state;
};

// Builds a database with the eleven header lines of a logic file plus a twelfth for the FALSE
// code. The two counts are parameters because they set how many rows the tables have room for,
// whatever the body contains.
std::string databaseText(const std::vector<std::string>& body, int labels = 3, int categories = 2)
{
    std::vector<std::string> lines = {"KRV710 PLC",
                                      "1.00",
                                      "1.20",
                                      " 5 ",
                                      " 6 ",
                                      " 6 ",
                                      " 2 ",
                                      " " + std::to_string(labels) + " ",
                                      " " + std::to_string(categories) + " ",
                                      " 256 ",
                                      "1,20",
                                      " 255 "};
    lines.insert(lines.end(), body.begin(), body.end());
    return common::joinLinesCrLf(lines);
}
} // namespace

TEST(SignalDatabaseNames, BuiltFromTheNumbersOnly)
{
    // The version is multiplied by 100 and written with five digits; 1.125 gives 112.5 and ends as
    // 00112. The highest version is 327.67, as 32767 is the top of a 16-bit integer, so 327.68 is
    // refused, as are negative numbers.
    const std::tuple<float, int16_t, const char*> cases[] = {
        {1.2f, 5, "PLC00120_OPT00005.710"},     {0.05f, 12345, "PLC00005_OPT12345.710"},
        {327.67f, 0, "PLC32767_OPT00000.710"},  {1.125f, 1, "PLC00112_OPT00001.710"},
        {0.0f, 32767, "PLC00000_OPT32767.710"},
    };
    for (const auto& [version, options, name] : cases)
        EXPECT_EQ(Krv710DatabaseFileName(version, options), name) << name;
    for (const auto& [version, options] :
         {std::pair<float, int16_t>{327.68f, 0}, {-1.0f, 0}, {1.0f, -1}, {1e30f, 0}})
        EXPECT_THROW(Krv710DatabaseFileName(version, options), common::RuntimeException)
            << version << " " << options;
    // As a double, the float 1.2 is about 1.20000005, so an exact comparison with 1.2 would fail.
    // The match needs a tolerance, yet one small enough to keep 1.20 and 1.21 apart.
    EXPECT_TRUE(sameDatabaseVersion(static_cast<double>(1.2f), 1.2));
    EXPECT_FALSE(sameDatabaseVersion(1.2, 1.21));
}

TEST(SignalDatabaseList, SortedByVersionWithIdsAndOptionIndexes)
{
    const auto list = buildKrv710DatabaseList(
        {"PLC00120_OPT00005.710", "PLC00110_OPT00000.710", "PLC00120_OPT00002.710"});
    ASSERT_EQ(list.size(), 3u);
    // The columns are version, option, version id and option index. Ids number the distinct
    // versions from 0, and the index restarts within each version. Options keep the order in which
    // they were given, so 5 comes before 2.
    const std::tuple<double, int16_t, int16_t, int16_t> want[] = {
        {1.1, 0, 0, 0}, {1.2, 5, 1, 0}, {1.2, 2, 1, 1}};
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_DOUBLE_EQ(list[n].VersionNumber, std::get<0>(want[n])) << n;
        EXPECT_EQ(list[n].OptionNumber, std::get<1>(want[n])) << n;
        EXPECT_EQ(list[n].VersionId, std::get<2>(want[n])) << n;
        EXPECT_EQ(list[n].OptionIndex, std::get<3>(want[n])) << n;
    }
    EXPECT_EQ(list[0].EntryCount, 3);
    EXPECT_EQ(list[0].VersionDigits, "00110");
    EXPECT_EQ(list[0].OptionDigits, "00000");

    LogicState s;
    s.Krv710Databases = list;
    EXPECT_DOUBLE_EQ(Get_Database_Version(s, 1), 1.2);
    EXPECT_EQ(Get_Database_Version(s, 2), -1);
    // Version id 1 with option index 1 leads to position 2 in the list. Version id 0 has a single
    // option, so index 1 gives -1 there.
    EXPECT_EQ(Get_Database_Index(s, 1, 1), 2);
    EXPECT_EQ(Get_Database_Index(s, 0, 1), -1);
    int16_t id = 9, index = 9;
    EXPECT_EQ(Find_Database_Version(s, static_cast<double>(1.2f), 2, id, index), 1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(index, 1);
    id = index = 9;
    // On a miss the two output arguments keep their old values, so callers must look at the
    // returned -1 before using them.
    EXPECT_EQ(Find_Database_Version(s, 1.3, 2, id, index), -1);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(index, 9);
}

TEST(SignalDatabaseList, OddNamesGiveZeroDigitsOrAreLeftOut)
{
    const auto list =
        buildKrv710DatabaseList({"PLC.710", "PLCab120_OPT7x.710", "PLC00100_OPT99999.710"});
    // A name without digits counts as version 0 and digits stop at the first other character, so
    // "7x" is option 7. Option 99999 is beyond 16 bits and its file is left out.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].VersionNumber, 0);
    EXPECT_EQ(list[1].OptionNumber, 7);
}

TEST_F(SignalDatabases, ListingFindsOnlyDatabaseFiles)
{
    List_Krv710_Signal_Databases(state);
    EXPECT_TRUE(state.Krv710Databases.empty());
    int16_t id = 0, index = 0;
    EXPECT_EQ(Get_Database_Version(state, 0), -1);
    EXPECT_EQ(Find_Database_Version(state, 1.2, 5, id, index), -1);

    folder.write("PLC00120_OPT00005.710", "");
    folder.write("plc00110_opt00000.710", "");
    folder.write("PLC00120_OPT00002.txt", "");
    folder.write("Haldrix.ini", "");
    List_Krv710_Signal_Databases(state);
    // Upper and lower case both match and the name is kept as found on disk. The files are empty,
    // so listing does not depend on their content.
    ASSERT_EQ(state.Krv710Databases.size(), 2u);
    EXPECT_EQ(state.Krv710Databases[0].FileName, "plc00110_opt00000.710");
}

TEST_F(SignalDatabases, SaveWritesOnceAndAlwaysRelists)
{
    state.Krv710Header = {"KRV710 PLC", 1.0f, 1.2f, 5, 6, 6, 2, 2, 1, 256, 1, 20};
    state.FalseSignalCode = 255;
    state.CategoryCount = 1;
    // Both tables hold one entry more than their count, and the expected text below shows that
    // this last entry is not written. Flags are stored as -1 for True and 0 for False.
    state.Categories = {{1, "Zone Elements", "Zone Elements", -1, -1}, {-1, "END", "END", 0, 0}};
    state.SignalInfoCount = 2;
    state.SignalInfo = {
        {1, 2, "Z1 TRIP", "Z1 TRIP", 0, -1}, {0, 255, "FALSE", "FALSE", -1, -1}, {}};
    Save_Krv710_Signal_Database(state);
    EXPECT_EQ(common::splitLines(folder.read("PLC00120_OPT00005.710")),
              (std::vector<std::string>{"KRV710 PLC", "1.00", "1.20", " 5 ", " 6 ", " 6 ", " 2 ",
                                        " 2 ", " 1 ", " 256 ", "1,20", " 255 ", "<CATEGORY INFO>",
                                        "1,Zone Elements,Zone Elements", "<LABEL INFO>",
                                        "1,2,Z1 TRIP,Z1 TRIP,False,True",
                                        "0,255,FALSE,FALSE,True,True"}));
    ASSERT_EQ(state.Krv710Databases.size(), 1u);

    folder.write("PLC00120_OPT00005.710", "kept");
    folder.write("PLC00110_OPT00000.710", "");
    // The existing file must keep its text, while the list must pick up the second file that was
    // added in between.
    Save_Krv710_Signal_Database(state);
    EXPECT_EQ(folder.read("PLC00120_OPT00005.710"), "kept");
    EXPECT_EQ(state.Krv710Databases.size(), 2u);
}

TEST_F(SignalDatabases, ReadFillsHeaderTablesAndFlags)
{
    // Lines before the first section and rows with the wrong number of fields are skipped here,
    // where a logic file would be refused. Flags may be words or the numbers -1 and 0.
    folder.write(
        "PLC00120_OPT00005.710",
        databaseText({"stray,line,before", "<CATEGORY INFO>", "1,Zone,Zone Window", "bad,line", "",
                      "2,Pilot,Pilot", "<LABEL INFO>", "1,2,Z1 TRIP,Z1,False,True",
                      "0,255,FALSE,FALSE,-1,0", "1,3,short,line"}));
    List_Krv710_Signal_Databases(state);
    Read_Krv710_Signal_Database(state, 1.2f, 5);
    EXPECT_EQ(state.NumberOfGroups, 6);
    EXPECT_EQ(state.RelayOutputWords, 2);
    EXPECT_EQ(state.FalseSignalCode, 255);
    EXPECT_EQ(state.Krv710SelectedVersionId, 0);
    EXPECT_DOUBLE_EQ(state.Krv710SelectedVersion, static_cast<double>(1.2f));
    ASSERT_EQ(state.Categories.size(), 3u);
    EXPECT_EQ(state.Categories[0], (LogicCategory{1, "Zone", "Zone Window", -1, -1}));
    EXPECT_EQ(state.Categories[1].Number, 2);
    // The tables are sized one above the header count: 3 labels give 4 entries and 2 categories
    // give 3. The short label row took no place, so entry 2 is still at its defaults.
    ASSERT_EQ(state.SignalInfo.size(), 4u);
    EXPECT_EQ(state.SignalInfo[0], (LogicSignalInfo{1, 2, "Z1 TRIP", "Z1", 0, -1}));
    EXPECT_EQ(state.SignalInfo[1], (LogicSignalInfo{0, 255, "FALSE", "FALSE", -1, 0}));
    EXPECT_EQ(state.SignalInfo[2], LogicSignalInfo{});
}

TEST_F(SignalDatabases, FailedReadsLeaveTheStateAsItWas)
{
    // In order: a flag that is neither True nor False, a category number that is text, more
    // categories than fit, a header that ends early, a negative count and a database for another
    // option.
    const std::pair<const char*, std::string> cases[] = {
        {"PLC00120_OPT00005.710", databaseText({"<LABEL INFO>", "1,2,A,A,Maybe,True"})},
        {"PLC00120_OPT00005.710", databaseText({"<CATEGORY INFO>", "x,A,A"})},
        {"PLC00120_OPT00005.710",
         databaseText({"<CATEGORY INFO>", "1,A,A", "2,B,B", "3,C,C", "4,D,D"})},
        {"PLC00120_OPT00005.710", "KRV710 PLC\r\n1.00\r\n1.20\r\n"},
        {"PLC00120_OPT00005.710", databaseText({}, 3, -5)},
        {"PLC00120_OPT00002.710", databaseText({})}, // not the one asked for
    };
    for (const auto& [name, text] : cases) {
        // Each case gets its own folder. In a shared one the last case would find the OPT00005
        // file of an earlier case and no longer test a missing database.
        testsupport::TempFolder own;
        common::setProgramFolder(own.path());
        own.write(name, text);
        LogicState s;
        List_Krv710_Signal_Databases(s);
        const LogicState before = s;
        EXPECT_THROW(Read_Krv710_Signal_Database(s, 1.2f, 5), common::RuntimeException) << text;
        EXPECT_EQ(s.NumberOfGroups, before.NumberOfGroups);
        EXPECT_EQ(s.SignalInfo, before.SignalInfo);
        EXPECT_EQ(s.Categories, before.Categories);
        EXPECT_EQ(s.Krv710Header, before.Krv710Header);
    }
}
