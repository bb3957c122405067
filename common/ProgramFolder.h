#pragma once
// The program folder: the folder that holds the running executable. Every file
// the programs keep beside themselves (Haldrix.ini, Temp.bin, Temp.txt,
// helpinfo.txt, ReadMe.txt, signal databases ...) is found through here, so
// tests can point the whole program at a temporary folder.

#include <string>

namespace common {

// The program folder without a trailing separator.
std::string programFolder();

// A file in the program folder.
std::string programFile(const std::string& name);

// Tests (and tools) point the program folder elsewhere; an empty string goes
// back to the executable's own folder.
void setProgramFolder(const std::string& folder);

} // namespace common
