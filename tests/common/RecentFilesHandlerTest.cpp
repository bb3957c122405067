#include "common/RecentFilesHandler.h"
#include "common/ModUtilLib.h"
#include "common/ScriptedDialogService.h"
#include "common/UtilLib.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace common;
using testsupport::TempFolder;

namespace {
struct FakeMenu : RecentFilesMenuView
{
    struct Item
    {
        std::string caption;
        bool enabled = false, visible = false;
    };
    std::map<int, Item> items;
    bool separator = false;
    void setRecentItem(int i, const std::string& c, bool e, bool v) override
    {
        items[i] = {c, e, v};
    }
    void setRecentSeparatorVisible(bool v) override { separator = v; }
};

struct RecentFilesTest : ::testing::Test
{
    TempFolder dir;
    ScriptedDialogService dialogs{"Quelvor32"};
    std::vector<std::string> emptyWrites;
    RecentFilesHandler list{dialogs, dir.file("Haldrix.ini"),
                            RecentFilesHandler::Splitter::SplitFilePath,
                            [this](const auto& key, const auto&, const std::string& section) {
                                emptyWrites.push_back(section + "/" + *key);
                            }};
    FakeMenu menu;
    IniFile ini{dir.file("Haldrix.ini")};
};
} // namespace

TEST_F(RecentFilesTest, AddPutsNewFilesFirstAndSavesTheList)
{
    dir.write("Haldrix.ini", "");
    list.Load_Recent_Files("Quelvor Recent");
    list.Add_To_Recent_Files(menu, R"(C:\records\line4.krv)", "Quelvor Recent", 1);
    list.Add_To_Recent_Files(menu, "/rec/b.cfg", "Quelvor Recent", 3);
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent0", ""), "/rec/b.cfg,b.cfg,3");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent1", ""),
              R"(C:\records\line4.krv,line4.krv,1)");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent2", ""), ",,0");
    EXPECT_EQ(menu.items[0].caption, "b.cfg");
    EXPECT_TRUE(menu.items[1].visible);
    EXPECT_EQ(menu.items[2].caption, "EMPTY");
    EXPECT_FALSE(menu.items[2].visible);
    EXPECT_TRUE(menu.separator);
}

TEST_F(RecentFilesTest, SameFileInOtherCaseChangesNothing)
{
    dir.write("Haldrix.ini", "");
    list.Add_To_Recent_Files(menu, "/Rec/A.osc", "Quelvor Recent", 5);
    list.Add_To_Recent_Files(menu, "/rec/b.osc", "Quelvor Recent", 5);
    const std::string before = dir.read("Haldrix.ini");
    list.Add_To_Recent_Files(menu, "/REC/a.OSC", "Quelvor Recent", 5);
    EXPECT_EQ(dir.read("Haldrix.ini"), before);
    EXPECT_EQ(list.RecentFiles[0].fullPath, "/rec/b.osc");
}

// One file reached by two spellings of its path is one entry, under the
// tidy path.
TEST_F(RecentFilesTest, OtherSpellingsOfAPathChangeNothing)
{
    dir.write("Haldrix.ini", "");
    list.Add_To_Recent_Files(menu, "/rec/a/../ct/r.cfg", "Quelvor Recent", 3);
    list.Add_To_Recent_Files(menu, "/rec/x/../ct/./r.cfg", "Quelvor Recent", 3);
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent0", ""), "/rec/ct/r.cfg,r.cfg,3");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent1", ""), ",,0");
}

TEST_F(RecentFilesTest, EleventhFilePushesTheOldestOut)
{
    dir.write("Haldrix.ini", "");
    for (int i = 0; i < 11; ++i)
        list.Add_To_Recent_Files(menu, "/r/f" + std::to_string(i) + ".krv", "Quelvor Recent", 1);
    EXPECT_EQ(list.RecentFiles[0].fullPath, "/r/f10.krv");
    EXPECT_EQ(list.RecentFiles[9].fullPath, "/r/f1.krv");
    EXPECT_EQ(list.RecentFiles[10].fullPath, "/r/f0.krv"); // the spare slot
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent9", ""), "/r/f1.krv,f1.krv,1");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent10", "none"), "none");
}

TEST_F(RecentFilesTest, LoadMarksUnusableKeysEmpty)
{
    dir.write("Haldrix.ini", "[Quelvor Recent]\r\nRecent0=/a/x.krv,x.krv,1\r\n"
                             "Recent1=/a/y,z.krv,y.krv,1\r\nRecent2=,,0\r\nRecent3=garbage\r\n"
                             "Recent4=/a/s.osc,s.osc,0\r\nRecent5=/a/t.osc,t.osc,x\r\n");
    list.Load_Recent_Files("Quelvor Recent");
    list.Update_Recent_Files_Menu(menu);
    EXPECT_EQ(list.RecentFiles[0].fullPath, "/a/x.krv");
    EXPECT_EQ(list.RecentFiles[1].fullPath, "/a/y,z.krv"); // a comma in the path
    EXPECT_EQ(list.RecentFiles[1].fileName, "y.krv");
    EXPECT_EQ(list.RecentFiles[1].fileKind, 1);
    EXPECT_EQ(list.RecentFiles[4].fullPath, "/a/s.osc"); // read, but hidden
    EXPECT_FALSE(menu.items[4].visible);
    EXPECT_EQ(list.RecentFiles[5].fileKind, 0);
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent1", ""), "/a/y,z.krv,y.krv,1");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent2", ""), ",,0");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent3", ""), "EMPTY");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent9", ""), "EMPTY");
    EXPECT_TRUE(emptyWrites.empty());
}

TEST_F(RecentFilesTest, MissingSectionShowsNothing)
{
    dir.write("Haldrix.ini", "[Quelvor]\r\nWinScale=100\r\n");
    list.Load_Recent_Files("Quelvor Recent");
    list.Update_Recent_Files_Menu(menu);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ini.readString("Quelvor Recent", "Recent" + std::to_string(i), ""), "EMPTY");
        EXPECT_FALSE(menu.items[i].visible);
    }
    EXPECT_FALSE(menu.separator);
}

TEST_F(RecentFilesTest, MissingFileGoesThroughTheProgramsWriter)
{
    list.Load_Recent_Files("Tembrak Recent");
    ASSERT_EQ(emptyWrites.size(), 10u);
    EXPECT_EQ(emptyWrites[0], "Tembrak Recent/Recent0");
}

TEST_F(RecentFilesTest, SaveStopsAtTheFirstFailedWrite)
{
    RecentFilesHandler broken(dialogs, dir.file("none/Haldrix.ini"),
                              RecentFilesHandler::Splitter::SplitPathParts, nullptr);
    broken.Add_To_Recent_Files(menu, "/x/file.pl", "Tembrak Recent", 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "There was an error saving the window position information for Tembrak Recent");
    EXPECT_EQ(menu.items[0].caption, "file.pl"); // the list and menu are updated all the same
}

// In a program folder the user may not write, each program's list tells
// every failed save in its own words: Quelvor32's and Tembrak32's with the
// program's title, Dandrix32's (written with Write_Ini_String) as a
// "Warning" naming the file. During a start-up a message told already is
// not told again.
TEST_F(RecentFilesTest, ProgramsListTellsEachFailedSaveInItsOwnWords)
{
    const std::string path = dir.file("none/Haldrix.ini");
    ModUtilLib quelvor(dialogs, path);
    UtilLib util(dialogs, path);
    const std::string text = "There was an error saving the window position information for ";
    struct Case
    {
        const char* section;
        std::function<RecentFilesHandler()> make;
        WriteFailureTeller& teller;
        std::string title, text;
    };
    const Case cases[] = {
        {"Quelvor Recent", [&] { return RecentFilesHandler::forQuelvor(dialogs, quelvor); },
         quelvor.writeFailures(), dialogs.programTitle(), text + "Quelvor Recent"},
        {"Tembrak Recent",
         [&] {
             return RecentFilesHandler::forUtilLib(dialogs, util,
                                                   RecentFilesHandler::SaveFailure::ProgramTitle);
         },
         util.writeFailures(), dialogs.programTitle(), text + "Tembrak Recent"},
        {"Dandrix Recent",
         [&] {
             return RecentFilesHandler::forUtilLib(dialogs, util,
                                                   RecentFilesHandler::SaveFailure::UtilLibWarning);
         },
         util.writeFailures(), "Warning", text + "Dandrix Recent to the file " + path + "."},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        RecentFilesHandler list = c.make();
        {
            const StartUpWarnings startUp(c.teller);
            list.Add_To_Recent_Files(menu, "/x/a.krv", c.section, 1);
            list.Add_To_Recent_Files(menu, "/x/b.krv", c.section, 1);
        }
        list.Add_To_Recent_Files(menu, "/x/c.krv", c.section, 1);
        list.Add_To_Recent_Files(menu, "/x/d.krv", c.section, 1);
        ASSERT_EQ(dialogs.messageTexts(), (std::vector<std::string>(3, c.text))) << c.section;
        EXPECT_EQ(dialogs.last().message.title, c.title) << c.section;
        EXPECT_EQ(dialogs.last().message.icon, Icon::Exclamation) << c.section;
        EXPECT_EQ(list.RecentFiles[0].fileName, "d.krv"); // the list goes on in memory
    }
}

TEST_F(RecentFilesTest, RemoveMovesTheSpareUp)
{
    dir.write("Haldrix.ini", "");
    for (int i = 0; i < 11; ++i)
        list.Add_To_Recent_Files(menu, "/r/f" + std::to_string(i) + ".bin", "Dandrix Recent", 1);
    list.Remove_Recent_File(menu, 2);
    EXPECT_EQ(list.RecentFiles[2].fullPath, "/r/f7.bin");
    EXPECT_EQ(list.RecentFiles[8].fullPath, "/r/f1.bin");
    EXPECT_EQ(list.RecentFiles[9].fileKind, 0); // the cleared spare moved up
    EXPECT_EQ(list.RecentFiles[10].fileKind, 0);
}

TEST_F(RecentFilesTest, ProgramsUseTheirOwnSplitterAndWriter)
{
    UtilLib util(dialogs, dir.file("Haldrix.ini"));
    auto tembrak = RecentFilesHandler::forUtilLib(dialogs, util,
                                                  RecentFilesHandler::SaveFailure::ProgramTitle);
    tembrak.Load_Recent_Files("Tembrak Recent"); // no file yet: the first key creates it
    EXPECT_EQ(ini.readString("Tembrak Recent", "Recent0", "x"), "");
    EXPECT_EQ(ini.readString("Tembrak Recent", "Recent1", ""), "EMPTY");
    tembrak.Add_To_Recent_Files(menu, "/l/unit.c", "Tembrak Recent", 2);
    EXPECT_EQ(tembrak.RecentFiles[0].fileName, "unit.c"); // one-letter extension: the name on disk

    ModUtilLib quelvor(dialogs, dir.file("Haldrix.ini"));
    auto q = RecentFilesHandler::forQuelvor(dialogs, quelvor);
    q.Add_To_Recent_Files(menu, R"(C:\data\rec.01.krv)", "Quelvor Recent", 1);
    EXPECT_EQ(q.RecentFiles[0].fileName, "rec.01.krv");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(RecentFilesTest, AccentedLettersCompareWithoutCaseAndNoWriterWritesSilently)
{
    RecentFilesHandler plain(dialogs, dir.file("Haldrix.ini"),
                             RecentFilesHandler::Splitter::SplitFilePath, nullptr);
    plain.Load_Recent_Files("Quelvor Recent"); // no file: empty keys without a writer
    EXPECT_TRUE(ini.exists());
    plain.Add_To_Recent_Files(menu, "/Daten/\u00DCber.krv", "Quelvor Recent", 1);
    plain.Add_To_Recent_Files(menu, "/daten/\u00FCber.KRV", "Quelvor Recent", 1);
    EXPECT_EQ(plain.RecentFiles[1].fileKind, 0); // the second is the same file
}

TEST_F(RecentFilesTest, PathsWithCommasRoundTripThroughSaveAndLoad)
{
    struct Case
    {
        RecentFilesHandler::Splitter splitter;
        std::string path, fileName, stored;
    };
    using S = RecentFilesHandler::Splitter;
    const Case cases[] = {
        {S::SplitFilePath, "/rec/Line 4, Bay 2/f.krv", "f.krv", "/rec/Line 4, Bay 2/f.krv,f.krv,1"},
        {S::SplitFilePath, R"(C:\rec\Fault, 3.krv)", "Fault, 3.krv",
         R"(C:\rec\Fault, 3.krv,Fault, 3.krv,1)"},
        {S::SplitFilePath, "/r/a,a/a,a.cfg", "a,a.cfg", "/r/a,a/a,a.cfg,a,a.cfg,1"},
        {S::SplitFilePath, "/r/x,,y.dat", "x,,y.dat", "/r/x,,y.dat,x,,y.dat,1"},
        {S::SplitFilePath, "a,b.krv", "a,b.krv", "a,b.krv,a,b.krv,1"}, // no folder
        {S::SplitPathParts, "/l/unit, 2.c", "unit, 2.c", "/l/unit, 2.c,unit, 2.c,1"},
        {S::SplitPathParts, "/l,m/unit.pl", "unit.pl", "/l,m/unit.pl,unit.pl,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dir.write("Haldrix.ini", "");
        RecentFilesHandler saving(dialogs, dir.file("Haldrix.ini"), c.splitter, nullptr);
        saving.Add_To_Recent_Files(menu, c.path, "Dandrix Recent", 1);
        EXPECT_EQ(ini.readString("Dandrix Recent", "Recent0", ""), c.stored);

        RecentFilesHandler loading(dialogs, dir.file("Haldrix.ini"), c.splitter, nullptr);
        loading.Load_Recent_Files("Dandrix Recent");
        loading.Update_Recent_Files_Menu(menu);
        EXPECT_EQ(loading.RecentFiles[0].fullPath, c.path);
        EXPECT_EQ(loading.RecentFiles[0].fileName, c.fileName);
        EXPECT_EQ(loading.RecentFiles[0].fileKind, 1);
        EXPECT_EQ(menu.items[0].caption, c.fileName);
        EXPECT_TRUE(menu.items[0].visible);
        EXPECT_EQ(loading.RecentFiles[1].fileKind, 0);
        EXPECT_EQ(ini.readString("Dandrix Recent", "Recent0", ""), c.stored); // not rewritten
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// A path of any bytes reopens from the list of the next run, and reads as
// text in the menu: its value stays the text every reader of the list knows,
// and the bytes the text cannot give back are kept beside it.
TEST_F(RecentFilesTest, PathsOfAnyBytesRoundTripAndShowAsText)
{
    struct Case
    {
        std::string path, caption, stored, exact; // exact: "" when none is kept
    };
    const Case cases[] = {
        {"/r/good\xE9name.krv", "good\u00E9name.krv", "/r/good\u00E9name.krv,good\u00E9name.krv,1",
         "/r/good%E9name.krv"},
        {"/r/caf\u00E9.krv", "caf\u00E9.krv", "/r/caf\u00E9.krv,caf\u00E9.krv,1", ""},
        {"/r/\xC3\xA9\xE9.krv", "\u00E9\u00E9.krv", "/r/\u00E9\u00E9.krv,\u00E9\u00E9.krv,1",
         "/r/%C3%A9%E9.krv"},
        {"/r/100%\x81/a\nb,c.krv", "a b,c.krv", "/r/100%\u0081/a b,c.krv,a b,c.krv,1",
         "/r/100%25%81/a%0Ab,c.krv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exact.empty() ? c.path : c.exact);
        dir.write("Haldrix.ini", "");
        for (const auto splitter : {RecentFilesHandler::Splitter::SplitFilePath,
                                    RecentFilesHandler::Splitter::SplitPathParts}) {
            RecentFilesHandler saving(dialogs, dir.file("Haldrix.ini"), splitter, nullptr);
            saving.Add_To_Recent_Files(menu, c.path, "Quelvor Recent", 1);
            EXPECT_EQ(menu.items[0].caption, c.caption);
            EXPECT_EQ(ini.readString("Quelvor Recent", "Recent0", ""), c.stored);
            EXPECT_EQ(ini.readString("Quelvor Recent", "Recent0Bytes", ""), c.exact);

            RecentFilesHandler loading(dialogs, dir.file("Haldrix.ini"), splitter, nullptr);
            loading.Load_Recent_Files("Quelvor Recent");
            loading.Update_Recent_Files_Menu(menu);
            EXPECT_EQ(loading.RecentFiles[0].fullPath, c.path);
            EXPECT_EQ(menu.items[0].caption, c.caption);
            // Opened again, it is the same file.
            loading.Add_To_Recent_Files(menu, c.path, "Quelvor Recent", 1);
            EXPECT_EQ(loading.RecentFiles[1].fileKind, 0);
        }
    }

    // The kept bytes follow their entry down the list, and a value that a
    // program knowing nothing of them wrote since is read as it stands.
    dir.write("Haldrix.ini", "");
    RecentFilesHandler saving(dialogs, dir.file("Haldrix.ini"),
                              RecentFilesHandler::Splitter::SplitFilePath, nullptr);
    saving.Add_To_Recent_Files(menu, "/r/a\xE9.krv", "Quelvor Recent", 1);
    saving.Add_To_Recent_Files(menu, "/r/b.krv", "Quelvor Recent", 1);
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent0Bytes", "none"), "none");
    EXPECT_EQ(ini.readString("Quelvor Recent", "Recent1Bytes", ""), "/r/a%E9.krv");
    ini.write("Quelvor Recent", "Recent1", "/r/c.krv,c.krv,1");
    RecentFilesHandler loading(dialogs, dir.file("Haldrix.ini"),
                               RecentFilesHandler::Splitter::SplitFilePath, nullptr);
    loading.Load_Recent_Files("Quelvor Recent");
    EXPECT_EQ(loading.RecentFiles[0].fullPath, "/r/b.krv");
    EXPECT_EQ(loading.RecentFiles[1].fullPath, "/r/c.krv");
    EXPECT_TRUE(dialogs.shown().empty());
}
