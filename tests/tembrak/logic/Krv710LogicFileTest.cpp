/*
 * Exercises the KRV710 logic file code from end to end: text lines are written into a temporary
 * folder, read into a LogicState, and the fields, dialogs and files that result are compared. A
 * file holds eleven header values, an optional vocabulary of categories and labels, and sections
 * of logic rows. The program folder is that same temporary folder, so a read that brings a
 * vocabulary also leaves a signal database there, which later reads can use. The refusal tests
 * rely on one rule: a read that fails leaves the logic as it was.
 */
#include "tembrak/logic/Krv710LogicFile.h"
#include "tembrak/logic/Krv710SignalDatabase.h"

#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "common/TextCodec.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace tembrak::logic;

namespace {

// The header lines of the example logic: 6 groups, relays 1 to 20, version
// 1.20, options 5; counts may be replaced for a case.
std::vector<std::string> headerLines(int groups = 6, const std::string& relays = "1,20",
                                     int timers = 6, int latches = 2, int labels = 58,
                                     int categories = 12)
{
    // Puts a space on both sides of a count, but drops the leading one for a negative number,
    // whose minus sign takes that place: 6 gives " 6 " and -1 gives "-1 ".
    const auto p = [](int n) { return (n < 0 ? "" : " ") + std::to_string(n) + " "; };
    return {"KRV710 PLC", "1.00",    "1.20",        p(5),   p(groups), p(timers),
            p(latches),   p(labels), p(categories), p(256), relays};
}

// Two categories and three labels. A label row holds category number, signal code and name; the
// row "0,255,FALSE" is the one that sets FalseSignalCode to 255 in the tests below.
std::vector<std::string> vocabularyLines()
{
    return {"<CATEGORY INFO>", "1,Zone Elements", "2,Pilot Scheme", "<LABEL INFO>",
            "1,2,Z1 TRIP",     "0,255,FALSE",     "0,1,TRUE"};
}

std::string join(const std::vector<std::string>& lines)
{
    return common::joinLinesCrLf(lines);
}

// Appends b to a copy of a, so a case can chain header, vocabulary and body without changing its
// operands. A bare brace list cannot be an operand, which is why the callers spell out the vector
// type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The program folder is set through a free function and would outlast a test, so TearDown clears
// it again. State, dialogs and folder are new for each test but shared by the reads within one: a
// second read starts from what the first left behind, including the database file on disk.
class Krv710File : public ::testing::Test
{
protected:
    void SetUp() override { common::setProgramFolder(folder.path()); }
    void TearDown() override { common::setProgramFolder(""); }

    // Reads lines written to a file; true when read.
    bool read(const std::vector<std::string>& lines, const std::string& name = "Logic.ckv")
    {
        folder.write(name, join(lines));
        return Read_Krv710_Logic_File(folder.file(name), state, dialogs);
    }

    testsupport::TempFolder folder;
    common::ScriptedDialogService dialogs{"Tembrak32"};
    LogicState state;
};

} // namespace

TEST_F(Krv710File, WriterWritesTheExampleLayout)
{
    ASSERT_TRUE(read(headerLines() + vocabularyLines()));
    state.LogicData.group(1).input(1, 1) = 12;
    state.LogicData.group(1).outputMap(1, 1) = 32768;
    state.LogicData.group(1).timer(1, 1) = 100;
    const std::vector<std::string> lines = krv710LogicLines(state);
    // Eleven header lines, then 20 lines for each of 6 timers (title, 16 input rows, one output
    // row, two timer rows), then 18 for each of 4 latch sections, which have no timer rows: 11 +
    // 120 + 72 = 203.
    ASSERT_EQ(lines.size(), 11u + 6 * 20 + 4 * 18);
    const std::vector<std::string> start(lines.begin(), lines.begin() + 14);
    EXPECT_EQ(start, (std::vector<std::string>{"KRV710 PLC", "1.00", "1.20", " 5 ", " 6 ", " 6 ",
                                               " 2 ", " 58 ", " 12 ", " 256 ", "1,20", "<TIMER 1>",
                                               "1,1,12,0,0,0,0,0", "1,2,0,0,0,0,0,0"}));
    EXPECT_EQ(lines[27], "1,16,0,0,0,0,0,0");
    // An output row carries two words for each group because relays 1 to 20 do not fit in one word
    // of 16. With 6 groups that makes 2 + 6 * 2 = 14 fields, against 8 in the other rows.
    EXPECT_EQ(lines[28], "2,1,32768,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(lines[29], "3,1,100,0,0,0,0,0");
    EXPECT_EQ(lines[30], "4,1,0,0,0,0,0,0");
    EXPECT_EQ(lines[31], "<TIMER 2>");
    // The latch sections begin at 11 + 6 * 20 = 131 and follow each other 18 lines apart. SET and
    // RESET of a latch end in the same output row number, 7 for latch 1 and 8 for latch 2, since
    // both halves share one output slot.
    EXPECT_EQ(lines[131], "<LATCH 1 SET>");
    EXPECT_EQ(lines[148], "2,7,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(lines[149], "<LATCH 1 RESET>");
    EXPECT_EQ(lines[166], "2,7,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(lines[167], "<LATCH 2 SET>");
    EXPECT_EQ(lines[185], "<LATCH 2 RESET>");
    EXPECT_EQ(lines.back(), "2,8,0,0,0,0,0,0,0,0,0,0,0,0");
}

TEST_F(Krv710File, WriteThenReadGivesTheSameLogic)
{
    // Counts that match the vocabulary: two categories, labels at 0 to 2.
    ASSERT_TRUE(read(headerLines(6, "1,20", 6, 2, 3, 2) + vocabularyLines()));
    // Units 1 to 6 are the timers and 7 to 10 the latch halves, so the loop covers the ten units a
    // file carries. The formula tells neighbouring cells apart; group 6, unit 10, input 16 gives
    // 272, which wraps to 16.
    for (int g = 1; g <= 6; ++g) {
        for (int u = 1; u <= 10; ++u)
            for (int i = 1; i <= 16; ++i)
                state.LogicData.group(g).input(i, u) = (g * 31 + u * 7 + i) % 256;
        for (int t = 1; t <= 6; ++t) {
            state.LogicData.group(g).timer(1, t) = g * 1000 + t;
            // Values close to 600000 do not fit in 16 bits, so a narrower type anywhere on the way
            // out or back would show up here.
            state.LogicData.group(g).timer(2, t) = 600000 - t;
        }
        for (int k = 1; k <= 8; ++k) {
            state.LogicData.group(g).outputMap(k, 1) = 32768 >> k;
            state.LogicData.group(g).outputMap(k, 2) = 4096 * g;
        }
    }
    const LogicState written = state;
    Write_Krv710_Logic_File(folder.file("Out.ckv"), state);

    LogicState fresh;
    fresh.Krv710Databases = state.Krv710Databases;
    state = fresh;
    // The state was replaced by a fresh one that keeps just the database list, so whatever matches
    // below must come from Out.ckv or from the database saved by the first read.
    ASSERT_TRUE(Read_Krv710_Logic_File(folder.file("Out.ckv"), state, dialogs));
    EXPECT_EQ(state.Krv710Header, written.Krv710Header);
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(state.LogicData.group(g), written.LogicData.group(g)) << g;
    // The vocabulary came from the database.
    for (int c = 0; c < written.CategoryCount; ++c)
        EXPECT_EQ(state.Categories[static_cast<size_t>(c)],
                  written.Categories[static_cast<size_t>(c)]);
    EXPECT_EQ(state.SignalInfo, written.SignalInfo);
    EXPECT_EQ(state.FalseSignalCode, 255);
    EXPECT_EQ(state.PlcModel, plcmodel::Krv710);
    EXPECT_EQ(state.LogicFileName, "Out.ckv");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Krv710File, VocabularyIsSavedOnceAsADatabase)
{
    ASSERT_TRUE(read(headerLines() + vocabularyLines()));
    EXPECT_EQ(state.NumberOfGroups, 6);
    EXPECT_EQ(state.RelayOutputWords, 2);
    EXPECT_EQ(state.CategoryCount, 12);
    EXPECT_EQ(state.Categories[1], (LogicCategory{2, "Pilot Scheme", "Pilot Scheme", -1, -1}));
    // The header promises 12 categories but the file names two. The unused places are filled with
    // number -1 and the caption END, and the saved database contains them as rows too.
    EXPECT_EQ(state.Categories[2].Number, -1);
    EXPECT_EQ(state.Categories[2].MenuCaption, "END");
    EXPECT_EQ(state.SignalInfo[0], (LogicSignalInfo{1, 2, "Z1 TRIP", "Z1 TRIP", -1, -1}));
    ASSERT_TRUE(folder.exists("PLC00120_OPT00005.710"));
    const std::string saved = folder.read("PLC00120_OPT00005.710");
    const std::vector<std::string> lines = common::splitLines(saved);
    EXPECT_EQ(lines[11], " 255 ");
    EXPECT_EQ(lines[12], "<CATEGORY INFO>");
    EXPECT_EQ(lines[13], "1,Zone Elements,Zone Elements");
    EXPECT_EQ(lines[14], "2,Pilot Scheme,Pilot Scheme");
    EXPECT_EQ(lines[15], "-1,END,END");
    EXPECT_EQ(lines[25], "<LABEL INFO>");
    EXPECT_EQ(lines[26], "1,2,Z1 TRIP,Z1 TRIP,True,True");
    EXPECT_EQ(lines[27], "0,255,FALSE,FALSE,True,True");
    // Twelve header lines, a category title with 12 rows and a label title make 26, and 58 label
    // rows follow. The row counts come from the header, not from the three labels given.
    EXPECT_EQ(lines.size(), 26u + 58);
    ASSERT_EQ(state.Krv710Databases.size(), 1u);

    // Reading it again does not write the database again.
    folder.write("PLC00120_OPT00005.710", saved + "\r\n");
    // The extra line end added to the database just before acts as a marker: rewriting the file
    // would remove it.
    ASSERT_TRUE(read(headerLines() + vocabularyLines()));
    EXPECT_EQ(folder.read("PLC00120_OPT00005.710"), saved + "\r\n");
}

TEST_F(Krv710File, SectionsFillTheirUnitsAndSlots)
{
    // The section title picks the unit and the first field picks the kind of row. LATCH 1 SET is
    // unit 7, its RESET unit 8, and LATCH 2 RESET unit 10. Output rows take their slot from the
    // title as well, so the 99 in "2,99" has no effect and the words go to slot 7. Blank lines, a
    // row of kind 5 with the right field count and a row with an empty first field are passed
    // over.
    const std::vector<std::string> body = {
        "<LATCH 1 SET>",
        "1,3,11,0,0,0,0,0",
        "2,99,1,2,0,0,0,0,0,0,0,0,0,0",
        "3,7,5,5,5,5,5,5",
        "<LATCH 1 RESET>",
        "",
        "1,3,12,0,0,0,0,0",
        "<LATCH 2 RESET>",
        "1,16,13,0,0,0,0,14",
        "2,8,0,0,0,0,0,0,0,0,0,0,7,9",
        "5,1,0,0,0,0,0,0",
        ",ignored",
        "<TIMER 4>",
        "4,4,1,2,3,4,5,6",
    };
    state.LogicData.group(7).input(1, 1) = 44; // beyond the file's groups: kept
    ASSERT_TRUE(read(headerLines() + vocabularyLines() + body));
    const PlcLogicData& d = state.LogicData;
    EXPECT_EQ(d.group(1).input(3, 7), 11);
    EXPECT_EQ(d.group(1).input(3, 8), 12);
    EXPECT_EQ(d.group(1).input(16, 10), 13);
    EXPECT_EQ(d.group(6).input(16, 10), 14);
    EXPECT_EQ(d.group(1).outputMap(7, 1), 1);
    EXPECT_EQ(d.group(1).outputMap(7, 2), 2);
    EXPECT_EQ(d.group(6).outputMap(8, 1), 7);
    EXPECT_EQ(d.group(6).outputMap(8, 2), 9);
    // Row "4,4" fills the second timer value of timer 4, with one field for each group, so group 6
    // gets the last field, 6.
    EXPECT_EQ(d.group(6).timer(2, 4), 6);
    EXPECT_EQ(d.group(1).timer(1, 6), 0); // "3," in a latch section stores nothing
    EXPECT_EQ(d.group(7).input(1, 1), 44);
}

TEST_F(Krv710File, CategoryAndLabelLineRules)
{
    state.FalseSignalCode = 77;
    // A category row numbered -1 is skipped before its fields are counted; otherwise its five
    // fields would stop the read. The first stored category is therefore 3. With no FALSE label in
    // the file, the code 77 set beforehand stays.
    ASSERT_TRUE(
        read(headerLines() + std::vector<std::string>{"<CATEGORY INFO>", "-1,a,b,c,d", "3,Three",
                                                      "<LABEL INFO>", "3,9,NINE"}));
    EXPECT_EQ(state.Categories[0].Number, 3);
    EXPECT_EQ(state.FalseSignalCode, 77);
    ASSERT_TRUE(read(headerLines() +
                     std::vector<std::string>{"<CATEGORY INFO>", "<LABEL INFO>", "0,300,FALSE"}));
    EXPECT_EQ(state.FalseSignalCode, 300);
}

TEST_F(Krv710File, RelayRangeSetsWordsPerSlot)
{
    // Words are the number of relays divided by 16, rounded up: 17 relays need 2 words and 128
    // need 8. A range of "3,2" holds no relay and is accepted with 0 words.
    const std::pair<const char*, int> cases[] = {
        {"1,16", 1}, {"1,17", 2}, {"3,2", 0}, {"1,128", 8}};
    for (const auto& [relays, words] : cases) {
        // The output row must grow with the word count, since its expected length is 2 + 6 *
        // words: 8 fields for one word, 50 for eight and just "2,1" for none.
        std::string row = "2,1";
        for (int n = 0; n < 6 * words; ++n)
            row += ",5";
        ASSERT_TRUE(read(headerLines(6, relays) + vocabularyLines() +
                         std::vector<std::string>{"<TIMER 1>", row}))
            << relays;
        EXPECT_EQ(state.RelayOutputWords, words) << relays;
        if (words > 0) {
            EXPECT_EQ(state.LogicData.group(6).outputMap(1, words), 5) << relays;
        }
    }
}

TEST_F(Krv710File, FieldCountProblemsShowTheMessageAndChangeNothing)
{
    struct Case
    {
        std::vector<std::string> body;
        std::string message;
    };
    // Each message gives the difference from the expected count: "2,8,0,0" has 4 of 14 fields, so
    // 10 are missing. The array element counts from 0, so the second category is element 1. DATA 4
    // matches the input row "1,4" read just before, and is 0 where no input row came first. Even a
    // row of kind 5 has its fields counted.
    const Case cases[] = {
        {{"<CATEGORY INFO>", "1,A", "2,B,extra"},
         "KRV710 File Read in Problem (Category Info)\r\nExtra 1Fields\r\nArray Element = "
         "1Should be Have 2 Fields.\r\nAborting"},
        {{"<LABEL INFO>", "1,2"},
         "KRV710 File Read in Problem (Label Info)\r\nMissing 1Fields\r\nArray Element = "
         "0Should be Have 3 Fields.\r\nAborting"},
        {{"<LATCH 2 SET>", "1,4,0,0,0,0,0,0", "2,8,0,0"},
         "KRV710 File Read in Problem!\r\n(Unit 9 DATA 4)\r\nMissing 10Fields\r\nArray Element "
         "= 0Should be Have 14 Fields.\r\nAborting"},
        {{"<TIMER 2>", "5,1,0"},
         "KRV710 File Read in Problem!\r\n(Unit 2 DATA 0)\r\nMissing 5Fields\r\nArray Element = "
         "0Should be Have 8 Fields.\r\nAborting"},
    };
    for (const auto& c : cases) {
        LogicState before;
        // Input 4 of unit 9 is the cell that the third case sets to 0 in its valid row before the
        // bad one. It must still hold 5 afterwards, so rows may not reach the caller's state until
        // the whole file has been accepted.
        before.LogicData.group(1).input(4, 9) = 5;
        state = before;
        dialogs.clear();
        dialogs.answer(common::Answer::Ok);
        EXPECT_FALSE(read(headerLines() + c.body));
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.messageTexts()[0], c.message);
        EXPECT_EQ(dialogs.last().message.title, "KRV710 File Read in Problem");
        EXPECT_EQ(dialogs.last().message.icon, common::Icon::Critical);
        EXPECT_EQ(state.LogicData, before.LogicData);
        EXPECT_EQ(state.PlcModel, plcmodel::Krv720);
        EXPECT_EQ(state.NumberOfGroups, 8);
    }
    EXPECT_FALSE(folder.exists("PLC00120_OPT00005.710"));
}

TEST_F(Krv710File, HeadersAndValuesThatDoNotFitAreRefused)
{
    const std::vector<std::string> vocab = vocabularyLines();
    // Unlike the field count problems, these end in an exception and not in a message from the
    // reader. They cover counts outside what the logic can hold, vocabularies larger than their
    // header count, a header that ends early, text where a number belongs and an input row
    // numbered 17 of 16.
    const std::vector<std::string> cases[] = {
        headerLines(9) + vocab,
        headerLines(0) + vocab,
        headerLines(6, "1,200") + vocab,
        headerLines(6, "20,1") + vocab,
        headerLines(6, "1,20", 7) + vocab,
        headerLines(6, "1,20", 6, 3) + vocab,
        headerLines(6, "1,20", 6, 2, -1) + vocab,
        headerLines(6, "1,20", 6, 2, 58, 1) + vocab, // two categories, room for one
        headerLines(6, "1,20", 6, 2, 1) + vocab,     // three labels, room for two
        headerLines(6, "1") + vocab,                 // a section line read as a count
        {"KRV710 PLC", "1.00"},
        headerLines(6, "1,x") + vocab,
        headerLines(6, "1,99999") + vocab,
        headerLines() + vocab + std::vector<std::string>{"<TIMER 1>", "1,17,0,0,0,0,0,0"},
        headerLines() + vocab + std::vector<std::string>{"<TIMER 1>", "1,1,0,0,x,0,0,0"},
        headerLines() + vocab + std::vector<std::string>{"<LABEL INFO>", "a,1,B"},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        LogicState before;
        before.LogicData.group(2).input(2, 2) = 9;
        state = before;
        EXPECT_THROW(read(cases[n]), common::RuntimeException) << n;
        EXPECT_EQ(state.LogicData, before.LogicData) << n;
        EXPECT_EQ(state.NumberOfGroups, 8) << n;
        EXPECT_EQ(state.SignalInfo, before.SignalInfo) << n;
    }
    // Several of these files carry a complete vocabulary and fail only in a later section, so the
    // database has to be saved after the sections are parsed, not as soon as the vocabulary is
    // known.
    EXPECT_FALSE(folder.exists("PLC00120_OPT00005.710"));
}

TEST_F(Krv710File, OpenCommandReportsRefusalsAndMissingDatabase)
{
    folder.write("Big.ckv", join(headerLines(9) + vocabularyLines()));
    dialogs.answer(common::Answer::Ok);
    // The reader throws for nine groups; the open command turns that into a dialog and returns
    // false. Since the refused file left no database behind, the bare file below really has
    // nothing to take its vocabulary from.
    EXPECT_FALSE(openKrv710LogicFile(folder.file("Big.ckv"), state, dialogs));
    ASSERT_EQ(dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(dialogs.messageTexts()[0].rfind("There was an error trying to open the File.", 0),
              0u);

    // No vocabulary and no database of its version: refused.
    folder.write("Bare.ckv", join(headerLines()));
    dialogs.clear();
    dialogs.answer(common::Answer::Ok);
    EXPECT_FALSE(openKrv710LogicFile(folder.file("Bare.ckv"), state, dialogs));
    EXPECT_EQ(state.PlcModel, plcmodel::Krv720);
    EXPECT_EQ(dialogs.messageTexts().at(0), "File not found.");
}

TEST(Krv710Fields, SplitKeepsEmptyFields)
{
    EXPECT_EQ(splitFields(""), (std::vector<std::string>{""}));
    // A text with n commas gives n + 1 fields, the empty ones included. The field count checks
    // depend on this, as dropping a trailing empty field would make a full row look short.
    EXPECT_EQ(splitFields("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(relayWordsOf(1, 20), 2);
    EXPECT_EQ(relayWordsOf(1, 16), 1);
    EXPECT_EQ(relayWordsOf(1, 0), 0);
}

// The logic file was read whole; what failed is keeping its vocabulary in the
// program folder, and the message says so and where, naming the file that
// is therefore not opened.
TEST_F(Krv710File, ADatabaseThatCannotBeWrittenIsToldAsWhatFailed)
{
    const testsupport::UserFileInReadOnlyFolder readOnly(folder.file("read-only"), "ReadMe.txt",
                                                         "x");
    const struct
    {
        const char* name;
        std::string programFolder;
        const char* reason;
    } cases[] = {
        {"a read-only program folder", folder.file("read-only"),
         "\r\nAccess denied.  File may be locked or in use by another program."},
        {"a program folder that is gone", folder.file("gone"), "\r\nThat path doesn't exist."},
    };
    folder.write("Unit.ckv", join(headerLines() + vocabularyLines()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Some machines let the test write into the folder regardless, and then the write would
        // succeed and no message appear, so the case is passed over with a note.
        if (c.programFolder == folder.file("read-only") && !readOnly.ready()) {
            std::cout << "(this machine gives the test no read-only folder)\n";
            continue;
        }
        // Only the program folder moves. Unit.ckv stays in the writable test folder, so reading it
        // works and the database write is the step that fails.
        common::setProgramFolder(c.programFolder);
        dialogs.clear();
        dialogs.answer(common::Answer::Ok);
        EXPECT_FALSE(openKrv710LogicFile(folder.file("Unit.ckv"), state, dialogs));
        EXPECT_EQ(state.PlcModel, plcmodel::Krv720);
        ASSERT_EQ(dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(dialogs.messageTexts()[0],
                  "The signal database " + common::programFile("PLC00120_OPT00005.710") +
                      " could not be written into the program folder, so the logic file "
                      "Unit.ckv is not opened." +
                      c.reason);
        EXPECT_EQ(dialogs.shown().at(0).message.title, "Disk Error");
    }
}
