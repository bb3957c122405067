#pragma once
// Tembrak32's windows, each as a user opens it: the main window on a KRV720
// logic (a timer, a latch with its numbers, the longest labels of versions
// 2.30 and 1.00 in the gate inputs, with and without their numbers), each
// category window, the group editing, print and about windows, the home
// folder, the help page in a window of the program's own where no browser
// opens it, and a new KRV710 logic with its option dialog (and a latch).
// The main window is looked at after each window, the others first.

#include "tembrak/editor/ui/TembrakWindow.h"

#include "support/tours/WindowTour.h"

#include <string>

namespace testsupport {

class TembrakTour
{
public:
    // The tour drives the test's window: its folder, dialogs and opener.
    TembrakTour(TembrakWindow& test, WindowLook look);

    // The main window on the tour's logic, with its signal database beside
    // it; not yet shown.
    tembrak::editor::ui::formPLG& start();
    // Every window in turn, from the main window start() made.
    void run();

private:
    // Every window on show, the main window last; the others hidden.
    void lookAtAll(const std::string& what);
    // The modal windows the test runs: shown, looked at, closed.
    void lookAtDialogs();

    TembrakWindow& test_;
    WindowLook look_;
};

} // namespace testsupport
