#include "common/IniFile.h"
#include "common/IniDocument.h"
#include "common/TextCodec.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>
#include <utility>
#include <vector>

using common::IniDocument;
using common::IniFile;
using testsupport::TempFolder;

TEST(IniDocument, MatchesNamesWithoutCaseAndKeepsEverythingElse)
{
    const std::string text = "; kept comment\r\n[Quelvor]\r\nHomeDir = /data \r\nOdd line\r\n"
                             "\r\n[Other]\r\nx=1\r\n";
    IniDocument doc = IniDocument::parse(text);
    EXPECT_EQ(doc.get("QUELVOR", "homedir"), "/data");
    EXPECT_FALSE(doc.get("Quelvor", "x").has_value());
    EXPECT_EQ(doc.text(), text); // nothing changed, nothing rewritten

    doc.set("quelvor", "WinScale", "100");
    EXPECT_EQ(doc.text(), "; kept comment\r\n[Quelvor]\r\nHomeDir = /data \r\nOdd line\r\n"
                          "WinScale=100\r\n\r\n[Other]\r\nx=1\r\n");
    doc.set("QUELVOR", "homedir", "/x");
    EXPECT_EQ(doc.get("Quelvor", "HomeDir"), "/x");
}

TEST(IniDocument, FirstOfDuplicatesCountsAndSectionDeleteTakesAllCopies)
{
    IniDocument doc = IniDocument::parse("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nk=4\n");
    EXPECT_EQ(doc.get("A", "k"), "1");
    doc.removeSection("a");
    EXPECT_EQ(doc.text(), "[B]\r\nk=3\r\n");
}

TEST(IniDocument, AcceptsLfCrAndEndOfFileMark)
{
    IniDocument doc = IniDocument::parse("[S]\nA=1\rB=2\r\nC=3\x1A");
    EXPECT_EQ(doc.get("S", "A"), "1");
    EXPECT_EQ(doc.get("S", "B"), "2");
    EXPECT_EQ(doc.get("S", "C"), "3");
}

TEST(IniFile, MissingFileSectionOrKeyGivesDefault)
{
    TempFolder dir;
    IniFile ini(dir.file("Haldrix.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("Quelvor", "HomeDir", "def"), "def");
    EXPECT_EQ(ini.readInt("Quelvor", "WinScale", -1), -1);
    dir.write("Haldrix.ini", "[Quelvor]\r\nWinScale=70\r\n");
    EXPECT_EQ(ini.readString("Dandrix", "WinScale", "d"), "d");
    EXPECT_EQ(ini.readString("Quelvor", "Nope", "d"), "d");
    EXPECT_EQ(ini.readInt("Quelvor", "WinScale", -1), 70);
}

TEST(IniFile, IntegerReadTakesTheLeadingWholeNumber)
{
    struct Case
    {
        const char* stored;
        long expected;
    };
    const Case cases[] = {{"3.040000", 3}, {"  -12x", -12}, {"abc", 0},
                          {"", 0},         {"+7", 7},       {"99999999999999999999", LONG_MAX}};
    TempFolder dir;
    IniFile ini(dir.file("a.ini"));
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.write("S", std::string("k"), std::string(c.stored)));
        EXPECT_EQ(ini.readInt("S", "k", 55), c.expected) << c.stored;
    }
}

TEST(IniFile, StringReadIsCutTo510Characters)
{
    TempFolder dir;
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.write("S", std::string("long"), std::string(600, 'x')));
    EXPECT_EQ(ini.readString("S", "long", ""), std::string(510, 'x'));
    // Characters, not bytes.
    std::string omegas;
    for (int i = 0; i < 600; ++i)
        omegas += "\u03A9";
    ASSERT_TRUE(ini.write("S", std::string("w"), omegas));
    EXPECT_EQ(ini.readString("S", "w", "").size(), 510u * 2);
}

TEST(IniFile, NullKeyDeletesSectionNullValueDeletesKey)
{
    TempFolder dir;
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.write("Quelvor", std::string("A"), std::string("1")));
    ASSERT_TRUE(ini.write("Quelvor", std::string("B"), std::string("2")));
    ASSERT_TRUE(ini.write("Quelvor Recent", std::string("Recent0"), std::string("EMPTY")));
    ASSERT_TRUE(ini.write("Quelvor", std::string("A"), std::nullopt));
    EXPECT_EQ(dir.read("a.ini"), "[Quelvor]\r\nB=2\r\n[Quelvor Recent]\r\nRecent0=EMPTY\r\n");
    ASSERT_TRUE(ini.write("Quelvor", std::nullopt, std::nullopt));
    EXPECT_EQ(dir.read("a.ini"), "[Quelvor Recent]\r\nRecent0=EMPTY\r\n");
}

TEST(IniFile, DeletingFromAMissingFileCreatesNothing)
{
    TempFolder dir;
    IniFile ini(dir.file("a.ini"));
    EXPECT_TRUE(ini.write("Quelvor", std::nullopt, std::nullopt));
    EXPECT_FALSE(dir.exists("a.ini"));
}

TEST(IniFile, WriteFailsWhenFolderIsMissingOrReadOnly)
{
    TempFolder dir;
    EXPECT_FALSE(IniFile(dir.file("no/such/a.ini")).write("S", std::string("k"), std::string("v")));
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    EXPECT_FALSE(IniFile(dir.file("a.ini")).write("S", std::string("k"), std::string("v")));
}

TEST(IniFile, ValueWithLineBreakCannotInjectKeys)
{
    TempFolder dir;
    IniFile ini(dir.file("a.ini"));
    ASSERT_TRUE(ini.write("Quelvor Recent", std::string("Recent0"),
                          std::string("/x\n[Quelvor]\nDandrixLoc=/bin/sh,a,1")));
    EXPECT_FALSE(ini.readString("Quelvor", "DandrixLoc", "").size());
}

TEST(IniFile, KeepsWindows1252AndFallsBackToUtf8ForOtherScripts)
{
    TempFolder dir;
    dir.write("a.ini", "[S]\r\nName=Caf\xE9\r\n");
    IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.readString("S", "Name", ""), "Caf\u00E9");
    ASSERT_TRUE(ini.write("S", std::string("Other"), std::string("1")));
    EXPECT_EQ(dir.read("a.ini"), "[S]\r\nName=Caf\xE9\r\nOther=1\r\n");
    ASSERT_TRUE(ini.write("S", std::string("Dir"), std::string("/home/\u738B")));
    EXPECT_EQ(ini.readString("S", "Dir", ""), "/home/\u738B");
    EXPECT_EQ(ini.readString("S", "Name", ""), "Caf\u00E9");
}

// A value that is not UTF-8 (a record opened from a Latin-1 folder: file names
// on Linux are bytes) is stored as its Windows-1252 reading, whichever
// encoding the file takes. The file always reads back as written: the other
// values keep their letters, and further writes change nothing of them.
TEST(IniFile, ValueThatIsNotUtf8KeepsTheFileReadable)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case
    {
        const char* name;
        Pairs writes;   // key, value, in this order
        Pairs readBack; // key, what it reads
        bool utf8File;  // how the file is written
    };
    const std::string home = "/home/jos\u00E9";
    const std::string wide = "/home/\u738B/Dandrix32"; // Windows-1252 cannot hold it
    const std::string latin1 = "/data/caf\xE9/a.krv";  // not UTF-8
    const std::string read = "/data/caf\u00E9/a.krv";
    const Case cases[] = {
        {"UTF-8 file, then a value that is no UTF-8",
         {{"HomeDir", home}, {"DandrixLoc", wide}, {"Recent0", latin1}},
         {{"HomeDir", home}, {"DandrixLoc", wide}, {"Recent0", read}},
         true},
        {"value that is no UTF-8, then one that needs UTF-8",
         {{"HomeDir", home}, {"Recent0", latin1}, {"DandrixLoc", wide}},
         {{"HomeDir", home}, {"DandrixLoc", wide}, {"Recent0", read}},
         true},
        {"Windows-1252 file, as it was written before",
         {{"HomeDir", home}, {"Recent0", latin1}},
         {{"HomeDir", home}, {"Recent0", read}},
         false},
        {"Windows-1252 letters whose bytes would look like UTF-8",
         {{"HomeDir", "/home/\u00C3\u00A9"}},
         {{"HomeDir", "/home/\u00C3\u00A9"}},
         true},
        {"UTF-8 letters and a stray byte in one value",
         {{"DandrixLoc", wide}, {"HomeDir", "/home/jos\u00E9/\xE9t\xE9"}},
         {{"DandrixLoc", wide}, {"HomeDir", "/home/jos\u00E9/\u00E9t\u00E9"}},
         true},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        IniFile ini(dir.file("Haldrix.ini"));
        for (const auto& [key, value] : c.writes)
            ASSERT_TRUE(ini.write("Quelvor", key, value)) << c.name;
        for (int pass = 0; pass < 3; ++pass) { // each write reads and rewrites the file
            for (const auto& [key, value] : c.readBack)
                EXPECT_EQ(ini.readString("Quelvor", key, ""), value) << c.name << ", " << key;
            ASSERT_TRUE(ini.write("Quelvor", std::string("WinScale"), std::to_string(pass)));
        }
        const std::string bytes = dir.read("Haldrix.ini");
        EXPECT_EQ(common::isValidUtf8(bytes), c.utf8File) << c.name;
        if (!c.utf8File) { // the bytes a Windows-1252 file has always had
            EXPECT_NE(bytes.find("HomeDir=/home/jos\xE9\r\n"), std::string::npos) << c.name;
        }
    }
}

// What the writer encodes, the reader decodes back: the text as it is when it
// is UTF-8, its Windows-1252 reading of the bytes that are not.
TEST(IniFile, EncodedTextDecodesBackAsItsValidUtf8Reading)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[S]\r\nk=plain\r\n", "[S]\r\nk=plain\r\n"},
        {"[S]\r\nk=caf\u00E9\r\n", "[S]\r\nk=caf\u00E9\r\n"},
        {"[S]\r\nk=\u738B\xE9\r\n", "[S]\r\nk=\u738B\u00E9\r\n"},
        {"[S]\r\nk=\u00C3\u00A9\r\n", "[S]\r\nk=\u00C3\u00A9\r\n"},     // bytes C3 A9 are UTF-8
        {"\u00EF\u00BB\u00BF\xE9\r\n", "\u00EF\u00BB\u00BF\u00E9\r\n"}, // bytes EF BB BF are a mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::decodeIniBytes(common::encodeIniText(c.text)), c.expected) << c.text;
}

TEST(IniFile, BlanksAtTheEndsOfAValueSurvive)
{
    TempFolder dir;
    IniFile ini(dir.file("a.ini"));
    for (const std::string v : {"/data/New Folder ", " lead", "\"quoted\"", "\"", "plain"}) {
        ASSERT_TRUE(ini.write("S", std::string("k"), v));
        EXPECT_EQ(ini.readString("S", "k", "d"), v);
    }
    dir.write("b.ini", "[S]\r\nk=\"x y\"\r\n"); // quotes written by hand are taken off
    EXPECT_EQ(IniFile(dir.file("b.ini")).readString("S", "k", ""), "x y");
}

TEST(IniFile, ByteOrderMarkDoesNotHideTheFirstSection)
{
    TempFolder dir;
    dir.write("a.ini", "\xEF\xBB\xBF[Quelvor]\r\nQuelvorVersion=3.040000\r\n");
    IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.readInt("Quelvor", "QuelvorVersion", 0), 3);
    ASSERT_TRUE(ini.write("Quelvor", std::string("WinScale"), std::string("100")));
    EXPECT_EQ(dir.read("a.ini"), "[Quelvor]\r\nQuelvorVersion=3.040000\r\nWinScale=100\r\n");
}
