#pragma once
// The bytes of a KRV720 binary fault record taken apart and checked: every
// offset, count and length is checked against the file before it is used, so
// a short, truncated or hostile file is refused as a whole (RuntimeException:
// 62 input past end of file for the layout, 6 overflow for a value that is
// not a number) and never read past its end.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelvor::record {

struct KrvHeader
{
    std::array<uint8_t, 128> bytes{};              // as in the file
    std::string stationField, bayField, lineField; // the raw 16-byte fields
    float K0Magnitude = 0, K0Angle = 0;
    int16_t LineLengthInKm = 0;
    float LineR1PerUnit = 0, LineX1PerUnit = 0;
    int32_t FaultTypeCode = 0;
    float FaultDistance = 0;
    int32_t TargetBits = 0;
    int16_t FirmwareCode = 0;
    std::array<int32_t, 7> Longs{}; // offsets 80 to 104
    int32_t sharedImageLength() const { return Longs[1]; }
    int32_t settingsImageLength1() const { return Longs[2]; }
    int32_t settingsImageLength2() const { return Longs[3]; }
    int32_t logicImageLength() const { return Longs[4]; }
    int32_t imagesPresent() const { return Longs[5]; }
    int32_t firstSampleOffset() const { return Longs[6]; }
};

struct KrvExtraHeader
{
    int16_t RatedCurrent = 0;
    float PowerFrequency = 0;
    int16_t SamplesPerCycle = 0;
    float SampleRate = 0;
    int16_t CurrentRatioPrimary = 0, CurrentRatioSecondary = 0;
    int16_t VoltageRatioPrimary = 0, VoltageRatioSecondary = 0;
    uint8_t HeaderCodeChar = 0;
    // The factors count only from firmware 1.23 on; older relays may leave
    // anything in these bytes, so they are checked only where they are used.
    float VoltageScaleFactor = 0, CurrentScaleFactor = 0;
    float SmallCurrentScaleFactor = 0, CountScaleFactor = 0;
    bool scaleFactorsUsable = false; // all four finite and at most kMaxScaleFactor
};

struct KrvSampleRecord
{
    uint8_t Seconds = 0, Minutes = 0, Hours = 0, Day = 0, Month = 0, Year = 0;
    uint32_t TickCount = 0;
    std::array<int16_t, 17> DigitalWords{}; // words 0..16
    std::array<int16_t, 50> SampleWords{};
};

struct KrvRecordFile
{
    KrvHeader header;
    bool hasExtraHeader = false;
    KrvExtraHeader extra;
    bool hasImages = false;
    std::vector<uint8_t> settingsImage; // blocks 1, 2, 3
    std::vector<uint8_t> logicImage;    // blocks 1, 4
    size_t firstSampleOffset = 0;
    size_t sampleRecordCount = 0;  // whole records in the file from firstSampleOffset
    std::span<const uint8_t> file; // the bytes parsed; must outlive this object

    KrvSampleRecord sample(size_t index) const; // 0-based
};

KrvRecordFile parseKrvRecordFile(std::span<const uint8_t> bytes);

} // namespace quelvor::record
