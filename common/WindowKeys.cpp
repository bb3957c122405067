/*
 * Builds a window's five key names by putting one prefix before fixed endings.
 */
#include "common/WindowKeys.h"

namespace common {

WindowKeys prefixedWindowKeys(const std::string& prefix)
{
    return WindowKeys{prefix + "ScreenMode", prefix + "WinTop", prefix + "WinLeft",
                      prefix + "WinHeight", prefix + "WinWidth"};
}

} // namespace common
