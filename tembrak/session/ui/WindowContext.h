#pragma once
// What each Tembrak32 window other than the main window is handed: the
// session, the program's printer, and the main window as the owner of the
// windows it opens. What a window asks of the main window itself it is given
// besides (the print dialog's PrintContext, the group editing's redraw).

#include "common/ui/ProgramPrinter.h"
#include "tembrak/session/TembrakSession.h"

class QWidget;

namespace tembrak::session::ui {

struct WindowContext
{
    TembrakSession& session;
    common::ui::ProgramPrinter& printer;
    QWidget& owner;
};

} // namespace tembrak::session::ui
