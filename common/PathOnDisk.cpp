/*
 * Maps a path given as readable text back to the bytes of the names on disk. The path is rebuilt
 * from the left, each step resolved inside the folder found so far, so an earlier step must be
 * settled before the next can be looked up. An exact name wins over one that merely reads alike.
 */
#include "common/PathOnDisk.h"

#include "common/TextCodec.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

namespace common {

namespace fs = std::filesystem;

namespace {

std::string readable(const fs::path& p)
{
    return toValidUtf8(p.lexically_normal().string());
}

bool namesAnEntry(const fs::path& p)
{
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symbolic link still counts as an
    // entry.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of folder whose name reads as step, the first in byte order.
std::optional<fs::path> entryReadingAs(const fs::path& folder, const std::string& step)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    std::optional<fs::path> found;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path name = it->path().filename();
        // Directory order is unspecified, so the smallest name is kept to make the choice
        // repeatable.
        if (toValidUtf8(name.string()) == step && (!found || name.string() < found->string()))
            found = name;
    }
    return found;
}

} // namespace

std::string pathOnDisk(const std::string& chosen, const std::string& proposed)
{
    if (chosen.empty())
        return chosen;
    if (!proposed.empty() && readable(proposed) == readable(chosen))
        return proposed;

    const fs::path typed(chosen);
    const fs::path proposedName = fs::path(proposed).filename();
    fs::path out;
    bool folderKnown = true; // every step so far names an entry on disk
    for (auto step = typed.begin(); step != typed.end(); ++step) {
        const bool last = std::next(step) == typed.end();
        const std::string text = step->string();
        if (step->has_root_directory() || text.empty() || text == "." || text == ".." ||
            !folderKnown) {
            out /= *step;
            continue;
        }
        if (namesAnEntry(out / *step)) {
            out /= *step;
            continue;
        }
        const std::string wanted = toValidUtf8(text);
        if (const auto entry = entryReadingAs(out, wanted)) {
            out /= *entry;
            continue;
        }
        if (last && !proposedName.empty() && toValidUtf8(proposedName.string()) == wanted)
            out /= proposedName;
        else
            out /= *step;
        // Nothing below a step without an entry can be looked up, so later steps are copied as
        // typed, the last one included.
        folderKnown = false;
    }
    return out.string();
}

} // namespace common
