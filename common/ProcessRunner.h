#pragma once
// Starting another program with an argument list (never through a shell) and
// waiting for it with a time limit.

#include <chrono>
#include <string>
#include <vector>

namespace common {

struct ProcessResult
{
    bool started = false;  // the program could be started
    bool finished = false; // it ended within the time limit
    int exitCode = -1;     // its exit status when it ended normally, else -1
    // What it wrote to its standard error (the last 64 KiB of it), which
    // goes on to this program's standard error as well.
    std::string errorOutput;
};

// Runs program with the given arguments (argv[1..]) in workingFolder (empty:
// the current folder), waits until it ends or the limit passes; a program
// still running then is killed. Standard input is /dev/null.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, std::chrono::milliseconds limit);

} // namespace common
