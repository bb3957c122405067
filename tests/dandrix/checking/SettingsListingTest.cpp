/*
 * Checks how a settings listing travels from text to model and back: a line is split into
 * statements, a whole listing is read with its problems recorded by line and group, and the text
 * is saved, reopened or refused. The tests share fixture objects that hold the model, the checking
 * state and scripted dialogs; reading changes model and state together, so both are examined
 * afterwards. A dialog answer has to be queued before the command that asks for it. Built listings
 * pass through a real file into a fresh fixture, so nothing kept in memory can hide a problem.
 */
#include "CheckingFixture.h"

#include "common/FileIo.h"
#include "common/RuntimeError.h"
#include "dandrix/checking/ProblemCode.h"
#include "dandrix/checking/SettingsListing.h"
#include "dandrix/model/BinarySettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dandrix::checking {
namespace {

using model::Setting;

// The span points into the string and copies nothing, so the string must outlive the use of the
// bytes. A temporary made from a literal lasts until the end of the full expression, which is
// enough for a call that finishes with the bytes before it returns.
std::span<const uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Writes the statements as one string so that a table row can hold them. The equals sign appears
// just when the statement had one, which keeps a bare name, "[END;]", apart from a statement with
// an empty name, "[=5]".
std::string pairs(const std::vector<ListingStatement>& statements)
{
    std::string out;
    for (const auto& s : statements) {
        out += "[" + s.name;
        if (s.hasEquals)
            out += "=" + s.value;
        out += "]";
    }
    return out;
}

// A tab becomes a fixed five blanks and is not aligned to a tab stop. The function changes its
// argument as well as returning the text, so both are compared.
TEST(ExpandTabs, EachTabBecomesFiveBlanks)
{
    std::string line = "\tA\t=\t1";
    EXPECT_EQ(Expand_Tabs(line), "     A     =     1");
    EXPECT_EQ(line, "     A     =     1");
}

TEST(AnalyzeLine, StatementsCommentsAndEnd)
{
    const struct
    {
        const char* line;
        bool commentBefore;
        const char* pairs;
        bool commentAfter;
        bool end;
        // The line as the call leaves it: outer blanks are gone, but comments stay, because this
        // text is what is later saved.
        const char* stored;
    } cases[] = {
        {"  A = 1  ", false, "[A=1]", false, false, "A = 1"},
        {"A = 1 // note", false, "[A=1]", false, false, "A = 1 // note"},
        {"A = 1; B = 2", false, "[A=1][B=2]", false, false, "A = 1; B = 2"},
        {"A = a, b, c", false, "[A=a][A=b][A=c]", false, false, "A = a, b, c"},
        {"A = a, b;", false, "[A=a][A=a, b]", false, false, "A = a, b;"},
        {"A = 1/2", false, "[A=1/2]", false, false, "A = 1/2"},
        {"A = 1/", false, "", false, false, "A = 1/"},
        {"A = 1 /* open", false, "[A=1]", true, false, "A = 1 /* open"},
        {"A = 1 /* shut */ B = 2", false, "[A=1]", false, false, "A = 1 /* shut */ B = 2"},
        {"b */ END", true, "", false, true, "b */ END"},
        {"x // a */ y", true, "", true, false, "x // a */ y"},
        {"END", true, "", true, false, "END"},
        {"END", false, "", false, true, "END"},
        {"A = 1; END", false, "[A=1]", false, true, "A = 1; END"},
        {"END // x", false, "[END]", false, false, "END // x"},
        {"END;", false, "[END;]", false, false, "END;"},
        {"end", false, "[end]", false, false, "end"},
        {"", false, "", false, false, ""},
        {"= 5", false, "[=5]", false, false, "= 5"},
        {"\"DNP Device Address\" = 7", false, "[\"DNP Device Address\"=7]", false, false,
         "\"DNP Device Address\" = 7"},
    };
    for (const auto& c : cases) {
        CheckingState st;
        // Flags in the checking state use -1 for set and 0 for clear; the expectations below
        // compare with 0 and so accept any nonzero value as set.
        st.InBlockComment = c.commentBefore ? -1 : 0;
        std::string line = c.line;
        const auto statements = Analyze_Line(st, line);
        EXPECT_EQ(pairs(statements), c.pairs) << c.line;
        EXPECT_EQ(st.InBlockComment != 0, c.commentAfter) << c.line;
        EXPECT_EQ(st.ListingEndFound != 0, c.end) << c.line;
        EXPECT_EQ(line, c.stored);
    }
}

// Used as a plain object inside test bodies, so one test can hold several listings side by side,
// each starting from a fresh state.
struct Listing : test::Checking
{
    // The checker belongs to the base class, which is constructed before this member, so it is
    // ready to be passed here.
    SettingsListing listing{checker};

    void read(const std::string& text) { listing.readListing(bytesOf(text)); }
    // Goes by the problem count and not by the size of the list, since the two are separate values
    // in the state.
    std::vector<int16_t> nameCodes() const
    {
        std::vector<int16_t> out;
        for (int k = 0; k < state.NameProblemCount; ++k)
            out.push_back(state.NameProblemList[static_cast<std::size_t>(k)].code);
        return out;
    }
    std::vector<int16_t> valueCodes() const
    {
        std::vector<int16_t> out;
        for (int k = 0; k < state.ValueProblemCount; ++k)
            out.push_back(state.ValueProblemList[static_cast<std::size_t>(k)].code);
        return out;
    }
};

TEST(ReadListing, LinesUpToEndAndTheAddedEnd)
{
    {
        Listing t;
        // Mixes line ends, a leading tab, trailing blanks and a last line without a break. The
        // three lines take indices 0 to 2 and the added END takes index 3, which the count leaves
        // out.
        t.read("ACTIVE_GROUP = 1\r\n\tVT_RATIO = 2000  \nSTATION_NAME = North");
        EXPECT_EQ(t.model().TextLineCount, 3);
        EXPECT_EQ(t.model().TextLines[1], "VT_RATIO = 2000");
        EXPECT_EQ(t.model().TextLines[3], "END");
        EXPECT_EQ(t.listing.listingText(),
                  "ACTIVE_GROUP = 1\r\nVT_RATIO = 2000\r\nSTATION_NAME = North\r\nEND\r\n");
    }
    {
        Listing t;
        // Planted beyond the new listing's END at index 2: a leftover line there must not reach
        // the saved text.
        t.model().TextLines[5] = "left from before";
        t.read("ACTIVE_GROUP = 1\r\nVT_RATIO = 2000\r\nEND\r\nBAY_NAME = never read\r\n");
        EXPECT_EQ(t.model().TextLineCount, 2);
        EXPECT_EQ(t.state.NameProblemCount, 0);
        EXPECT_EQ(t.listing.listingText(), "ACTIVE_GROUP = 1\r\nVT_RATIO = 2000\r\nEND\r\n");
    }
    {
        // A block comment over two lines, END after its close.
        Listing t;
        // The END at index 2 lies inside the comment and is passed over. The one at index 3
        // follows the close and ends the listing, hence a count of 3.
        t.read("ACTIVE_GROUP = 1\r\n/* a\r\nEND\r\nb */ END\r\nVT_RATIO = 1\r\n");
        EXPECT_EQ(t.model().TextLineCount, 3);
    }
}

TEST(ReadListing, ABuiltListingSavesWithoutEarlierLines)
{
    Listing t;
    t.read("STALE = 1\r\nSTALE = 2\r\nSTALE = 3\r\nSTALE = 4\r\n");
    t.model().TextLineCount = 1;
    t.model().Make_Settings_Listing(0, 0, 1);
    t.model().TextLineCount = 2;
    t.listing.finishBuiltListing();
    EXPECT_EQ(t.listing.listingText(), "\r\nACTIVE_GROUP = 0            //\r\nEND\r\n");
}

TEST(ReadListing, TooManyLinesIsRefusedAtTheEnd)
{
    Listing t;
    std::string text;
    // Fills the table completely, which leaves no place for the END that has to follow the last
    // line.
    for (int i = 0; i < model::kListingSize; ++i)
        text += "// line\r\n";
    EXPECT_THROW(t.read(text), common::RuntimeException);
    EXPECT_EQ(t.model().TextLineCount, 0) << "a refused listing leaves the count as it was";
    EXPECT_EQ(t.model().TextLines[0], "");

    Listing fits;
    // "// line" and its line break are 9 characters, so this drops exactly one line and frees the
    // last place for END.
    text.resize(text.size() - 9);
    fits.read(text);
    EXPECT_EQ(fits.model().TextLineCount, model::kListingSize - 1);
    EXPECT_EQ(fits.model().TextLines[model::kListingSize - 1], "END");
}

TEST(ProcessStatement, NamesGroupsAndValues)
{
    Listing t;
    auto& reach = t.entry(Setting::Z1_PH_REACH);
    // A copy, not a reference, so that it still holds the old values after the read.
    const auto before = reach.values;
    // Takes the limit from the setting's own entry, so the value stays out of range whatever
    // maximum the table holds.
    const std::string maxText = model::valueText(t.entry(Setting::Z1_PH_REACH).maximum + 1000);
    t.read("ACTIVE_GROUP = 1\r\n"    // 0
           "Z1_PH_REACH = 1\r\n"     // 1 group setting before GROUP
           "NO_SUCH_SETTING = 3\r\n" // 2
           "GROUP = 2\r\n"           // 3
           "Z1_PH_REACH = " +
           maxText +
           "\r\n"               // 4 out of range
           "Z1_PH_REACH\r\n"    // 5 no value
           "\"BAY_NAME = x\r\n" // 6 one quotation mark
           "GROUP = 12\r\n"     // 7 no such group
           "END\r\n");
    EXPECT_EQ(t.nameCodes(), (std::vector<int16_t>{kGroupParamBeforeGroup, kUnrecognizedName,
                                                   kIncompleteDefinition, kNameNeedsQuotes,
                                                   kIncompleteDefinition}));
    EXPECT_EQ(t.valueCodes(), std::vector<int16_t>{kOutOfRange});
    EXPECT_EQ(t.state.ValueProblemList[0].line, 4);
    EXPECT_EQ(t.state.ValueProblemList[0].group, 2);
    EXPECT_EQ(t.state.TextParseGroup, 2);
    EXPECT_EQ(t.state.GroupStartLine[2], 3);
    EXPECT_EQ(t.state.GroupEndLine[0], 2);
    EXPECT_EQ(t.state.GroupEndLine[2], 7);
    EXPECT_EQ(reach.setCounts[2], 1);
    EXPECT_EQ(reach.values, before) << "reading a listing changes no value";
    EXPECT_EQ(t.state.GroupCaptionColor[2], kColorRed);
}

TEST(ProcessStatement, RepeatsAndMissingActiveGroup)
{
    Listing t;
    t.read("VT_RATIO = 2000\r\nVT_RATIO = 2000\r\nGROUP = 1\r\nVT_RATIO = 1000\r\n");
    // The second line is a repeat and the first is named too (its count was 1).
    EXPECT_EQ(t.valueCodes(), (std::vector<int16_t>{kRepeatedSystemParam, kRepeatedSystemParam,
                                                    kRepeatedSystemParam}));
    EXPECT_EQ(t.state.ValueProblemList[0].line, 0);
    EXPECT_EQ(t.state.ValueProblemList[1].line, 1);
    EXPECT_EQ(t.nameCodes(), std::vector<int16_t>{kNoActiveGroup});
    // A missing setting has no line of its own, so the problem points at index 4, where END
    // stands.
    EXPECT_EQ(t.state.NameProblemList[0].line, t.model().TextLineCount);
    EXPECT_EQ(t.state.NoActiveGroupFlag, -1);

    Listing twice;
    twice.read("ACTIVE_GROUP = 1\r\nACTIVE_GROUP = 2\r\n");
    ASSERT_GE(twice.state.ValueProblemCount, 1);
    EXPECT_EQ(twice.valueCodes().back(), kRepeatedActiveGroup);
}

TEST(ListingFileCommands, OpenSaveAndSaveAs)
{
    const auto dir = test::testFolder("dandrix_listing");
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "in.txt").string();
    const std::string out = (dir / "out.txt").string();
    common::writeFileAtomically(in, "VT_RATIO = 2000\r\nZ1_PH_REACH = 1\r\n");

    Listing t;
    t.state.TextFileName = "kept.txt";
    // An empty answer stands for a cancelled dialog, which must leave the file name alone.
    t.built->dialogs.answerOpen(std::nullopt);
    EXPECT_FALSE(t.listing.FileOpen_Click().read);
    EXPECT_EQ(t.state.TextFileName, "kept.txt");

    t.built->dialogs.answerOpen(in);
    const auto result = t.listing.FileOpen_Click();
    EXPECT_TRUE(result.read);
    // The file has a group setting before any GROUP and no ACTIVE_GROUP. Both are name problems,
    // so the name list is the one to show first.
    EXPECT_EQ(result.select, SettingsListing::ProblemListChoice::NameList);
    EXPECT_EQ(t.state.TextFileName, in);
    EXPECT_EQ(t.slot().displayName, "in.txt");
    EXPECT_EQ(t.state.EditAllowedFlag, -1);

    // Save with no ACTIVE_GROUP warns and writes; an unusable name goes on as Save As.
    t.state.TextFileName = out;
    EXPECT_TRUE(t.listing.FileSave_Click());
    EXPECT_EQ(common::readFileText(out), "VT_RATIO = 2000\r\nZ1_PH_REACH = 1\r\nEND\r\n");
    ASSERT_FALSE(t.built->dialogs.messageTexts().empty());
    EXPECT_EQ(t.built->dialogs.messageTexts().back(),
              "Warning:  The file has no ACTVIE_GROUP setting.");
    EXPECT_EQ(t.built->dialogs.last().message.icon, common::Icon::Exclamation);
    t.state.TextFileName.clear();
    t.built->dialogs.answerSave(std::nullopt);
    EXPECT_FALSE(t.listing.FileSave_Click());
    EXPECT_TRUE(t.state.TextFileName.empty());
    std::filesystem::remove_all(dir);
}

// The listing the new-file command builds: every setting for each group index
// 0 to GroupCount, each part starting with "ACTIVE_GROUP = g".
void buildDefaultsListing(model::ParameterModel& m, SettingsListing& listing)
{
    m.TextLineCount = 1;
    for (int16_t g = 0; g <= m.GroupCount; ++g) {
        for (int16_t i = 0; i < m.current().firstOutputSignalIndex; ++i) {
            m.Reset_Parameter_To_Default(i, g, m.TextLineCount);
            ++m.TextLineCount;
        }
    }
    listing.finishBuiltListing();
}

// The listing of a settings file holding the defaults, as reading it builds it.
std::string fileListing()
{
    Listing made;
    made.slot().catalogNumber = "K720H6B1N4NN1N";
    made.slot().modelCode = "DA720";
    buildDefaultsListing(made.model(), made.listing);
    model::SettingsFileState fileState;
    const std::vector<uint8_t> bytes = model::writeSettingsFile(made.model(), fileState);

    Listing read;
    // The reading model is a new object and does not know the catalog number, so it is given the
    // same one before the bytes are read.
    read.slot().catalogNumber = made.slot().catalogNumber;
    const auto result = model::readSettingsFile(read.model(), fileState, bytes, 1);
    EXPECT_EQ(result.status, model::SettingsReadStatus::Read);
    // Reading leaves the lines built but not closed; this step has to come before the text is
    // taken.
    read.listing.finishBuiltListing();
    return read.listing.listingText();
}

// Saved through the File menu and opened again into a fresh listing.
struct Reopened : Listing
{
    explicit Reopened(const std::string& text)
    {
        const auto dir = test::testFolder("dandrix_reopen");
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "built.txt").string();
        {
            // A separate object does the saving, so the reopened listing gets its content from the
            // file alone.
            Listing saver;
            saver.read(text);
            saver.state.TextFileName = path;
            EXPECT_TRUE(saver.listing.FileSave_Click());
        }
        built->dialogs.answerOpen(path);
        result = listing.FileOpen_Click();
        std::filesystem::remove_all(dir);
    }
    SettingsListing::OpenResult result;
};

// Occurrences count from 0. The search includes the preceding line break, so a name matches at the
// start of a line and not inside a longer name. In "x\r\nA = 1\r\nB" the match is at 2 and the
// next "\n" at 9; the 7 characters between are inserted at 9, giving a second "A = 1" line with
// its break intact.
std::string withLineRepeated(std::string text, const std::string& start, int occurrence)
{
    std::size_t at = 0;
    for (int k = 0; k <= occurrence; ++k) {
        at = text.find("\n" + start, at + 1);
        EXPECT_NE(at, std::string::npos) << start;
    }
    const std::size_t end = text.find('\n', at + 1);
    return text.insert(end, text.substr(at, end - at));
}

TEST(BuiltListings, ReopenWithoutProblems)
{
    Listing defaults;
    buildDefaultsListing(defaults.model(), defaults.listing);
    const std::string file = fileListing();
    ASSERT_NE(file.find("\nSYS_PHASE_SEQ = 0 "), std::string::npos) << "a choice as its position";
    // "ACTIVE_" has 7 characters, so the first "GROUP = " must be the tail of the first
    // ACTIVE_GROUP and not a marker standing before it.
    ASSERT_EQ(file.find("GROUP = "), file.find("ACTIVE_GROUP = ") + 7) << "no group markers";

    for (const std::string& text : {defaults.listing.listingText(), file}) {
        Reopened t(text);
        EXPECT_TRUE(t.result.read);
        EXPECT_EQ(t.result.select, SettingsListing::ProblemListChoice::None);
        EXPECT_EQ(t.nameCodes(), std::vector<int16_t>{});
        EXPECT_EQ(t.valueCodes(), std::vector<int16_t>{});
        EXPECT_EQ(t.state.NoActiveGroupFlag, 0);
        // Group 8 is a part of its own in both layouts.
        const int16_t reach = t.index(Setting::Z1_PH_REACH);
        const int16_t line8 = t.model().entry(reach).lineIndices[8];
        EXPECT_GE(line8, t.state.GroupStartLine[8]);
        EXPECT_GT(t.state.GroupStartLine[8], t.state.GroupStartLine[7]);
        EXPECT_NE(t.model().TextLines[static_cast<std::size_t>(line8)].find("Z1_PH_REACH"),
                  std::string::npos);
    }
}

TEST(BuiltListings, ARealRepeatIsStillFound)
{
    Listing defaults;
    buildDefaultsListing(defaults.model(), defaults.listing);
    const std::string file = fileListing();
    // In the defaults listing each part names each setting once, so the same name in another part
    // is no problem. Occurrence 3 is the line of group 3, and its copy lands in the same part,
    // which makes it a true repeat.
    const struct
    {
        std::string text;
        int16_t code;
    } cases[] = {
        {withLineRepeated(file, "VT_RATIO = ", 0), kRepeatedSystemParam},
        {withLineRepeated(file, "Z1_PH_REACH = ", 2), kRepeatedGroupParam},
        {withLineRepeated(defaults.listing.listingText(), "VT_RATIO = ", 3), kRepeatedSystemParam},
        {withLineRepeated(defaults.listing.listingText(), "Z1_PH_REACH = ", 3),
         kRepeatedGroupParam},
    };
    for (const auto& c : cases) {
        Reopened t(c.text);
        EXPECT_EQ(t.nameCodes(), std::vector<int16_t>{});
        // The loop below would pass on an empty list, so an unreported repeat has to be caught
        // here.
        ASSERT_FALSE(t.valueCodes().empty());
        for (int16_t code : t.valueCodes())
            EXPECT_EQ(code, c.code);
    }
}

TEST(ListingFileCommands, ARefusedOpenChangesNothing)
{
    const auto dir = test::testFolder("dandrix_refused");
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.txt").string();
    // The unknown name gives the accepted listing a recorded problem, so the later comparison has
    // something that could be lost.
    common::writeFileAtomically(good, "ACTIVE_GROUP = 1\r\nNO_SUCH = 1\r\nEND\r\n");
    std::string longFile;
    for (int i = 0; i < 3500; ++i)
        longFile += "// line\r\n";
    std::string crowdedLine;
    // Few lines but 40000 statements, so this file is refused for a different reason than the one
    // with too many lines.
    for (int i = 0; i < 40000; ++i)
        crowdedLine += "X = 1; ";
    const struct
    {
        const char* name;
        std::string text;
    } refused[] = {{"long.txt", longFile}, {"crowded.txt", "ACTIVE_GROUP = 1\r\n" + crowdedLine}};

    for (const auto& r : refused) {
        const std::string path = (dir / r.name).string();
        common::writeFileAtomically(path, r.text);
        Listing t;
        t.built->dialogs.answerOpen(good);
        ASSERT_TRUE(t.listing.FileOpen_Click().read);
        // Both are copies taken after the good open; the refused open must leave lines, names,
        // counts and lists equal to them.
        const auto lines = t.model().TextLines;
        const CheckingState kept = t.state;
        t.built->dialogs.answerOpen(path);
        EXPECT_FALSE(t.listing.FileOpen_Click().read) << r.name;
        EXPECT_EQ(t.state.TextFileName, good);
        EXPECT_EQ(t.slot().fullName, good);
        EXPECT_EQ(t.slot().displayName, "good.txt");
        EXPECT_EQ(t.model().TextLines, lines);
        EXPECT_EQ(t.model().TextLineCount, 2);
        EXPECT_EQ(t.state.NameProblemCount, kept.NameProblemCount);
        EXPECT_EQ(t.state.NameProblemList.size(), kept.NameProblemList.size());
        EXPECT_EQ(t.state.ValueProblemCount, kept.ValueProblemCount);
        EXPECT_EQ(t.state.ListingEndFound, kept.ListingEndFound);
    }
    std::filesystem::remove_all(dir);
}

TEST(MergeFile, LinesAndCount)
{
    // Either line end is accepted and written back as "\r\n". A last line without a break still
    // counts, while empty input has no lines at all.
    const auto m = parseMergeFile(bytesOf("one\r\ntwo\nthree"));
    EXPECT_EQ(m.lineCount, 3);
    EXPECT_EQ(m.text, "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(parseMergeFile(bytesOf("")).lineCount, 0);
}

} // namespace
} // namespace dandrix::checking
