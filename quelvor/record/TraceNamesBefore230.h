#pragma once
// The digital channel names of KRV records written by relay firmware before
// 2.30 and of QVTX and KRV401/2 records: 17 group names and 272 fixed bit
// names. Seven bits are named only inside a firmware window of their own.

#include "quelvor/record/RecordState.h"

namespace quelvor::record {

// GroupName of words 0 to 16 of DigitalTraces. Only groups the table holds
// are written; group 17 is never touched.
void Init_Group_Names_000(RecordState& state);

// BitName and InUse (-1 / 0) of bits 0 to 15 of words 0 to 16, reading only
// TraceFirmwareVersion. Displayed, AnyBitDisplayed and bit entry 16 are never
// touched.
void Init_Trace_Names_000(RecordState& state);

} // namespace quelvor::record
