#pragma once
// What each Quelvor32 window other than the main window is handed: the
// session, what it may ask of the main window, the program's printer, and
// the main window as the owner of the windows it opens.

#include "common/ui/ProgramPrinter.h"
#include "quelvor/session/MainWindowCommands.h"
#include "quelvor/session/QuelvorSession.h"

class QWidget;

namespace quelvor::session::ui {

struct WindowContext
{
    QuelvorSession& session;
    MainWindowCommands& main;
    common::ui::ProgramPrinter& printer;
    QWidget& owner;
};

// Shows a modeless window, or brings it to the front and activates it.
void showModeless(QWidget& window);

} // namespace quelvor::session::ui
