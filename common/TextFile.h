#pragma once
// Text files as the programs read and write them: Windows-1252 bytes, lines
// ended by CR LF when written, CR LF / LF / CR and a trailing end-of-file mark
// (0x1A) accepted when read. Lines are UTF-8 in memory. Failures throw
// RuntimeException with the run-time error number.

#include <string>
#include <vector>

namespace common {

std::vector<std::string> readTextLines(const std::string& path, const std::string& source = {});

// Written whole to a temporary file, then renamed over the target.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines,
                    const std::string& source = {});

} // namespace common
