#pragma once
// Evaluation of the settings' show rules into their shown flags, per group
// index, for the current slot.

#include "dandrix/model/ParameterModel.h"

#include <cstdint>

namespace dandrix::editing {

// Group 0-8 evaluates that group index only; -1 (or 65535) group 0 and
// every group 1 to GroupCount. Writes ShowFlag(g) of every setting in the
// group's part of the table and clears PrintSelected(g) where it is hidden.
// Any other group number changes nothing.
void FillInShowVariable(model::ParameterModel& model, int32_t group);

// The comparison of the show rules: numbers numerically, texts by
// character, a number below any text, an empty value as 0 or as the empty
// text. Gives -1, 0 or 1.
int compareRuleValues(const model::ParamValue& a, const model::ParamValue& b);

} // namespace dandrix::editing
