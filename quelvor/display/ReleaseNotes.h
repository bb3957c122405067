#pragma once
// The release notes file ReadMe.txt of the program folder, as the release
// notes window shows it. The file is Windows-1252 text; a line ends at CR LF,
// LF or a lone CR (as every text reader of the suite has it), and trailing
// end-of-file marks (0x1A) are dropped.

#include <string>
#include <string_view>

namespace quelvor::display {

inline constexpr const char* kReleaseNotesFile = "ReadMe.txt";

// Any bytes: each line as UTF-8, followed by CR LF; an empty file gives "".
std::string releaseNotesText(std::string_view bytes);

} // namespace quelvor::display
