/*
 * Turns a window's state and place into text for the caller's writer, stopping at the first write
 * that fails.
 */
#include "common/WindowPlacementStore.h"

#include <cmath>

namespace common {

std::string twipsText(double twips)
{
    return std::to_string(std::llround(twips));
}

bool saveWindowKeys(const PlacementWindow& window, const WindowKeys& keys, const KeyWriter& write)
{
    const WindowState state = window.windowState();
    if (!write(keys.state, std::to_string(static_cast<int>(state))))
        return false;
    // A minimised or maximised window writes its state alone, so this call leaves the stored place
    // as it was.
    if (state != WindowState::Normal)
        return true;
    return write(keys.top, twipsText(window.top())) && write(keys.left, twipsText(window.left())) &&
           write(keys.height, twipsText(window.height())) &&
           write(keys.width, twipsText(window.width()));
}

} // namespace common
