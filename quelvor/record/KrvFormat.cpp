/*
 * Converts raw field values of a binary fault record into host numbers and display text. The
 * number helpers keep no state and do their bit work on unsigned copies, so a set top bit does not
 * disturb shifts or remainders. A sample's time stamp goes through BCD decoding, a calendar check
 * and text building. A bad digit throws on that way and is caught in the formatting function, so
 * the caller sees empty texts and no error.
 */
#include "quelvor/record/KrvFormat.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "quelvor/record/TimeStamp.h"

#include <bit>
#include <cmath>

namespace quelvor::record {

using common::runtimeError;
using common::RuntimeException;

int16_t Swap_Bytes_16(int16_t value)
{
    const auto u = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
}

int32_t Swap_Bytes_32(int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) |
                                (u << 24));
}

float Bits_To_Single(int32_t bits)
{
    // Zero needs its own case: the formula below would turn an all-zero pattern into 2 to the
    // power -127.
    if (bits == 0)
        return 0.0f;
    if (((static_cast<uint32_t>(bits) >> 23) & 0xFFu) == 0xFFu)
        throw RuntimeException(runtimeError(common::err::Overflow));
    // Exponent field 0 is taken as a normal number, as the relay's decoder did.
    const auto u = static_cast<uint32_t>(bits);
    const double mantissa = 1.0 + static_cast<double>(u & 0x7FFFFFu) / 8388608.0;
    const int exponent = static_cast<int>((u >> 23) & 0xFFu) - 127;
    // Pattern 0x41200000 has exponent field 130 and fraction 0.25, so 1.25 times 2 to the power 3
    // gives 10.
    return static_cast<float>((bits < 0 ? -1.0 : 1.0) * std::ldexp(mantissa, exponent));
}

int32_t Unsigned_Long_Mod(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // Widening through uint32_t makes -1 count as 4294967295, which modulo 92 gives 11 and not a
    // negative remainder.
    const int64_t m = static_cast<int64_t>(static_cast<uint32_t>(a)) % static_cast<int64_t>(b);
    return static_cast<int32_t>(m);
}

std::string Cut_At_Control_Char(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 126)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

namespace {
int bcdValue(uint8_t code)
{
    const int high = code >> 4, low = code & 0x0F;
    if (high > 9 || low > 9)
        throw RuntimeException(runtimeError(common::err::TypeMismatch));
    return high * 10 + low;
}

bool isValidDateTime(int year, int month, int day, int hours, int minutes, int seconds)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes kDays below. Negative times are not tested, since BCD
    // digits cannot give them.
    if (month < 1 || month > 12 || day < 1 || hours > 23 || minutes > 59 || seconds > 59)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string twoDigits(int v)
{
    return common::zeroPadded(v, 2);
}
} // namespace

int16_t Bcd_Year_To_Year(uint8_t code)
{
    const int y = bcdValue(code);
    return static_cast<int16_t>(y < 96 ? y + 2000 : y + 1900);
}

void Format_Record_Date_Time(RecordState& state, int slot, const KrvTimeStamp& stamp)
{
    OscFileRecord& r = state.OscFile.at(static_cast<size_t>(slot));
    r.TriggerTimeText.clear();
    r.FirstSampleTimeText.clear();
    try {
        const int month = bcdValue(stamp.Month), day = bcdValue(stamp.Day);
        const int hours = bcdValue(stamp.Hours), minutes = bcdValue(stamp.Minutes);
        const int seconds = bcdValue(stamp.Seconds);
        const int year = Bcd_Year_To_Year(stamp.Year);
        if (!isValidDateTime(year, month, day, hours, minutes, seconds))
            return;
        // A remainder of 46 ticks gives 0.5 and the digits 50000; the largest, 91, gives 98913, so
        // the fraction never rounds up to a sixth digit.
        const float fraction = static_cast<float>(Unsigned_Long_Mod(
                                   static_cast<int32_t>(stamp.TickCount), krv::kTicksPerSecond)) /
                               static_cast<float>(krv::kTicksPerSecond);
        const std::string trigger = twoDigits(month) + "/" + twoDigits(day) + "/" +
                                    std::to_string(year) + " " + twoDigits(hours) + ":" +
                                    twoDigits(minutes) + ":" + twoDigits(seconds) + "." +
                                    common::formatNumber(fraction * 100000.0f, "00000");
        // Stored before the first-sample text is computed, so a failure there still leaves the
        // trigger time.
        r.TriggerTimeText = trigger;
        // Negative when time zero lies past the first sample: TimeZeroSample 61 at 1200 samples
        // per second moves back 60 samples, or 0.05 s.
        const float move = static_cast<float>(1 - r.TimeZeroSample) / state.SampleRate;
        r.FirstSampleTimeText = Add_Seconds_To_Time_Stamp(trigger, move);
    } catch (const RuntimeException&) {
        // Not a date and time: the texts not yet made stay empty and the
        // record reads on.
    }
}

} // namespace quelvor::record
