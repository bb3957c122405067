/*
 * Works out for each setting in a group's part of the table whether its show rule holds, and
 * writes the result back into the current slot. FillInShowVariable picks the group indices,
 * evaluateGroup walks the entries that belong to one, and shown tests an entry's conditions
 * against the values stored for the same index. Rules read values and not flags, so the order of
 * the walk does not matter.
 */
#include "dandrix/editing/ShowRules.h"

#include <algorithm>

namespace dandrix::editing {

using model::ParamDef;
using model::ParamValue;

int compareRuleValues(const ParamValue& a, const ParamValue& b)
{
    const bool aEmpty = std::holds_alternative<std::monostate>(a);
    const bool bEmpty = std::holds_alternative<std::monostate>(b);
    const bool aText = std::holds_alternative<std::string>(a);
    const bool bText = std::holds_alternative<std::string>(b);
    // At least one side must be a real text here, so two empty values go on to the number
    // comparison and are equal as 0 and 0.
    if ((aText || aEmpty) && (bText || bEmpty) && (aText || bText)) {
        const std::string sa = aText ? std::get<std::string>(a) : std::string{};
        const std::string sb = bText ? std::get<std::string>(b) : std::string{};
        return sa < sb ? -1 : (sa > sb ? 1 : 0);
    }
    if (aText)
        return 1; // a text is above any number
    if (bText)
        return -1;
    const double x = model::valueNumber(a);
    const double y = model::valueNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {

bool optionFlagSet(const model::SettingsSlot& s, int32_t code)
{
    switch (code) {
    case -2:
        return s.modbusPlusFlag != 0;
    case -3:
        return s.dnpFlag != 0;
    case -4:
        return s.recloserFlag != 0;
    default:
        return s.breakerProtectionFlag != 0;
    }
}

bool comparisonHolds(int32_t category, int c)
{
    switch (category) {
    case 5:
        return c != 0;
    case 4:
        return c >= 0;
    case 3:
        return c > 0;
    case 2:
        return c <= 0;
    case 1:
        return c < 0;
    default:
        return c == 0;
    }
}

bool shown(const model::SettingsSlot& s, const ParamDef& e, std::size_t g)
{
    if (e.ruleMode == 0)
        return true;
    // One bit stands for one condition: mode 1 needs all present bits met, mode 2 at least one.
    // With no conditions both words are 0, so mode 1 shows the setting and mode 2 hides it.
    uint32_t present = 0;
    uint32_t met = 0;
    for (std::size_t k = 0; k < model::kConditionCount; ++k) {
        const int32_t code = e.resolvedCodes[k];
        const ParamValue& operand = e.resolvedOperands[k];
        const uint32_t bit = 1u << k;
        if (code == -1)
            break;
        present |= bit;
        // This code drops what earlier conditions met, so under mode 2 just the conditions after
        // it count.
        if (code == -100) {
            met = 0;
            continue;
        }
        if (code <= -2 && code >= -5) {
            if (optionFlagSet(s, code))
                met |= bit;
            continue;
        }
        // Resolution leaves only categories 0-5 of a table index; anything
        // else (a damaged rule) never holds.
        const int32_t category = code >= 0 ? code / 100000 : -1;
        // A code holds the comparison and the table index: 300012 is category 3 and index 12, and
        // holds when the value of entry 12 is above the operand.
        const int32_t index = code >= 0 ? code % 100000 : -1;
        if (category < 0 || category > 5 || index >= model::kTableSize)
            continue;
        const ParamValue& value = s.table[static_cast<std::size_t>(index)].values[g];
        if (comparisonHolds(category, compareRuleValues(value, operand)))
            met |= bit;
    }
    if (e.ruleMode == 1)
        return met == present;
    if (e.ruleMode == 2)
        return met != 0;
    return true; // no other mode is defined; such a setting stays visible
}

void evaluateGroup(model::SettingsSlot& s, int g)
{
    const int first = g == 0 ? 0 : s.firstGroupSettingIndex;
    const int last = g == 0 ? s.firstGroupSettingIndex - 1 : s.slotCount;
    const auto gi = static_cast<std::size_t>(g);
    for (int p = std::max(first, 0); p <= std::min<int>(last, model::kTableSize - 1); ++p) {
        ParamDef& e = s.table[static_cast<std::size_t>(p)];
        if (shown(s, e, gi)) {
            e.showFlags[gi] = -1;
        } else {
            e.showFlags[gi] = 0;
            // Hiding clears the print selection, and a later pass that shows the setting again
            // does not restore it.
            e.printSelected[gi] = 0;
        }
    }
}

} // namespace

void FillInShowVariable(model::ParameterModel& model, int32_t group)
{
    model::SettingsSlot& s = model.current();
    // 65535 is -1 read as an unsigned 16-bit number.
    if (group == -1 || group == 65535) {
        const int last = std::clamp<int>(model.GroupCount, 0, model::kGroupIndexCount - 1);
        for (int g = 0; g <= last; ++g)
            evaluateGroup(s, g);
    } else if (group >= 0 && group < model::kGroupIndexCount) {
        evaluateGroup(s, group);
    }
}

} // namespace dandrix::editing
