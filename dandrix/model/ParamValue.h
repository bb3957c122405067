#pragma once
// A setting's value as the settings model holds it: empty, a 16-bit or 32-bit
// integer, a single- or double-precision number, or a text. Which one a value
// is matters: it decides how the value is listed and compared.

#include <cstdint>
#include <string>
#include <variant>

namespace dandrix::model {

using ParamValue = std::variant<std::monostate, int16_t, int32_t, float, double, std::string>;

// The value's text as listings show it: integers in decimal, a float with at
// most 7 and a double with at most 15 significant digits, a text as it is,
// empty for an empty value.
std::string valueText(const ParamValue& value);

// The value's text as printouts show it: a number in the print form (a blank
// before a number that is not negative, one after), a text as it is, empty
// for an empty value.
std::string valuePrintText(const ParamValue& value);

bool isNumber(const ParamValue& value);

// The number a value holds; a text gives its leading number (0 when it has none).
double valueNumber(const ParamValue& value);

// The number a value holds, for saving: a text must be one number as a whole
// ("." decimal point, blanks around it), else common::RuntimeException
// (type mismatch, 13); an empty value is 0. Unlike valueNumber, never a guess.
double valueToNumber(const ParamValue& value);

// The value rounded to a whole number, halves to the even neighbour; a text
// as valueToNumber; throws common::RuntimeException (overflow) when it does
// not fit 16 or 32 bits.
int16_t valueToInt16(const ParamValue& value);
int32_t valueToInt32(const ParamValue& value);

// The value as a single; overflow when its magnitude is beyond the single range.
float valueToSingle(const ParamValue& value);

} // namespace dandrix::model
