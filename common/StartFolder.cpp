#include "common/StartFolder.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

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
    if (path.empty() || startFolder.empty())
        return path;
    if (isSeparator(path.front()))
        return tidyPath(path);
    std::string absolute = startFolder;
    if (!isSeparator(absolute.back()))
        absolute += '/';
    absolute += path;
    return tidyPath(absolute);
}

std::string tidyPath(const std::string& path)
{
    if (path.empty())
        return path;
    const bool rooted = isSeparator(path.front());
    std::vector<std::string_view> steps;
    bool changed = false;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = at;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::string_view step = std::string_view(path).substr(at, end - at);
        at = end + 1;
        if (step.empty() && end == path.size()) // after a trailing separator
            break;
        if (step.empty() || step == ".") {
            changed |= !(step.empty() && end == 0 && rooted);
            continue;
        }
        if (step == ".." && !steps.empty() && steps.back() != "..") {
            // The folder named so far, as the system finds it.
            std::string folder = rooted ? "/" : "";
            for (size_t i = 0; i < steps.size(); ++i)
                folder += std::string(steps[i]) + (i + 1 < steps.size() ? "/" : "");
            std::error_code ec;
            if (!std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec))) {
                steps.pop_back();
                changed = true;
                continue;
            }
        } else if (step == ".." && steps.empty() && rooted) {
            changed = true; // "/.." is "/"
            continue;
        }
        steps.push_back(step);
    }
    if (!changed)
        return path;
    std::string tidy = rooted ? "/" : "";
    for (size_t i = 0; i < steps.size(); ++i)
        tidy += std::string(steps[i]) + (i + 1 < steps.size() ? "/" : "");
    return tidy.empty() ? std::string(".") : tidy;
}

} // namespace common
