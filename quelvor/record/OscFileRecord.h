#pragma once
// One opened fault record: the reference record (slot 0) or the secondary
// record (slot 1). A record whose FileType is empty is an empty slot.

#include "quelvor/record/ComtradeConfig.h"
#include "quelvor/record/Matrix.h"
#include "quelvor/record/RecordChannels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelvor::record {

// Room of the relay formats: channels 0..20, relay phasor values 0..13,
// digital words 0..17, samples 0..341 (sample 0 is never used).
inline constexpr int kAnalogChannels = 21;
inline constexpr int kRelayPhasorValues = 14;
inline constexpr int kDigitalWords = 18;
inline constexpr int kRelaySamples = 342;

struct OscFileRecord
{
    int32_t TraceColor = 0; // RGB value
    std::string FileName;   // base name, ".", upper-case extension
    std::string FileType;   // "KRV", "OSC", "OSK", "OSM", "OPH", "OSN", "CFG"; empty: no record
    int16_t PrefaultLoadEffectAllowed = 0;
    std::string FilePath;
    float PeakCurrent = 0;
    float PeakVoltage = 0;
    float PeakAuxValue = 0;
    float PeakRefValue = 0;
    int16_t VoltageRatioPrimary = 0;
    int16_t VoltageRatioSecondary = 0;
    int16_t CurrentRatioPrimary = 0;
    int16_t CurrentRatioSecondary = 0;
    char HeaderCodeChar = ' ';
    int16_t TimeZeroSample = 40;
    std::string TriggerTimeText;
    std::string FirstSampleTimeText;
    std::string StationName; // 16 characters
    std::string BayName;     // 16 characters
    std::string LineName;    // 16 characters
    float K0Magnitude = 0;
    float K0Angle = 0;
    int16_t LineLengthInKm = 0;
    float LineR1PerUnit = 0;
    float LineX1PerUnit = 0;
    int32_t FaultTypeCode = 0;
    float FaultDistance = 0;
    int32_t TargetBits = 0;
    std::array<int32_t, 7> KrvHeaderLong{}; // KrvHeaderLong1..7 at 0..6
    Matrix<float> AnalogSamples;            // [channel, sample]
    Matrix<float> RelayPhasorSamples;       // [value, sample]
    Matrix<int16_t> DigitalWords;           // [word, sample]; bit b of word w is channel 16w + b
    int16_t Interpolated = 0;
    // The record's current (voltage) samples have been divided by 1000 for
    // the kA (kV) plot units.
    int16_t CurrentsInKilo = 0;
    int16_t VoltagesInKilo = 0;
    // A record read from COMTRADE keeps its own channels (1 to n, as its
    // configuration gives them), whether its configuration is of a later
    // form than 1991 and whether its data are floating point: the program-
    // wide copies describe the record read last. Empty for other records.
    std::vector<ComtradeAnalogChannel> ComtradeChannels;
    // Line 1 of its configuration as read (the names above are cut to 16).
    std::string ComtradeStation, ComtradeDevice;
    bool ComtradeLaterForm = false;
    bool ComtradeFloatData = false;

    // The fault window has filled its line boxes for this record since it was
    // read: a record without line data of its own keeps what the user typed
    // there from then on.
    bool LineBoxesFilled = false;
    // The unit the user chose there for the record's figures (true: km);
    // none until chosen. It stands for them over the header's unit.
    std::optional<bool> LineBoxesInKm;

    // Which open put the record in its slot: the SamplesGeneration its
    // commit raised the table to (commitRecord). A record opened anew, even
    // the same file again, has another; a shift of the secondary's samples
    // leaves it. Windows that keep choices for the records on show (the
    // fault window's data source and line boxes) tell new records by it, not
    // by their names. 0 for a record no open committed.
    unsigned OpenGeneration = 0;

    // The rate it was read at, after any resampling: samples per second and
    // per power cycle, and the power frequency (the program-wide values
    // tell the record read last). One sample axis and one cycle length serve
    // both records, so the open command lets no record of another rate join
    // this one. 0 until the open command has read it.
    float SampleRate = 0;
    int16_t SamplesPerCycle = 0;
    float SystemFrequency = 0;
    // Its own samples run from 1 to SampleCount (the program-wide count
    // tells the record read last; lastSampleOfSlot is what readers ask). 0
    // until the open command has read it.
    int SampleCount = 0;

    // Its own channel names and units, digital channel table and relay
    // values, as its read left them (the program-wide copies tell the record
    // read last). Kept by the commit of its read.
    RecordChannels Channels;

    bool isEmpty() const { return FileType.empty(); }
};

} // namespace quelvor::record
