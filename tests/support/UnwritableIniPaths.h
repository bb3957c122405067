#pragma once
// Paths of a Haldrix.ini that cannot be written, one for each way a program
// folder can refuse it, made inside a test's own folder. Every way but the
// read-only folder stops root too (folder permissions do not stop root, so
// that case is left out when the tests run as root).

#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

struct UnwritableIniPath
{
    std::string name; // what is wrong, for the failure output
    std::string path;
};

inline std::vector<UnwritableIniPath> unwritableIniPaths(const TempFolder& dir)
{
    namespace fs = std::filesystem;
    std::vector<UnwritableIniPath> cases;
    cases.push_back({"missing program folder", dir.file("missing/Haldrix.ini")});
    dir.write("file", "");
    cases.push_back({"program folder path is a file", dir.file("file/Haldrix.ini")});
    fs::create_directories(dir.file("blocked/Haldrix.ini"));
    cases.push_back({"a folder stands where Haldrix.ini would", dir.file("blocked/Haldrix.ini")});
    if (geteuid() != 0) {
        fs::create_directory(dir.file("readonly"));
        fs::permissions(dir.file("readonly"), fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"read-only program folder", dir.file("readonly/Haldrix.ini")});
    }
    return cases;
}

} // namespace testsupport
