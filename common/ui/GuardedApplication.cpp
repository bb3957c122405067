/*
 * Delivers events as QApplication does but, once a handler is set, catches
 * common::RuntimeException, passes its error to the handler and returns false; exceptions of other
 * types still get through.
 */
#include "common/ui/GuardedApplication.h"

namespace common::ui {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication* GuardedApplication::instance()
{
    // Null when no application exists or it is of another class.
    return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    if (!handler_)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const common::RuntimeException& e) {
        handler_(e.error());
        return false;
    }
}

} // namespace common::ui
