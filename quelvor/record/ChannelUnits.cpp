#include "quelvor/record/ChannelUnits.h"

#include "common/TextCodec.h"

#include <algorithm>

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

const RecordChannels& channelsOf(const RecordState& state, int slot)
{
    const OscFileRecord& r = state.OscFile.at(static_cast<size_t>(slot));
    return r.OpenGeneration != 0 ? r.Channels : static_cast<const RecordChannels&>(state);
}

RecordChannels& channelsOf(RecordState& state, int slot)
{
    OscFileRecord& r = state.OscFile.at(static_cast<size_t>(slot));
    return r.OpenGeneration != 0 ? r.Channels : static_cast<RecordChannels&>(state);
}

int describedSlot(const RecordState& state)
{
    int slot = -1;
    unsigned latest = 0;
    for (int s = 0; s < 2; ++s) {
        const OscFileRecord& r = state.OscFile[static_cast<size_t>(s)];
        if (!r.isEmpty() && r.OpenGeneration > latest) {
            latest = r.OpenGeneration;
            slot = s;
        }
    }
    return slot;
}

int analogRowCount(const RecordState& state)
{
    return std::max(analogChannelCount(state, 0), analogChannelCount(state, 1));
}

int analogChannelCount(const RecordState& state, int slot)
{
    const OscFileRecord& r = state.OscFile.at(static_cast<size_t>(slot));
    // A table made by hand has no configuration to count.
    if (r.FileType == "CFG")
        return r.OpenGeneration == 0
                   ? kAnalogChannels
                   : std::clamp<int>(r.Channels.Comtrade.AnalogCount, 0, kAnalogChannels);
    return r.isEmpty() ? 0 : 12;
}

bool isCurrentChannel(const RecordState& state, int slot, int channel)
{
    const RecordChannels& own = channelsOf(state, slot);
    return channel >= 0 && channel < static_cast<int>(own.RelayChannelUnits.size()) &&
           own.RelayChannelUnits[static_cast<size_t>(channel)] == "A";
}

namespace {
std::string channelUnitIn(const RecordState& state, int slot, int channel, bool onPlot)
{
    if (slot < 0 || slot > 1)
        return {};
    const OscFileRecord& r = state.OscFile[static_cast<size_t>(slot)];
    const RecordChannels& own = channelsOf(state, slot);
    if (channel < 0 || channel >= static_cast<int>(own.AnalogChannelUnits.size()))
        return {};
    const auto c = static_cast<size_t>(channel);
    const bool current = isCurrentChannel(state, slot, channel);
    const bool kilo = onPlot ? (current ? state.CurrentUnit == " kA" : state.VoltageUnit == " kV")
                             : (current ? r.CurrentsInKilo != 0 : r.VoltagesInKilo != 0);
    if (r.FileType == "CFG" && c + 1 < r.ComtradeChannels.size())
        return comtradeShownUnit(r.ComtradeChannels[c + 1].Units, current, kilo);
    return kilo ? (current ? "kA" : "kV") : (current ? "A" : "V");
}
} // namespace

std::string shownChannelUnit(const RecordState& state, int slot, int channel)
{
    return channelUnitIn(state, slot, channel, false);
}

std::string plotChannelUnit(const RecordState& state, int slot, int channel)
{
    return channelUnitIn(state, slot, channel, true);
}

std::string recordCurrentUnit(const OscFileRecord& record)
{
    return record.CurrentsInKilo != 0 ? " kA" : " A";
}

std::string recordVoltageUnit(const OscFileRecord& record)
{
    return record.VoltagesInKilo != 0 ? " kV" : " V";
}

double voltsPerStoredUnit(const OscFileRecord& record)
{
    return record.VoltagesInKilo != 0 ? 1000.0 : 1.0;
}

double amperesPerStoredUnit(const OscFileRecord& record)
{
    return record.CurrentsInKilo != 0 ? 1000.0 : 1.0;
}

double ohmsPerStoredUnit(const OscFileRecord& record)
{
    return voltsPerStoredUnit(record) / amperesPerStoredUnit(record);
}

double plotUnitsPerStored(const RecordState& state, int slot, bool current)
{
    if (slot < 0 || slot > 1)
        return 1;
    const OscFileRecord& r = state.OscFile[static_cast<size_t>(slot)];
    const double stored = current ? amperesPerStoredUnit(r) : voltsPerStoredUnit(r);
    const double plot =
        (current ? state.CurrentUnit == " kA" : state.VoltageUnit == " kV") ? 1000.0 : 1.0;
    return stored / plot;
}

} // namespace quelvor::record
