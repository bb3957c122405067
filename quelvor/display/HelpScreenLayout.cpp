#include "quelvor/display/HelpScreenLayout.h"

#include <algorithm>

namespace quelvor::display {

TwipsRect helpScreenWindow(double screenWidth, double screenHeight)
{
    // A 15360 x 11520 screen gives left 3072, top 1440, width 11520 and height 8640, which leaves
    // 768 free at the right.
    const double height = 0.75 * screenHeight;
    const double width = 0.75 * screenWidth;
    return {0.2 * screenWidth, (screenHeight - height) / 2, width, height};
}

TwipsRect helpScreenTextBox(double windowWidth, double windowHeight, double screenWidth,
                            double screenHeight)
{
    // The clamp keeps a tiny window from giving negative sizes.
    return {0, 0, std::max(0.0, windowWidth - screenWidth / 80),
            std::max(0.0, windowHeight - screenHeight / 18)};
}

} // namespace quelvor::display
