/*
 * Checks what happens to the ini file, the home folder and the command line when the program
 * starts. The configuration tests write an ini file into a temporary folder, or leave it out, run
 * checkStartUpConfiguration on it, and then compare the returned settings, the file afterwards and
 * the dialogs shown. The check also makes the home folder the current one, which is state of the
 * whole process, so the fixture puts the old folder back after a test. The command line test
 * relies on the same fact: file names are resolved against the folder the program was started in,
 * handed over separately, and not against the current one.
 */
#include "quelvor/display/StartUp.h"
#include "common/IniFile.h"
#include "common/ScriptedDialogService.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quelvor::display;
using testsupport::TempFolder;

namespace {
// The current folder is noted when the fixture is built, before a test can change it. TearDown
// runs before the members are destroyed, so the process has left the temporary folder by the time
// that object goes.
struct StartUp : ::testing::Test
{
    TempFolder folder;
    common::ScriptedDialogService dialogs{"Quelvor32"};
    std::filesystem::path before = std::filesystem::current_path();
    void TearDown() override { std::filesystem::current_path(before); }
    std::string ini() const { return folder.read("Haldrix.ini"); }
};
} // namespace

// No ini file exists yet. The whole text is compared, so the order of the keys and their CR LF
// ends count as well as the values.
TEST_F(StartUp, FirstRunWritesTheDefaults)
{
    common::ModUtilLib config(dialogs, folder.file("Haldrix.ini"));
    const auto result = checkStartUpConfiguration(config, 3.04f, 2, folder.path());
    EXPECT_EQ(result.HomeDirectory, folder.path());
    EXPECT_FALSE(result.ShowHSLogicTraces);
    EXPECT_EQ(ini(), "[Quelvor]\r\nRevision=2\r\nHSLogicTraces=FALSE\r\nHomeDir=" + folder.path() +
                         "\r\n");
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
    EXPECT_TRUE(dialogs.shown().empty());
}

// The stored 3.030000 differs from 3.04, so WinScale is gone and reads as its fallback, and
// HSLogicTraces falls back to false although the file said true. The recent files survive because
// they have a section of their own.
TEST_F(StartUp, AnotherVersionEmptiesTheSectionButKeepsRecentFiles)
{
    folder.write("Haldrix.ini", "[Quelvor]\r\nQuelvorVersion=3.030000\r\nWinScale=70\r\n"
                                "HSLogicTraces=true\r\n[Quelvor Recent]\r\nRecent0=EMPTY\r\n");
    common::ModUtilLib config(dialogs, folder.file("Haldrix.ini"));
    const auto result = checkStartUpConfiguration(config, 3.04f, 2, folder.path());
    EXPECT_FALSE(result.ShowHSLogicTraces);
    const common::IniFile file(folder.file("Haldrix.ini"));
    EXPECT_EQ(file.readString("Quelvor", "WinScale", "gone"), "gone");
    EXPECT_EQ(file.readString("Quelvor Recent", "Recent0", ""), "EMPTY");

    // The counterpart: with the version matching, the stored true is kept. 3.04f lies slightly
    // below 3.04 but still prints as 3.040000 with six decimals.
    folder.write("Haldrix.ini", "[Quelvor]\r\nQuelvorVersion=3.040000\r\nHSLogicTraces=true\r\n"
                                "Revision=2\r\nHomeDir=" +
                                    folder.path() + "\r\n");
    EXPECT_TRUE(checkStartUpConfiguration(config, 3.04f, 2, folder.path()).ShowHSLogicTraces);
}

TEST_F(StartUp, MissingHomeFolderIsReplacedWithAWarning)
{
    // The version matches here, so the section is not emptied and the bad HomeDir itself reaches
    // the check.
    folder.write("Haldrix.ini", "[Quelvor]\r\nQuelvorVersion=3.040000\r\nHomeDir=/no/such/dir\r\n");
    common::ModUtilLib config(dialogs, folder.file("Haldrix.ini"));
    const auto result = checkStartUpConfiguration(config, 3.04f, 5, folder.path());
    EXPECT_EQ(result.HomeDirectory, folder.path());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "The Home directory path in the Haldrix.ini file is invalid.  It has been changed to "
              "the directory where Quelvor was installed.");
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    EXPECT_EQ(common::IniFile(folder.file("Haldrix.ini")).readString("Quelvor", "HomeDir", ""),
              folder.path());
}

// A home folder whose name is no UTF-8 is kept whole beside HomeDir.
TEST_F(StartUp, AHomeFolderOfOtherBytesIsTheFolderKept)
{
    // The byte E9 followed by r is not valid UTF-8. HomeDir can only hold the readable spelling,
    // C3 A9, and no folder of that name is created, so the right result must come from
    // HomeDirBytes, where the byte is written as %E9.
    const std::string home = folder.file("dossi\xE9r");
    std::filesystem::create_directory(home);
    folder.write("Haldrix.ini", "[Quelvor]\r\nQuelvorVersion=3.040000\r\nRevision=5\r\nHomeDir=" +
                                    folder.file("dossi\xC3\xA9r") +
                                    "\r\nHomeDirBytes=" + folder.file("dossi%E9r") + "\r\n");
    common::ModUtilLib config(dialogs, folder.file("Haldrix.ini"));
    const auto result = checkStartUpConfiguration(config, 3.04f, 5, folder.path());
    EXPECT_EQ(result.HomeDirectory, home);
    EXPECT_EQ(std::filesystem::current_path(), home);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StartUp, CommandLineTokens)
{
    // The program was started in folder; by now the home folder is current.
    folder.write("a.krv", "x");
    folder.write("b.krv", "x");
    folder.write("c.krv", "x");
    folder.write("with blank.krv", "x");
    std::filesystem::create_directory(folder.file("sub"));
    const TempFolder home, elsewhere;
    elsewhere.write("d.krv", "x");
    home.write("h.krv", "x");
    // h.krv exists in the folder that is now current, so looking names up there would wrongly find
    // it.
    std::filesystem::current_path(home.path());
    struct Case
    {
        std::vector<std::string> arguments;
        std::string reference;
        std::string secondary;
    };
    // The slot follows the argument's position: a missing file or an empty argument leaves its own
    // slot empty and the second file does not move up. A third argument is ignored. Quotation
    // marks count as part of the name, so "a.krv" in quotes is not found.
    const Case cases[] = {
        {{"a.krv", "b.krv", "c.krv"}, folder.file("a.krv"), folder.file("b.krv")},
        {{"none.krv", "b.krv"}, "", folder.file("b.krv")},
        {{"with blank.krv"}, folder.file("with blank.krv"), ""}, // one argument is one token
        {{"\"a.krv\""}, "", ""},
        {{"", "a.krv"}, "", folder.file("a.krv")},
        {{}, "", ""},
        {{elsewhere.file("d.krv"), "./a.krv"}, elsewhere.file("d.krv"), folder.file("a.krv")},
        {{"h.krv"}, "", ""}, // in the home folder, not where the program was started
        // Tidied, so that the recent-files list holds one name per file.
        {{"sub/../a.krv", "./sub/.././b.krv"}, folder.file("a.krv"), folder.file("b.krv")},
    };
    for (const auto& c : cases) {
        const auto files = commandLineFiles(c.arguments, folder.path());
        EXPECT_EQ(files.reference, c.reference);
        EXPECT_EQ(files.secondary, c.secondary);
    }
}
