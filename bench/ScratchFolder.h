#pragma once
// A folder in the system's temporary folder for one benchmark's files, named
// with the process, so that two benchmark runs at once never share one.

#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

inline std::filesystem::path scratchFolder(const std::string& name)
{
    return std::filesystem::temp_directory_path() /
           ("suite-bench-" + name + "-" + std::to_string(::getpid()));
}

} // namespace bench
