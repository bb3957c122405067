#pragma once
// A 24-bit colour. The programs store colours as the platform's long value,
// red in the low byte and blue in the high one (0xFF0000 is blue); fromBgr()
// and bgr() convert from and to that form. The 16 colours of the platform's
// QBColor palette are at qbColor().

#include <cstdint>

namespace common {

class Color
{
public:
    constexpr Color() = default; // black
    constexpr Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : r_(red), g_(green), b_(blue)
    {
    }

    // From the platform's long: red in bits 0-7, green 8-15, blue 16-23; the
    // high byte is ignored.
    static constexpr Color fromBgr(std::uint32_t value)
    {
        return Color(static_cast<std::uint8_t>(value & 0xFF),
                     static_cast<std::uint8_t>((value >> 8) & 0xFF),
                     static_cast<std::uint8_t>((value >> 16) & 0xFF));
    }
    // From 0xRRGGBB, as web pages and Qt write colours.
    static constexpr Color fromRgb(std::uint32_t value)
    {
        return Color(static_cast<std::uint8_t>((value >> 16) & 0xFF),
                     static_cast<std::uint8_t>((value >> 8) & 0xFF),
                     static_cast<std::uint8_t>(value & 0xFF));
    }

    // QBColor(index): the 16 colours of the text-mode palette, 0 black,
    // 1 blue (0, 0, 128), ..., 7 light grey (192, 192, 192), 8 grey, 9 light
    // blue (0, 0, 255), ..., 15 white. Throws RuntimeException with run-time
    // error 5 (invalid procedure call) for an index outside 0 to 15.
    static Color qbColor(int index);

    static constexpr Color black() { return Color(0, 0, 0); }
    static constexpr Color white() { return Color(255, 255, 255); }

    constexpr std::uint8_t red() const { return r_; }
    constexpr std::uint8_t green() const { return g_; }
    constexpr std::uint8_t blue() const { return b_; }

    // The platform's long value (red in the low byte).
    constexpr std::uint32_t bgr() const
    {
        return static_cast<std::uint32_t>(r_) | (static_cast<std::uint32_t>(g_) << 8) |
               (static_cast<std::uint32_t>(b_) << 16);
    }
    // 0xRRGGBB.
    constexpr std::uint32_t rgb() const
    {
        return (static_cast<std::uint32_t>(r_) << 16) | (static_cast<std::uint32_t>(g_) << 8) |
               static_cast<std::uint32_t>(b_);
    }

    constexpr bool operator==(const Color&) const = default;

private:
    std::uint8_t r_ = 0;
    std::uint8_t g_ = 0;
    std::uint8_t b_ = 0;
};

} // namespace common
