#include "quelvor/session/ui/WindowContext.h"

#include <QWidget>

namespace quelvor::session::ui {

void showModeless(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace quelvor::session::ui
