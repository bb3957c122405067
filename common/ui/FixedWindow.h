#pragma once
// A window that the user can neither minimise nor maximise: a dialog of fixed
// size or a tool window. Its flags ask for a title bar with a close button
// alone, which Qt tells the window manager in the window's Motif hints.
// Openbox draws both buttons on every window it takes for neither a toolbar
// nor a menu, whatever those hints say: under it the window is also typed a
// toolbar, ahead of the type Qt gives it, each time it shows; and a dialog,
// which Openbox would have given the keyboard as it mapped it, then asks for
// the keyboard itself, as a dialog shown modal does anyway.

#include <Qt>

class QWidget;

namespace common::ui {

// Title bar, window menu and close button only, for a window of `type`
// (Qt::Dialog or Qt::Tool). The fixed-size hint marks the border fixed for
// the window-position routines (WidgetPlacement).
Qt::WindowFlags fixedWindowFlags(Qt::WindowType type = Qt::Dialog);

// Gives `window` those flags for its own type and keeps the two buttons off
// its title bar under Openbox. Call it once, before the window first shows:
// setting flags takes a window off the screen.
void withoutMinMaxButtons(QWidget& window);

} // namespace common::ui
