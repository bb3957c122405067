#pragma once
// Quelvor32's windows, each as a user opens it on the sample record: the
// banner of a new start; the main window with its plot; the analog set-up
// window, and again after its Initialize; the notes, bar colour, input and
// output names, digital, vector (also with its note), relay target data,
// fault (wide and narrow), harmonic (as lines and as a bar graph), impedance,
// test plots, about, COMTRADE scale, print, release notes, help screen,
// feature list, debugging bars and home folder windows; the help page in a
// window of the program's own where no browser opens it. The main window is
// looked at after each group of windows.

#include "quelvor/program/ui/SampleMainWindow.h"

#include "common/ScriptedDialogService.h"
#include "support/FakeInstalledPrinters.h"
#include "support/WindowTestFolder.h"
#include "support/tours/WindowTour.h"

#include <string>
#include <vector>

namespace testsupport {

class QuelvorTour
{
public:
    // The tour opens the program into `main` (the test's, which it closes)
    // with the test's folder, dialogs and printers.
    QuelvorTour(WindowTestFolder& window, common::ScriptedDialogService& dialogs,
                FakeInstalledPrinters& printers, MainWindowUnderTest& main, WindowLook look);

    // Every window in turn; a window's failed set-up ends the tour.
    void run();

    // Parts of it, for a test's own main window.
    // Every window on show but the main window, each looked at, then hidden.
    void lookAtOthers(const std::string& what = {});
    // The harmonic window as lines and as a bar graph, then hidden.
    void lookAtHarmonics();
    // The fault window with the summary it draws, then hidden.
    void lookAtFault(const std::string& what = {});

private:
    void open(const std::vector<std::string>& records);
    void lookAtMain(const std::string& what);
    void lookAtFaultWindow();
    void lookAtOwnWindows();

    WindowTestFolder& window_;
    common::ScriptedDialogService& dialogs_;
    FakeInstalledPrinters& printers_;
    MainWindowUnderTest& main_;
    WindowLook look_;
};

} // namespace testsupport
