/*
 * Looks up a palette colour by its number in a fixed table, refusing numbers outside it.
 */
#include "common/Color.h"

#include "common/RuntimeError.h"

#include <array>

namespace common {

Color Color::qbColor(int index)
{
    // The position is the colour number, so the order must stay.
    static constexpr std::array<Color, 16> kPalette{{
        {0, 0, 0},
        {0, 0, 128},
        {0, 128, 0},
        {0, 128, 128},
        {128, 0, 0},
        {128, 0, 128},
        {128, 128, 0},
        {192, 192, 192},
        {128, 128, 128},
        {0, 0, 255},
        {0, 255, 0},
        {0, 255, 255},
        {255, 0, 0},
        {255, 0, 255},
        {255, 255, 0},
        {255, 255, 255},
    }};
    // Tested while still signed: cast first, -1 would become a huge index.
    if (index < 0 || index >= static_cast<int>(kPalette.size()))
        throw RuntimeException(runtimeError(5, "QBColor"));
    return kPalette[static_cast<std::size_t>(index)];
}

} // namespace common
