#include "tembrak/logic/LogicRecord.h"

#include "common/NumberFormat.h"

#include <algorithm>

namespace tembrak::logic {

std::string versionFieldText(float version)
{
    return common::leftJustify(common::formatNumber(version, "#0.00"), 6);
}

void Clear_Logic_Data(LogicState& state)
{
    const int groups = std::min<int>(state.NumberOfGroups, kMaxGroups);
    for (int g = 1; g <= groups; ++g)
        state.LogicData.group(g) = PlcLogicGroup{};
    setFieldText(state.LogicData.Magic, "plcd");
    setFieldText(state.LogicData.VersionText, versionFieldText(state.PlcVersion), ' ');
}

int outputSlotOfUnit(int unit)
{
    if (unit >= 1 && unit <= 6)
        return unit;
    if (unit == 7 || unit == 8)
        return 7;
    if (unit == 9 || unit == 10)
        return 8;
    return 0;
}

bool isTimerUnit(int unit)
{
    return unit >= 1 && unit <= kTimers;
}

int relayOutputWord(const LogicState& state, int relay)
{
    if (state.PlcModel != plcmodel::Krv710)
        return 1;
    const int offset = relay - state.FirstRelayOutput;
    return offset < 0 ? 0 : offset / 16 + 1;
}

int32_t relayOutputBit(const LogicState& state, int relay)
{
    int bit = 0;
    if (state.PlcModel != plcmodel::Krv710) {
        bit = 18 - relay;
    } else {
        const int offset = relay - state.FirstRelayOutput;
        if (offset < 0)
            return 0;
        bit = 15 - offset % 16;
    }
    // Bit 31 would be the sign; no relay reaches it.
    return bit >= 0 && bit <= 30 ? int32_t{1} << bit : 0;
}

} // namespace tembrak::logic
