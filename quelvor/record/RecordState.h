#pragma once
// Quelvor32's open-record table and the program-wide values that describe the
// record read last. One instance lives for the whole run, owned by the
// program's session (QuelvorSession); the readers fill it, the display,
// analysis and export read it.
// Flags hold -1 for true and 0 for false, as the records and windows expect.

#include "quelvor/record/ComtradeConfig.h"
#include "quelvor/record/DigitalTraceGroup.h"
#include "quelvor/record/Matrix.h"
#include "quelvor/record/NegativeSequenceFilter.h"
#include "quelvor/record/OscFileRecord.h"
#include "quelvor/record/RecordChannels.h"
#include "quelvor/record/RelaySettingsReport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelvor::record {

// Record type codes, as stored with each recent-files entry.
namespace filetype {
inline constexpr int16_t Krv = 1;
inline constexpr int16_t Comtrade = 3;
inline constexpr int16_t Qvtx = 5; // QVTX and KRV401/2 ASCII records
inline constexpr int16_t Krv560 = 7;
inline constexpr int16_t Krv562 = 8;
inline constexpr int16_t Krv566 = 9;
} // namespace filetype

// The program-wide record values (RecordChannels) describe the record read
// last; each slot keeps its own record's copy (OscFileRecord::Channels).
struct RecordState : RecordChannels
{
    RecordState();

    std::array<OscFileRecord, 2> OscFile;
    int16_t FileTypeCode = -1;
    int16_t FileIsOpen = 0;
    int SampleCount = 0;
    int16_t SamplesPerCycle = 20;
    float SystemFrequency = 60.0f;
    float SampleRate = 1200.0f;
    float SamplePeriod = 1.0f / 1200.0f;
    TimeAxis SampleTimeAxis;             // milliseconds from time zero, per sample
    std::vector<int16_t> AnalogPlotList; // channel numbers in plotting order
    int16_t DigitalTracesAllocated = 0;
    // [record 0..1][word 0..17][bit 0..16][sample 0..341] of the ASCII records
    // that list bits separately; flattened, see digitalBitSample().
    std::vector<int16_t> DigitalBitSamples;
    std::array<int16_t, 2> NoDigitalData{-1, -1};
    int16_t DefaultTimeZeroSample = 40;
    double MaxCurrentValue = 0;
    double MaxVoltageValue = 0;
    std::string CurrentUnit;
    std::string VoltageUnit;
    std::string SelectedFilePath;
    std::string DataFileFolder;
    std::string DataFileBaseName;
    std::string NotesFileName;
    int16_t OpenAborted = 0;
    // The secondary record's samples before its first shift (SecondaryShift.h),
    // valid only while UnshiftedSecondarySaved is set: every open empties
    // them and clears the flag together (Dimension_Record_Arrays).
    Matrix<float> SavedSecondaryAnalog;
    Matrix<float> SavedSecondaryPhasors;
    Matrix<int16_t> SavedSecondaryDigital;
    std::vector<int16_t> SavedSecondaryBitSamples; // record 1's DigitalBitSamples
    int16_t UnshiftedSecondarySaved = 0;

    // The settings report of the last KRV record and the relay's contact names.
    RelaySettings Settings;

    // Negative-sequence filters of channels 5 (currents) and 11 (voltages).
    NegativeSequenceFilter NegSeqCurrent{NegativeSequenceFilter::Kind::Current};
    NegativeSequenceFilter NegSeqVoltage{NegativeSequenceFilter::Kind::Voltage};

    // State of the digital channel table set-up.
    int16_t TracesInitialized = 0;
    int16_t TraceFileType = 0;
    float TraceFirmwareVersion = 0;
    // Option for high-speed logic traces (configuration key HSLogicTraces).
    int16_t ShowHSLogicTraces = 0;

    // Raised by every commit of a read (commitRecord) and by every shift of
    // the secondary's samples: what is derived from the samples and the time
    // axis compares it to know when to work anew.
    unsigned SamplesGeneration = 0;

    // In a table prepareSlotForRead made: the slot being read. The other
    // slots' samples are not copied into it; commitRecord takes them over
    // from the table on show. -1 in the table on show.
    int SlotBeingRead = -1;

    int16_t& digitalBitSample(int record, int word, int bit, int sample);
};

} // namespace quelvor::record
