#include "common/ui/StartUpMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace common::ui {

void tellStartUpMessagesOver(QWidget& window, common::WriteFailureTeller& teller)
{
    if (!window.isVisible())
        window.show();
    // Let the window manager frame and place it first, so that the boxes (and
    // those of the command line's open that follows) are centred on where it
    // stands.
    QElapsedTimer waited;
    waited.start();
    while (window.windowHandle() != nullptr && !window.windowHandle()->isExposed() &&
           waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    if (teller.holding())
        teller.tellHeld();
}

} // namespace common::ui
