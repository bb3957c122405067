#pragma once
// Dandrix32's main-window commands in standard C++: the start-up and closing
// of the program, the command line's file form, opening and saving KRV720
// settings files and KRV710 download and upload files in both slots, saving an older settings
// version and the programmable-logic (.pl) file, the window title and file labels, the recent-files
// list, help, web page and the commands that open the program's windows (ShellWindows).
//
// Every box goes through the model's dialog service. Files are written
// through a temporary file that is renamed over the target. A cancelled or
// failed open leaves the slot, its names and its modified flag as they were;
// a Yes to "save changes?" whose save is cancelled or fails stops the command
// that asked.

#include "common/RecentFilesHandler.h"
#include "common/UtilLib.h"
#include "dandrix/shell/DandrixState.h"
#include "dandrix/shell/ShellView.h"
#include "dandrix/shell/StartUp.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace dandrix::shell {

// The help files beside the program, opened in the user's browser: the
// settings manual and the program's own help.
inline constexpr const char* kSettingsManualFile = "720SET2.htm";
inline constexpr const char* kHelpFile = "Dandx32.htm";

enum class OpenResult {
    Opened,    // the file is in the slot
    Cancelled, // a question or the dialog was cancelled
    Refused,   // the file is of another relay model, or of one not available
    Failed,    // the file could not be read; told already
    // The file could not be read (told already) and a file with default
    // values took its place: for a KRV720 file the new file "New_File.bin", for
    // a KRV710 file the defaults of the first KRV710 information file.
    Recovered,
};

enum class SaveResult { Saved, Cancelled, Failed };

class FileCommands
{
public:
    FileCommands(DandrixState& state, common::UtilLib& config, common::RecentFilesHandler& recent,
                 ShellView& view, ShellWindows& windows);

    // --- Start-up and closing ---
    // Slots, configuration, recent files and the menus' start states.
    void Form_Initialize(float programVersion, int revision);
    // The loading steps before the window shows: flags, map counts, menus.
    void Form_Load();
    // The file form of the command line; the batch form opens nothing here
    // (a batch form with a usable file never starts the window);
    // relative paths name files in startFolder, the folder the program was
    // started in.
    void processCommandLine(const std::string& commandLine, const std::string& startFolder);
    // Asks for each slot with unsaved changes (mode 2: Yes, No, Cancel; any
    // other: Yes, No) and saves on Yes. True when the window may close; the
    // modified flags are cleared only then.
    bool Ask_Save_Changes(int16_t mode);
    // The keys written when the window unloads (placement aside).
    void saveClosingKeys();

    // --- Files ---
    // Loads a file into the current slot: with the open dialog (its filter
    // index 1 a KRV720 .bin file, 2 a KRV710 download file), or the file named
    // (full path and file name) without one, of relay model fileModel (1
    // KRV720, 2 KRV710, 0 the model in use). A KRV720 file whose header is
    // refused is followed by a new file (after the new-file options) in the
    // slot, a KRV710 file refused by its reader by the defaults of the first
    // information file (Recovered); a file that cannot be read at all, or a
    // recovery that is cancelled, leaves the slot, its names and the relay
    // model as they were. The file itself is never written. The recent list
    // takes a file read whole that was chosen in the dialog for the primary
    // slot, or one named with enterInRecent.
    OpenResult OpenDownLoadFile(bool ShowDialog, const std::string& fullName = {},
                                const std::string& displayName = {}, int16_t fileModel = 0,
                                bool enterInRecent = false);
    SaveResult Save_Settings_File();
    void mnuSaveUploadFile_Click();
    void mnuSaveOldVersion_Click(int index);
    void mnuSavePLG_Click();

    // --- KRV710 ---
    // The version table of the information files in the program folder.
    void readKrv710VersionTable();
    // The definitions of the information file that the current slot's
    // settings version index and the KRV710 selections choose; nothing when
    // none is chosen or it cannot be read.
    std::optional<Krv710Table> loadSelectedKrv710Definitions(bool applyDefaults);

    // --- New files and version changes ---
    // A new KRV720 file with default values in the slot (the primary one for
    // File > New), after the save question (unless the caller asked it
    // already) and the options window; a Cancel at either, or a save that
    // does not happen, stops with nothing changed.
    // True when the new file was made.
    bool Setup_New_File(int16_t slot = 1, bool askToSave = true);
    // The defaults, listing and empty maps of the new file; ends by showing
    // the settings editing window.
    void Start_New_File();
    // "Open & Update" to the version of a menu position (0-9).
    void mnuUpdateVersion_Click(int index);
    // A KRV710 file to another version of the information files, its values
    // carried by parameter ID.
    void mnuFileChangeVerTo_Click();

    // --- Title, labels, recent files ---
    void Set_Window_Title();
    void Show_File_Labels();
    void mnuFileRecentFiles_Click(int index);
    void Remove_Recent_File(int index);

    // --- Other commands ---
    void mnuNew_Click();
    void mnuOpenDownload_Click() { OpenDownLoadFile(true); }
    void FilePrint_Click();
    void mnuEditSettings_Click(int index);
    void mnuErrorReport_Click();
    void mnuEditorAdvisorCompare_Click();
    void mnuEditorAdvisorLoadSecondSettingsFile_Click();
    void Manual_Click();
    void SEA_Click();
    // The division's home page (common::Open_Web_Page).
    void mnuQORlvqx_Click();

    // Program-wide values of the main window.
    std::string SeaHomeDirectory;
    float SeaProgramVersion = 0;
    std::string RelayModelName = "KRV720";
    int16_t SaveOldVersionCancelled = 0;
    int16_t NewFileOptionsCancelled = 0; // -1: the new-file options were cancelled
    int16_t Krv710OptionsCancelled = 0;  // -1: the KRV710 version window was cancelled
    ShellMenus menus;
    std::string caption = "DANDRIX - KRV720 Settings Editor & Advisor";

    DandrixState& state() { return state_; }
    model::ParameterModel& model() { return state_.model; }
    common::DialogService& dialogs() { return state_.model.dialogs(); }
    common::RecentFilesHandler& recent() { return recent_; }
    void showMenus() { view_.showMenus(menus); }

private:
    void setKrv720Menus();
    void setKrv710Menus();
    void afterRead(bool enterInRecent);
    // An update to 2.30 or later: the catalog number, proposed from the
    // file just read.
    void askUpdatedCatalogNumber();
    OpenResult openKrv710File(const std::string& path, const std::string& name, bool enterInRecent);
    // The KRV710 table into the current slot under the names, with its help
    // texts and comments.
    void takeKrv710Table(const std::string& path, const std::string& name, Krv710Table table,
                         float version, int16_t versionIndex);
    // The new file that replaces a KRV720 file whose header was refused; the
    // slot's settings version index at the refusal is given.
    OpenResult recoverWithNewFile(int16_t abortedVersionIndex);
    // False when path holds a KRV710 download file and the user does not
    // confirm that an upload file replaces it.
    bool mayReplaceWithUploadFile(const std::string& path);
    bool saveKrv710File(const std::string& path);

    DandrixState& state_;
    common::UtilLib& config_;
    common::RecentFilesHandler& recent_;
    ShellView& view_;
    ShellWindows& windows_;
};

// "Primary" or "Secondary".
std::string slotWord(int16_t slot);

// Reads a KRV720 settings file into slot 1 or 2 as the open commands do: the
// reader's question is asked and the file read again with the answer, then
// its messages are shown, in order, through dialogs.
model::SettingsReadResult openSettingsFile(model::ParameterModel& model,
                                           model::SettingsFileState& state,
                                           std::span<const uint8_t> bytes, int16_t slot,
                                           common::DialogService& dialogs);

} // namespace dandrix::shell
