#pragma once
// Geometry of the help screen window HelpForm, in twips: its size and place
// from the screen, and its text box fitted to the window.

#include "quelvor/display/MainWindowLayout.h"

namespace quelvor::display {

// Three quarters of the screen each way, a fifth of the screen width from
// its left edge, centred vertically (before a saved placement is applied).
TwipsRect helpScreenWindow(double screenWidth, double screenHeight);

// Text1 at the top-left corner, width windowWidth - screenWidth / 80 and
// height windowHeight - screenHeight / 18 (the window's outer size); never
// below 0 in a window made smaller than those margins.
TwipsRect helpScreenTextBox(double windowWidth, double windowHeight, double screenWidth,
                            double screenHeight);

} // namespace quelvor::display
