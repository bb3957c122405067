#pragma once
// The checks of the scaling dialog's own range ("Other"): the Min and Max
// boxes' texts to a range, or the message that refuses them.

#include "quelvor/export/ComtradeChannels.h"

#include <string>
#include <string_view>

namespace quelvor::exporting {

struct ComtradeScaleEntry
{
    bool accepted = false;
    ComtradeScale scale;   // when accepted: both ends rounded, halves to even
    std::string message;   // when refused
    bool clearMin = false; // the refusal empties the Min box
    bool clearMax = false; // ... or the Max box
};

// The texts' leading numbers, checked in the dialog's order: not both 0, Max
// above Min, each text the shortest form of its number, Max at most 99999,
// Min at least -99999, and Max still above Min once both are rounded.
ComtradeScaleEntry checkOtherScale(std::string_view minText, std::string_view maxText);

} // namespace quelvor::exporting
