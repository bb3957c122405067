// The real programs started from a folder of records with names relative to
// it, one of them not UTF-8: each finds its file there although its start-up
// makes the home folder current, and enters it in its recent-files list.

#include "common/FileIo.h"
#include "common/IniFile.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/PlLogicFile.h"
#include "tembrak/logic/SignalLabels.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/SampleKrvRecord.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Starts program in folder and stops it (by its own id) as soon as done()
// holds or the limit passes: a window program does not end by itself.
// Whether done() held; ended tells whether the program ended on its own.
bool runUntil(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& folder, const std::function<bool()>& done, bool* ended = nullptr)
{
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool held = false;
    bool gone = false;
    int status = 0;
    while (!(held = done()) && std::chrono::steady_clock::now() < deadline &&
           !(gone = ::waitpid(pid, &status, WNOHANG) == pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A program that is to end by itself gets the rest of the limit for it.
    if (ended != nullptr)
        while (!gone && std::chrono::steady_clock::now() < deadline) {
            gone = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    if (!gone) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    if (ended != nullptr)
        *ended = gone;
    return held || done();
}

struct CommandLineEndToEnd : ::testing::Test
{
    testsupport::TempFolder root;
    std::string programs = root.file("programs");
    std::string records = root.file("records");

    void SetUp() override
    {
        // The windows need no display.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fs::create_directory(programs);
        fs::create_directory(records);
        for (const char* program : {"Quelvor32", "Dandrix32", "Tembrak32"})
            fs::copy_file(fs::path(SUITE_PROGRAM_DIR) / program, fs::path(programs) / program);
    }
};

} // namespace

TEST_F(CommandLineEndToEnd, RelativeAndNonUtf8NamesOpenFromTheStartingFolder)
{
    fixtures::writeGeneratedComtrade(records, "Fault\xE9", 3, 2, 200, false);
    const std::vector<uint8_t> settings = fixtures::makeSampleKrvRecord().images->settings1;
    common::writeFileAtomically(
        records + "/Line\xE9.bin",
        std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
    tembrak::logic::LogicState logic;
    logic.PlcVersion = tembrak::logic::kVersion230;
    tembrak::logic::Init_Logic_Signal_Labels(logic);
    tembrak::logic::Init_Logic_Categories(logic);
    tembrak::logic::Clear_Logic_Data(logic);
    tembrak::logic::writeLogicFile(records + "/Unit\xE9 1.pl", logic);

    const struct
    {
        const char* program;
        std::vector<std::string> arguments;
        std::string startedIn;
        const char* recentSection;
        std::string recent0;
    } cases[] = {
        {"Quelvor32",
         {"Fault\xE9.cfg"},
         records,
         "Quelvor Recent",
         records + "/Fault\xE9.cfg,Fault\xE9.cfg,3"},
        {"Dandrix32",
         {"records/Line\xE9.bin"},
         root.path(),
         "Dandrix Recent",
         records + "/Line\xE9.bin,Line\xE9.bin,1"},
        {"Tembrak32",
         {"Unit\xE9", "1.pl"},
         records,
         "Tembrak Recent",
         records + "/Unit\xE9 1.pl,Unit\xE9 1.pl,1"},
        // Absolute, the name's bytes alone.
        {"Tembrak32",
         {records + "/Unit\xE9", "1.pl"},
         root.path(),
         "Tembrak Recent",
         records + "/Unit\xE9 1.pl,Unit\xE9 1.pl,1"},
    };
    for (const auto& c : cases) {
        const std::string ini = programs + "/Haldrix.ini";
        common::removeFileIfExists(ini);
        std::string recent0;
        const bool entered = runUntil(programs + "/" + c.program, c.arguments, c.startedIn, [&] {
            recent0 = common::IniFile(ini).readString(c.recentSection, "Recent0", "EMPTY");
            return recent0 != "EMPTY";
        });
        EXPECT_TRUE(entered) << c.program;
        // As the configuration file keeps that entry (in Windows-1252).
        const std::string stored = root.file("stored.ini");
        common::IniFile(stored).write(c.recentSection, "Recent0", c.recent0);
        EXPECT_EQ(recent0, common::IniFile(stored).readString(c.recentSection, "Recent0", ""))
            << c.program;
    }
}

// The batch form without a file to report on: Dandrix32 starts as without a
// command line, its window up (its start-up writes its keys), and writes no
// report.
TEST_F(CommandLineEndToEnd, DandrixBatchFormWithoutAFileStartsItsWindow)
{
    const std::vector<uint8_t> settings = fixtures::makeSampleKrvRecord().images->settings1;
    common::writeFileAtomically(
        records + "/Line.bin",
        std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
    const std::vector<std::vector<std::string>> cases = {
        {"Quelvor"},
        {"Quelvor,Missing.bin"},
        {"Quelvor, " + records + "/Line.bin"}, // a blank after the comma
        {"Quelvor,", records + "/Line.bin"},   // two arguments: joined by a blank
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[0]);
        const std::string ini = programs + "/Haldrix.ini";
        common::removeFileIfExists(ini);
        const bool started = runUntil(programs + "/Dandrix32", arguments, records, [&] {
            return common::IniFile(ini).readString("Dandrix", "MainWindowTop", "") != "";
        });
        EXPECT_TRUE(started);
        // Nothing opened: the recent list is empty, and no report is written.
        EXPECT_EQ(common::IniFile(ini).readString("Dandrix Recent", "Recent0", "EMPTY"), "EMPTY");
        EXPECT_FALSE(common::fileExists(records + "/Line.txt"));
        EXPECT_FALSE(common::fileExists(records + "/Missing.txt"));
    }
}

// Tokens beyond the path are ignored as the relay's other tools pass them:
// the report is written beside the file and the program ends by itself.
TEST_F(CommandLineEndToEnd, DandrixBatchFormWithFurtherTokensRunsTheBatch)
{
    const std::vector<uint8_t> settings = fixtures::makeSampleKrvRecord().images->settings1;
    const std::string folder = records + "/a, b";
    fs::create_directory(folder);
    common::writeFileAtomically(
        folder + "/Temp.bin",
        std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
    common::writeFileAtomically(
        records + "/Temp.bin",
        std::string_view(reinterpret_cast<const char*>(settings.data()), settings.size()));
    const struct
    {
        std::string argument, report;
    } cases[] = {
        {"Quelvor," + records + "/Temp.bin,extra", records + "/Temp.txt"},
        {"Quelvor," + records + "/Temp.bin,", records + "/Temp.txt"},
        {"quelvor,Temp.bin,x,y", records + "/Temp.txt"},
        {"Quelvor," + folder + "/Temp.bin", folder + "/Temp.txt"}, // a comma in the folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        common::removeFileIfExists(c.report);
        bool ended = false;
        EXPECT_TRUE(runUntil(
            programs + "/Dandrix32", {c.argument}, records,
            [&] { return common::fileExists(c.report); }, &ended));
        EXPECT_TRUE(ended);
        const std::string report =
            common::fileExists(c.report) ? common::readFileText(c.report) : "";
        EXPECT_NE(report.find("SYSTEM"), std::string::npos) << report.substr(0, 200);
    }
}
