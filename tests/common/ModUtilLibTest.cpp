#include "common/ModUtilLib.h"
#include "common/ScriptedDialogService.h"

#include "support/FakeWindow.h"
#include "support/TempFolder.h"
#include "support/UnwritableIniPaths.h"

#include <gtest/gtest.h>

using namespace common;
using testsupport::FakeWindow;
using testsupport::TempFolder;

namespace {
struct FakeScale : ScaleTarget
{
    float scale = 1.0f;
    int checked = -99;
    void setWindowScale(float s) override { scale = s; }
    void checkPercentFullScreenItem(int index) override { checked = index; }
};

struct ModUtilLibTest : ::testing::Test
{
    TempFolder dir;
    ScriptedDialogService dialogs{"Quelvor32"};
    ModUtilLib lib{dialogs, dir.file("Haldrix.ini")};
    std::string ini() const { return dir.read("Haldrix.ini"); }
};
} // namespace

TEST_F(ModUtilLibTest, GetIniStringWritesEveryDefaultBack)
{
    EXPECT_EQ(lib.Get_Ini_String("HSLogicTraces", "FALSE"), "FALSE");
    EXPECT_EQ(ini(), "[Quelvor]\r\nHSLogicTraces=FALSE\r\n");
    dir.write("Haldrix.ini", "[Quelvor]\r\nHomeDir=\r\nRevision=2\r\n");
    EXPECT_EQ(lib.Get_Ini_String("HomeDir", "/prog"), "/prog"); // empty counts as missing
    EXPECT_EQ(lib.Get_Ini_String("Revision", "0"), "2");
    EXPECT_EQ(ini(), "[Quelvor]\r\nHomeDir=/prog\r\nRevision=2\r\n");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ModUtilLibTest, FailedWriteIsShownWithTheProgramTitle)
{
    ModUtilLib broken(dialogs, dir.file("missing/Haldrix.ini"));
    EXPECT_EQ(broken.Get_Ini_String("Revision", "0"), "0");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& m = dialogs.last().message;
    EXPECT_EQ(m.text, "There was an error saving the window position information for Quelvor");
    EXPECT_EQ(m.title, "Quelvor32");
    EXPECT_EQ(m.icon, Icon::Exclamation);
    EXPECT_EQ(m.buttons, Buttons::Ok);

    FakeWindow w;
    dialogs.clear();
    ModUtilLib nextRun(dialogs, dir.file("missing/Haldrix.ini"));
    nextRun.Save_Window_Position(w, quelvorkeys::ControlForm());
    EXPECT_EQ(dialogs.shown().size(), 1u); // stops at the first failed write
}

// A program folder the user may not write: its start-up shows the box once
// however many defaults it writes back, and every read gives its default;
// after the start-up (the windows' places at shutdown) each failed write is
// told, a place of five keys as one.
TEST(ModUtilLibUnwritable, StartUpTellsOnceThenEachFailedWriteIsTold)
{
    TempFolder dir;
    const std::string text =
        "There was an error saving the window position information for Quelvor";
    for (const auto& c : testsupport::unwritableIniPaths(dir)) {
        ScriptedDialogService dialogs{"Quelvor32"};
        ModUtilLib lib(dialogs, c.path);
        FakeWindow w;
        {
            const StartUpWarnings startUp(lib.writeFailures());
            EXPECT_EQ(lib.Get_Ini_String("QuelvorVersion", "0"), "0") << c.name;
            lib.Put_Ini_String(std::nullopt, std::nullopt, ModUtilLib::kSection);
            EXPECT_EQ(lib.Get_Ini_String("Revision", "2"), "2") << c.name;
            EXPECT_EQ(lib.Get_Ini_String("HomeDir", "/prog"), "/prog") << c.name;
            FakeScale scale;
            lib.Check_Ini_Version(w, quelvorkeys::ControlForm(), 3.04f);
            lib.Restore_Window_Position(w, quelvorkeys::ControlForm(), &scale);
            EXPECT_EQ(w.l, (15360 - 6000) / 2.0) << c.name; // centred
            lib.Put_Ini_String(std::string("Recent0"), std::string(), "Quelvor Recent");
            lib.Put_Ini_String(std::string("Recent1"), std::string(), "Quelvor Recent");
        }
        EXPECT_EQ(dialogs.messageTexts(), (std::vector<std::string>{text, text + " Recent"}))
            << c.name;
        dialogs.clear();
        lib.Put_Ini_String(std::string("WinScale"), std::string("100"), ModUtilLib::kSection);
        lib.Save_Window_Position(w, quelvorkeys::ControlForm());
        lib.Save_Window_Position(w, quelvorkeys::DataForm());
        EXPECT_EQ(dialogs.messageTexts(), (std::vector<std::string>{text, text, text})) << c.name;
    }
}

TEST_F(ModUtilLibTest, FirstRunCentresCreatesKeysAndTicksFullSize)
{
    FakeWindow w;
    FakeScale scale;
    const auto keys = quelvorkeys::ControlForm();
    lib.Check_Ini_Version(w, keys, 3.04f);
    lib.Restore_Window_Position(w, keys, &scale);
    EXPECT_EQ(w.l, (15360 - 6000) / 2.0);
    EXPECT_EQ(w.t, (11520 - 4000) / 4.0);
    EXPECT_EQ(ini(),
              "[Quelvor]\r\nQuelvorVersion=3.040000\r\nScreenMode=0\r\nWindowTop=1880\r\n"
              "WindowLeft=4680\r\nWindowHeight=4000\r\nWindowWidth=6000\r\nWinScale=100\r\n");
    EXPECT_FLOAT_EQ(scale.scale, 1.0f);
    EXPECT_EQ(scale.checked, 5);
    // A second run changes nothing.
    const std::string before = ini();
    lib.Check_Ini_Version(w, keys, 3.04f);
    EXPECT_EQ(ini(), before);
}

TEST_F(ModUtilLibTest, MaximisedWindowStoresOnlyItsState)
{
    FakeWindow w;
    const auto keys = quelvorkeys::FaultForm();
    lib.Save_Window_Position(w, keys);
    w.state = WindowState::Maximized;
    w.t = 1;
    lib.Save_Window_Position(w, keys);
    EXPECT_EQ(ini(), "[Quelvor]\r\nFaultScreenMode=2\r\nFaultWinTop=100\r\nFaultWinLeft=200\r\n"
                     "FaultWinHeight=4000\r\nFaultWinWidth=6000\r\n");
    FakeWindow next;
    lib.Restore_Window_Position(next, keys);
    EXPECT_EQ(next.state, WindowState::Maximized);
    EXPECT_EQ(next.t, 100); // untouched: a maximised window reads no position
}

TEST_F(ModUtilLibTest, FixedBorderRestoresPositionButNotSize)
{
    dir.write("Haldrix.ini", "[Quelvor]\r\nPrintScreenMode=0\r\nPrintWinTop=30000\r\n"
                             "PrintWinLeft=-500\r\nPrintWinHeight=900\r\nPrintWinWidth=800\r\n");
    FakeWindow fixed;
    fixed.sizable = false;
    EXPECT_TRUE(lib.Restore_Window_Position(fixed, quelvorkeys::Form1()));
    // Wholly below this screen (a place from a larger one): back at its top;
    // over its left edge: left there.
    EXPECT_EQ(fixed.t, 0);
    EXPECT_EQ(fixed.l, -500);
    EXPECT_EQ(fixed.h, 4000);
    FakeWindow sizable;
    lib.Restore_Window_Position(sizable, quelvorkeys::Form1());
    EXPECT_EQ(sizable.h, 900);
    EXPECT_EQ(sizable.w, 800);
}

TEST_F(ModUtilLibTest, ScaleMenuIndexFollowsWinScale)
{
    struct Case
    {
        const char* winScale;
        float scale;
        int index;
    };
    const Case cases[] = {{"50", 0.5f, 0},  {"70", 0.7f, 2}, {"90", 0.9f, 4},
                          {"100", 1.0f, 5}, {"", 1.0f, 5},   {"65", 1.0f, 5}};
    for (const auto& c : cases) {
        dir.write("Haldrix.ini",
                  std::string("[Quelvor]\r\nScreenMode=0\r\nWinScale=") + c.winScale + "\r\n");
        FakeWindow w;
        FakeScale s;
        lib.Restore_Window_Position(w, quelvorkeys::ControlForm(), &s);
        EXPECT_FLOAT_EQ(s.scale, c.scale) << c.winScale;
        EXPECT_EQ(s.checked, c.index) << c.winScale;
    }
}

TEST(SplitFilePath, SplitsAtLastSeparatorAndLastDotOfName)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {R"(C:\data\Fault 2024.05.03.CFG)", R"(C:\data\)", "Fault 2024.05.03", "CFG"},
        {R"(C:\data\rec.01.krv)", R"(C:\data\)", "rec.01", "krv"},
        {"/data/rec.01.krv", "/data/", "rec.01", "krv"},
        {R"(C:\data\rec.)", R"(C:\data\)", "rec", ""},
        {"/data/rec.01.", "/data/", "rec.01", ""},
        {"/home/u/a.b/x.cfg", "/home/u/a.b/", "x", "cfg"},
        {"rec.osc", "<kept>", "rec", "osc"},
        {"/data/noext", "/data/", "noext", ""},
        {"/rec.d/noext", "/rec.d/", "noext", ""}, // a folder's dot is no extension
        {"/data/file.c", "/data/", "file", "c"},
    };
    for (const auto& c : cases) {
        std::string folder = "<kept>", name, ext;
        ModUtilLib::Split_File_Path(c.path, folder, name, ext);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.extension) << c.path;
    }
}

TEST_F(ModUtilLibTest, UnknownOrMissingStateAndFailedFirstRun)
{
    dir.write("Haldrix.ini", "[Quelvor]\r\nADScreenMode=3\r\nADWinTop=5\r\n");
    FakeWindow w;
    lib.Restore_Window_Position(w, quelvorkeys::DataForm()); // unknown state: as designed
    EXPECT_EQ(w.t, 100);
    FakeWindow c;
    lib.Restore_Window_Position(c, quelvorkeys::TitleForm()); // no state stored: centred
    EXPECT_EQ(c.t, 1880);

    ModUtilLib broken(dialogs, dir.file("gone/Haldrix.ini"));
    FakeWindow first;
    broken.Check_Ini_Version(first, quelvorkeys::ControlForm(), 3.04f);
    EXPECT_EQ(dialogs.shown().size(), 1u); // the position and WinScale are skipped
}
