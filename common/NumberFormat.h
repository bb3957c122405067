#pragma once
// The number forms of the three programs: digit-placeholder patterns
// ("#0.000000", "###0.0####", "00:"), the shortest text of a number, the
// sign-position form (" .25") and the print form (" .25 "), and the rounding
// and integer conversions of the original runtime. Text into numbers is in
// NumberParse.h.
//
// Every function here writes "." as the decimal separator whatever the
// locale, and none of them reads or changes the global locale or the
// floating-point environment; all are thread-safe.
//
// Significant digits. A value is first taken as the decimal that the original
// runtime saw in it: a float (single precision) rounded to 7 significant
// digits, a double (or long double) to 15, an integer exactly. Patterns and
// the shortest text work on that decimal, so 3.04f with "#0.000000" gives
// "3.040000" (not 3.039999) and 1.005 with "0.00" gives "1.01".
//
// Calls with any integer type (int, long, long long, unsigned, std::int16_t,
// std::uint8_t ...), float, double or long double are unambiguous; bool and
// the character types (char, wchar_t, char8_t ...) are refused at compile time.
//
// NaN and infinities, which the programs' guarded arithmetic never hands in,
// are written "NaN", "Infinity" and "-Infinity" by every form.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace common {

template <class T>
concept NumberValue =
    std::is_arithmetic_v<T> && !std::is_same_v<std::remove_cv_t<T>, bool> &&
    !std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, wchar_t> &&
    !std::is_same_v<std::remove_cv_t<T>, char8_t> &&
    !std::is_same_v<std::remove_cv_t<T>, char16_t> &&
    !std::is_same_v<std::remove_cv_t<T>, char32_t>;

namespace detail {

// A value as the decimal 0.d1d2...dn x 10^pointPos, with no leading or
// trailing zero digit (n == 0 for zero). significant is 7 for a single, 15
// for a double and 0 for an exact integer; it decides where the shortest
// text switches to exponent form.
struct Decimal
{
    enum class Kind : unsigned char { Finite, NaN, Infinity };
    std::array<char, 24> digits{};
    int count = 0;
    int pointPos = 0;
    int significant = 0;
    bool negative = false;
    Kind kind = Kind::Finite;
};

Decimal decimalOfSingle(float value);
Decimal decimalOfDouble(double value);
Decimal decimalOfInteger(bool negative, unsigned long long magnitude);

template <NumberValue T>
Decimal decimalOf(T value)
{
    if constexpr (std::is_same_v<std::remove_cv_t<T>, float>) {
        return decimalOfSingle(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return decimalOfDouble(static_cast<double>(value));
    } else if constexpr (std::is_signed_v<T>) {
        const auto wide = static_cast<long long>(value);
        const auto magnitude = wide < 0 ? 0ULL - static_cast<unsigned long long>(wide)
                                        : static_cast<unsigned long long>(wide);
        return decimalOfInteger(wide < 0, magnitude);
    } else {
        return decimalOfInteger(false, static_cast<unsigned long long>(value));
    }
}

std::string formatDecimal(const Decimal& value, std::string_view pattern);
std::string shortestDecimalText(const Decimal& value);
std::string signPositionDecimalText(const Decimal& value);

double roundHalfEvenDouble(double value, int decimals);
double cutDownDouble(double value, int decimals);
float cutDownSingle(float value, int decimals);

} // namespace detail

// ---------------------------------------------------------------------------
// Number to text

// The value written with a digit-placeholder pattern:
//   0  a digit that is always written (leading and trailing zeros included);
//   #  a digit written only where significant;
//   .  the decimal point (the first one), written whenever the pattern has
//      one, also with no digit after it: 75 with "##0.####" gives "75.",
//      0 with "###.###" gives ".".
// Before the point, every "#" right of the first "0" counts as a "0"; the
// integer digits are all written however few placeholders there are ("000"
// with 1234 gives "1234"). After the point, everything up to the last "0" is
// always written, "#" places beyond it only when not zero.
// The value is rounded at the pattern's last place, halves away from zero
// (2.5 with "0" gives "3"). A negative value gets "-" in front of the whole
// text (-45.6 with "000" gives "-046"); a value that rounds to zero has no
// sign. Any other character is copied where it stands ("00:" gives "01:").
// An empty pattern gives shortestText(value).
// Not supported, and refused with std::invalid_argument (a fault of the
// calling code, as patterns are constants): ";" sections, "%", "," grouping,
// "E+"/"E-" exponents, "\" escapes, quoted literals, and a pattern with
// neither a digit placeholder nor a point.
template <NumberValue T>
std::string formatNumber(T value, std::string_view pattern)
{
    return detail::formatDecimal(detail::decimalOf(value), pattern);
}

// The shortest text (the runtime's general form): the value's significant
// digits without trailing zeros or a bare point, "-" only when negative, a
// "0" before the point below one: 0.1f gives "0.1", -0.5 gives "-0.5",
// 2.0 / 3 gives "0.666666666666667", double(59.94f) gives "59.939998626709".
// Exponent form (mantissa, "E", sign, at least two digits: "1.234568E+07",
// "1.5E-07", "1E+15") for a nonzero magnitude below 0.0001 or from 1E+7 on
// (single) / 1E+15 on (double), both judged after rounding to the
// significant digits. Integers are always written with all their digits.
template <NumberValue T>
std::string shortestText(T value)
{
    return detail::shortestDecimalText(detail::decimalOf(value));
}

// The sign-position form: the shortest text with a blank in front of a value
// that is not negative (its "-" otherwise) and no "0" before the point:
// 12.5 gives " 12.5", 0.25 " .25", -0.25 "-.25", -3 "-3", 0 " 0".
template <NumberValue T>
std::string signPositionText(T value)
{
    return detail::signPositionDecimalText(detail::decimalOf(value));
}

// The print form: the sign-position form and one blank after it
// (0.5 gives " .5 ", -0.25 "-.25 ", 0 " 0 ").
template <NumberValue T>
std::string printText(T value)
{
    return signPositionText(value) + ' ';
}

// Upper-case hexadecimal digits, no prefix, no leading zeros (171 gives "AB",
// 0 gives "0"); a negative value gives its 32-bit two's-complement pattern
// (-1 gives "FFFFFFFF").
std::string hexText(std::int32_t value);

// The decimal digits padded on the left with "0" to width characters; a
// longer number is written whole; a negative value has its "-" in front
// (231 with 5 gives "00231", -5 with 3 gives "-005").
std::string zeroPadded(long long value, int width);

// The text right-aligned in width characters, blanks on the left; a longer
// text keeps its first width characters ("-12345.60" with 8 gives "-12345.6").
std::string rightJustify(std::string_view text, std::size_t width);

// The text left-aligned in width characters, blanks on the right; a longer
// text keeps its first width characters ("2.30" with 6 gives "2.30  ").
std::string leftJustify(std::string_view text, std::size_t width);

// ---------------------------------------------------------------------------
// Rounding

// The value rounded to the given number of decimals (0 to 15), an exact half
// going to the even neighbour (2.5 gives 2, 3.5 gives 4, 0.125 x 100 = 12.5
// gives 12). The half is that of the value as held in binary, as the
// runtime's integer conversions see it: decimals > 0 scale by 10^decimals in
// double precision first. Integers come back unchanged.
template <NumberValue T>
T roundHalfEven(T value, int decimals = 0)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(detail::roundHalfEvenDouble(static_cast<double>(value), decimals));
    else
        return value;
}

// The largest multiple of 10^-decimals (0 to 15) not above the value:
// floor(value x 10^decimals) / 10^decimals in the value's own precision,
// so -1.234 gives -1.24, 1.239 gives 1.23 and -0.001 gives -0.01. A value
// that stands for a multiple (its type's nearest value to that multiple is
// the value itself) gives that multiple, so 1.23 and 0.29 stay as they are
// although 0.29 x 100 is 28.999... in binary. The result is the value of the
// argument's type nearest to the decimal result. Integers come back unchanged.
template <NumberValue T>
T cutDown(T value, int decimals)
{
    if constexpr (std::is_same_v<std::remove_cv_t<T>, float>)
        return detail::cutDownSingle(value, decimals);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(detail::cutDownDouble(static_cast<double>(value), decimals));
    else
        return value;
}

// cutDown(value, 2): "cut down to two decimals" (12.3456 gives 12.34).
template <NumberValue T>
T cutToHundredths(T value)
{
    return cutDown(value, 2);
}

// `IntegerPart`: the single's shortest text with "." as its point; when the
// text holds a ".", the leading number of the characters before the first
// "." (12.75 gives 12, -3.5 gives -3, -0.5 gives 0); otherwise the value
// itself. For values written without exponent this is the value cut toward
// zero; in exponent form it is the mantissa's first digit (1.5E-07 and
// 15000000, written "1.5E+07", both give 1), as the original gave.
double IntegerPart(float value);

// ---------------------------------------------------------------------------
// Conversions with an overflow check (the runtime's CInt, CLng and CSng)

// The value rounded to a whole number (halves to even) as a 16-bit integer,
// or nothing when that lies outside -32768 to 32767 or the value is NaN.
std::optional<std::int16_t> tryToInteger16(double value);
// As tryToInteger16, raising the overflow error instead:
// throws RuntimeException with runtimeError(err::Overflow).
std::int16_t toInteger16(double value);

// The same for a 32-bit integer (-2147483648 to 2147483647).
std::optional<std::int32_t> tryToInteger32(double value);
std::int32_t toInteger32(double value);

// The value rounded to single precision, or nothing when its magnitude is
// beyond the single range (1E+40); NaN and infinities pass unchanged.
std::optional<float> tryToSingle(double value);
// As tryToSingle; throws RuntimeException with runtimeError(err::Overflow).
float toSingle(double value);

} // namespace common
