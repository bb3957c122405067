#pragma once
// What Dandrix32's file commands need of the main window (ShellView) and of
// the windows they open (ShellWindows). The main window implements both;
// tests use fakes.

#include "common/RecentFilesHandler.h"
#include "common/WebPage.h"

#include <array>
#include <string>

namespace dandrix::shell {

struct MenuState
{
    bool visible = true;
    bool enabled = true;
};

// The menu entries whose states the program changes, with their design states.
struct ShellMenus
{
    MenuState Editor;
    MenuState mnuSaveUploadFile;
    MenuState mnuSaveAsOldVersion;
    std::array<MenuState, 9> mnuSaveOldVersion{MenuState{false, true},
                                               MenuState{false, true},
                                               MenuState{},
                                               MenuState{},
                                               MenuState{},
                                               MenuState{},
                                               MenuState{},
                                               MenuState{},
                                               MenuState{}};
    MenuState mnuFileChangeVerTo;
    MenuState mnuOpenUpdateVersion;
    MenuState mnuSavePLG;
    MenuState FilePrint;
    MenuState FileSave{false, false};
    MenuState FileSaveAs{false, false};
    std::array<MenuState, 3> mnuEditSettings{}; // 1 primary, 2 secondary
    MenuState mnuErrorReport;
    MenuState mnuEditorAdvisorCompare;
};

// setBusy (the hourglass while a settings file is read or written or a page
// opened) and openUrl (a web page or a help file) come from WebPageHost.
class ShellView : public common::RecentFilesMenuView, public common::WebPageHost
{
public:
    virtual void setCaption(const std::string& caption) = 0;
    virtual void setFileLabel(int slot, const std::string& text) = 0;
    virtual void showMenus(const ShellMenus& menus) = 0;
};

// The windows the commands open.
class ShellWindows
{
public:
    virtual ~ShellWindows() = default;
    // formEditSettings on the current slot: modal, or without waiting (batch).
    virtual void showEditSettings(bool modal) = 0;
    // formDisplayParamErrors, not modal.
    virtual void showErrorReport() = 0;
    // formPrint, modal.
    virtual void showPrint() = 0;
    // formCompare, not modal.
    virtual void showCompare() = 0;
    // formNewFileOptions over the current slot, modal; the outcome is in
    // FileCommands::NewFileOptionsCancelled.
    virtual void showNewFileOptions() = 0;
    // formKrv710Options, modal; the outcome is in Krv710OptionsCancelled.
    virtual void showKrv710Options() = 0;
    // The parameter-limits printout of the editing window's "Print Limits".
    virtual void printLimits() = 0;
};

} // namespace dandrix::shell
