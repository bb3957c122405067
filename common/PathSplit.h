#pragma once
// The one walk behind the programs' two path splitters.

#include <optional>
#include <string>

namespace common {

struct PathSplit
{
    std::optional<std::string> folder; // up to and including the last "\" or "/"
    std::string name;                  // last component up to its first dot
    std::string afterDot;              // what follows that dot
    bool hasDot = false;
    std::string nameToLastDot; // last component up to its last dot
    std::string afterLastDot;  // what follows that dot
};

PathSplit splitPath(const std::string& path);

// The last component of a path (after the last "\" or "/").
std::string lastPathComponent(const std::string& path);

} // namespace common
