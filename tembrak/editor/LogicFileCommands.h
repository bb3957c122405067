#pragma once
// Tembrak32's file commands in standard C++: new KRV720 and KRV710 logics,
// opening a .pl or .ckv file (open dialog, recent list or command line),
// Save, Save As, the recent-files list, the question about unsaved changes
// before each of them and before exit, and the caption and file label.
//
// Every box goes through the dialog service; the window is reached through
// LogicFileView. A cancelled or refused open leaves the logic on view, its
// name and the recent list as they were; a Yes to the save question whose
// save is cancelled or fails stops the command that asked.

#include "common/DialogService.h"
#include "common/RecentFilesHandler.h"
#include "tembrak/editor/LogicFileView.h"
#include "tembrak/logic/LogicState.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace tembrak::editor {

class LogicFileCommands
{
public:
    // Everything given must outlive the commands. now: the date and time the
    // file label shows.
    LogicFileCommands(tembrak::logic::LogicState& state, common::DialogService& dialogs,
                      common::RecentFilesHandler& recent, LogicFileView& view,
                      std::function<std::tm()> now);

    // New KRV720 logics of version 1.00 and 2.30, and a new KRV710 logic of
    // the version and options the KRV710 version dialog chooses.
    void mnuNewFileVer100_Click();
    void mnuNewFileVer230_Click();
    void mnuFileNewKrv710_Click();
    // Opens the file chosen in the open dialog, or entry index (0-9) of the
    // recent list. Every open reads a file as the form it holds
    // (LogicFileModel.h); one that cannot be told by its bytes is read as a
    // .pl file from the dialog, as its entry's kind from the recent list.
    void mnuOpenBin_Click();
    void mnuFileRecentFiles_Click(int index);
    // Opens the file the command line names (full path); one that cannot be
    // told by its bytes is read by its extension: a .ckv file as a KRV710
    // logic, any other as a .pl file.
    void openCommandLineFile(const std::string& path);
    // Saves under the current name, without asking, unless the file there
    // holds the other form: then only when the user says so.
    void cmdbtnSave_Click();
    void mnuSaveBin_Click();
    // Save As; false when cancelled or failed. beforePrinting changes only
    // the dialog's title. The dialog starts in the folder of the file last
    // opened or saved (the current folder before any), and a file there of
    // the other form is replaced only when the user says so, as Save asks.
    bool Save_Logic_File(bool beforePrinting);
    // Where a save dialog starts: the folder of the file last opened or
    // saved, the current folder before any.
    std::string saveFolder() const;
    // The question before the program ends. True when it may end; the logic
    // is then marked unchanged.
    bool confirmExit();

    // The caption and file label of the logic on view.
    void setCaptionAndFileLabel();

private:
    bool askToSave(const std::string& question);
    void newKrv720File(float version);
    void openLogic(std::optional<int> recentIndex, const std::string& commandLinePath);
    // Names the new logic's file in the home folder.
    void nameNewFile(const std::string& name);
    // False when path holds the other form and the user keeps it.
    bool mayReplace(const std::string& path);
    // Where Save As starts: the file last opened or saved went there.
    void noteFileFolder(const std::string& path);

    tembrak::logic::LogicState& state_;
    common::DialogService& dialogs_;
    common::RecentFilesHandler& recent_;
    LogicFileView& view_;
    std::function<std::tm()> now_;
    std::string lastFileFolder_; // empty until a file is opened or saved
};

} // namespace tembrak::editor
