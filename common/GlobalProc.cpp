#include "common/GlobalProc.h"

#include <algorithm>
#include <bit>

namespace common {

void Center_Form(PlacementWindow& window)
{
    const double sw = window.screenWidth(), sh = window.screenHeight();
    const double w = window.width(), h = window.height();
    window.setLeft(sw >= w ? (sw - w) / 2 : 0);
    window.setTop(sh >= h ? (sh - h) / 4 : 0);
}

void pullBackOntoScreen(PlacementWindow& window)
{
    // Off the screen in a direction when nothing of it is left on it there.
    const auto onto = [](double at, double size, double screen) {
        return at + size <= 0 || at >= screen ? 0.0 : at;
    };
    const double left = onto(window.left(), window.width(), window.screenWidth());
    // A title bar above the screen's top could not be taken to move it back.
    const double top = std::max(0.0, onto(window.top(), window.height(), window.screenHeight()));
    if (left != window.left())
        window.setLeft(left);
    if (top != window.top())
        window.setTop(top);
}

bool Bit_Is_Set_In_Integer(int bit, int16_t word)
{
    if (bit == 15)
        return word < 0;
    if (bit < 0 || bit > 15)
        return false;
    return (word & (1 << bit)) != 0;
}

void Set_Bit_In_Integer(int bit, int16_t& word)
{
    if (bit < 0 || bit > 15)
        return;
    word = static_cast<int16_t>(static_cast<uint16_t>(word) | (1u << bit));
}

int32_t Single_To_Long_Bits(float value)
{
    if (value == 0.0f)
        return 0;
    return std::bit_cast<int32_t>(value);
}

} // namespace common
