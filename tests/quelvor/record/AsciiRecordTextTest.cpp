/*
 * Pins down how ASCII record text is split into lines, cut into columns and read as numbers and
 * time stamps, and how 16-bit words and single values become fixed-width text. The helpers at the
 * top adapt the code under test: one lends a string's bytes to a line cursor, one drains such a
 * cursor, and one turns a thrown runtime error into its number so that refusals compare like
 * values. The tests share no state.
 */
#include "quelvor/record/AsciiRecordText.h"
#include "quelvor/record/DigitalRowText.h"

#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace quelvor::record;

namespace {
// The span borrows the string's storage, so the string must outlive any cursor built on it.
std::span<const uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<std::string> allLines(const std::string& text)
{
    ascii::LineCursor cursor(bytesOf(text));
    std::vector<std::string> lines;
    // atEnd() has to be asked first, because next() at the end throws instead of giving an empty
    // line.
    while (!cursor.atEnd())
        lines.emplace_back(cursor.next());
    return lines;
}

// Gives 0 when nothing is thrown; an exception of another type passes through and fails the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const common::RuntimeException& e) {
        return e.error().number;
    }
    return 0;
}
} // namespace

TEST(AsciiLines, EveryLineEndAndTheEndOfFileMark)
{
    const std::vector<std::string> expected{"a", "", "b c"};
    EXPECT_EQ(allLines("a\r\n\r\nb c\r\n"), expected);
    EXPECT_EQ(allLines("a\n\nb c"), expected);
    EXPECT_EQ(allLines("a\r\rb c\r"), expected);
    // "\r\n" counts as one end and the lone "\n" after it as another, which makes the empty second
    // line.
    EXPECT_EQ(allLines("a\r\n\nb c\r\n\x1A\x1A"), expected);
    EXPECT_EQ(allLines("a\r\n\nb c\r\n\x1A\r\n"), expected); // the mark's line ended too
    EXPECT_TRUE(allLines("\x1A").empty());
}

TEST(AsciiLines, EmptyLinesAtTheEndAreNoDataAndReadingPastTheEndIsRefused)
{
    const std::string text = "one\r\n\r\n two\r\n\r\n\n\x1A";
    ascii::LineCursor cursor(bytesOf(text));
    EXPECT_EQ(cursor.next(), "one");
    EXPECT_FALSE(cursor.onlyEmptyLinesLeft()); // an empty line before data is data
    EXPECT_EQ(cursor.next(), "");
    EXPECT_EQ(cursor.next(), " two");
    EXPECT_TRUE(cursor.onlyEmptyLinesLeft());
    EXPECT_EQ(cursor.next(), "");
    EXPECT_EQ(cursor.next(), "");
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(errorOf([&] { cursor.next(); }), common::err::InputPastEndOfFile);
}

TEST(AsciiFields, ColumnsReachOnlyAsFarAsTheLine)
{
    EXPECT_EQ(ascii::field("0123456789", 3, 4), "2345");
    // Columns count from 1: column 8 is '7', and only three of the six wanted characters exist.
    EXPECT_EQ(ascii::field("0123456789", 8, 6), "789");
    EXPECT_EQ(ascii::field("0123", 5, 6), "");
    EXPECT_EQ(ascii::charAt("abc", 3), 'c');
    EXPECT_EQ(ascii::charAt("abc", 4), -1);
    // Where char is signed this byte is negative; it must come back as 233, apart from the -1 that
    // means past the end.
    EXPECT_EQ(ascii::charAt("\xE9", 1), 0xE9);
}

TEST(AsciiFields, ValuesAreLeadingNumbers)
{
    struct Case
    {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"  1.50", 1.5f}, {"-2.0  ", -2.0f}, {"1 2.5", 12.5f},   {"  \t-.5", -0.5f},
        {"12abc", 12.0f}, {"3.04.1", 3.04f}, {"5E", 5.0f},       {"1.5E+2", 150.0f},
        {"1D2", 100.0f},  {"2e-3", 0.002f},  {"abc", 0.0f},      {"", 0.0f},
        {"  -  ", 0.0f},  {"+7", 7.0f},      {"-0", 0.0f},       {"1E-99", 0.0f},
        {"&H10", 0.0f},   {"0.0001", 1e-4f}, {"-1E+38", -1e38f}, {"000012", 12.0f},
    };
    for (const auto& c : cases) {
        const float v = ascii::fieldValue(c.text, 1, 6);
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
        // A float comparison takes -0 and 0 as equal, so the sign of "-0" and "  -  " is checked
        // separately.
        EXPECT_FALSE(std::signbit(v) && v == 0.0f) << c.text;
    }
    EXPECT_FLOAT_EQ(ascii::fieldValue("xx 1.25 yy", 3, 5), 1.25f);
    // 1E+40 fits double precision but not single, so the limit tested is the single range.
    for (const char* tooLarge : {"1E+40", "-4E38", "1E9999"})
        EXPECT_EQ(errorOf([&] { ascii::fieldValue(tooLarge, 1, 6); }), common::err::Overflow)
            << tooLarge;
}

TEST(AsciiFields, TriggerStampKeepsTheDateAndFindsALeapYearFor29February)
{
    EXPECT_EQ(ascii::triggerTimeStamp("03/15", "12:34:56.78", 2024, "000"),
              "03/15/2024 12:34:56.78000");
    EXPECT_EQ(ascii::triggerTimeStamp("02/29", "01:02:03.456", 2025, "00"),
              "02/29/2024 01:02:03.45600");
    // 2100 is no leap year, so the search back from 2101 goes on to 2096.
    EXPECT_EQ(ascii::triggerTimeStamp("02/29", "01:02:03.456", 2101, "00"),
              "02/29/2096 01:02:03.45600");
    EXPECT_EQ(ascii::triggerTimeStamp("02/28", "01:02:03.456", 2025, "00"),
              "02/28/2025 01:02:03.45600");
}

TEST(DigitalRowText, BitStringToWord)
{
    const std::string fifteenColons(15, ':');
    // The leftmost character is bit 15, the sign bit; the 16th is bit 0.
    EXPECT_EQ(Bit_String_To_Word("X" + fifteenColons), -32768);
    EXPECT_EQ(Bit_String_To_Word(fifteenColons + "X"), 1);
    EXPECT_EQ(Bit_String_To_Word(std::string(16, 'X')), -1);
    EXPECT_EQ(Bit_String_To_Word(""), 0);
    EXPECT_EQ(Bit_String_To_Word("x" + fifteenColons), 0);
    EXPECT_EQ(Bit_String_To_Word(":X"), 16384);                // short: the rest clear
    EXPECT_EQ(Bit_String_To_Word(fifteenColons + ":XXXX"), 0); // past the 16th ignored
    EXPECT_EQ(Bit_String_To_Word("X:X:X:X:X:X:X:X:"), -21846); // 0xAAAA
}

TEST(DigitalRowText, WordToBitStringRoundTrips)
{
    EXPECT_EQ(Word_To_Bit_String(5), std::string(13, ':') + "X:X");
    EXPECT_EQ(Word_To_Bit_String(-2), std::string(15, 'X') + ":");
    EXPECT_EQ(Word_To_Bit_String(-1), std::string(16, 'X'));
    EXPECT_EQ(Word_To_Bit_String(-32768), "X" + std::string(15, ':'));
    // The counter is an int because an int16_t could not step past 32767 to end the loop.
    for (int w = -32768; w <= 32767; w += 97)
        EXPECT_EQ(Bit_String_To_Word(Word_To_Bit_String(static_cast<int16_t>(w))), w);
}

TEST(DigitalRowText, ValueWidth8)
{
    EXPECT_EQ(Format_Value_Width_8(3.14159f), "    3.14");
    EXPECT_EQ(Format_Value_Width_8(-0.5f), "   -0.50");
    EXPECT_EQ(Format_Value_Width_8(12345.678f), "12345.68");
    // Two decimals would need nine characters, so one is given up to keep the width of 8.
    EXPECT_EQ(Format_Value_Width_8(-12345.6f), "-12345.6");
    EXPECT_EQ(Format_Value_Width_8(0.0f), "    0.00");
    // 0.125 is exact in binary, a true tie: it rounds away from zero, where half-to-even would
    // give 0.12.
    EXPECT_EQ(Format_Value_Width_8(0.125f), "    0.13");
}
