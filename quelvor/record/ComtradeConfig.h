#pragma once
// What Quelvor32 keeps of a COMTRADE configuration file (.cfg, IEEE C37.111,
// the 1991 form and the later ones). The values stay from one read to the
// next: a field that a configuration does not give keeps the previous value.

#include <cstdint>
#include <string>
#include <vector>

namespace quelvor::record {

// At most this many analog channels fit the channel table (positions 0 to 20).
inline constexpr int kComtradeMaxAnalogChannels = 21;

// How the data file holds its samples, from the file-type line.
enum class ComtradeDataKind {
    Ascii,    // "ASCII" exactly
    Binary16, // any other text: 16-bit signed analog values
    Binary32, // "BINARY32": 32-bit signed analog values
    Float32,  // "FLOAT32": 32-bit floating-point analog values
};

struct ComtradeConfig
{
    std::string Station;
    std::string DeviceId;
    std::string RevisionYear; // "1991" when line 1 has two fields
    int16_t TotalChannels = 0;
    int16_t AnalogCount = 0;
    int16_t DigitalCount = 0;
    float NominalFrequency = 0; // Hz
    int16_t RateCount = 0;
    float SamplingRate = 0; // Hz
    int32_t LastSample = 0; // samples are numbered 1 to LastSample
    std::string FirstSampleDate, FirstSampleTime;
    std::string TriggerDate, TriggerTime;
    std::string DataFileType; // as written, e.g. "ASCII" or "BINARY"
    float TimeMultiplier = 0; // later forms only; not used

    ComtradeDataKind dataKind() const;
    // The 1999 and later forms (any revision year but "1991"): a time-
    // multiplier line ends the configuration, and a data value of 99999
    // (ASCII) or the most negative number (BINARY, BINARY32) marks a missing
    // value; in the 1991 form those are values.
    bool laterForm() const { return RevisionYear != "1991"; }
    // The 16-bit words that hold the digital channels, 16 to a word.
    int digitalWords() const { return (DigitalCount + 15) / 16; }
};

struct ComtradeAnalogChannel
{
    int16_t ChannelNumber = 0;
    std::string ChannelId;
    std::string Phase;
    std::string CircuitComponent;
    std::string Units;
    float Multiplier = 0;
    float Offset = 0;
    float Skew = 0;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    // Later forms only; real numbers, as a voltage transformer's 138/0.115.
    double PrimaryRatio = 0;
    double SecondaryRatio = 0;
    std::string PrimarySecondary;
};

} // namespace quelvor::record
