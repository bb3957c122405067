#pragma once
// Dandrix32 put together: the dialog service, the session every window
// shares and the main window on it, which opens the other windows with the
// session. The program's main() is this and the event loop; the window tests
// build the same program. The batch report makes no program: it runs on a
// DandrixState of its own.

#include "dandrix/session/DandrixSession.h"
#include "dandrix/shell/ui/FormSEA.h"

#include <memory>

namespace common::ui {
class QtDialogService;
}

namespace dandrix::program::ui {

class DandrixProgram
{
public:
    // Makes the session and the main window on it and runs the start-up
    // (FormSEA::Form_Initialize). options.dialogs: the dialog service to use
    // (tests); none: Qt's, its dialogs over the main window.
    explicit DandrixProgram(dandrix::shell::ui::FormSEA::Options options);
    ~DandrixProgram();
    DandrixProgram(const DandrixProgram&) = delete;
    DandrixProgram& operator=(const DandrixProgram&) = delete;

    // The loading: menus, placement, the main window shown, then the
    // command line's files.
    void start();

    dandrix::session::DandrixSession& session() { return *session_; }
    dandrix::shell::ui::FormSEA& mainWindow() { return *main_; }

private:
    // In this order: the main window and its windows go before the session
    // they use as they close, the session before the dialogs.
    std::unique_ptr<common::ui::QtDialogService> ownDialogs_;
    std::unique_ptr<dandrix::session::DandrixSession> session_;
    std::unique_ptr<dandrix::shell::ui::FormSEA> main_;
};

} // namespace dandrix::program::ui
