#pragma once
// The text forms of the QVTX/KRV401/2 records that the ASCII record export
// writes: the 16-character digital row string of a 16-bit word and the
// 8-character value column.

#include <cstdint>
#include <string>
#include <string_view>

namespace quelvor::record {

// The word a digital row string shows: character 1 is bit 15 (worth -32768),
// character 16 bit 0. Only a capital "X" sets its bit; positions past the
// end of a shorter text are clear and characters after the 16th are ignored.
int16_t Bit_String_To_Word(std::string_view text);

// The 16-character digital row string of a word: "X" for a set bit, ":" for
// a clear one, bit 15 first (two's complement for negative words).
std::string Word_To_Bit_String(int16_t word);

// The value as "###0.00" (two decimals, halves away from zero, "." whatever
// the locale) right-aligned in 8 characters; a longer text keeps its first 8.
std::string Format_Value_Width_8(float value);

} // namespace quelvor::record
