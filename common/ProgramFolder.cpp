#include "common/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace common {

namespace {
std::string& overrideFolder()
{
    static std::string folder;
    return folder;
}

std::string executableFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}
} // namespace

std::string programFolder()
{
    if (!overrideFolder().empty())
        return overrideFolder();
    static const std::string folder = executableFolder();
    return folder;
}

std::string programFile(const std::string& name)
{
    std::string folder = programFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + name;
}

void setProgramFolder(const std::string& folder)
{
    overrideFolder() = folder;
    while (overrideFolder().size() > 1 && overrideFolder().back() == '/')
        overrideFolder().pop_back();
}

} // namespace common
