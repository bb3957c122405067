#pragma once
// Opening the maker's web pages in the user's browser, for all three
// programs. The page file Quelvor.htm in the program folder holds the
// division's address; it is written once, when missing, and never read: the
// desktop finds the browser without it, but the file stays what the programs
// have always left beside themselves.
//
// A browser that cannot be started is reported as the missing file
// association (code 31): the desktop gives no finer reason.

#include "common/DialogService.h"

#include <cstdint>
#include <string>

namespace common {

// What opening a page needs of the program's main window.
class WebPageHost
{
public:
    virtual ~WebPageHost() = default;
    // The hourglass on (true) and off again.
    virtual void setBusy(bool busy) = 0;
    // Opens a page in the user's browser; false when none could be started.
    virtual bool openUrl(const std::string& address) = 0;
    // Shows the local page `path` in a window of the program's own, for a
    // machine where no browser opens it; false when it could not.
    virtual bool showPage(const std::string& path)
    {
        (void)path;
        return false;
    }
};

inline constexpr const char* kWebPageFile = "Quelvor.htm";
// The lookup's reason for "no browser could be started".
inline constexpr int32_t kNoFileAssociation = 31;

// The hourglass, the page file, the browser; a browser that does not start is
// told by Show_Browser_Error. The pointer is back to normal afterwards.
void Open_Web_Page(const std::string& address, DialogService& dialogs, WebPageHost& host);

// The pointer back to normal, then the message for a failed lookup `code`.
void Show_Browser_Error(int32_t code, DialogService& dialogs, WebPageHost& host);

// The reason text for a lookup result (0, 2, 3, 11, 31; any other is unknown).
std::string browserErrorReason(int32_t code);

// The program's help file `fileName` of the program folder, in the user's
// browser as the web pages open: the hourglass, then the file's address to
// the browser. A missing file is told as `what`, its path and "could not be
// opened."; where no browser starts, the page shows in the program's own
// window (WebPageHost::showPage), and only when that fails too is the browser
// told missing as by Show_Browser_Error. The pointer is back to normal
// afterwards.
void Open_Help_File(const std::string& fileName, const std::string& what, DialogService& dialogs,
                    WebPageHost& host);

// The file: address of a local path, its bytes beyond letters, digits and
// "-._~/:" percent-encoded; backslashes become slashes.
std::string fileAddress(const std::string& path);

} // namespace common
