#include "common/UtilLib.h"
#include "common/ScriptedDialogService.h"

#include "support/FakeWindow.h"
#include "support/TempFolder.h"
#include "support/UnwritableIniPaths.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace common;
using testsupport::FakeWindow;
using testsupport::TempFolder;

TEST(UtilLib, AddBackslash)
{
    EXPECT_EQ(Add_Backslash("/data"), "/data/");
    EXPECT_EQ(Add_Backslash(R"(C:\)"), R"(C:\)");
    EXPECT_EQ(Add_Backslash("/data/"), "/data/");
    EXPECT_EQ(Add_Backslash(""), "/");
}

TEST(UtilLib, SplitPathParts)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {R"(C:\Relay\Set1.bin)", R"(C:\Relay\)", "Set1", "bin"},
        {"Set1.bin", "<f>", "Set1", "bin"},
        {R"(C:\a.b\x.y.z)", R"(C:\a.b\)", "x", "y.z"},
        {R"(C:\a\file.c)", R"(C:\a\)", "file", ""},
        {"", "<f>", "<n>", "<e>"},
    };
    for (const auto& c : cases) {
        std::string folder = "<f>", name = "<n>", ext = "<e>";
        Split_Path_Parts(c.path, folder, name, ext);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.extension) << c.path;
    }
}

TEST(UtilLib, ByteSwapsOnlyForKrv720)
{
    const std::pair<int16_t, int16_t> shorts[] = {
        {4660, 13330}, {1, 256}, {128, -32768}, {-1, -1}, {-256, 255}, {255, -256}, {-2, -257}};
    for (auto [in, out] : shorts) {
        EXPECT_EQ(Swap_Bytes_Integer(in, 1), out) << in;
        EXPECT_EQ(Swap_Bytes_Integer_In(in, 1), out) << in;
        EXPECT_EQ(Swap_Bytes_Integer(out, 1), in) << in;
        EXPECT_EQ(Swap_Bytes_Integer(in, 2), in);
    }
    const std::pair<int32_t, int32_t> longs[] = {
        {1, 16777216}, {256, 65536}, {-16777216, 255}, {128, INT32_MIN}, {-2, -16777217}};
    for (auto [in, out] : longs) {
        EXPECT_EQ(Swap_Bytes_Long(in, 1), out) << in;
        EXPECT_EQ(Swap_Bytes_Long(out, 1), in) << in;
        EXPECT_EQ(Swap_Bytes_Long(in, 2), in);
    }
}

TEST(UtilLib, LongBitsToSingle)
{
    EXPECT_EQ(Long_Bits_To_Single(0), 0.0f);
    EXPECT_EQ(Long_Bits_To_Single(0x3F800000), 1.0f);
    EXPECT_EQ(Long_Bits_To_Single(0x42C80000), 100.0f);
    EXPECT_EQ(Long_Bits_To_Single(static_cast<int32_t>(0xC0490FDBu)), -3.14159274f);
    EXPECT_EQ(Long_Bits_To_Single(0x3DCCCCCD), 0.1f);
    // Exponent field 0 is not a subnormal: 2^-127 (1 + fraction).
    const float minusTiny = Long_Bits_To_Single(INT32_MIN);
    EXPECT_EQ(minusTiny, -std::ldexp(1.0f, -127));
    EXPECT_TRUE(std::signbit(minusTiny));
    EXPECT_TRUE(std::isinf(Long_Bits_To_Single(0x7F800000)));
    // Every normal pattern decodes to the IEEE value.
    for (uint32_t bits : {0x00800000u, 0x7F7FFFFFu, 0x12345678u, 0xBF000001u})
        EXPECT_EQ(Long_Bits_To_Single(static_cast<int32_t>(bits)), std::bit_cast<float>(bits));
}

TEST(UtilLib, BitIsSet)
{
    EXPECT_TRUE(Bit_Is_Set(31, -1));
    EXPECT_FALSE(Bit_Is_Set(31, 2147483647));
    EXPECT_TRUE(Bit_Is_Set(0, 1));
    EXPECT_TRUE(Bit_Is_Set(11, 2048));
    EXPECT_FALSE(Bit_Is_Set(30, INT32_MIN));
    EXPECT_FALSE(Bit_Is_Set(-1, -1));
    EXPECT_FALSE(Bit_Is_Set(32, -1));
}

namespace {
struct UtilLibIni : ::testing::Test
{
    TempFolder dir;
    ScriptedDialogService dialogs{"Dandrix32"};
    UtilLib lib{dialogs, dir.file("Haldrix.ini")};
};
} // namespace

TEST_F(UtilLibIni, ReadIniIntegerTreatsZeroAsMissing)
{
    dir.write("Haldrix.ini", "[Dandrix]\r\nFreq=0\r\nOther=50\r\nBig=70000\r\n");
    EXPECT_EQ(lib.Read_Ini_Integer("Dandrix", "Freq", 60), 60);
    EXPECT_EQ(lib.Read_Ini_Integer("Dandrix", "Other", 60), 50);
    EXPECT_EQ(lib.Read_Ini_Integer("Dandrix", "Big", 60), 60);
    EXPECT_EQ(dir.read("Haldrix.ini"), "[Dandrix]\r\nFreq=60\r\nOther=50\r\nBig=70000\r\n");
}

TEST_F(UtilLibIni, ReadIniStringWritesDefaultForEmptyValue)
{
    dir.write("Haldrix.ini", "[Tembrak]\r\nHomeDir=\r\n");
    EXPECT_EQ(lib.Read_Ini_String("Tembrak", "HomeDir", "/prog"), "/prog");
    EXPECT_EQ(lib.Read_Ini_String("Tembrak", "HomeDir", "/other"), "/prog");
    EXPECT_EQ(dir.read("Haldrix.ini"), "[Tembrak]\r\nHomeDir=/prog\r\n");
}

TEST_F(UtilLibIni, WriteFailureWarnsWithThePath)
{
    UtilLib broken(dialogs, dir.file("gone/Haldrix.ini"));
    broken.Write_Ini_String(std::string("HomeDir"), std::string("/x"), "Tembrak");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().message.text,
              "There was an error saving the window position information for Tembrak to the file " +
                  dir.file("gone/Haldrix.ini") + ".");
    EXPECT_EQ(dialogs.last().message.title, "Warning");
    EXPECT_EQ(dialogs.last().message.icon, Icon::Exclamation);
}

// A program folder the user may not write: the start-up of Dandrix32 or
// Tembrak32 shows each box once however many defaults it writes back, and
// every read gives its default; after the start-up each failed write is told,
// a placement of five keys as one.
TEST(UtilLibUnwritable, StartUpTellsOnceThenEachFailedWriteIsTold)
{
    TempFolder dir;
    for (const auto& c : testsupport::unwritableIniPaths(dir)) {
        const std::string text =
            "There was an error saving the window position information for Tembrak to the file " +
            c.path + ".";
        ScriptedDialogService dialogs{"Tembrak32"};
        UtilLib lib(dialogs, c.path);
        FakeWindow w;
        {
            const StartUpWarnings startUp(lib.writeFailures());
            EXPECT_EQ(lib.Read_Ini_String("Tembrak", "TembrakVersion", "0"), "0") << c.name;
            lib.Write_Ini_String(std::nullopt, std::nullopt, "Tembrak");
            EXPECT_EQ(lib.Read_Ini_String("Tembrak", "HomeDir", "/prog"), "/prog") << c.name;
            EXPECT_EQ(lib.Read_Ini_Integer("Tembrak", "LineFrequency", 60), 60) << c.name;
            lib.Restore_Window_Placement("Tembrak", w, dandrixkeys::MainWindow());
            EXPECT_EQ(w.l, 4680) << c.name; // centred
        }
        EXPECT_EQ(dialogs.messageTexts(), std::vector<std::string>{text}) << c.name;
        EXPECT_EQ(dialogs.last().message.title, "Warning") << c.name;
        dialogs.clear();
        lib.Save_Window_Placement("Tembrak", w, dandrixkeys::MainWindow());
        lib.Write_Ini_String(std::string("HomeDir"), std::string("/prog"), "Tembrak");
        EXPECT_EQ(dialogs.messageTexts(), (std::vector<std::string>{text, text})) << c.name;
    }
}

TEST_F(UtilLibIni, RestoreWithoutStoredWidthCentresAndStores)
{
    FakeWindow w;
    const auto keys = dandrixkeys::MainWindow();
    EXPECT_FALSE(lib.Restore_Window_Placement("Dandrix", w, keys)); // placed by the program
    EXPECT_EQ(w.l, 4680);
    EXPECT_EQ(w.t, 1880);
    EXPECT_EQ(dir.read("Haldrix.ini"),
              "[Dandrix]\r\nMainScreenMode=0\r\nMainWindowTop=1880\r\nMainWindowLeft=4680\r\n"
              "MainWindowHeight=4000\r\nMainWindowWidth=6000\r\n");
}

// The place stored is applied as it stands on this screen (15360 x 11520
// twips), over an edge too; a window wholly off it in a direction (a place
// saved on a larger screen) comes back to 0 there, and a title bar above the
// top comes down to it.
TEST_F(UtilLibIni, RestoreKeepsAWindowOverAnEdgeAndBringsBackOneWhollyOff)
{
    struct Case
    {
        int top, left, height;
        double expectTop, expectLeft;
    };
    const Case cases[] = {
        {20000, 100, 3000, 0, 100},     // below the screen
        {11520, 100, 3000, 0, 100},     // just below it
        {10000, 100, 3000, 10000, 100}, // its lower part below: stays
        {-500, 100, 3000, 0, 100},      // its title bar above the top
        {-5000, 100, 3000, 0, 100},     // wholly above
        {100, 16000, 3000, 100, 0},     // right of the screen
        {100, 15360, 3000, 100, 0},     // just right of it
        {100, 12000, 3000, 100, 12000}, // its right part off: stays
        {100, -3000, 3000, 100, -3000}, // its left part off: stays
        {100, -6000, 3000, 100, 0},     // wholly left of the screen
        {-100, -100, 12000, 0, -100},   // taller than the screen
        {2000, 3000, 3000, 2000, 3000}, // on the screen: stays
    };
    const auto keys = dandrixkeys::Compare();
    for (const auto& c : cases) {
        dir.write("Haldrix.ini",
                  "[Dandrix]\r\nCompareScreenMode=0\r\nCompareWinTop=" + std::to_string(c.top) +
                      "\r\nCompareWinLeft=" + std::to_string(c.left) + "\r\nCompareWinHeight=" +
                      std::to_string(c.height) + "\r\nCompareWinWidth=6000\r\n");
        FakeWindow w;
        EXPECT_TRUE(lib.Restore_Window_Placement("Dandrix", w, keys));
        EXPECT_EQ(w.t, c.expectTop) << c.top << "," << c.left;
        EXPECT_EQ(w.l, c.expectLeft) << c.top << "," << c.left;
        EXPECT_EQ(w.h, c.height);
    }
}

TEST_F(UtilLibIni, MinimisedAndMaximisedApplyNoPosition)
{
    for (auto [stored, state] :
         {std::pair{"1", WindowState::Minimized}, std::pair{"2", WindowState::Maximized}}) {
        dir.write("Haldrix.ini", std::string("[Tembrak]\r\nScreenMode=") + stored +
                                     "\r\nWindowTop=5\r\nWindowWidth=900\r\n");
        FakeWindow w;
        lib.Restore_Window_Placement(
            "Tembrak", w, {"ScreenMode", "WindowTop", "WindowLeft", "WindowHeight", "WindowWidth"});
        EXPECT_EQ(w.state, state);
        EXPECT_EQ(w.t, 100);
        EXPECT_EQ(w.w, 6000);
    }
}

TEST_F(UtilLibIni, FixedBorderKeepsItsSizeAndFailedSaveWarnsOnce)
{
    dir.write("Haldrix.ini", "[Dandrix]\r\nPrintScreenMode=0\r\nPrintWinTop=10\r\n"
                             "PrintWinLeft=20\r\nPrintWinHeight=900\r\nPrintWinWidth=800\r\n");
    FakeWindow fixed;
    fixed.sizable = false;
    lib.Restore_Window_Placement("Dandrix", fixed, dandrixkeys::Print());
    EXPECT_EQ(fixed.t, 10);
    EXPECT_EQ(fixed.l, 20);
    EXPECT_EQ(fixed.h, 4000);
    EXPECT_EQ(fixed.w, 6000);

    UtilLib broken(dialogs, dir.file("gone/Haldrix.ini"));
    broken.Save_Window_Placement("Dandrix", fixed, dandrixkeys::Print());
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(UtilLibIni, FirstReadCreatesTheFile)
{
    EXPECT_EQ(lib.Read_Ini_Integer("Dandrix", "DefaultFreq", 60), 60);
    EXPECT_EQ(lib.Read_Ini_String("Dandrix", "HomeDir", "/h"), "/h");
    EXPECT_EQ(dir.read("Haldrix.ini"), "[Dandrix]\r\nDefaultFreq=60\r\nHomeDir=/h\r\n");
}
