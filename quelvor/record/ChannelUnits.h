#pragma once
// The units a record's analog samples are kept and shown in. The readers keep
// volts and amperes (a COMTRADE channel in kV or kA is brought to V or A as it
// is read); the open command then shows both records in kV (kA) from 1000 V
// (A) on, dividing their samples.

#include "quelvor/record/RecordState.h"

#include <string>
#include <string_view>

namespace quelvor::record {

// A COMTRADE channel's unit text: for volts and amperes with or without an
// SI prefix ("V", "kV", "KV", "MV", "mV", "A", "kA", "mA" ...) the base unit
// "V" or "A" and what one unit of the file is in it (1000 for kV); any other
// unit ("Hz", "deg", "") has no base and a scale of 1.
struct ComtradeUnit
{
    std::string base; // "V", "A" or empty
    double scale = 1;
};
ComtradeUnit comtradeUnitOf(std::string_view units);

// The unit a COMTRADE channel written in `units` is shown in: the base unit
// of volts and amperes (its samples are kept in them), any other unit as
// written, "A" or "V" by `current` when none is written; "k" before it when
// the open divided the channel's samples by 1000.
std::string comtradeShownUnit(std::string_view units, bool current, bool kilo);

// Each record keeps its samples in its own units: divided by 1000 for kA
// (kV) when its own largest current (voltage) calls for it, whatever record
// stands beside it (OscFileRecord::CurrentsInKilo, VoltagesInKilo). The plot
// shows both on one scale, in kA (kV) when the larger of the two calls for it
// (RecordState::CurrentUnit, VoltageUnit).

// The unit channel `channel` (0 to 20) of the record in `slot` is in: "V",
// "kV", "A", "kA", or a COMTRADE channel's own non-electrical unit (with "k"
// when its samples were divided with the voltages). Empty for a channel
// outside the table.
std::string shownChannelUnit(const RecordState& state, int slot, int channel);

// The same channel's unit on the plot's scale (RecordState::CurrentUnit,
// VoltageUnit), which the plot's rulers and pointer read-outs are in.
std::string plotChannelUnit(const RecordState& state, int slot, int channel);

// The channel names, units, digital channel table and relay values of the
// record in `slot`: its own copy, which the commit of its read kept; the
// program-wide values for a record no open committed (a table made by hand).
const RecordChannels& channelsOf(const RecordState& state, int slot);
// The same, to change (the digital window's ticks): the record's own copy.
// Whoever changes it keeps the program-wide copy in step where that
// describes the same record (describedSlot).
RecordChannels& channelsOf(RecordState& state, int slot);

// The slot whose record the program-wide values describe: of the records
// open, the one committed last; -1 when no open committed one (a table made
// by hand, which the program-wide values are).
int describedSlot(const RecordState& state);

// The analog channels the record in `slot` carries, 0 to count - 1: a
// COMTRADE record's own (at most 21), the relay formats' 12 (their further
// channels are not among the set-up window's); 0 for an empty slot.
int analogChannelCount(const RecordState& state, int slot);

// The rows of the plot and the analog set-up window's boxes: the channels of
// both records, position by position (the larger count).
int analogRowCount(const RecordState& state);

// Whether channel `channel` of the record in `slot` is a current ("A"), by
// its own channel table.
bool isCurrentChannel(const RecordState& state, int slot, int channel);

// " A" or " kA" (" V" or " kV"): the unit the record's current (voltage)
// samples are kept in.
std::string recordCurrentUnit(const OscFileRecord& record);
std::string recordVoltageUnit(const OscFileRecord& record);

// Volts per stored voltage unit and amperes per stored current unit of the
// record's analog samples: 1000 once its samples are in kV (kA), else 1.
double voltsPerStoredUnit(const OscFileRecord& record);
double amperesPerStoredUnit(const OscFileRecord& record);
// What a stored voltage over a stored current of the record is in ohms.
double ohmsPerStoredUnit(const OscFileRecord& record);

// What one stored unit of the record's current (voltage) samples is in the
// plot's unit: 1000 for a record in kA on a plot in A (never: the plot takes
// the larger), 0.001 for a record in A on a plot in kA, else 1.
double plotUnitsPerStored(const RecordState& state, int slot, bool current);

} // namespace quelvor::record
