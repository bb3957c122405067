#pragma once
// Moving the secondary record (slot 1) along the time axis against the
// reference record, and undoing it. Every shift starts again from a copy of
// the secondary's unshifted samples, taken at its first shift, so shifts do
// not add up. The copy covers every analog channel, digital word and sample
// the secondary's arrays hold, and its block of DigitalBitSamples (the rows of
// records that list their bits separately draw from it); the relay phasor
// samples stay where the relay put them (the two-ended location reads them by
// the time-zero difference). Sample 0 is never written, nor a sample past
// SampleCount or past an array's end.
//
// The copy and its flag live in RecordState: an open empties the one and
// clears the other (Dimension_Record_Arrays), the close of the secondary
// calls discardUnshiftedSecondary.

#include "quelvor/record/RecordState.h"

namespace quelvor::record {

// Whether slot 1 holds a record.
bool secondaryRecordOpen(const RecordState& state);

// Takes the copy of the secondary's samples, once per opened secondary:
// nothing without a secondary record or when the copy is already held.
// True when it took the copy.
bool Save_Unshifted_Secondary(RecordState& state);

// The secondary's time zero becomes pickedSample and its samples move by
// d = reference time zero - pickedSample: sample s takes the unshifted sample
// s + d, or 0 where that lies outside 1..SampleCount. Takes the copy first
// when there is none. Nothing without a secondary record.
void shiftSecondaryToSample(RecordState& state, int pickedSample);

// The unshifted samples back and the secondary's time zero that of the
// reference. False (and nothing changed) without a copy; the copy stays for
// further shifts.
bool restoreUnshiftedSecondary(RecordState& state);

// Forgets the copy (the secondary record is closed) and frees its memory.
void discardUnshiftedSecondary(RecordState& state);

} // namespace quelvor::record
