#pragma once
// The folder a program was started in, and the paths of its command line made
// absolute against it. Each program makes its home folder current while it
// starts, so a relative path on the command line ("cd records; Quelvor32
// Fault1.krv") is resolved against the starting folder first. Paths are bytes
// as the command line gave them, UTF-8 or not.

#include <string>

namespace common {

// The process's current folder; empty when there is none (it was removed).
std::string currentFolder();

// path made absolute against startFolder. An empty path names nothing and a
// path that begins with "/" or "\" is absolute already: both come back
// unchanged, as does every path when startFolder is empty. Leading "./"
// steps are dropped, so that the recent-files lists hold one name per file;
// ".." steps are kept, since a link in the path decides where they lead.
std::string absoluteArgument(const std::string& path, const std::string& startFolder);

} // namespace common
