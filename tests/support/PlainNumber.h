#pragma once
// A number as written in the programs' files and pages (always with "."),
// read whatever the locale: std::stod follows the C library's locale, where
// "0.5" reads 0 under a decimal-comma locale. Does not use the programs' own
// number reading.

#include <charconv>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace plaindetail {
template <typename T>
T read(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value = 0;
    if (!(in >> value))
        throw std::invalid_argument("not a number: \"" + text + "\"");
    return value;
}
} // namespace plaindetail

// As std::stod: leading blanks are skipped; throws when the text does not
// start with a number.
inline double plainNumber(const std::string& text)
{
    return plaindetail::read<double>(text);
}

// As std::stof: the text read straight to the nearest single.
inline float plainSingle(const std::string& text)
{
    return plaindetail::read<float>(text);
}

// `value` with `decimals` decimals and a "." (std::to_string writes the
// locale's separator).
inline std::string plainFixed(double value, int decimals = 6)
{
    char text[400];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

} // namespace testsupport
