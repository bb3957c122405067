/*
 * Turns the choices of the print dialog into a mark per entry and group index of the current slot.
 * MarkForPrinting clears the old marks, lets the selected settings tick their group boxes where
 * that range is chosen, and then asks markFor about every group index an entry may use. The marks
 * stay in the slot's table, so they must be made again after the choices change.
 */
#include "dandrix/editing/PrintMarks.h"

#include <algorithm>

namespace dandrix::editing {

namespace {

// Gives the last index, inclusive; -1 stands for an empty table and makes the loops over it do
// nothing.
int lastEntry(const model::SettingsSlot& s)
{
    return std::clamp<int>(s.slotCount, -1, model::kTableSize - 1);
}

int lastGroup(const model::ParameterModel& model)
{
    return std::clamp<int>(model.GroupCount, 0, model::kGroupIndexCount - 1);
}

// Here g is both the box and the group index of the entry's flags. A selected setting still needs
// its group ticked.
bool markFor(const PrintChoices& c, const model::ParamDef& e, std::size_t g)
{
    const bool ticked = c.chkPrintGroup[g] != 0;
    const bool shown = e.showFlags[g] != 0;
    switch (c.range) {
    case PrintRange::AllSettingsAllGroups:
        return true;
    case PrintRange::ShownSettingsAllGroups:
        return shown;
    case PrintRange::AllSettingsSelectedGroups:
        return ticked;
    case PrintRange::ShownSettingsSelectedGroups:
        return ticked && shown;
    case PrintRange::SelectedSettings:
        return ticked && e.printSelected[g] != 0;
    }
    return false;
}

} // namespace

PrintChoices initialPrintChoices(const model::ParameterModel& model)
{
    PrintChoices c;
    const int last = model.RelayModelFlag == 1 ? 8 : lastGroup(model);
    for (int g = 0; g < model::kGroupIndexCount; ++g) {
        c.chkPrintGroup[static_cast<std::size_t>(g)] = g <= last ? 1 : 0;
        c.groupEnabled[static_cast<std::size_t>(g)] = g <= last;
    }
    return c;
}

void Select_Groups_Of_Selected_Settings(const model::ParameterModel& model, PrintChoices& choices)
{
    if (choices.range != PrintRange::SelectedSettings)
        return;
    const int groups = lastGroup(model);
    // Only boxes up to the last group are cleared and ticked again; those above keep their state.
    for (int g = 0; g <= groups; ++g)
        choices.chkPrintGroup[static_cast<std::size_t>(g)] = 0;
    const model::SettingsSlot& s = model.current();
    for (int p = 0; p <= lastEntry(s); ++p) {
        for (int g = 0; g <= groups; ++g) {
            if (s.table[static_cast<std::size_t>(p)].printSelected[static_cast<std::size_t>(g)])
                choices.chkPrintGroup[static_cast<std::size_t>(g)] = 1;
        }
    }
    choices.chkPrintInputMap = 1;
    choices.chkPrintOutputMap = 1;
}

void MarkForPrinting(model::ParameterModel& model, PrintChoices& choices)
{
    model::SettingsSlot& s = model.current();
    const int last = lastEntry(s);
    for (int p = 0; p <= last; ++p)
        s.table[static_cast<std::size_t>(p)].printMarks.fill(0);
    // Must come before the marking loop, since markFor reads the boxes that this call may change.
    Select_Groups_Of_Selected_Settings(model, choices);
    for (int p = 0; p <= last; ++p) {
        model::ParamDef& e = s.table[static_cast<std::size_t>(p)];
        // Such an entry keeps the cleared marks from the loop above, so no range can print it, not
        // even all settings.
        if (e.resolvedCodes[0] == -100)
            continue;
        // Entries before the first group setting use index 0 alone, the others the indexes from 1
        // up. With firstGroupSettingIndex at 40, entry 39 can get only mark 0 and entry 40 only
        // marks 1 and above.
        const bool system = p < s.firstGroupSettingIndex;
        const int first = system ? 0 : 1;
        const int lastG = system ? 0 : model::kGroupIndexCount - 1;
        for (int g = first; g <= lastG; ++g) {
            const auto gi = static_cast<std::size_t>(g);
            if (markFor(choices, e, gi))
                e.printMarks[gi] = -1;
        }
    }
}

} // namespace dandrix::editing
