#pragma once
// Text into numbers, as the programs read them from files, configuration keys
// and text boxes. The decimal separator is always "."; nothing here depends on
// the locale. The text is only read during the call. Number to text is in
// NumberFormat.h.

#include <optional>
#include <string_view>

namespace common {

// The leading-number read (the runtime's Val). Blanks, tabs and line feeds
// are skipped wherever they stand ("1 2.5" reads 12.5); then an optional
// sign, digits with at most one point, and an optional exponent brought in by
// E or D (upper or lower case) with an optional sign; reading stops at the
// first character that cannot continue the number ("12abc" reads 12,
// "3.04.1" reads 3.04, "5E" reads 5). A text without a number reads 0.
// "&H" and "&O" at the start read a hexadecimal or octal number; as in the
// runtime, one that fits 16 bits is a 16-bit two's-complement value
// ("&HFFFF" reads -1, "&H8000" -32768), one that fits 32 bits a 32-bit one
// ("&H10000" reads 65536, "&HFFFFFFFF" -1); "&" followed by anything else
// reads 0, and no sign may stand before "&".
// Gives nothing when the number is beyond the double range ("1E+400", a
// hexadecimal number above 32 bits); a number too small for a double reads 0.
std::optional<double> tryLeadingNumber(std::string_view text);

// As tryLeadingNumber; a number beyond the double range raises the overflow
// error: throws RuntimeException with runtimeError(err::Overflow).
double leadingNumber(std::string_view text);

// The whole text as one decimal number: blanks and tabs around it allowed, an
// optional sign, digits with at most one point (at least one digit), an
// optional exponent E or D with an optional sign and at least one digit.
// Nothing when anything else stands in the text (" 2.3  " gives 2.3; "",
// "2,3", "1 2", "12abc", "5E" and "&H10" give nothing) or the number is beyond
// the double range. Callers raise the type-mismatch error (13) on nothing.
std::optional<double> parseNumber(std::string_view text);

// As parseNumber, read as the nearest single; nothing also when the number is
// beyond the single range ("1E+40").
std::optional<float> parseSingle(std::string_view text);

// True when the text is exactly the shortest text (shortestText of a double)
// of its own leading number: "4096", "-500", "12.5", "0.5" pass; "04096",
// "+500", " 500", "500.0", "5e2", ".5", "32,767" and "" fail.
bool isShortestForm(std::string_view text);

// `First_Char_Is_Number`: true when the first character is ".", "-", "+" or a
// digit; false for any other character and for an empty text.
bool First_Char_Is_Number(std::string_view text);

} // namespace common
