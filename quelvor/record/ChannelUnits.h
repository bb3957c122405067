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

// The unit channel `channel` (0 to 20) is shown in: "V", "kV", "A", "kA", or
// a COMTRADE channel's own non-electrical unit (with "k" when the open
// divided it with the voltages). Empty for a channel outside the table.
std::string shownChannelUnit(const RecordState& state, int channel);

// Volts per stored voltage unit and amperes per stored current unit of the
// analog samples: 1000 once the open has turned them to kV (kA), else 1.
double voltsPerStoredUnit(const RecordState& state);
double amperesPerStoredUnit(const RecordState& state);
// What a stored voltage over a stored current is in ohms.
double ohmsPerStoredUnit(const RecordState& state);

} // namespace quelvor::record
