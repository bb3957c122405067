#include "common/WebPage.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"

#include <memory>
#include <string_view>
#include <utility>

namespace common {

namespace {

// The hourglass of one start, taken down once: when the browser has been
// handed the page or when the start's answer comes, whichever is first.
class StartPointer
{
public:
    explicit StartPointer(WebPageHost& host) : host_(host) { host_.setBusy(true); }
    void down()
    {
        if (up_)
            host_.setBusy(false);
        up_ = false;
    }

private:
    WebPageHost& host_;
    bool up_ = true;
};

void tellNotStarted(int32_t code, DialogService& dialogs)
{
    dialogs.message("The internet connection could not be established.  The following error was "
                    "reported:\r\n" +
                        browserErrorReason(code),
                    Buttons::Ok, Icon::Exclamation);
}

// The browser on the address, under the hourglass `pointer` put up. A start
// that fails tries `instead` (the program's own window), when given, and is
// told when that fails too. The opener may answer long after it was started
// (it can wait for the browser): the pointer does not wait for it.
void openInBrowser(const std::string& address, DialogService& dialogs, WebPageHost& host,
                   const std::shared_ptr<StartPointer>& pointer, std::function<bool()> instead = {})
{
    host.openUrl(address,
                 [pointer, &dialogs, instead = std::move(instead)](const BrowserStart& start) {
                     if (start.started || (instead && instead())) {
                         pointer->down();
                         return;
                     }
                     pointer->down();
                     tellNotStarted(start.failure, dialogs);
                 });
    pointer->down();
}

} // namespace

void Open_Web_Page(const std::string& address, DialogService& dialogs, WebPageHost& host)
{
    const auto pointer = std::make_shared<StartPointer>(host);
    const std::string page = programFile(kWebPageFile);
    if (!fileExists(page)) {
        try {
            writeFileAtomically(page, std::string(maker::kWebAddress) + "\r\n", "Open_Web_Page");
        } catch (const RuntimeException&) {
            // A folder the user may not write: the browser opens all the same.
        }
    }
    openInBrowser(address, dialogs, host, pointer);
}

void Show_Browser_Error(int32_t code, DialogService& dialogs, WebPageHost& host)
{
    host.setBusy(false);
    tellNotStarted(code, dialogs);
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
    // A help page is plain HTML: without a browser the program shows it itself.
    openInBrowser(fileAddress(path), dialogs, host, std::make_shared<StartPointer>(host),
                  [&host, path] { return host.showPage(path); });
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

int32_t browserFailureOfOpenerExit(int status)
{
    switch (status) {
    case 3: // no program is set to open the address
        return kNoFileAssociation;
    case 4: // the program set for it failed
        return kBrowserNotStarted;
    default:
        return kUnknownBrowserFailure;
    }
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
