#include "common/ProcessRunner.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

using namespace common;
using namespace std::chrono_literals;
using testsupport::TempFolder;

namespace {
// Gone, or only waiting to be reaped.
bool processEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
}
} // namespace

TEST(ProcessRunner, ArgumentsExitCodeWorkingFolderAndWhatItTold)
{
    TempFolder dir;
    const auto r = runProcess("/bin/sh",
                              {"-c",
                               "pwd > out.txt; printf '%s' \"$0\" > arg.txt; printf 'told\\n' >&2; "
                               "exit 3",
                               "one, with blanks"},
                              dir.path(), 10s);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.errorOutput, "told\n");
    EXPECT_EQ(dir.read("out.txt"), dir.path() + "\n");
    EXPECT_EQ(dir.read("arg.txt"), "one, with blanks");
}

TEST(ProcessRunner, MissingProgramDoesNotStart)
{
    const auto r = runProcess("/no/such/program", {}, "", 1s);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.finished);
}

TEST(ProcessRunner, OverrunStopsTheProgramAndWhatItStarted)
{
    TempFolder dir;
    const auto r = runProcess("/bin/sh", {"-c", "sleep 30 & echo $! > child.txt; sleep 30"},
                              dir.path(), 300ms);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.finished);
    const pid_t child = static_cast<pid_t>(std::stol(dir.read("child.txt")));
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = processEnded(child);
        if (!ended)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(ended);
}
