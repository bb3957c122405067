#include "common/StartFolder.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace common {

namespace {
bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}
} // namespace

std::string currentFolder()
{
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    return ec ? std::string() : folder;
}

std::string absoluteArgument(const std::string& path, const std::string& startFolder)
{
    if (path.empty() || startFolder.empty() || isSeparator(path.front()))
        return path;
    std::string_view rest = path;
    while (rest.size() >= 2 && rest[0] == '.' && isSeparator(rest[1]))
        rest.remove_prefix(2);
    std::string absolute = startFolder;
    if (!isSeparator(absolute.back()))
        absolute += '/';
    absolute += rest;
    return absolute;
}

} // namespace common
