#pragma once
// What each Dandrix32 window other than the main window is handed: the
// session, the windows the main window opens for the commands, the
// program's printer, and the main window as the owner of the windows it
// opens.

#include "common/ui/ProgramPrinter.h"
#include "dandrix/session/DandrixSession.h"
#include "dandrix/shell/ShellView.h"

class QWidget;

namespace dandrix::session::ui {

struct WindowContext
{
    DandrixSession& session;
    dandrix::shell::ShellWindows& windows;
    common::ui::ProgramPrinter& printer;
    QWidget& owner;
};

} // namespace dandrix::session::ui
