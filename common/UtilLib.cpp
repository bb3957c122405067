#include "common/UtilLib.h"

#include "common/GlobalProc.h"
#include "common/PathSplit.h"
#include "common/ProgramFolder.h"
#include "common/WindowPlacementStore.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

namespace common {

namespace dandrixkeys {
WindowKeys MainWindow()
{
    return {"MainScreenMode", "MainWindowTop", "MainWindowLeft", "MainWindowHeight",
            "MainWindowWidth"};
}
WindowKeys EditSettings()
{
    return {"EditSettingsWinScreenMode", "EditSettingsWinTop", "EditSettingsWinLeft",
            "EditSettingsWinHeight", "EditSettingsWinWidth"};
}
WindowKeys Print()
{
    return prefixedWindowKeys("Print");
}
WindowKeys Compare()
{
    return prefixedWindowKeys("Compare");
}
} // namespace dandrixkeys

std::string Add_Backslash(const std::string& path)
{
    if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        return path;
    return path + "/";
}

void Split_Path_Parts(const std::string& path, std::string& folder, std::string& name,
                      std::string& extension)
{
    if (path.empty())
        return;
    const PathSplit s = splitPath(path);
    if (s.folder)
        folder = *s.folder;
    name = s.name;
    extension = s.afterDot.size() >= 2 ? s.afterDot : std::string();
}

int16_t Swap_Bytes_Integer(int16_t value, int16_t relayModel)
{
    if (relayModel != kRelayModelKrv720)
        return value;
    const auto u = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
}

int16_t Swap_Bytes_Integer_In(int16_t value, int16_t relayModel)
{
    return Swap_Bytes_Integer(value, relayModel);
}

int32_t Swap_Bytes_Long(int32_t value, int16_t relayModel)
{
    if (relayModel != kRelayModelKrv720)
        return value;
    const auto u = static_cast<uint32_t>(value);
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) |
                                (u << 24));
}

float Long_Bits_To_Single(int32_t bits)
{
    if (bits == 0)
        return 0.0f;
    const auto u = static_cast<uint32_t>(bits);
    const double sign = bits < 0 ? -1.0 : 1.0;
    const double mantissa = 1.0 + static_cast<double>(u & 0x7FFFFFu) / 8388608.0;
    const int exponent = static_cast<int>((u >> 23) & 0xFFu) - 127;
    const double value = sign * std::ldexp(mantissa, exponent);
    if (std::fabs(value) > static_cast<double>(FLT_MAX))
        return static_cast<float>(sign) * std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

bool Bit_Is_Set(int bit, int32_t word)
{
    if (bit == 31)
        return word < 0;
    if (bit < 0 || bit > 31)
        return false;
    return (static_cast<uint32_t>(word) & (1u << bit)) != 0;
}

UtilLib::UtilLib(DialogService& dialogs, std::string iniPath)
    : ini_(iniPath.empty() ? programFile("Haldrix.ini") : std::move(iniPath)), failures_(dialogs)
{
}

void UtilLib::showWriteFailure(const std::string& section)
{
    failures_.tell("There was an error saving the window position information for " + section +
                       " to the file " + ini_.path() + ".",
                   "Warning");
}

int16_t UtilLib::Read_Ini_Integer(const std::string& section, const std::string& key,
                                  int16_t defaultValue)
{
    const long v = ini_.readInt(section, key, 0);
    if (!ini_.exists() || v == 0) {
        Write_Ini_String(key, std::to_string(defaultValue), section);
        return defaultValue;
    }
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        return defaultValue;
    return static_cast<int16_t>(v);
}

std::string UtilLib::Read_Ini_String(const std::string& section, const std::string& key,
                                     const std::string& defaultValue)
{
    const std::string v = ini_.readString(section, key, "");
    if (!ini_.exists() || v.empty()) {
        Write_Ini_String(key, defaultValue, section);
        return defaultValue;
    }
    return v;
}

void UtilLib::Write_Ini_String(const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& section)
{
    if (!ini_.write(section, key, value))
        showWriteFailure(section);
}

void UtilLib::Save_Window_Placement(const std::string& section, const PlacementWindow& window,
                                    const WindowPlacementKeys& keys)
{
    const bool ok =
        saveWindowKeys(window, keys, [this, &section](const std::string& k, const std::string& v) {
            return ini_.write(section, k, v);
        });
    if (!ok)
        showWriteFailure(section);
}

bool UtilLib::Restore_Window_Placement(const std::string& section, PlacementWindow& window,
                                       const WindowPlacementKeys& keys)
{
    const long width = ini_.readInt(section, keys.width, 0);
    if (!ini_.exists() || width == 0) {
        Center_Form(window);
        Save_Window_Placement(section, window, keys);
        return false;
    }
    switch (ini_.readInt(section, keys.state, 0)) {
    case 0: {
        window.setTop(static_cast<double>(ini_.readInt(section, keys.top, 0)));
        window.setLeft(static_cast<double>(ini_.readInt(section, keys.left, 0)));
        if (window.hasSizableBorder()) {
            const long h = ini_.readInt(section, keys.height, 0);
            if (h > 0)
                window.setHeight(static_cast<double>(h));
            if (width > 0)
                window.setWidth(static_cast<double>(width));
        }
        // A window that overlaps an edge stays where it is; one wholly off
        // the screen (a place saved on a larger screen) comes back onto it.
        pullBackOntoScreen(window);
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

} // namespace common
