#include "common/WebPage.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"

#include <string_view>

namespace common {

namespace {

// The browser on the address, the pointer back to normal; a browser that
// does not start is told.
void openInBrowser(const std::string& address, DialogService& dialogs, WebPageHost& host)
{
    if (host.openUrl(address)) {
        host.setBusy(false);
        return;
    }
    Show_Browser_Error(kNoFileAssociation, dialogs, host);
}

} // namespace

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
    openInBrowser(address, dialogs, host);
}

void Show_Browser_Error(int32_t code, DialogService& dialogs, WebPageHost& host)
{
    host.setBusy(false);
    dialogs.message("The internet connection could not be established.  The following error was "
                    "reported:\r\n" +
                        browserErrorReason(code),
                    Buttons::Ok, Icon::Exclamation);
}

void Open_Help_File(const std::string& fileName, const std::string& what, DialogService& dialogs,
                    WebPageHost& host)
{
    const std::string path = programFile(fileName);
    if (!fileExists(path)) {
        dialogs.message(what + " " + path + " could not be opened.", Buttons::Ok,
                        Icon::Exclamation);
        return;
    }
    host.setBusy(true);
    // A help page is plain HTML: without a browser the program shows it itself.
    if (host.openUrl(fileAddress(path)) || host.showPage(path)) {
        host.setBusy(false);
        return;
    }
    Show_Browser_Error(kNoFileAssociation, dialogs, host);
}

std::string fileAddress(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    if (path.empty() || (path.front() != '/' && path.front() != '\\'))
        address += '/'; // a drive letter's path
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            address += '/';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 std::string_view("-._~/:").find(c) != std::string_view::npos)
            address += c;
        else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 0x0F];
        }
    }
    return address;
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
