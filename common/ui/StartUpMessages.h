#pragma once
// The start-up's held messages told over the main window that raised them:
// the window shows first when it does not yet, and is placed before any box.

#include "common/WriteFailureTeller.h"

class QWidget;

namespace common::ui {

void tellStartUpMessagesOver(QWidget& window, common::WriteFailureTeller& teller);

} // namespace common::ui
