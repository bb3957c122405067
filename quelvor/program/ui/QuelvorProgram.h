#pragma once
// Quelvor32 put together: the session every window shares, the main window,
// the analysis windows and the print window and exports, each handed what it
// needs. The program's main() is this and the event loop; the window tests
// build the same program.

#include "quelvor/program/ui/ControlForm.h"
#include "quelvor/session/QuelvorSession.h"

#include <memory>

namespace common::ui {
class QtDialogService;
}

namespace quelvor::program::analysis::ui {
class AnalysisWindowSet;
}

namespace quelvor::exporting::ui {
class OutputCommandSet;
}

namespace quelvor::program::ui {

class QuelvorProgram
{
public:
    // options.dialogs: the dialog service to use (tests); none: Qt's, its
    // dialogs owned by the main window.
    explicit QuelvorProgram(quelvor::program::ui::ControlForm::Options options);
    ~QuelvorProgram();
    QuelvorProgram(const QuelvorProgram&) = delete;
    QuelvorProgram& operator=(const QuelvorProgram&) = delete;

    // The start-up (configuration, layout, the command line's records), then
    // the main window shown.
    void start();

    quelvor::session::QuelvorSession& session() { return *session_; }
    quelvor::program::ui::ControlForm& mainWindow() { return *main_; }
    quelvor::program::analysis::ui::AnalysisWindowSet& analysis() { return *analysis_; }
    quelvor::exporting::ui::OutputCommandSet& output() { return *output_; }

private:
    // In this order: the main window and its windows go before the session
    // they use as they close, the session before the dialogs.
    std::unique_ptr<common::ui::QtDialogService> ownDialogs_;
    std::unique_ptr<quelvor::session::QuelvorSession> session_;
    std::unique_ptr<quelvor::program::ui::ControlForm> main_;
    // Made with the main window, which owns them.
    quelvor::program::analysis::ui::AnalysisWindowSet* analysis_ = nullptr;
    quelvor::exporting::ui::OutputCommandSet* output_ = nullptr;
};

} // namespace quelvor::program::ui
