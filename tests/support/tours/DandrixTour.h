#pragma once
// Dandrix32's windows, each as a user opens it: the main window at the start
// and on a new file; a new file's options and catalog number; the editing
// window in each of its views (system, with LINE_NAME chosen, whose value
// limits hide, a group's settings, its input, output and logic maps) on each
// file it opens; the correction report of a file with problems; the
// comparison; the print dialog; the problem list of a text listing; a KRV710
// file with its version change; the about box; the home folder; the help page
// in a window of the program's own where no browser opens it. The tour holds
// the program, its folder and its files.

#include "dandrix/program/ui/DandrixProgram.h"

#include "common/ScriptedDialogService.h"
#include "support/FakeInstalledPrinters.h"
#include "support/WindowTestFolder.h"
#include "support/tours/WindowTour.h"

#include <QDialog>

#include <memory>
#include <string>

namespace dandrix::editing::ui {
class formEditSettings;
}

namespace testsupport {

class DandrixTour
{
public:
    explicit DandrixTour(WindowLook look);

    // Every window in turn; a window's failed set-up ends the tour.
    void run();

    WindowTestFolder window;
    TempFolder& folder = window.folder;
    common::ScriptedDialogService dialogs{"Dandrix32"};
    FakeInstalledPrinters printers;
    std::unique_ptr<dandrix::program::ui::DandrixProgram> program;
    dandrix::shell::ui::FormSEA* form = nullptr; // the program's main window

private:
    void start();
    void lookAtEditing(dandrix::editing::ui::formEditSettings& w);
    void lookAtNewFileWindows(QDialog& d);
    std::string faultyFile(const std::string& name);

    WindowLook look_;
};

} // namespace testsupport
