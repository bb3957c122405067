#pragma once
// The clears of a new file's maps: the input maps, output maps and input
// inverter words of the current slot's file image. They touch the group-image
// words only, for either relay model, and never mark the slot modified.

#include "dandrix/model/ParameterModel.h"

#include <cstdint>

namespace dandrix::model {

// BINARY_INPUT_INV's word of all eight groups, whatever GroupCount is.
void ClearInputInverterMap(ParameterModel& model);
// Input-map words 0 to inputMapCount of groups 1 to GroupCount. A count or
// group count past the image throws (subscript out of range).
void Clear_Input_Map(ParameterModel& model, int16_t inputMapCount);
// Output-map words 0 to OutputMapCount of groups 1 to GroupCount; throws as
// Clear_Input_Map.
void Clear_Output_Map(ParameterModel& model);

} // namespace dandrix::model
