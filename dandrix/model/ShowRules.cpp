#include "dandrix/model/ParameterModel.h"

namespace dandrix::model {

namespace {

// Codes that stand for an option flag or the hiding marker, not a setting.
bool isOptionOrMarker(int32_t code)
{
    return code == -100 || (code <= -2 && code >= -5);
}

// The category base (500000 ... 100000, or 0) of a setting reference.
int32_t categoryBase(int32_t code)
{
    for (int32_t base = 500000; base >= 100000; base -= 100000) {
        if (code >= base)
            return base;
    }
    return 0;
}

// Lowest entry 0..slotCount with the number; -1 when none.
int32_t entryWithNumber(const SettingsSlot& s, int32_t number)
{
    const int last = std::min<int>(s.slotCount, kTableSize - 1);
    for (int i = 0; i <= last; ++i) {
        if (s.table[static_cast<std::size_t>(i)].number == number)
            return i;
    }
    return -1;
}

} // namespace

void ParameterModel::Reset_Show_Rule_Conditions()
{
    for (auto& e : current().table) {
        e.resolvedCodes.fill(-1);
        e.resolvedOperands.fill(int16_t{-1});
    }
}

void ParameterModel::Resolve_Show_Rule_References()
{
    SettingsSlot& s = current();
    // The last entry, an input-map signal, never carries a rule.
    const int end = std::min<int>(s.slotCount, kTableSize);
    for (int i = 0; i < end; ++i) {
        ParamDef& e = s.table[static_cast<std::size_t>(i)];
        if (e.ruleMode == 0)
            continue;
        // The eleventh condition is carried but never takes part.
        for (std::size_t c = 0; c + 1 < kConditionCount; ++c) {
            const int32_t code = e.conditionCodes[c];
            if (isOptionOrMarker(code)) {
                e.resolvedCodes[c] = code;
                e.resolvedOperands[c] = int16_t{0};
            } else if (code >= 0) {
                const int32_t base = categoryBase(code);
                const int32_t found = entryWithNumber(s, code - base);
                // A setting this version lacks: the last entry of the table built
                // last, without the category.
                e.resolvedCodes[c] = found >= 0 ? base + found : ParameterCount;
                e.resolvedOperands[c] = e.conditionOperands[c];
            }
        }
    }
}

int32_t ParameterModel::Find_Param_Index_By_ID(int32_t code) const
{
    const int32_t base = categoryBase(code);
    const int32_t number = code - base;
    if (isOptionOrMarker(number))
        return number;
    const int32_t found = entryWithNumber(current(), number);
    return found >= 0 ? base + found : -1;
}

} // namespace dandrix::model
