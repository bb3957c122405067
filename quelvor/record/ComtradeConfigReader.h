#pragma once
// Reading of a COMTRADE configuration file into the table of a record read.
//
// The read fills the table's Comtrade, state.ComtradeAnalogChannels and
// state.ComtradeNormalState, names the analog channels (AnalogChannelNames,
// AnalogChannelUnits, RelayChannelUnits 0 to AnalogCount - 1) and the digital
// channels (DigitalTraces, one group "Digital Group n" per 16 channels), and
// sets SystemFrequency, SamplesPerCycle, SampleRate, SamplePeriod,
// SampleCount, DigitalWordCount and the slot's TimeZeroSample. It allocates no
// sample array: the data readers size them once they know the data file
// holds the samples. A refusal adds its message to read.messages and returns
// false; what was changed until then stays, so the table must be dropped.

#include "quelvor/record/RecordRead.h"

#include <string>
#include <vector>

namespace quelvor::record {

// The configuration file at path (Windows-1252 text; CR LF, LF and a trailing
// 0x1A accepted). A file that cannot be read throws common::RuntimeException.
bool Read_COMTRADE_Config(RecordRead& read, const std::string& path);

// The same for the lines of a configuration already in memory (UTF-8).
bool readComtradeConfigLines(RecordRead& read, const std::vector<std::string>& lines);

// The texts of the refusals.
namespace comtrade_text {
inline constexpr const char* kConfigFormat =
    "The COMTRADE configuration file (*.cfg) is not in the correct format.";
inline constexpr const char* kOneRate = "Aborted reading of COMTRADE file.  Quelvor requires the "
                                        "COMTRADE file to have a only one sampling rate.";
inline constexpr const char* kWholeRatio = "File format ERROR: The sampling frequency divided by "
                                           "the line frequency must be an integer.";
inline constexpr const char* kDataFormat =
    "The COMTRADE data (*.dat) is not in the correct format.";
} // namespace comtrade_text

} // namespace quelvor::record
