#pragma once
// Dimensioning of the record arrays and the conversions between sample
// index, milliseconds and power cycles. Run-time errors (overflow 6, division
// by zero 11, subscript out of range 9) are thrown as common::RuntimeException
// for the calling command's error handling.

#include "quelvor/record/RecordRead.h"
#include "quelvor/record/RecordState.h"

#include <bitset>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelvor::record {

// Empties the digital table, the time axis, the slot's arrays and the saved
// secondary arrays (clearing UnshiftedSecondarySaved) before a read into slot
// index; the other slot is kept.
// ticked: the analog boxes, for a plot list that a COMTRADE record lengthened.
void Dimension_Record_Arrays(RecordState& state, int index,
                             const std::bitset<kAnalogChannels>& ticked);

// The type code of an upper-case extension, 0 when no reader takes it.
int16_t fileTypeCodeOf(const std::string& ext);

// The folder and base name of the reference record's file: what the
// exports, printouts and pictures of the reference are named after. The
// program-wide copies (DataFileFolder, DataFileBaseName) name the record
// read last, which may be the secondary.
struct FileStem
{
    std::string folder;
    std::string baseName;
};
FileStem referenceFileStem(const RecordState& state);

// The table a read of `slot` from the file at `path` starts from, as the open
// command, the tests, fuzz targets and benchmarks all prepare it: a copy of
// onShow without any slot's samples (a record can be hundreds of megabytes:
// the read slot's are made anew, the other slot's stay in onShow and
// commitRecord takes them over), the digital table reset, the arrays
// dimensioned (Dimension_Record_Arrays), the slot's time zero 40, its kA/kV
// marks and the negative-sequence filters cleared, its path, file name and
// type and the table's file names and type code taken from path; unless a KRV
// record stays in the other slot, without the relay values of the KRV record
// read before (firmware, settings report, header, title line, rated current
// of a reference, and the rotation for a read of another kind). The reader
// is handed it with the slot (RecordRead). onShow is as it was afterwards,
// even when the copy fails.
RecordState prepareSlotForRead(RecordState& onShow, int slot, const std::string& path,
                               const std::bitset<kAnalogChannels>& ticked = kDefaultTickedChannels);

// Replaces the table by one a read has finished, with the samples on show of
// the slots it did not read (unless the read closed them), raising
// SamplesGeneration so that everything derived from the samples is worked
// out again; the slot read takes that generation as its OpenGeneration and
// the table's SampleCount as its own.
void commitRecord(RecordState& state, RecordState&& read);

// Keeps the program-wide channel names, units, digital channel table and
// relay values, which describe the record just read into slot, as that
// record's own (OscFileRecord::Channels). The commit does it; whatever
// renames or reticks the record's channels afterwards (its settings report)
// does it again.
void keepRecordChannels(RecordState& state, int slot);

// Two records of one rate and different lengths, `slot` read last: the
// program-wide SampleCount and the time axis (built on that slot's time
// zero) reach the last sample of the longer, so that the plot's window cuts
// neither. Each record keeps its own count (OscFileRecord::SampleCount).
void spanOpenRecords(RecordState& state, int slot);

// Gives the memory of a closed secondary record back: its sample arrays and
// channel table, raising SamplesGeneration so that the summaries drawn from
// them go too; the program-wide channel values describe the reference again.
// Its name and type are the caller's to clear.
void releaseSecondarySamples(RecordState& state);

// Milliseconds to the nearest sample index of the reference record (halves to even).
int Time_To_Sample_Index(const RecordState& state, float milliseconds);
// Milliseconds of a sample from the time zero of the slot being read.
float Sample_Index_To_Time(const RecordState& state, int slot, int sample);
// Power cycles of a sample from the reference record's time zero.
float Sample_Index_To_Cycles(const RecordState& state, int sample);

enum class TimeUnitOption { None, Cycles, Milliseconds };

// The texts of the visible time range, samples start to end, in cycles or
// milliseconds as the analog set-up window's option asks; nothing for None.
std::optional<std::pair<std::string, std::string>>
plotTimeRangeTexts(const RecordState& state, int start, int end, TimeUnitOption unit);

// Rebuilds the plot order from the ticked analog check boxes.
void Reset_Analog_Plot_List(RecordState& state, const std::bitset<kAnalogChannels>& ticked);

// The plot list in channel order (a COMTRADE record plots so).
void resetPlotListToChannelOrder(RecordState& state);

// Milliseconds of samples 1 to samples of the slot being read, into the time
// axis (run-time error 9 when it is shorter).
void fillSampleTimeAxis(RecordState& state, int slot, int samples);

// Keeps in peak the largest magnitude seen.
inline void keepLarger(float& peak, float v)
{
    if (std::fabs(v) > peak)
        peak = std::fabs(v);
}

// The peaks of one sample of a relay record, value(c) giving channel c: the
// phase currents 0 to 2, the ground current 3 only while its box is ticked
// and the residual current 4; the voltages 6, 7, 8 and 10.
template <typename Value>
void keepRelayPeaks(Value value, bool channel3Counts, float& peakCurrent, float& peakVoltage)
{
    for (int c : {0, 1, 2})
        keepLarger(peakCurrent, value(c));
    if (channel3Counts)
        keepLarger(peakCurrent, value(3));
    keepLarger(peakCurrent, value(4));
    for (int c : {6, 7, 8, 10})
        keepLarger(peakVoltage, value(c));
}

// Element i of a per-sample array, checked (run-time error 9 outside it).
template <typename T, typename A>
T& sampleAt(std::vector<T, A>& v, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= v.size())
        throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
    return v[static_cast<size_t>(i)];
}
template <typename T, typename A>
const T& sampleAt(const std::vector<T, A>& v, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= v.size())
        throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
    return v[static_cast<size_t>(i)];
}

} // namespace quelvor::record
