#pragma once
// The print choices of the print dialog and the print marks they give: which
// settings and map signals the settings reports write for each group index.

#include "dandrix/model/ParameterModel.h"

#include <array>
#include <cstdint>

namespace dandrix::editing {

enum class PrintRange {
    AllSettingsAllGroups,        // "Print ALL Settings from ALL Groups"
    AllSettingsSelectedGroups,   // "Print ALL Settings from Selected Groups"
    ShownSettingsAllGroups,      // "Print Shown Settings from All Groups"
    ShownSettingsSelectedGroups, // "Print Shown Settings from Selected Groups"
    SelectedSettings,            // "Print Only Selected Settings"
};

// Check-box states: 1 ticked, 0 unticked.
struct PrintChoices
{
    PrintRange range = PrintRange::AllSettingsAllGroups;
    std::array<int16_t, model::kGroupIndexCount> chkPrintGroup{};
    std::array<bool, model::kGroupIndexCount> groupEnabled{};
    int16_t chkPrintInputMap = 1;
    int16_t chkPrintOutputMap = 1;
};

// The dialog's initial states: KRV720 all nine group boxes ticked; otherwise
// boxes 0 to GroupCount ticked and those above unticked and disabled.
PrintChoices initialPrintChoices(const model::ParameterModel& model);

// Ticks exactly the group boxes that hold a selected setting, and both map
// boxes; only under "Print Only Selected Settings".
void Select_Groups_Of_Selected_Settings(const model::ParameterModel& model, PrintChoices& choices);

// Clears and sets PrintMark(0-8) of every entry of the current slot.
void MarkForPrinting(model::ParameterModel& model, PrintChoices& choices);

} // namespace dandrix::editing
