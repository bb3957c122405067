#pragma once
// Set-up of the digital channel table (state.DigitalTraces) once per opened
// record, and the ticking of the channels that carry a signal while a record
// is read. Together with the table the first build also sets the relay
// records' analog channel names 12 to 19, the unit letter of each relay
// channel and, for KRV binary and QVTX/KRV401/2 records, 20 samples per cycle
// and digital words 0 to 16.
//
// None of these functions resizes DigitalTraces, so a group reference taken
// from it stays valid across them.

#include "quelvor/record/DigitalTraceGroup.h"
#include "quelvor/record/RecordState.h"

#include <cstdint>

namespace quelvor::record {

// The open command's reset before it dimensions the arrays: the table counts
// as not built, and TraceFileType and FileTypeCode hold 3 (COMTRADE) until
// the open sets the record's own code.
void Reset_Digital_Traces_For_COMTRADE(RecordState& state);

// TracesInitialized: -1 once the table has been built for the record being
// opened, 0 before and for a COMTRADE record.
int16_t Digital_Traces_Initialized(const RecordState& state);

// Copies RelayFirmwareVersion and FileTypeCode into TraceFirmwareVersion and
// TraceFileType on every call. Then, the first time after the reset for a
// type other than COMTRADE: analog names 12 to 19 and RelayChannelUnits 0 to
// 19; unless the record is KRV560/562/566, SamplesPerCycle 20 and
// DigitalWordCount 16; and, when DigitalTracesAllocated, the group and bit
// names of the set the type and firmware choose. Every later call until the
// next reset changes nothing else. Displayed flags are never touched.
void Init_Digital_Traces(RecordState& state);

// One digital word of one sample (KRV binary and QVTX/KRV401/2 readers).
// Builds the table first when it has not been built since the open, even
// for word 0. Then ticks (Displayed 1, AnyBitDisplayed -1) every in-use bit
// 0..15 of group that is set in word; never unticks. group is usually
// state.DigitalTraces[w].
void Mark_Active_Digital_Bits(RecordState& state, int16_t word, DigitalTraceGroup& group);

// One channel of one sample (KRV560/562/566 digital section): an in-use bit
// whose value is not 0 is ticked and its group's AnyBitDisplayed set;
// otherwise, only while "Detect Active Digital Channels" (detectActive) is
// checked, the bit is unticked (AnyBitDisplayed unchanged). bit outside
// 0..16 throws run-time error 9.
void Mark_Active_Digital_Bit(int16_t value, DigitalTraceGroup& group, int bit, bool detectActive);

// After the settings hand-off of a KRV720 record committed into slot, which
// may have brought other input and output names or another phase sequence:
// a table built with the set for firmware 2.30 and later takes its trace
// names anew and its channels are ticked again from the slot's digital
// words, as a read with that report would have left them. Any other table
// is left alone.
void renameTracesForSettings(RecordState& state, int slot);

// For the input and output names window after it stored edited names: when
// the open record's table was built with the set for firmware 2.30 and later,
// the bits named after the inputs and outputs take the names again, and so
// do those of each open KRV720 record's own table of that set. Nothing
// else changes (names, flags, SamplesPerCycle, DigitalWordCount); any other
// table is left alone.
void refreshIoTraceNames(RecordState& state);

} // namespace quelvor::record
