#pragma once
// Quelvor32's configuration routines over the shared Haldrix.ini: its own
// section "Quelvor", the first-run set-up, window positions, and the path
// splitter that its open command, COMTRADE code and recent-files list use.
// A failed write is told to the user with the program's own title, each one,
// except repeats during the start-up (WriteFailureTeller); the run goes on
// with the defaults.

#include "common/DialogService.h"
#include "common/IniFile.h"
#include "common/PlacementWindow.h"
#include "common/WindowKeys.h"
#include "common/WriteFailureTeller.h"

#include <optional>
#include <string>

namespace common {

// What Restore_Window_Position sets on the main window when asked to restore
// its size on the screen (WinScale).
class ScaleTarget
{
public:
    virtual ~ScaleTarget() = default;
    virtual void setWindowScale(float scale) = 0;
    // Ticks item index of the 50 % ... 100 % menu (0 ... 5).
    virtual void checkPercentFullScreenItem(int index) = 0;
};

// Key names of Quelvor32's windows.
namespace quelvorkeys {
WindowKeys ControlForm();
WindowKeys DataForm();
WindowKeys TitleForm();
WindowKeys FaultForm();
WindowKeys HelpForm();
WindowKeys VectorForm();
WindowKeys DigitalMenuForm();
WindowKeys Form1();
WindowKeys formColorSelect();
WindowKeys formCOMTRADEScale();
WindowKeys formRelayTargetData();
WindowKeys formImpedance();
WindowKeys formHarmonic();
} // namespace quelvorkeys

class ModUtilLib
{
public:
    static constexpr const char* kSection = "Quelvor";

    // The ini file is Haldrix.ini in the program folder unless given.
    explicit ModUtilLib(DialogService& dialogs, std::string iniPath = {});

    const IniFile& ini() const { return ini_; }

    // The value of key in "Quelvor" (at most 510 characters). When the file is
    // missing or the value empty, the default is written back and returned.
    std::string Get_Ini_String(const std::string& key, const std::string& defaultValue);

    // A null key deletes the section, a null value the key. A failure is shown
    // as "There was an error saving the window position information for " +
    // section.
    void Put_Ini_String(const std::optional<std::string>& key,
                        const std::optional<std::string>& value, const std::string& section);

    void Save_Window_Position(const PlacementWindow& window, const WindowPositionKeys& keys);
    // scale given: also restore the main window's size on the screen. True
    // when the window now stands at the place stored for it (where its user
    // left it), false when it was centred or not placed.
    bool Restore_Window_Position(PlacementWindow& window, const WindowPositionKeys& keys,
                                 ScaleTarget* scale = nullptr);
    // First-run set-up of "Quelvor" for the main window; true when it ran
    // (the window centred, and that place stored).
    bool Check_Ini_Version(PlacementWindow& window, const WindowPositionKeys& keys,
                           float programVersion);

    // Splits at the last "\" or "/": folder with its separator, name up to the
    // last dot of the last component, extension after it (no dot), so that
    // "Fault 2024.05.03.CFG" is a CFG file. Without a separator the folder is
    // left as it was; without a dot the whole last component is the name and
    // the extension is empty.
    static void Split_File_Path(const std::string& path, std::string& folder, std::string& name,
                                std::string& extension);

    // The message of a failed write in section, as every routine here shows it.
    void showWriteFailure(const std::string& section);
    // What tells the failures; the program marks its start-up on it.
    WriteFailureTeller& writeFailures() { return failures_; }

private:
    IniFile ini_;
    WriteFailureTeller failures_;
};

// Index of the screen-size menu item for a WindowScale: scale x 10 - 5,
// rounded half to even.
int percentFullScreenIndex(float windowScale);

} // namespace common
