#include "common/WriteFailureTeller.h"

namespace common {

void WriteFailureTeller::tell(const std::string& text, const std::string& title)
{
    MessageRequest request{text, Buttons::Ok, Icon::Exclamation, title};
    if (startingUp_) {
        if (toldInStartUp_.insert(title + '\n' + text).second)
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
