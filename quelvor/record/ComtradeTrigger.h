#pragma once
// Where a COMTRADE record's trigger falls among its samples, from the
// configuration's first-sample and trigger time stamps.

#include "quelvor/record/ComtradeConfig.h"

#include <optional>

namespace quelvor::record {

// The sample at the trigger: 1 + (trigger - first sample) x sampleRate,
// rounded half to even. Dates are month first in the 1991 form and day first
// in the later ones ("dd/mm/yyyy,hh:mm:ss.ssssss"); fields may carry blanks;
// decimals of the second beyond nine are ignored. Nothing when a stamp is no
// valid date and time, the rate is not above 0, or the sample lies outside 2
// to min(LastSample, 32767): a trigger stamped with the first sample's time
// is no trigger time.
std::optional<int> comtradeTriggerSample(const ComtradeConfig& config, double sampleRate);

} // namespace quelvor::record
