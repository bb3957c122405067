#pragma once
// Opening the maker's web pages in the user's browser, for all three
// programs. The page file Quelvor.htm in the program folder holds the
// division's address; it is written once, when missing, and never read: the
// desktop finds the browser without it, but the file stays what the programs
// have always left beside themselves.
//
// A browser is started through the desktop's opener, which says by its exit
// whether anything could open the address; a start that fails is told with
// the lookup's reason that comes nearest (browserFailureOfOpenerExit).

#include "common/DialogService.h"

#include <cstdint>
#include <functional>
#include <string>

namespace common {

// The lookup's reason for "no browser could be started".
inline constexpr int32_t kNoFileAssociation = 31;
// The browser was found but could not be started.
inline constexpr int32_t kBrowserNotStarted = 11;
// A reason the messages do not name.
inline constexpr int32_t kUnknownBrowserFailure = 32;

// What became of an address handed to the user's browser: started, or why
// not, as the lookup's code that Show_Browser_Error takes.
struct BrowserStart
{
    bool started = false;
    int32_t failure = kNoFileAssociation;
};

// Told once how a start went.
using BrowserStarted = std::function<void(const BrowserStart&)>;

// What opening a page needs of the program's main window.
class WebPageHost
{
public:
    virtual ~WebPageHost() = default;
    // The hourglass on (true) and off again.
    virtual void setBusy(bool busy) = 0;
    // Hands a page to the user's browser. `done` runs once with how that
    // went: before openUrl returns, or later from the event loop when the
    // desktop's opener has ended (it may run for as long as the browser it
    // started). A host that goes before that never calls `done`.
    virtual void openUrl(const std::string& address, BrowserStarted done) = 0;
    // Shows the local page `path` in a window of the program's own, for a
    // machine where no browser opens it; false when it could not.
    virtual bool showPage(const std::string& path)
    {
        (void)path;
        return false;
    }
};

inline constexpr const char* kWebPageFile = "Quelvor.htm";

// The hourglass, the page file, the browser; a browser that does not start is
// told as by Show_Browser_Error, when the host knows it (the dialog service
// and the host stay until then). The pointer is back to normal once the
// browser has been handed the page.
void Open_Web_Page(const std::string& address, DialogService& dialogs, WebPageHost& host);

// The pointer back to normal, then the message for a failed lookup `code`.
void Show_Browser_Error(int32_t code, DialogService& dialogs, WebPageHost& host);

// The reason text for a lookup result (0, 2, 3, 11, 31; any other is unknown).
std::string browserErrorReason(int32_t code);

// The lookup's reason for the desktop opener's exit status `status` (not 0;
// -1 for an opener that did not end by itself). xdg-open ends with 3 where
// nothing is set to open the address and with 4 where that failed.
int32_t browserFailureOfOpenerExit(int status);

// The program's help file `fileName` of the program folder, in the user's
// browser as the web pages open: the hourglass, then the file's address to
// the browser. A missing file is told as `what`, its path and "could not be
// opened."; where no browser starts, the page shows in the program's own
// window (WebPageHost::showPage), and only when that fails too is the
// browser's failure told as by Show_Browser_Error. The pointer is back to
// normal once the browser has been handed the page.
void Open_Help_File(const std::string& fileName, const std::string& what, DialogService& dialogs,
                    WebPageHost& host);

// The file: address of a local path, its bytes beyond letters, digits and
// "-._~/:" percent-encoded; backslashes become slashes.
std::string fileAddress(const std::string& path);

} // namespace common
