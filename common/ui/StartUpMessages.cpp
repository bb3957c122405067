#include "common/ui/StartUpMessages.h"

#include <QWidget>

namespace common::ui {

void tellStartUpMessagesOver(QWidget& window, common::WriteFailureTeller& teller)
{
    if (!teller.holding())
        return;
    if (!window.isVisible())
        window.show();
    teller.tellHeld();
}

} // namespace common::ui
