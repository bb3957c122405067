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

// Rewrites positions 1 to SampleCount of one analog channel of the active
// record. The source values are stored samples 1..firstRunLength followed by
// stored samples 1..secondRunLength (n = their sum points, at sourceTimes(1..n),
// milliseconds); the spline, with zero slope at both ends, is evaluated at
// SampleTimeAxis(j) for j = 1 .. newCount - 3, where newCount is
// n * rateNumerator / rateDenominator rounded half to even; positions
// newCount - 2 to SampleCount (as it was on entry) become 0.
void Interpolate_Channel(RecordState& state, const std::vector<double>& sourceTimes,
                         int16_t channel, int16_t firstRunLength, int16_t secondRunLength,
                         int16_t rateNumerator, int16_t rateDenominator);

// Rewrites positions 1 to 320 of one digital word of the active record from its
// stored samples 1 to 64, five new positions for every two stored ones, after
// a first cycle (SamplesPerCycle positions) that repeats the second; sets
// SampleCount to 320.
void Stretch_Digital_Word(RecordState& state, int16_t word);

// The whole resampling of a QVTX or KRV401/2 record whose stored samples
// (8 per cycle) are at positions 1 onwards of the active record: sets the
// record-wide rate values (60 Hz, 20 samples per cycle, 1200 per second,
// SampleCount 320, the record's TimeZeroSample 40), the time axis 1..320,
// interpolates channels 0, 1, 2, 4, 3, 6, 7, 8 and 10, runs both
// negative-sequence filters over positions 1..177 into channels 5 and 11
// (0 from 178), and stretches digital words 0, 9, 10, 11, 12, 13 and 15.
// Only stored samples 1 to 64 are used. The filters are not reset here; the
// open command resets them before the read. The Interpolated flag and the
// time stamps are left to the reader.
void Resample_Record_To_20_Samples_Per_Cycle(RecordState& state);

} // namespace quelvor::record
