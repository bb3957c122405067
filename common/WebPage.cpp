#include "common/WebPage.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"

namespace common {

void Open_Web_Page(const std::string& address, DialogService& dialogs, WebPageHost& host)
{
    host.setBusy(true);
    const std::string page = programFile(kWebPageFile);
    if (!fileExists(page)) {
        try {
            writeFileAtomically(page, std::string(maker::kWebAddress) + "\r\n", "Open_Web_Page");
        } catch (const RuntimeException&) {
            // A folder the user may not write: the browser opens all the same.
        }
    }
    if (host.openUrl(address)) {
        host.setBusy(false);
        return;
    }
    Show_Browser_Error(kNoFileAssociation, dialogs, host);
}

void Show_Browser_Error(int32_t code, DialogService& dialogs, WebPageHost& host)
{
    host.setBusy(false);
    dialogs.message("The internet connection could not be established.  The following error was "
                    "reported:\r\n" +
                        browserErrorReason(code),
                    Buttons::Ok, Icon::Exclamation);
}

std::string browserErrorReason(int32_t code)
{
    switch (code) {
    case 0:
        return "The system is out of memory or resources.";
    case 2:
        return "File not found.  Your browser could not be located.";
    case 3:
        return "Path not found.  Your browser could not be located.";
    case 11:
        return "Your browser could not be started.  It may have a corrupt executable file.";
    case 31:
        return "Your browser does not have the necessary file associations.";
    default:
        return "An unknown error occured trying to open your browser.";
    }
}

} // namespace common
