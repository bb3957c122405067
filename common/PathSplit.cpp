#include "common/PathSplit.h"

namespace common {

PathSplit splitPath(const std::string& path)
{
    PathSplit s;
    size_t dot = std::string::npos;
    size_t lastDot = std::string::npos;
    size_t sep = std::string::npos;
    // From the end: every dot is remembered until a separator ends the walk,
    // so dot ends as the first one of the last component and lastDot, the
    // first met, as its last (Quelvor32's extension).
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') {
            dot = i;
            if (lastDot == std::string::npos)
                lastDot = i;
        } else if (path[i] == '\\' || path[i] == '/') {
            sep = i;
            break;
        }
    }
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    if (sep != std::string::npos)
        s.folder = path.substr(0, sep + 1);
    if (dot == std::string::npos) {
        s.name = path.substr(start);
        s.nameToLastDot = s.name;
        return s;
    }
    s.hasDot = true;
    s.name = path.substr(start, dot - start);
    s.afterDot = path.substr(dot + 1);
    s.nameToLastDot = path.substr(start, lastDot - start);
    s.afterLastDot = path.substr(lastDot + 1);
    return s;
}

std::string lastPathComponent(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

} // namespace common
