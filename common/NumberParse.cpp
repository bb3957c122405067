/*
 * Reads decimal, hexadecimal and octal text into numbers. Decimal text takes two steps: one
 * scanner gathers the accepted characters into a compact string, then std::from_chars converts it
 * and a shared range check sorts overflow from underflow. The lenient readers let the scanner skip
 * blanks inside the number and ignore where it stopped; the strict ones trim the ends, skip
 * nothing inside and demand that the scan reached the end. An empty result therefore means out of
 * range from a lenient reader, but bad syntax or out of range from a strict one.
 */
#include "common/NumberParse.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace common {

namespace {

// Exponent digits stop being added once the value reaches this, though they are still consumed.
// The largest value that can arise is 99999999 * 10 + 9 = 999999999, which fits a 32-bit long and
// the int cast made for order.
constexpr int kExponentLimit = 100000000;

bool isValBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number found in a text, compacted for std::from_chars.
struct DecimalScan
{
    bool found = false;  // at least one digit before the exponent
    std::size_t end = 0; // where reading stopped
    std::string compact; // "-123.45e-6"
    int order = 0;       // the power of ten of the first nonzero digit, plus one
};

DecimalScan scanDecimal(std::string_view text, std::size_t pos, bool skipBlanks)
{
    DecimalScan scan;
    const auto skip = [&] {
        while (skipBlanks && pos < text.size() && isValBlank(text[pos]))
            ++pos;
    };
    std::string integerDigits, fractionDigits;
    bool negative = false;
    skip();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool point = false;
    for (;;) {
        skip();
        if (pos >= text.size())
            break;
        const char c = text[pos];
        if (isDigit(c)) {
            (point ? fractionDigits : integerDigits) += c;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++pos;
    }
    scan.found = !integerDigits.empty() || !fractionDigits.empty();
    scan.end = pos;
    if (!scan.found)
        return scan;

    long exponent = 0;
    skip();
    if (pos < text.size() &&
        (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
        // A separate cursor looks ahead, and scan.end moves only once an exponent digit is seen.
        // For "5E" the end stays at 1, so the lenient read gives 5 while the strict one sees an
        // unread "E" and refuses.
        std::size_t p = pos + 1;
        while (skipBlanks && p < text.size() && isValBlank(text[p]))
            ++p;
        bool negativeExponent = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
            negativeExponent = text[p] == '-';
            ++p;
        }
        bool digits = false;
        for (;;) {
            while (skipBlanks && p < text.size() && isValBlank(text[p]))
                ++p;
            if (p >= text.size() || !isDigit(text[p]))
                break;
            digits = true;
            if (exponent < kExponentLimit)
                exponent = exponent * 10 + (text[p] - '0');
            ++p;
        }
        if (digits) {
            if (negativeExponent)
                exponent = -exponent;
            scan.end = p;
        }
    }

    // Leading zeros do not count: "00123" gives 5 - 2 = 3, and "0.00123" gives -2. The exponent is
    // added afterwards, so "0.00123E5" ends at 3.
    const auto firstNonzero = integerDigits.find_first_not_of('0');
    if (firstNonzero != std::string::npos) {
        scan.order = static_cast<int>(integerDigits.size() - firstNonzero);
    } else {
        const auto lead = fractionDigits.find_first_not_of('0');
        scan.order = lead == std::string::npos ? 0 : -static_cast<int>(lead);
    }
    scan.order += static_cast<int>(exponent);

    if (negative)
        scan.compact += '-';
    // std::from_chars takes no leading "+" and no "D" exponent, so the text is rebuilt without
    // them; ".5" becomes "0.5", and "5." becomes "5".
    scan.compact += integerDigits.empty() ? "0" : integerDigits;
    if (!fractionDigits.empty())
        scan.compact += '.' + fractionDigits;
    if (exponent != 0)
        scan.compact += 'e' + std::to_string(exponent);
    return scan;
}

// Nothing when the number is beyond T's range; too small a number gives 0.
template <class T>
std::optional<T> valueOf(const DecimalScan& scan)
{
    T value{};
    const auto result =
        std::from_chars(scan.compact.data(), scan.compact.data() + scan.compact.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // std::from_chars reports overflow and underflow with the same error and leaves value
        // untouched, so the order has to tell them apart: "1E400" has order 401 and gives nothing,
        // "1E-400" has order -399 and gives zero.
        if (scan.order > 0)
            return std::nullopt;
        return T{};
    }
    return value + T{}; // no negative zero
}

// "&H..." or "&O..." from the character after "&".
std::optional<double> radixNumber(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isValBlank(text[pos]))
        ++pos;
    if (pos >= text.size())
        return 0.0;
    const char kind = text[pos];
    const unsigned base = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
    if (base == 0)
        return 0.0;
    std::uint64_t value = 0;
    bool tooBig = false;
    for (++pos; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (isValBlank(c))
            continue;
        // 16 is no digit in either base, so a character that matches no branch below ends the
        // number.
        unsigned digit = 16;
        if (isDigit(c))
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        if (digit >= base)
            break;
        value = value * base + digit;
        if (value > 0xFFFFFFFFU) {
            tooBig = true;
            // Held just above 32 bits, the value cannot wrap the 64-bit type however many digits
            // follow, and the loop still runs to the end of the number.
            value = 0xFFFFFFFFU + 1ULL;
        }
    }
    if (tooBig)
        return std::nullopt;
    // The size of the value decides the width, not the count of digits: "&H0000FFFE" is still
    // 16-bit and gives -2, while "&H18000" gives 98304.
    if (value <= 0xFFFFU)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

std::string_view trimBlanksAndTabs(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

template <class T>
std::optional<T> parseWhole(std::string_view text)
{
    const std::string_view trimmed = trimBlanksAndTabs(text);
    const DecimalScan scan = scanDecimal(trimmed, 0, false);
    // A blank inside the text stops the scan early, which is how "1 2" is refused. Line feeds are
    // not trimmed, so "5" followed by one is refused too.
    if (!scan.found || scan.end != trimmed.size())
        return std::nullopt;
    return valueOf<T>(scan);
}

} // namespace

std::optional<double> tryLeadingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && isValBlank(text[pos]))
        ++pos;
    if (pos < text.size() && text[pos] == '&')
        return radixNumber(text, pos + 1);
    const DecimalScan scan = scanDecimal(text, pos, true);
    if (!scan.found)
        return 0.0;
    return valueOf<double>(scan);
}

double leadingNumber(std::string_view text)
{
    if (const auto value = tryLeadingNumber(text))
        return *value;
    throw RuntimeException(runtimeError(err::Overflow));
}

std::optional<double> parseNumber(std::string_view text)
{
    return parseWhole<double>(text);
}

std::optional<float> parseSingle(std::string_view text)
{
    return parseWhole<float>(text);
}

bool isShortestForm(std::string_view text)
{
    const auto value = tryLeadingNumber(text);
    // The text must survive the round trip through a double unchanged; one beyond the double range
    // has no value and fails before the comparison.
    return value && shortestText(*value) == text;
}

bool First_Char_Is_Number(std::string_view text)
{
    if (text.empty())
        return false;
    const char c = text.front();
    // Only the one character is looked at, so "-abc" passes, while " 5" fails although
    // leadingNumber reads 5 from it.
    return isDigit(c) || c == '.' || c == '-' || c == '+';
}

} // namespace common
