#include "common/NumberFormat.h"

#include "common/RuntimeError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace common {
namespace detail {

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxDecimals = 15;

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
}

void dropTrailingZeros(Decimal& d)
{
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.count == 0) {
        d.pointPos = 0;
        d.negative = false;
    }
}

Decimal specialDecimal(double value, int significant)
{
    Decimal d;
    d.significant = significant;
    if (std::isnan(value)) {
        d.kind = Decimal::Kind::NaN;
    } else {
        d.kind = Decimal::Kind::Infinity;
        d.negative = value < 0;
    }
    return d;
}

// Reads to_chars' scientific text "-d.ddde+XX" into a Decimal.
Decimal decimalFromScientific(const char* first, const char* last, int significant)
{
    Decimal d;
    d.significant = significant;
    const char* p = first;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits[d.count++] = *p;
    }
    int exponent = 0;
    if (p != last)
        std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
    d.pointPos = exponent + 1;
    dropTrailingZeros(d);
    return d;
}

// Rounds the magnitude at the given number of decimals, halves away from zero.
void roundHalfAway(Decimal& d, int decimals)
{
    if (d.count == 0)
        return;
    const int keep = d.pointPos + decimals;
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 0;
        dropTrailingZeros(d);
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i < 0) {
            d.digits[0] = '1';
            d.count = 1;
            d.pointPos += 1;
        } else {
            ++d.digits[i];
            d.count = i + 1;
        }
    }
    dropTrailingZeros(d);
}

std::string specialText(const Decimal& d)
{
    if (d.kind == Decimal::Kind::NaN)
        return "NaN";
    return d.negative ? "-Infinity" : "Infinity";
}

// The digits of a nonzero Decimal without sign, plain or exponent form.
std::string unsignedText(const Decimal& d, bool leadingZero)
{
    std::string out;
    const bool exponentForm = d.significant > 0 && (d.pointPos > d.significant || d.pointPos < -3);
    if (exponentForm) {
        out += d.digits[0];
        if (d.count > 1) {
            out += '.';
            out.append(d.digits.data() + 1, static_cast<std::size_t>(d.count - 1));
        }
        const int exponent = d.pointPos - 1;
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (d.pointPos <= 0) {
        if (leadingZero)
            out += '0';
        out += '.';
        out.append(static_cast<std::size_t>(-d.pointPos), '0');
        out.append(d.digits.data(), static_cast<std::size_t>(d.count));
    } else if (d.pointPos >= d.count) {
        out.append(d.digits.data(), static_cast<std::size_t>(d.count));
        out.append(static_cast<std::size_t>(d.pointPos - d.count), '0');
    } else {
        out.append(d.digits.data(), static_cast<std::size_t>(d.pointPos));
        out += '.';
        out.append(d.digits.data() + d.pointPos, static_cast<std::size_t>(d.count - d.pointPos));
    }
    return out;
}

// Where the digits of a pattern go.
struct PatternShape
{
    std::size_t point = std::string_view::npos;
    int integerPlaces = 0;
    int minIntegerDigits = 0;
    int fractionPlaces = 0;
    int minFractionDigits = 0;
};

PatternShape shapeOf(std::string_view pattern)
{
    PatternShape shape;
    bool zeroSeen = false;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        switch (c) {
        case ';':
        case '%':
        case ',':
        case '\\':
        case '"':
            throw std::invalid_argument("unsupported number pattern: " + std::string(pattern));
        case 'E':
        case 'e':
            if (k + 1 < pattern.size() && (pattern[k + 1] == '+' || pattern[k + 1] == '-'))
                throw std::invalid_argument("unsupported number pattern: " + std::string(pattern));
            break;
        case '.':
            if (shape.point == std::string_view::npos)
                shape.point = k;
            break;
        case '0':
        case '#':
            if (shape.point == std::string_view::npos) {
                ++shape.integerPlaces;
                zeroSeen = zeroSeen || c == '0';
                if (zeroSeen)
                    ++shape.minIntegerDigits;
            } else {
                ++shape.fractionPlaces;
                if (c == '0')
                    shape.minFractionDigits = shape.fractionPlaces;
            }
            break;
        default:
            break;
        }
    }
    if (shape.point == std::string_view::npos && shape.integerPlaces == 0)
        throw std::invalid_argument("number pattern without digit placeholder: " +
                                    std::string(pattern));
    return shape;
}

// The nearest value of T to n x 10^-decimals.
template <class T>
T stepValue(long long n, int decimals)
{
    char buf[48];
    char* end = std::to_chars(buf, buf + 24, n).ptr;
    *end++ = 'e';
    *end++ = '-';
    end = std::to_chars(end, buf + sizeof buf, decimals).ptr;
    T value{};
    std::from_chars(buf, end, value);
    return value;
}

template <class T>
T cutDownImpl(T value, int decimals)
{
    if (!std::isfinite(value) || value == std::trunc(value))
        return value;
    decimals = clampDecimals(decimals);
    const double scaled = static_cast<double>(value) * kPow10[decimals];
    if (std::fabs(scaled) >= 0x1p62)
        return value;
    auto n = static_cast<long long>(std::floor(scaled));
    // A value that is its type's nearest to the next step stands for that
    // step: 0.29 x 100 is 28.999... in binary, yet 0.29 is the double of 0.29.
    if (stepValue<T>(n + 1, decimals) == value)
        return value;
    T result = stepValue<T>(n, decimals);
    if (result > value)
        result = stepValue<T>(n - 1, decimals);
    return result;
}

double halfEven(double scaled)
{
    const double whole = std::floor(scaled);
    const double rest = scaled - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        return whole + 1.0;
    return whole;
}

} // namespace

Decimal decimalOfSingle(float value)
{
    if (!std::isfinite(value))
        return specialDecimal(value, 7);
    if (value == 0.0F) {
        Decimal zero;
        zero.significant = 7;
        return zero;
    }
    char buf[32];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 6);
    return decimalFromScientific(buf, result.ptr, 7);
}

Decimal decimalOfDouble(double value)
{
    if (!std::isfinite(value))
        return specialDecimal(value, 15);
    if (value == 0.0) {
        Decimal zero;
        zero.significant = 15;
        return zero;
    }
    char buf[40];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    return decimalFromScientific(buf, result.ptr, 15);
}

Decimal decimalOfInteger(bool negative, unsigned long long magnitude)
{
    Decimal d;
    if (magnitude == 0)
        return d;
    const auto result =
        std::to_chars(d.digits.data(), d.digits.data() + d.digits.size(), magnitude);
    d.count = static_cast<int>(result.ptr - d.digits.data());
    d.pointPos = d.count;
    d.negative = negative;
    dropTrailingZeros(d);
    return d;
}

std::string formatDecimal(const Decimal& value, std::string_view pattern)
{
    if (pattern.empty())
        return shortestDecimalText(value);
    const PatternShape shape = shapeOf(pattern);
    if (value.kind != Decimal::Kind::Finite)
        return specialText(value);

    Decimal r = value;
    roundHalfAway(r, shape.fractionPlaces);

    std::string integerDigits;
    for (int i = 0; i < r.pointPos && r.count > 0; ++i)
        integerDigits += i < r.count ? r.digits[i] : '0';
    if (static_cast<int>(integerDigits.size()) < shape.minIntegerDigits)
        integerDigits.insert(0, shape.minIntegerDigits - integerDigits.size(), '0');

    std::string fractionDigits;
    for (int j = 0; j < shape.fractionPlaces; ++j) {
        const int index = r.pointPos + j;
        fractionDigits += index >= 0 && index < r.count ? r.digits[index] : '0';
    }
    while (static_cast<int>(fractionDigits.size()) > shape.minFractionDigits &&
           fractionDigits.back() == '0')
        fractionDigits.pop_back();

    std::string out;
    out.reserve(pattern.size() + integerDigits.size() + 2);
    if (r.negative)
        out += '-';
    const int length = static_cast<int>(integerDigits.size());
    int integerIndex = 0;
    std::size_t fractionIndex = 0;
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const char c = pattern[k];
        if (k == shape.point) {
            if (shape.integerPlaces == 0)
                out += integerDigits;
            out += '.';
        } else if (c != '0' && c != '#') {
            out += c;
        } else if (shape.point == std::string_view::npos || k < shape.point) {
            // Placeholder i stands for the digit (integerPlaces - 1 - i) places
            // left of the point; the first one also takes all higher digits.
            const int index = length - shape.integerPlaces + integerIndex;
            if (integerIndex == 0) {
                if (index >= 0)
                    out.append(integerDigits, 0, static_cast<std::size_t>(index) + 1);
            } else if (index >= 0) {
                out += integerDigits[static_cast<std::size_t>(index)];
            }
            ++integerIndex;
        } else {
            if (fractionIndex < fractionDigits.size())
                out += fractionDigits[fractionIndex];
            ++fractionIndex;
        }
    }
    return out;
}

std::string shortestDecimalText(const Decimal& value)
{
    if (value.kind != Decimal::Kind::Finite)
        return specialText(value);
    if (value.count == 0)
        return "0";
    return (value.negative ? "-" : "") + unsignedText(value, true);
}

std::string signPositionDecimalText(const Decimal& value)
{
    if (value.kind != Decimal::Kind::Finite)
        return (value.negative ? "" : " ") + specialText(value);
    if (value.count == 0)
        return " 0";
    return (value.negative ? "-" : " ") + unsignedText(value, false);
}

double roundHalfEvenDouble(double value, int decimals)
{
    if (!std::isfinite(value) || value == std::trunc(value))
        return value;
    decimals = clampDecimals(decimals);
    if (decimals == 0)
        return halfEven(value);
    return halfEven(value * kPow10[decimals]) / kPow10[decimals];
}

double cutDownDouble(double value, int decimals)
{
    return cutDownImpl(value, decimals);
}

float cutDownSingle(float value, int decimals)
{
    return cutDownImpl(value, decimals);
}

} // namespace detail

std::string hexText(std::int32_t value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto bits = static_cast<std::uint32_t>(value);
    char buf[8];
    int n = 0;
    do {
        buf[n++] = kDigits[bits & 0xFU];
        bits >>= 4;
    } while (bits != 0);
    std::string out;
    while (n > 0)
        out += buf[--n];
    return out;
}

std::string zeroPadded(long long value, int width)
{
    const bool negative = value < 0;
    const auto magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string rightJustify(std::string_view text, std::size_t width)
{
    if (text.size() >= width)
        return std::string(text.substr(0, width));
    return std::string(width - text.size(), ' ') + std::string(text);
}

std::string leftJustify(std::string_view text, std::size_t width)
{
    if (text.size() >= width)
        return std::string(text.substr(0, width));
    return std::string(text) + std::string(width - text.size(), ' ');
}

double IntegerPart(float value)
{
    const std::string text = shortestText(value);
    const auto point = text.find('.');
    if (point == std::string::npos)
        return static_cast<double>(value);
    // Only "-" and digits stand before the point; "-" or nothing reads as 0.
    const char* first = text.data() + (text[0] == '-' ? 1 : 0);
    const char* last = text.data() + point;
    double whole = 0.0;
    if (first != last)
        std::from_chars(first, last, whole);
    return text[0] == '-' && whole != 0.0 ? -whole : whole;
}

std::optional<std::int16_t> tryToInteger16(double value)
{
    const double r = detail::roundHalfEvenDouble(value, 0);
    if (!(r >= -32768.0 && r <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::int16_t toInteger16(double value)
{
    if (const auto r = tryToInteger16(value))
        return *r;
    throw RuntimeException(runtimeError(err::Overflow));
}

std::optional<std::int32_t> tryToInteger32(double value)
{
    const double r = detail::roundHalfEvenDouble(value, 0);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::int32_t toInteger32(double value)
{
    if (const auto r = tryToInteger32(value))
        return *r;
    throw RuntimeException(runtimeError(err::Overflow));
}

std::optional<float> tryToSingle(double value)
{
    // From here on the nearest single is infinity (ties go to the even
    // neighbour, and the largest single is odd).
    constexpr double kBeyondSingle = 0x1.ffffffp+127;
    if (std::isfinite(value) && std::fabs(value) >= kBeyondSingle)
        return std::nullopt;
    return static_cast<float>(value);
}

float toSingle(double value)
{
    if (const auto r = tryToSingle(value))
        return *r;
    throw RuntimeException(runtimeError(err::Overflow));
}

} // namespace common
