#pragma once
// What Tembrak32's file commands (LogicFileCommands) need of the main window:
// the hourglass, the caption and file label, the recent-files menu, the
// category windows, the KRV710 version dialog and the showing of a logic that
// replaced the one on view. formPLG implements it; tests use a fake.

#include "common/RecentFilesHandler.h"

#include <string>

namespace tembrak::editor {

class LogicFileView : public common::RecentFilesMenuView
{
public:
    // The hourglass while a logic file or signal database is read or written.
    virtual void setBusy(bool busy) = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // The file label's text, lines separated by CR LF.
    virtual void setFileLabel(const std::string& text) = 0;
    // Hides every category window and unticks its menu entry.
    virtual void closeCategoryWindows() = 0;
    // The modal KRV710 version dialog over the program's LogicState, into
    // which it writes the version and options chosen. False when cancelled.
    virtual bool chooseKrv710Version() = 0;
    // Shows the logic that now stands in the LogicState, its tables in place:
    // the category menu and windows, the diagram's KRV710 parts, the group
    // entries 1 to groupEntries, the relay output map, group 1 (when
    // firstGroup, or when the group on view is beyond the logic's groups),
    // unit 1 and the group editing lists.
    virtual void showLogic(int groupEntries, bool firstGroup) = 0;
};

} // namespace tembrak::editor
