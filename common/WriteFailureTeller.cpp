#include "common/WriteFailureTeller.h"

namespace common {

void WriteFailureTeller::tell(const std::string& text, const std::string& title)
{
    const std::string key = title + '\n' + text;
    if (startingUp_ && !toldInStartUp_.insert(key).second)
        return;
    dialogs_.message(text, Buttons::Ok, Icon::Exclamation, title);
}

void WriteFailureTeller::setStartingUp(bool startingUp)
{
    startingUp_ = startingUp;
    if (!startingUp)
        toldInStartUp_.clear();
}

} // namespace common
