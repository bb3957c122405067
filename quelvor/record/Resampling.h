#pragma once
// Resampling of the QVTX and KRV401/2 ASCII records from 8 to 20 samples per
// cycle: analog channels by a cubic spline through the stored samples, digital
// words by repeating stored samples.
//
// Position vectors (source times, values, second derivatives) count from 1 as
// the record arrays do: element 0 of each std::vector is unused, so a vector
// of n points has at least n + 1 elements. All spline arithmetic is double
// precision; results go into the record as 32-bit floats.
//
// Nothing here handles errors: an arithmetic fault or a position outside the
// arrays throws common::RuntimeException for the calling reader's error
// handling: division by zero (11, two equal neighbouring source times or a
// zero rate denominator), overflow (6, a 16-bit count out of range or a
// value beyond single precision), subscript out of range (9). A throw leaves
// the record partly rewritten; the open command discards it.
//
// The routines keep no state between calls.

#include "quelvor/record/RecordState.h"

#include <cstdint>
#include <vector>

namespace quelvor::record {

// A start or end slope above this gives a natural end (zero second derivative).
inline constexpr double kNaturalSplineSlope = 0.99e30;

// Fills y2(1..n) with the second derivatives of the cubic spline through
// (x(i), y(i)), i = 1..n, x strictly increasing, with the given first
// derivatives at its ends (or natural ends, see kNaturalSplineSlope).
// y2 is resized to n + 1 elements. n below 2 is error 9.
void Spline_Second_Derivatives(const std::vector<double>& x, const std::vector<double>& y,
                               int16_t n, double startSlope, double endSlope,
                               std::vector<double>& y2);

// The spline's value at x; outside xa(1)..xa(n) the cubic of the first or last
// interval is extended, nothing is clamped.
double Spline_Value(const std::vector<double>& xa, const std::vector<double>& ya,
                    const std::vector<double>& y2a, int16_t n, double x);

// Rewrites positions 1 to SampleCount of one analog channel of the slot's
// record. The source values are stored samples 1..firstRunLength followed by
// stored samples 1..secondRunLength (n = their sum points, at sourceTimes(1..n),
// milliseconds); the spline, with zero slope at both ends, is evaluated at
// SampleTimeAxis(j) for j = 1 .. newCount - 3, where newCount is
// n * rateNumerator / rateDenominator rounded half to even; positions
// newCount - 2 to SampleCount (as it was on entry) become 0.
void Interpolate_Channel(RecordState& state, int slot, const std::vector<double>& sourceTimes,
                         int16_t channel, int16_t firstRunLength, int16_t secondRunLength,
                         int16_t rateNumerator, int16_t rateDenominator);

// Length of a record resampled from storedSamples stored samples: the
// leading cycle (8 source points) and the stored samples, 5 new samples for
// every 2, give newCount = (8 + storedSamples) * 5 / 2 rounded half to even;
// the last three lie past the final source point, so data ends at
// newCount - 3. The record keeps at least the classic 320 samples:
// SampleCount = max(320, newCount - 3) (320 for 64 stored samples, 867 for
// 340).

// Rewrites positions 1 to the resampled SampleCount of one digital word of
// the slot's record from its stored samples 1 to storedSamples, five new
// positions for every two stored ones. With P = SamplesPerCycle, position
// P + t (t from 1) takes stored sample floor(2t / 5) + 1, the one at or just
// before its time, and 0 once that is past storedSamples; positions 1 to P repeat positions P + 1
// to 2P (no stored cycle precedes the first). A stored sample whose time lies after the record's
// last position (the final one of a long record) has no position. Sets SampleCount to the resampled
// length. storedSamples outside 1..340 is error 9, and so is a length past the word's array.
void Stretch_Digital_Word(RecordState& state, int slot, int16_t word, int storedSamples);

// The whole resampling of a QVTX or KRV401/2 record whose storedSamples stored
// samples (8 per cycle, 1 to 340) are at positions 1 onwards of the slot's
// record:
//  - sets the record-wide rate values (60 Hz, 20 samples per cycle, 1200 per
//    second, the record's TimeZeroSample 40) and the resampled SampleCount
//    (320 up to 121 stored samples, then longer);
//  - grows the slot's sample arrays, the time axis and (where sized)
//    RowCycleNumbers and RowSampleNumbers to SampleCount + 1 samples when
//    they are shorter, keeping what they hold; the other slot is not touched;
//  - sets the time axis 1..SampleCount;
//  - interpolates channels 0, 1, 2, 4, 3, 6, 7, 8 and 10 through the leading
//    cycle (stored samples 1 to 8 again, in front of the record) and all
//    stored samples, at source times (k - 17) * 1000 / 480 ms; with fewer
//    than 8 stored samples the leading run takes stored samples 1 to
//    storedSamples over and over until it has its 8 points;
//  - runs both negative-sequence filters over the interpolated positions
//    into channels 5 and 11 (0 after them);
//  - stretches digital words 0, 9, 10, 11, 12, 13 and 15.
// Analog positions after the last interpolated one (newCount - 3) are 0 up
// to SampleCount; nothing past storedSamples is read as data. With 64
// stored samples this is the classic result: 320 samples, data at 1..177.
// storedSamples outside 1..340 is error 9. The filters are not reset here;
// the open command resets them before the read. The Interpolated flag and
// the time stamps are left to the reader.
void resampleRecordTo20SamplesPerCycle(RecordState& state, int slot, int storedSamples);

} // namespace quelvor::record
