#pragma once
// What the new-file options window does, without the window: its choices act
// on the current slot, the program-wide values and the main window's menus
// while it is open; Done completes them, and Cancel (any way out but Done)
// puts back what the window found when it opened. The window shows the state
// below after each handler.

#include "dandrix/shell/FileCommands.h"

#include <cstdint>
#include <string>

namespace dandrix::shell {

class NewFileOptions
{
public:
    explicit NewFileOptions(FileCommands& commands) : c_(commands) {}

    void Form_Load();
    void Form_Activate();
    void cboSelectRelay_Click();
    void cboSettingsFileVersion_Click(int position);
    // The current-rating buttons; 1 A is refused below version 1.20.
    void optOneAmpRelay_Click();
    void optFiveAmpRelay_Click() { oneAmpSelected = false; }
    void cmdCreateCatalogNumber_Click();
    void cmdDone_Click();
    void cmdCancel_Click();

    // What the window shows.
    int versionPosition = -1;
    bool oneAmpSelected = false;
    bool currentRatingShown = false; // Frame1
    bool catalogFramesShown = false; // frmMakeCatalogNumber, frmCatalogNumber
    bool doneEnabled = false;
    bool focusOnDone = false;
    std::string catalogText; // lblCatalogNumber
    std::string note;        // Label1

private:
    struct Remembered
    {
        int16_t oneAmpFlag = 0;
        int16_t fiftyHzFlag = 0; // a catalog number made here sets it
        int16_t versionIndex = 0;
        float version = 0;
        int16_t SelectedOptions = 0;
        int16_t SelectedCTType = 0;
        int16_t SelectedFrequency = 0;
        std::string title;
        std::string catalogNumber;
        std::string modelCode;
        std::string prefixCatalogNumber;
        std::string prefixModelCode;
        int16_t RelayModelFlag = 0;
        std::string RelayModelName;
        int16_t GroupCount = 0;
        int16_t FirstContactInput = 0;
        int16_t LastContactInput = 0;
        bool changeVersionShown = false;
        bool openUpdateShown = false;
        bool saveOldShown = false;
        bool savePlgShown = false;
    };
    void versionLayout(float version);

    FileCommands& c_;
    Remembered remembered_;
};

// "The settings database version is not necessarily ..." and "Version 1.00 No
// Longer Supported!" as the window's note shows them.
std::string newFileVersionNote();
std::string newFileUnsupportedNote();

} // namespace dandrix::shell
