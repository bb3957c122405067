#pragma once
// The digital channel names of KRV records written by relay firmware 2.30 and
// later: 17 group names and 272 bit names. Some names follow the record's
// phase rotation, some appear only from firmware 2.31, six follow the
// high-speed logic option, and the input and output words carry the user
// names of the relay's contact inputs and output relays.

#include "quelvor/record/RecordState.h"

namespace quelvor::record {

// GroupName of words 0 to 16 of DigitalTraces. Only groups the table holds
// are written; group 17 is never touched.
void Init_Group_Names_230(RecordState& state);

// BitName and InUse (-1 / 0) of bits 0 to 15 of words 0 to 16, from
// PhaseRotation, TraceFirmwareVersion, ShowHSLogicTraces and the name arrays
// of state.Settings (copied: later edits of the arrays do not reach the
// table). Displayed, AnyBitDisplayed and bit entry 16 are never touched.
void Init_Trace_Names_230(RecordState& state);

// Copies the current InputNames and OutputNames again into the bits named
// after them (words 13, 15 and bits 0 and 1 of word 16); nothing else
// changes. For a table that holds this name set only.
void applyIoNames230(RecordState& state);

} // namespace quelvor::record
