#pragma once
// The KRV720 binary fault record (.krv): layout constants and the small
// conversions that the reader and the export share. Numbers in the file are
// most significant byte first.

#include "quelvor/record/RecordState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quelvor::record {

namespace krv {
inline constexpr size_t kHeaderSize = 128;
inline constexpr size_t kExtraHeaderSize = 384;
inline constexpr size_t kImagesOffset = kHeaderSize + kExtraHeaderSize; // 512
inline constexpr size_t kSampleRecordSize = 126;
inline constexpr int kMaxSamples = 340;
inline constexpr int32_t kMaxImageBlock = 32767;
// The square root of 2 rounded to single precision, as the relay scales phasors.
inline constexpr double kPhasorDivisor = static_cast<double>(1.4142135f);
// Ticks of the relay's sub-second counter per second.
inline constexpr int32_t kTicksPerSecond = 92;
// Largest scale factor a record may carry: any count times it, and sums and
// filters of such values, stay finite in single precision.
inline constexpr float kMaxScaleFactor = 1e30f;
} // namespace krv

int16_t Swap_Bytes_16(int16_t value);
int32_t Swap_Bytes_32(int32_t value);

// IEEE single precision from its pattern; an exponent field of 255 (infinity,
// not-a-number) is the overflow error.
float Bits_To_Single(int32_t bits);

// a taken as an unsigned 32-bit number, modulo b; 0 when b is 0.
int32_t Unsigned_Long_Mod(int32_t a, int32_t b);

// The text before its first byte below 32 or above 126.
std::string Cut_At_Control_Char(std::string_view text);

// Two BCD digits to a year: below 96 in 2000-2095, else 1996-1999. A digit
// above 9 is the type-mismatch error.
int16_t Bcd_Year_To_Year(uint8_t code);

// The time-stamp bytes of a sample record.
struct KrvTimeStamp
{
    uint8_t Seconds = 0, Minutes = 0, Hours = 0, Day = 0, Month = 0, Year = 0;
    uint32_t TickCount = 0;
};

// Sets TriggerTimeText and FirstSampleTimeText of the slot being read
// (slot) from a sample's time stamp; both are left empty when the
// stamp is not a valid date and time. Needs SampleRate and the slot's
// TimeZeroSample.
void Format_Record_Date_Time(RecordState& state, int slot, const KrvTimeStamp& stamp);

} // namespace quelvor::record
