#pragma once
// Tells the user of a failed configuration write. Each failure is told, with
// one exception: while a program starts, a message shown already is not shown
// again, since a first start in a folder the user may not write writes every
// default back and would show the same box once per key before the window
// appears. The start-up's messages are held until the program's main window
// shows (tellHeld), so that they stand over it rather than alone on the
// screen. Failures at shutdown and in between are each told at once.

#include "common/DialogService.h"

#include <set>
#include <string>
#include <vector>

namespace common {

class WriteFailureTeller
{
public:
    explicit WriteFailureTeller(DialogService& dialogs) : dialogs_(dialogs) {}

    // An exclamation box with an OK button; an empty title is the program's.
    void tell(const std::string& text, const std::string& title = {});
    // Any other message of the start-up, held with the failures in their
    // order so that it too stands over the shown main window.
    void tell(MessageRequest request);

    // Between true and false repeats are held back; false tells what is
    // still held and forgets what was told.
    void setStartingUp(bool startingUp);
    bool startingUp() const { return startingUp_; }

    // Whether the start-up holds messages not told yet.
    bool holding() const { return !held_.empty(); }
    // Tells the messages held so far, in their order; the start-up goes on.
    void tellHeld();

private:
    DialogService& dialogs_;
    bool startingUp_ = false;
    std::set<std::string> toldInStartUp_;
    std::vector<MessageRequest> held_;
};

// Marks a start-up for as long as it lives (to its end, whatever the way out).
class StartUpWarnings
{
public:
    explicit StartUpWarnings(WriteFailureTeller& teller) : teller_(teller)
    {
        teller_.setStartingUp(true);
    }
    ~StartUpWarnings() { teller_.setStartingUp(false); }
    StartUpWarnings(const StartUpWarnings&) = delete;
    StartUpWarnings& operator=(const StartUpWarnings&) = delete;

private:
    WriteFailureTeller& teller_;
};

} // namespace common
