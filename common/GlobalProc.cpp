#include "common/GlobalProc.h"

#include <bit>

namespace common {

void Center_Form(PlacementWindow& window)
{
    const double sw = window.screenWidth(), sh = window.screenHeight();
    const double w = window.width(), h = window.height();
    window.setLeft(sw >= w ? (sw - w) / 2 : 0);
    window.setTop(sh >= h ? (sh - h) / 4 : 0);
}

void moveOntoScreen(PlacementWindow& window)
{
    const auto within = [](double at, double size, double screen) {
        if (size >= screen || at < 0)
            return 0.0;
        return at + size > screen ? screen - size : at;
    };
    const double left = within(window.left(), window.width(), window.screenWidth());
    const double top = within(window.top(), window.height(), window.screenHeight());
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
