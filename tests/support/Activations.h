#pragma once
// The window manager's part in a window test: a window made the active one,
// and the activations round a message box that a window shows. The scripted
// dialog services record a message without showing a window; on a desktop
// the box, owned by the active window, takes the activation and gives it
// back to its owner once answered.

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace testsupport {

// Makes `window` the active window, as a click on it does; false when the
// platform would not (a bounded wait).
inline bool activate(QWidget& window)
{
    for (int i = 0; i < 50 && QApplication::activeWindow() != &window; ++i) {
        window.activateWindow();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return QApplication::activeWindow() == &window;
}

// A message box of `window`'s own, over it, answered: the box takes the
// activation from the window, and the activation comes back when it closes.
// False when an activation did not happen.
inline bool answerOwnMessageBox(QWidget& window)
{
    if (!activate(window))
        return false;
    QMessageBox box(QMessageBox::Warning, "Box", "A message", QMessageBox::Ok, &window);
    box.show();
    const bool boxActive = activate(box);
    box.close();
    QApplication::processEvents();
    return boxActive && activate(window);
}

} // namespace testsupport
