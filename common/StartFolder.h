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

// path made absolute against startFolder and tidied (tidyPath). An empty
// path names nothing and a path that begins with "/" or "\" is absolute
// already (it is only tidied); every path comes back unchanged when
// startFolder is empty.
std::string absoluteArgument(const std::string& path, const std::string& startFolder);

// path without "." steps, repeated separators and the ".." steps that undo
// a folder step before them, so that the recent-files lists hold one name
// per file ("/r/a/../ct/./r.cfg" gives "/r/ct/r.cfg"). A ".." after a link
// stays, since the link decides where it leads. A path with nothing to tidy
// comes back as it was; a tidied one has "/" between its steps.
std::string tidyPath(const std::string& path);

} // namespace common
