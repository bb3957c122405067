#pragma once
// The list of the last ten files a program opened (and, in Dandrix32 and
// Tembrak32, saved), kept in the program's own recent-files section of
// Haldrix.ini and shown in its File menu. Each program has its own handler,
// section, path splitter and writer of empty keys. A path whose bytes the
// text of "Recent3" cannot give back (no UTF-8, a line break) is kept
// exactly, %XX-escaped, under "Recent3Bytes" beside it.

#include "common/DialogService.h"
#include "common/IniFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace common {

class ModUtilLib;
class UtilLib;

struct RecentFileEntry
{
    std::string fullPath; // the bytes that name the file, whatever they are
    std::string fileName; // name and extension, no folder: the readable caption
    int16_t fileKind = 0; // 0 marks an empty entry
};

// The File-menu items of a main window that show the list.
class RecentFilesMenuView
{
public:
    virtual ~RecentFilesMenuView() = default;
    // Item index 0..9, created when it does not exist yet.
    virtual void setRecentItem(int index, const std::string& caption, bool enabled,
                               bool visible) = 0;
    // The separator mnuFileBar4 below the list.
    virtual void setRecentSeparatorVisible(bool visible) = 0;
};

class RecentFilesHandler
{
public:
    enum class Splitter { SplitFilePath, SplitPathParts };
    // The program's own writer, used for the empty keys written while loading
    // without a configuration file (it shows its own failure message); when
    // none is given they are written silently.
    using KeyWriter =
        std::function<void(const std::optional<std::string>& key,
                           const std::optional<std::string>& value, const std::string& section)>;

    static constexpr int kListSize = 10;

    RecentFilesHandler(DialogService& dialogs, std::string iniPath, Splitter splitter,
                       KeyWriter emptyKeyWriter);

    // How a failed save of the list is told: with the program's title, or
    // as the utility library tells a failed write (a "Warning" naming the file).
    enum class SaveFailure { ProgramTitle, UtilLibWarning };

    // Quelvor32's list: Split_File_Path and Put_Ini_String; a failed save is
    // told through config, so that its start-up tells each message once.
    static RecentFilesHandler forQuelvor(DialogService& dialogs, ModUtilLib& config);
    // Dandrix32's (UtilLibWarning: it writes the list with Write_Ini_String)
    // and Tembrak32's (ProgramTitle) list: Split_Path_Parts and
    // Write_Ini_String, failures told through config.
    static RecentFilesHandler forUtilLib(DialogService& dialogs, UtilLib& config,
                                         SaveFailure saveFailure);

    // Entries 0..9 are the list, 0 the most recent; 10 is the spare slot.
    std::array<RecentFileEntry, kListSize + 1> RecentFiles;

    // Puts a file at the head, its path tidied (tidyPath), unless the list
    // holds it already (compared without regard to case); then refreshes the
    // menu and saves the list.
    void Add_To_Recent_Files(RecentFilesMenuView& menu, const std::string& fullPath,
                             const std::string& section, int16_t fileKind);
    void Save_Recent_Files(const std::string& section);
    void Load_Recent_Files(const std::string& section);
    void Update_Recent_Files_Menu(RecentFilesMenuView& menu) const;
    // Drops entry index; the later entries move up (the spare fills place 9).
    // The list is not saved.
    void Remove_Recent_File(RecentFilesMenuView& menu, int index);

private:
    DialogService& dialogs_;
    IniFile ini_;
    Splitter splitter_;
    KeyWriter emptyKeyWriter_;
    // Tells a failed save of a section; none: a box with the program's title.
    std::function<void(const std::string& section)> tellSaveFailure_;
};

} // namespace common
