#include "quelvor/record/ChannelUnits.h"

#include "common/TextCodec.h"

namespace quelvor::record {

ComtradeUnit comtradeUnitOf(std::string_view units)
{
    const std::string u = common::trimBlanks(std::string(units));
    auto baseOf = [](char c) -> std::string {
        if (c == 'V' || c == 'v')
            return "V";
        if (c == 'A' || c == 'a')
            return "A";
        return {};
    };
    if (u.size() == 1)
        return {baseOf(u[0]), 1};
    if (u.size() == 2) {
        const std::string base = baseOf(u[1]);
        const double scale = u[0] == 'k' || u[0] == 'K' ? 1e3
                             : u[0] == 'M'              ? 1e6
                             : u[0] == 'm'              ? 1e-3
                                                        : 0;
        if (!base.empty() && scale != 0)
            return {base, scale};
    }
    return {};
}

std::string comtradeShownUnit(std::string_view units, bool current, bool kilo)
{
    const std::string own = common::trimBlanks(units);
    const ComtradeUnit kept = comtradeUnitOf(own);
    const std::string unit = !kept.base.empty() ? kept.base
                             : !own.empty()     ? own
                             : current          ? "A"
                                                : "V";
    return kilo ? "k" + unit : unit;
}

std::string shownChannelUnit(const RecordState& state, int channel)
{
    if (channel < 0 || channel >= static_cast<int>(state.AnalogChannelUnits.size()))
        return {};
    const auto c = static_cast<size_t>(channel);
    const bool current = state.RelayChannelUnits[c] == "A";
    const bool kilo = current ? state.CurrentUnit == " kA" : state.VoltageUnit == " kV";
    if (state.IsComtradeRecord && c + 1 < state.ComtradeAnalogChannels.size())
        return comtradeShownUnit(state.ComtradeAnalogChannels[c + 1].Units, current, kilo);
    return kilo ? (current ? "kA" : "kV") : (current ? "A" : "V");
}

double voltsPerStoredUnit(const RecordState& state)
{
    return state.VoltageUnit == " kV" ? 1000.0 : 1.0;
}

double amperesPerStoredUnit(const RecordState& state)
{
    return state.CurrentUnit == " kA" ? 1000.0 : 1.0;
}

double ohmsPerStoredUnit(const RecordState& state)
{
    return voltsPerStoredUnit(state) / amperesPerStoredUnit(state);
}

} // namespace quelvor::record
