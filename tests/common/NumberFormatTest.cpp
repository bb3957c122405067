#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

using namespace common;

namespace {

template <class T>
struct PatternCase
{
    T value;
    const char* pattern;
    const char* expected;
};

template <class T>
struct TextCase
{
    T value;
    const char* expected;
};

int overflowNumberOf(auto&& call)
{
    try {
        call();
    } catch (const RuntimeException& e) {
        return e.error().number;
    }
    return 0;
}

} // namespace

TEST(NumberFormat, PatternsOnDoubles)
{
    const PatternCase<double> cases[] = {
        // "0" always writes a digit; rounding at the last place, halves away from zero
        {1.25, "0", "1"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},
        {120.4, "000", "120"},
        {-45.6, "000", "-046"},
        {45, "000", "045"},
        {0, "000", "000"},
        {359.6, "000", "360"},
        {1234, "000", "1234"},
        {99999.6, "00000", "100000"},
        {0, "00000", "00000"},
        {2.3, "0.00", "2.30"},
        {1.005, "0.00", "1.01"}, // 15 significant digits first: 1.00500000000000
        {-0.001, "0.00", "0.00"},
        {1.1, "#0.00", "1.10"},
        {0.5, "#0.00", "0.50"},
        {1.25, "#0.000", "1.250"},
        {10, "#0.0", "10.0"},
        {3.14159, "#0.0#", "3.14"},
        {2.5, "#0.0#", "2.5"},
        {45, "##0.0", "45.0"},
        {12.345, "##0.00", "12.35"},
        {3.14159, "##0.000", "3.142"},
        {-2.5, "###0.000", "-2.500"},
        {3.14159, "##0.0000", "3.1416"},
        {-12.5, "##0.0000", "-12.5000"},
        {0, "##0.0000", "0.0000"},
        {0, "##0.0##", "0.0"},
        {1.23456, "##0.0##", "1.235"},
        // no compulsory integer digit: a zero integer part writes nothing
        {0, "###.###", "."},
        {0.5, "###.###", ".5"},
        {-0.5, "###.###", "-.5"},
        {1234.5678, "###.###", "1234.568"},
        {45, "####.0##", "45.0"},
        {0.5, "####.0##", ".5"},
        {123456.789, "#####0.00", "123456.79"},
        // the point is written also with no digit after it
        {75, "##0.####", "75."},
        {0.12345, "##0.####", "0.1235"},
        {1.5, "###0.####", "1.5"},
        {-12.54, "###0.0", "-12.5"},
        {0.04, "###0.0", "0.0"},
        {-0.04, "###0.0", "0.0"},
        {1234.56, "###0.0", "1234.6"},
        {3.14159, "###0.00", "3.14"},
        {-0.5, "###0.00", "-0.50"},
        {0, "###0.00", "0.00"},
        {37.5, "###0.0####", "37.5"},
        {12.3456789, "###0.0####", "12.34568"},
        {3.75, "###0.0####", "3.75"},
        {0, "###0.0####", "0.0"},
        {12.3456789, "#####0.0####", "12.34568"},
        {70.710678, "####0.0####", "70.71068"},
        {0, "####0.0####", "0.0"},
        {1.25, "0.000", "1.250"},
        {-1, "0.000", "-1.000"},
        {-0.05, "0.000", "-0.050"},
        {1.25, "00.000", "01.250"},
        {-0.25, "00.000", "-00.250"},
        {-1, "00.000", "-01.000"},
        {-0.05, "00.000", "-00.050"},
        {5.27, "000.0", "005.3"},
        {12.34, "000.0", "012.3"},
        {70.71, "000.0", "070.7"},
        {0, "000.0", "000.0"},
        // "#" right of a "0" counts as "0"; a point with no integer placeholder
        {5, "0#", "05"},
        {1.5, ".00", "1.50"},
        {0.5, "#", "1"},
        {0.4, "#", ""},
        {1e20, "0.0", "100000000000000000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, PatternsOnSinglesUseSevenDigits)
{
    const PatternCase<float> cases[] = {
        {3.04F, "#0.000000", "3.040000"},
        {3.03F, "#0.000000", "3.030000"},
        {3.02F, "#0.000000", "3.020000"},
        {3.0F + 4.0F / 100.0F, "0.00", "3.04"},
        {2.31F, "0.00", "2.31"},
        {1.1F, "#0.00", "1.10"},
        {10.0F + 0.1F, "#0.0", "10.1"},
        {12345.678F, "###0.00", "12345.68"},
        {-12345.6F, "###0.00", "-12345.60"},
        {70.710678F, "####0.0####", "70.71068"},
        {0.1F, "0.000000000", "0.100000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, PatternsOnIntegersAndLiterals)
{
    const PatternCase<long long> cases[] = {
        {2, "0000", "0002"},       {15, "0000", "0015"},  {100, "000", "100"},
        {50000, "00000", "50000"}, {1, "00:", "01:"},     {7, "00", "07"},
        {-5, "000", "-005"},       {12, "0.00", "12.00"}, {LLONG_MIN, "0", "-9223372036854775808"},
        {3, "V0.0", "V3.0"},       {-3, "V0", "-V3"},     {1234567, "0", "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
    EXPECT_EQ(formatNumber(1, "00:") + formatNumber(7, "00"), "01:07");
    EXPECT_EQ(formatNumber(3.04F, "0.00") + "." + formatNumber(2, "0000"), "3.04.0002");
}

TEST(NumberFormat, EveryArithmeticTypeIsAccepted)
{
    EXPECT_EQ(formatNumber(static_cast<short>(-7), "00"), "-07");
    EXPECT_EQ(formatNumber(static_cast<std::uint8_t>(5), "00"), "05");
    EXPECT_EQ(formatNumber(5U, "00"), "05");
    EXPECT_EQ(formatNumber(5L, "00"), "05");
    EXPECT_EQ(formatNumber(std::numeric_limits<unsigned long long>::max(), "0"),
              "18446744073709551615");
    EXPECT_EQ(formatNumber(2.5L, "0.0"), "2.5");
    // A float keeps 7 digits, the same number as double keeps 15.
    EXPECT_EQ(shortestText(59.94F), "59.94");
    EXPECT_EQ(shortestText(static_cast<double>(59.94F)), "59.939998626709");
}

TEST(NumberFormat, UnsupportedPatternsAreRefused)
{
    for (const char* pattern : {"0;(0)", "0%", "#,##0", "0.00E+00", "abc", "0\\x", "\"a\"0"})
        EXPECT_THROW(formatNumber(1.0, pattern), std::invalid_argument) << pattern;
    EXPECT_EQ(formatNumber(2.5, ""), "2.5");
}

TEST(NumberFormat, ShortestTextOfSingles)
{
    const TextCase<float> cases[] = {
        {0.1F, "0.1"},
        {2.5F * 2000.0F / 600.0F, "8.333333"},
        {12345678.0F, "1.234568E+07"},
        {9999999.0F, "9999999"},
        {10000000.0F, "1E+07"},
        {1.5e-7F, "1.5E-07"},
        {-5.877472e-39F, "-5.877472E-39"},
        {0.0001F, "0.0001"},
        {0.00009999F, "9.999E-05"},
        {12.5F, "12.5"},
        {30.0F, "30"},
        {0.12F, "0.12"},
        {-2.0F, "-2"},
        {-0.5F, "-0.5"},
        {2.31F, "2.31"},
        {-0.0F, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortestText(c.value), c.expected) << c.expected;
}

TEST(NumberFormat, ShortestTextOfDoublesAndIntegers)
{
    const TextCase<double> cases[] = {
        {2.0 / 3.0, "0.666666666666667"},
        {65535.0 / 4096.0 * 0.1138916015625, "1.82223781943321"},
        {0.05694580078125, "0.05694580078125"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"},
        {1e100, "1E+100"},
        {-1e-5, "-1E-05"},
        {0.5, "0.5"},
        {5.0, "5"},
        {12.34, "12.34"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortestText(c.value), c.expected) << c.expected;
    EXPECT_EQ(shortestText(4096), "4096");
    EXPECT_EQ(shortestText(-500L), "-500");
    EXPECT_EQ(shortestText(123456789012345678LL), "123456789012345678");
}

TEST(NumberFormat, SignPositionAndPrintForms)
{
    const TextCase<double> signCases[] = {
        {12.5, " 12.5"}, {0.25, " .25"},    {-3, "-3"},        {-0.25, "-.25"},
        {0, " 0"},       {27.41, " 27.41"}, {12.34, " 12.34"}, {-1e-5, "-1E-05"},
    };
    for (const auto& c : signCases)
        EXPECT_EQ(signPositionText(c.value), c.expected) << c.expected;
    EXPECT_EQ(signPositionText(0.05F), " .05");
    EXPECT_EQ(signPositionText(12345678.0F), " 1.234568E+07");
    EXPECT_EQ(signPositionText(1), " 1");

    const TextCase<float> printCases[] = {
        {0.5F, " .5 "}, {-0.25F, "-.25 "}, {0.0F, " 0 "}, {720.0F, " 720 "}, {833.0F, " 833 "},
    };
    for (const auto& c : printCases)
        EXPECT_EQ(printText(c.value), c.expected) << c.expected;
    EXPECT_EQ(printText(static_cast<std::int16_t>(-2)), "-2 ");
}

TEST(NumberFormat, RoundHalfEven)
{
    const std::pair<double, double> cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.75, 1},
        {0.1, 0},
        {25.5, 26},
        {0.125 * 100, 12},
        {0.375 * 100, 38},
        {1200 * 0.0375, 45},
        {1000 * 0.0375, 38},
        {72 * 5 / 2.0, 180},
        {-(-1) / 2.0, 0},
        {1e300, 1e300},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
    EXPECT_EQ(roundHalfEven(2.5F), 2.0F);
    EXPECT_EQ(roundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(roundHalfEven(0.375, 2), 0.38);
    EXPECT_EQ(roundHalfEven(7), 7);
}

TEST(NumberFormat, CutDownIsFloorAtTheDecimals)
{
    const std::pair<double, double> cases[] = {
        {-1.234, -1.24},      {1.239, 1.23}, {13.4 / 1.075, 12.46}, {12.3456, 12.34},
        {-0.001, -0.01},      {5, 5},        {-33.3333, -33.34},    {70.7106781, 70.71},
        {1.23, 1.23},         {0.29, 0.29},  {-0.29, -0.29},        {-1.23, -1.23},
        {1.2299999999, 1.22},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(cutToHundredths(value), expected) << value;

    const std::pair<float, float> singles[] = {
        {1.23F, 1.23F},
        {0.29F, 0.29F},
        {-1.234F, -1.24F},
        {27.416F * 1.075F / 1.075F, 27.41F},
    };
    for (auto [value, expected] : singles)
        EXPECT_EQ(cutToHundredths(value), expected) << value;
    EXPECT_EQ(shortestText(cutToHundredths(-33.3333F)), "-33.34");
    EXPECT_EQ(cutDown(12.34, 1), 12.3);
    EXPECT_EQ(cutDown(-0.01, 1), -0.1);
    EXPECT_EQ(cutDown(8388607.5F, 0), 8388607.0F);
    EXPECT_EQ(cutToHundredths(1234), 1234);
}

TEST(NumberFormat, IntegerPartReadsTheShortestText)
{
    const std::pair<float, double> cases[] = {
        {12.75F, 12}, {-3.5F, -3}, {0.5F, 0}, {-0.5F, 0}, {1.5e-7F, 1}, {7.0F, 7}, {1.5e7F, 1},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(IntegerPart(value), expected) << value;
    EXPECT_FALSE(std::signbit(IntegerPart(-0.5F)));
}

TEST(NumberFormat, IntegerConversionsReportOverflow)
{
    EXPECT_EQ(tryToInteger16(32767.4), 32767);
    EXPECT_EQ(tryToInteger16(-32768.5), -32768);
    EXPECT_EQ(tryToInteger16(2.5), 2);
    EXPECT_EQ(tryToInteger16(32767.5), std::nullopt);
    EXPECT_EQ(tryToInteger16(-32768.6), std::nullopt);
    EXPECT_EQ(tryToInteger16(std::nan("")), std::nullopt);
    EXPECT_EQ(tryToInteger32(2147483646.5), 2147483646);
    EXPECT_EQ(tryToInteger32(-2147483648.5), INT32_MIN);
    EXPECT_EQ(tryToInteger32(2147483647.5), std::nullopt);
    EXPECT_EQ(toInteger16(-3.5), -4);
    EXPECT_EQ(overflowNumberOf([] { toInteger16(40000); }), err::Overflow);
    EXPECT_EQ(overflowNumberOf([] { toInteger32(1e10); }), err::Overflow);

    EXPECT_EQ(tryToSingle(3.4e38), 3.4e38F);
    EXPECT_EQ(tryToSingle(1e-50), 0.0F);
    EXPECT_EQ(tryToSingle(1e40), std::nullopt);
    EXPECT_EQ(tryToSingle(-1e40), std::nullopt);
    EXPECT_EQ(overflowNumberOf([] { toSingle(1e40); }), err::Overflow);
}

TEST(NumberFormat, HexPaddingAndJustification)
{
    const std::pair<std::int32_t, const char*> hex[] = {
        {0, "0"}, {1, "1"}, {171, "AB"}, {255, "FF"}, {128, "80"}, {200, "C8"}, {-1, "FFFFFFFF"},
    };
    for (auto [value, expected] : hex)
        EXPECT_EQ(hexText(value), expected) << value;

    EXPECT_EQ(zeroPadded(231, 5), "00231");
    EXPECT_EQ(zeroPadded(5, 5), "00005");
    EXPECT_EQ(zeroPadded(12345, 5), "12345");
    EXPECT_EQ(zeroPadded(123456, 5), "123456");
    EXPECT_EQ(zeroPadded(-5, 3), "-005");

    // The eight-character value field of the record exports.
    const std::pair<float, const char*> width8[] = {
        {3.14159F, "    3.14"},  {-0.5F, "   -0.50"}, {12345.678F, "12345.68"},
        {-12345.6F, "-12345.6"}, {0.0F, "    0.00"},  {-1.5F, "   -1.50"},
        {100000.0F, "100000.0"},
    };
    for (auto [value, expected] : width8)
        EXPECT_EQ(rightJustify(formatNumber(value, "###0.00"), 8), expected) << value;

    EXPECT_EQ(leftJustify(formatNumber(2.3, "0.00"), 6), "2.30  ");
    EXPECT_EQ(leftJustify("ABCDEFGHIJKLMNOPQ", 16), "ABCDEFGHIJKLMNOP");
}
