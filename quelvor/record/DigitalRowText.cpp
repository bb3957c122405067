/*
 * Converts digital words to and from their row text and formats values for a fixed column. Both
 * word functions map text index i to bit 15 - i, so they undo each other.
 */
#include "quelvor/record/DigitalRowText.h"

#include "common/NumberFormat.h"

namespace quelvor::record {

int16_t Bit_String_To_Word(std::string_view text)
{
    uint16_t bits = 0;
    const size_t n = text.size() < 16 ? text.size() : 16;
    for (size_t i = 0; i < n; ++i)
        if (text[i] == 'X')
            bits = static_cast<uint16_t>(bits | (1u << (15 - i)));
    // A row with only its first character set gives 0x8000, returned as -32768.
    return static_cast<int16_t>(bits);
}

std::string Word_To_Bit_String(int16_t word)
{
    const auto bits = static_cast<uint16_t>(word);
    std::string text(16, ':');
    for (size_t i = 0; i < 16; ++i)
        if (bits & (1u << (15 - i)))
            text[i] = 'X';
    return text;
}

std::string Format_Value_Width_8(float value)
{
    return common::rightJustify(common::formatNumber(value, "###0.00"), 8);
}

} // namespace quelvor::record
