#pragma once
// The desktop's opener as a test wants it: an xdg-open of the test's own,
// first on the PATH while the object lives, that notes each address it is
// given and ends with the status chosen (3 is xdg-utils' own where nothing is
// set to open the address). One that stays open runs until released (or its
// folder goes with the test), as xdg-open does while the browser it started
// in the foreground is open.

#include "support/TempFolder.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FakeXdgOpen
{
public:
    explicit FakeXdgOpen(int status, bool staysOpen = false)
    {
        const std::string script = folder_.file("xdg-open");
        std::ofstream(script) << "#!/bin/sh\n"
                              << "echo $$ > '" << folder_.file("pid") << "'\n"
                              << "printf '%s\\n' \"$1\" >> '" << folder_.file("addresses") << "'\n"
                              << (staysOpen ? "while [ ! -e '" + folder_.file("release") +
                                                  "' ] && [ -e '" + folder_.file("addresses") +
                                                  "' ]; do sleep 0.02; done\n"
                                            : std::string())
                              << "exit " << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        if (const char* path = std::getenv("PATH"))
            oldPath_ = path;
        const std::string path = folder_.path() + (oldPath_ ? ":" + *oldPath_ : std::string());
        ::setenv("PATH", path.c_str(), 1);
    }
    ~FakeXdgOpen()
    {
        release();
        if (oldPath_)
            ::setenv("PATH", oldPath_->c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    FakeXdgOpen(const FakeXdgOpen&) = delete;
    FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

    // The addresses it was given, in order.
    std::vector<std::string> addresses() const
    {
        std::vector<std::string> lines;
        std::ifstream in(folder_.file("addresses"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The last one started has ended and its parent has taken its end.
    bool ended() const
    {
        std::ifstream in(folder_.file("pid"));
        int pid = 0;
        return in >> pid && pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH;
    }
    // One that stays open ends now.
    void release() const { folder_.write("release", ""); }

private:
    TempFolder folder_;
    std::optional<std::string> oldPath_;
};

} // namespace testsupport
