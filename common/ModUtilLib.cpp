#include "common/ModUtilLib.h"

#include "common/GlobalProc.h"
#include "common/NumberFormat.h"
#include "common/PathSplit.h"
#include "common/ProgramFolder.h"
#include "common/WindowPlacementStore.h"

#include <cmath>
#include <utility>

namespace common {

namespace quelvorkeys {
WindowKeys ControlForm()
{
    return {"ScreenMode", "WindowTop", "WindowLeft", "WindowHeight", "WindowWidth"};
}
WindowKeys DataForm()
{
    return prefixedWindowKeys("AD");
}
WindowKeys TitleForm()
{
    return prefixedWindowKeys("TF");
}
WindowKeys FaultForm()
{
    return prefixedWindowKeys("Fault");
}
WindowKeys HelpForm()
{
    return prefixedWindowKeys("Help");
}
WindowKeys VectorForm()
{
    return prefixedWindowKeys("VF");
}
WindowKeys DigitalMenuForm()
{
    return prefixedWindowKeys("DD");
}
WindowKeys Form1()
{
    return prefixedWindowKeys("Print");
}
WindowKeys formColorSelect()
{
    return prefixedWindowKeys("Color");
}
WindowKeys formCOMTRADEScale()
{
    return prefixedWindowKeys("CTRD");
}
WindowKeys formRelayTargetData()
{
    return prefixedWindowKeys("RTarget");
}
WindowKeys formImpedance()
{
    return prefixedWindowKeys("Imped");
}
WindowKeys formHarmonic()
{
    return prefixedWindowKeys("Harm");
}
} // namespace quelvorkeys

int percentFullScreenIndex(float windowScale)
{
    return static_cast<int>(std::nearbyint(windowScale * 10.0f - 5.0f));
}

ModUtilLib::ModUtilLib(DialogService& dialogs, std::string iniPath)
    : ini_(iniPath.empty() ? programFile("Haldrix.ini") : std::move(iniPath)), failures_(dialogs)
{
}

void ModUtilLib::showWriteFailure(const std::string& section)
{
    failures_.tell("There was an error saving the window position information for " + section);
}

std::string ModUtilLib::Get_Ini_String(const std::string& key, const std::string& defaultValue)
{
    const std::string value = ini_.readString(kSection, key, "");
    if (!ini_.exists() || value.empty()) {
        Put_Ini_String(key, defaultValue, kSection);
        return defaultValue;
    }
    return value;
}

void ModUtilLib::Put_Ini_String(const std::optional<std::string>& key,
                                const std::optional<std::string>& value, const std::string& section)
{
    if (!ini_.write(section, key, value))
        showWriteFailure(section);
}

void ModUtilLib::Save_Window_Position(const PlacementWindow& window, const WindowPositionKeys& keys)
{
    const bool ok =
        saveWindowKeys(window, keys, [this](const std::string& k, const std::string& v) {
            return ini_.write(kSection, k, v);
        });
    if (!ok)
        showWriteFailure(kSection);
}

bool ModUtilLib::Restore_Window_Position(PlacementWindow& window, const WindowPositionKeys& keys,
                                         ScaleTarget* scale)
{
    const long state = ini_.readInt(kSection, keys.state, -1);
    switch (state) {
    case -1:
        Center_Form(window);
        return false;
    case 0: {
        window.setTop(static_cast<double>(ini_.readInt(kSection, keys.top, -1)));
        window.setLeft(static_cast<double>(ini_.readInt(kSection, keys.left, -1)));
        if (window.hasSizableBorder()) {
            // A missing or unreadable size is no size: the window keeps its own.
            const long h = ini_.readInt(kSection, keys.height, -1);
            const long w = ini_.readInt(kSection, keys.width, -1);
            if (h > 0)
                window.setHeight(static_cast<double>(h));
            if (w > 0)
                window.setWidth(static_cast<double>(w));
        }
        // Applied as stored unless wholly off the screen (one saved on a
        // larger screen) or with its title bar above the top. A window with a
        // scale takes its size from it after this: its program looks again
        // once it has that size.
        pullBackOntoScreen(window);
        if (scale) {
            long percent = ini_.readInt(kSection, "WinScale", -1);
            // Only the six sizes of the menu are meaningful; anything else is full size.
            if (percent < 50 || percent > 100 || percent % 10 != 0)
                percent = 100;
            const float windowScale = static_cast<float>(percent) / 100.0f;
            scale->setWindowScale(windowScale);
            scale->checkPercentFullScreenItem(percentFullScreenIndex(windowScale));
        }
        return true;
    }
    case 2:
        window.setWindowState(WindowState::Maximized);
        return false;
    case 1:
        window.setWindowState(WindowState::Minimized);
        return false;
    default:
        return false;
    }
}

bool ModUtilLib::Check_Ini_Version(PlacementWindow& window, const WindowPositionKeys& keys,
                                   float programVersion)
{
    const long stored = ini_.readInt(kSection, "QuelvorVersion", 0);
    if (ini_.exists() && stored != 0)
        return false;
    Center_Form(window);
    bool ok = ini_.write(kSection, std::string("QuelvorVersion"),
                         formatNumber(programVersion, "#0.000000"));
    if (ok) {
        Save_Window_Position(window, keys);
        ok = ini_.write(kSection, std::string("WinScale"), std::string("100"));
    }
    if (!ok)
        showWriteFailure(kSection);
    return true;
}

void ModUtilLib::Split_File_Path(const std::string& path, std::string& folder, std::string& name,
                                 std::string& extension)
{
    const PathSplit s = splitPath(path);
    if (s.folder)
        folder = *s.folder;
    name = s.nameToLastDot;
    extension = s.afterLastDot;
}

} // namespace common
