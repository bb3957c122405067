#pragma once
// How far each record's own samples reach. The program-wide SampleCount (and
// the time axis and the visible window built on it) tell the record read
// last; the record in the other slot may be shorter or longer. Whatever reads
// a slot's samples reads samples 1 to lastSampleOfSlot of it and no further:
// past a record's end its arrays end, or hold zeros the relay never recorded.

#include "quelvor/record/RecordState.h"

namespace quelvor::record {

// The last sample of the record in slot 0 or 1: its own sample count, which
// the commit of its read set; 0 for a slot number outside the table. A
// record no open committed (tables made by hand) counts as long as the
// record read last. Each reader still keeps within the array it reads.
int lastSampleOfSlot(const RecordState& state, int slot);
// The same of a record of state's table.
int lastSampleOfRecord(const RecordState& state, const OscFileRecord& record);

} // namespace quelvor::record
