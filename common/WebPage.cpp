#include "common/WebPage.h"

#include "common/FileIo.h"
#include "common/Maker.h"
#include "common/ProgramFolder.h"

namespace common {

void writeWebPageFile()
{
    const std::string page = programFile("Quelvor.htm");
    if (fileExists(page))
        return;
    try {
        writeFileAtomically(page, std::string(maker::kWebAddress) + "\r\n", "Open_Web_Page");
    } catch (const RuntimeException&) {
        // The page only served to find the browser; the desktop finds it without.
    }
}

std::string browserErrorText(int32_t code)
{
    std::string line;
    switch (code) {
    case 0:
        line = "The system is out of memory or resources.";
        break;
    case 2:
        line = "File not found.  Your browser could not be located.";
        break;
    case 3:
        line = "Path not found.  Your browser could not be located.";
        break;
    case 11:
        line = "Your browser could not be started.  It may have a corrupt executable file.";
        break;
    case kNoBrowserAssociation:
        line = "Your browser does not have the necessary file associations.";
        break;
    default:
        line = "An unknown error occured trying to open your browser.";
    }
    return "The internet connection could not be established.  The following error was "
           "reported:\r\n" +
           line;
}

} // namespace common
