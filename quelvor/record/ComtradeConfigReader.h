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
#include <string_view>
#include <vector>

namespace quelvor::record {

// The configuration file at path (text as comtradeConfigLines reads it; CR
// LF, LF and a trailing 0x1A accepted). A file that cannot be read throws
// common::RuntimeException.
bool Read_COMTRADE_Config(RecordRead& read, const std::string& path);

// The same for the lines of a configuration already in memory (UTF-8).
bool readComtradeConfigLines(RecordRead& read, const std::vector<std::string>& lines);

// The lines of a configuration file's bytes, as the suite's text (UTF-8 of
// the characters Windows-1252 holds). Bytes that are valid UTF-8 with a byte
// above 0x7F are UTF-8 text, as the 2013 revision writes it: a leading
// byte-order mark is dropped and each character Windows-1252 cannot hold
// becomes '?'. Any other bytes are Windows-1252 text.
std::vector<std::string> comtradeConfigLines(std::string_view bytes);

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
