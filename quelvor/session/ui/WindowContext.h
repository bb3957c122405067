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

// A print job of a Quelvor32 print command, started as the program's printer
// starts every job; the PDF file entry proposes the open record's name with
// ".pdf" in the record's folder; the job is named after the record's file.
// Test it before printing: null when the job does not run.
common::ui::ProgramPrinter::Job startPrintJob(const WindowContext& context);

// What a print command says when the printer refused its job.
inline constexpr const char* kPrintFailedMessage =
    "The printer could not print the page.\r\nCheck that a printer is available and try again.";

// Shows a modeless window, or brings it to the front and activates it.
void showModeless(QWidget& window);

} // namespace quelvor::session::ui
