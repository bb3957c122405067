#pragma once
// The program's application object, which keeps a run-time error of the
// model that a window's event handler lets through from ending the program:
// the error goes to the program's handler (a message), the event counts as
// not handled, and the program, with the user's unsaved work, goes on.
// Without a handler it passes the error on as a plain QApplication does.

#include "common/RuntimeError.h"

#include <QApplication>

#include <functional>

namespace common::ui {

class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    using ErrorHandler = std::function<void(const common::RuntimeError&)>;
    // `handler` is called on the user-interface thread, for each error.
    void setErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }

    // The running program's application when it is a GuardedApplication.
    static GuardedApplication* instance();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ErrorHandler handler_;
};

} // namespace common::ui
