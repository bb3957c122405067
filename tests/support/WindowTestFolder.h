#pragma once
// What every main-window test starts from: an empty program folder of its
// own (so Haldrix.ini starts empty), a screen of 1024 x 768, and the current
// folder put back afterwards (the programs change it to their home folder).
// Declare it before the window under test, so that the window goes first.

#include "common/IniFile.h"
#include "common/ProgramFolder.h"
#include "common/ui/ScreenMetrics.h"

#include "support/TempFolder.h"

#include <QSize>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class WindowTestFolder
{
public:
    WindowTestFolder()
    {
        common::setProgramFolder(folder.path());
        common::ui::ScreenMetrics::setScreenSizeOverride(QSize(1024, 768));
    }
    ~WindowTestFolder()
    {
        common::setProgramFolder("");
        common::ui::ScreenMetrics::setScreenSizeOverride(std::nullopt);
        common::ui::ScreenMetrics::setFrameMarginsOverride(std::nullopt);
        std::error_code ec;
        std::filesystem::current_path(before, ec);
    }
    WindowTestFolder(const WindowTestFolder&) = delete;
    WindowTestFolder& operator=(const WindowTestFolder&) = delete;

    // A key of the program folder's Haldrix.ini, "<none>" when it is missing.
    std::string key(const std::string& section, const std::string& name) const
    {
        return common::IniFile(folder.file("Haldrix.ini")).readString(section, name, "<none>");
    }

    // Every write of Haldrix.ini fails from now on, as in a program folder the
    // user may not write. A folder stands where the file would be: that stops
    // root too, whom folder permissions do not stop.
    void blockConfigurationFile() const
    {
        std::filesystem::create_directory(folder.file("Haldrix.ini"));
    }

    // How many message boxes of a run told of a failed configuration write.
    static size_t writeFailureMessages(const std::vector<std::string>& messageTexts)
    {
        size_t n = 0;
        for (const auto& text : messageTexts)
            if (text.rfind("There was an error saving the window position information for ", 0) ==
                0)
                ++n;
        return n;
    }

    // The folder the test started in, made current again afterwards.
    const std::filesystem::path before = std::filesystem::current_path();
    TempFolder folder;
};

} // namespace testsupport
