#pragma once
// When a window's activation work (its Form_Activate) runs: when an event
// makes the window the active one, except
// - while a modal window other than it (or than one it lies in) is up: the
//   user cannot turn to the window yet;
// - when it comes back from its own message boxes, that is, when nothing but
//   message boxes it owns was active since it was. A window that recomputed
//   there showed the same message again each time its box gave the
//   activation back, and the user could never get to what the box asked to
//   mend; what it shows was made before the box came up.
// Windows ask from changeEvent (or an event filter on the window); the
// activations of all windows are followed from the first call on.

class QEvent;
class QWidget;

namespace common::ui {

bool isActivation(const QWidget& window, const QEvent& event);

} // namespace common::ui
