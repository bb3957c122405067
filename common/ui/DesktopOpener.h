#pragma once
// The user's browser for the programs' help and web commands, through the
// desktop's opener (xdg-open). Whether a page opened is judged by the
// opener's exit status, not by its launch: xdg-open that finds nothing to
// open the page with ends with a failure, which is told, and a help page then
// shows in the program's own window. The answer comes from the event loop and
// is never waited for: the opener may run for as long as the browser it
// started, and a slow machine only answers later.

#include "common/WebPage.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace common::ui {

class DesktopOpener
{
public:
    // Takes an address in place of the desktop and says at once whether a
    // browser started (tests, so that nothing starts).
    using Instead = std::function<bool(const std::string& address)>;

    // An opener still running after `takenAsStarted` runs the browser it
    // started in its foreground: the page is open, and the opener's later end
    // (the browser closed, or crashed hours on) is no failure to start.
    explicit DesktopOpener(Instead instead = {},
                           std::chrono::milliseconds takenAsStarted = std::chrono::seconds(10))
        : instead_(std::move(instead)), takenAsStarted_(takenAsStarted)
    {
    }

    // Hands `address` to the opener; `done` runs once with how that went,
    // unless this object goes first. Without an opener on the PATH, Qt's own
    // way to a browser is taken, judged by its launch.
    void open(const std::string& address, common::BrowserStarted done);

private:
    Instead instead_;
    std::chrono::milliseconds takenAsStarted_;
    QObject answers_; // the context of the answers still to come
};

} // namespace common::ui
