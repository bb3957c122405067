#pragma once
// Tembrak32 put together: the dialog service, the session every window
// shares and the main window on it, which opens the other windows with the
// session. The program's main() is this and the event loop; the window tests
// build the same program.

#include "tembrak/editor/ui/formPLG.h"
#include "tembrak/session/TembrakSession.h"

#include <memory>

namespace common::ui {
class QtDialogService;
}

namespace tembrak::program::ui {

class TembrakProgram
{
public:
    // options.dialogs: the dialog service to use (tests); none: Qt's, its
    // dialogs over the main window.
    explicit TembrakProgram(tembrak::editor::ui::formPLG::Options options);
    ~TembrakProgram();
    TembrakProgram(const TembrakProgram&) = delete;
    TembrakProgram& operator=(const TembrakProgram&) = delete;

    // The start-up (configuration, tables, menus, an empty logic and the
    // command line's file), then the main window shown.
    void start();

    tembrak::session::TembrakSession& session() { return *session_; }
    tembrak::editor::ui::formPLG& mainWindow() { return *main_; }

private:
    // In this order: the main window and its windows go before the session
    // they use as they close, the session before the dialogs.
    std::unique_ptr<common::ui::QtDialogService> ownDialogs_;
    std::unique_ptr<tembrak::session::TembrakSession> session_;
    std::unique_ptr<tembrak::editor::ui::formPLG> main_;
};

} // namespace tembrak::program::ui
