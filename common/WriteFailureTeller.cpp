/*
 * Shows a message at once, or during the start-up queues each distinct one until tellHeld or the
 * start-up's end shows them in order.
 */
#include "common/WriteFailureTeller.h"

namespace common {

void WriteFailureTeller::tell(const std::string& text, const std::string& title)
{
    tell(MessageRequest{text, Buttons::Ok, Icon::Exclamation, title});
}

void WriteFailureTeller::tell(MessageRequest request)
{
    if (startingUp_) {
        // The set outlasts the queue: a message that tellHeld has shown stays barred until the
        // start-up ends.
        if (toldInStartUp_.insert(request.title + '\n' + request.text).second)
            held_.push_back(std::move(request));
        return;
    }
    dialogs_.message(request);
}

void WriteFailureTeller::tellHeld()
{
    // Taken first: a box may run events that tell more.
    std::vector<MessageRequest> held;
    held.swap(held_);
    for (const MessageRequest& request : held)
        dialogs_.message(request);
}

void WriteFailureTeller::setStartingUp(bool startingUp)
{
    startingUp_ = startingUp;
    if (!startingUp) {
        tellHeld();
        toldInStartUp_.clear();
    }
}

} // namespace common
