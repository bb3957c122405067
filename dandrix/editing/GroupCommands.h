#pragma once
// The whole-group commands of the settings editing window on the current
// slot: copying one group onto another or onto all others, and setting one
// group (or the system part) back to its defaults.

#include "dandrix/checking/CheckingState.h"
#include "dandrix/checking/SettingsListing.h"
#include "dandrix/editing/MapCells.h"
#include "dandrix/model/ParameterModel.h"

#include <cstdint>
#include <string>

namespace dandrix::editing {

// Copies group source onto group target (1..GroupCount): the inverter word,
// the values and set counts of every entry from the first group setting to
// the last entry, and the maps (KRV720 group-image words up to the map
// counts, KRV710 map words of each map signal). Listing lines, comments and
// logic records stay.
void Copy_Group(model::ParameterModel& model, const MapGeometry& geometry, int16_t source,
                int16_t target);

// `cmdCopyGroup_Click` after its combo boxes: positions counted from 0 (-1
// for none, taken as group 1); the position after the last group is "All
// Grps". Gives the refusal message, or empty when the copy was made (the
// slot is then marked modified).
std::string copyGroupCommand(model::ParameterModel& model, const MapGeometry& geometry,
                             int fromPosition, int toPosition);

// Sets every entry of group index g (0 the system part) to its default with a
// set count of 1, clears the group's maps and inverter word, marks the slot
// modified and the group black in the problem window. The listing is built
// anew, as a new file builds it: the system part and every group, the other
// groups with the values they hold, then finished (line 0 empty, END last).
// A default the slot cannot take throws common::RuntimeException and changes
// nothing.
void Set_Group_To_Defaults(model::ParameterModel& model, checking::CheckingState& state,
                           checking::SettingsListing& listing, int16_t g);

// The warning Set Group To Defaults asks with (OK, Cancel, no icon).
std::string groupDefaultsWarning();

} // namespace dandrix::editing
