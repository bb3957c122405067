#pragma once
// What the three programs share when they open the maker's web pages: the
// page "Quelvor.htm" in the program folder that once served to find the
// browser, and the messages of a browser that could not be started.

#include <cstdint>
#include <string>

namespace common {

// Writes "Quelvor.htm" into the program folder, one line holding the maker's
// home page, unless it is there already. A folder without write access is
// passed over: the desktop finds the browser without the page.
void writeWebPageFile();

// Show_Browser_Error's text for a code: "The internet connection could not be
// established.  The following error was reported:", a line break and the
// line of the code.
std::string browserErrorText(int32_t code);

// The code told when the desktop has no program for web pages.
inline constexpr int32_t kNoBrowserAssociation = 31;

} // namespace common
