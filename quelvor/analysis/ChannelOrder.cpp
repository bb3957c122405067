#include "quelvor/analysis/ChannelOrder.h"

#include "common/TextCodec.h"
#include "quelvor/record/ChannelUnits.h"

#include <array>
#include <vector>

namespace quelvor::analysis {

namespace {

constexpr std::array<int, 6> kAllCurrents{0, 1, 2, 3, 4, 5};
constexpr std::array<int, 5> kFaultVoltages{6, 7, 8, 10, 11};
constexpr std::array<int, 3> kPhaseCurrents{0, 1, 2};
constexpr std::array<int, 3> kPhaseVoltages{6, 7, 8};

constexpr const char* kOrder =
    "The calculation reads the analog channels in the relay's order: channels 1 to 6 the "
    "currents Ia, Ib, Ic, Ip, 3Io, 3I2 and channels 7 to 12 the voltages Va, Vb, Vc, Vs, "
    "3Vo, 3V2.";

} // namespace

ChannelNeeds faultComputationChannels()
{
    return {kAllCurrents, kFaultVoltages};
}

ChannelNeeds phaseChannels()
{
    return {kPhaseCurrents, kPhaseVoltages};
}

std::optional<std::string> channelOrderProblem(const record::RecordState& records, int slot,
                                               const ChannelNeeds& needs)
{
    const record::OscFileRecord& rec = records.OscFile[slot == 1 ? 1 : 0];
    // Only a COMTRADE record keeps channels of its own (1 to n).
    if (rec.ComtradeChannels.empty())
        return std::nullopt;
    const std::string file = slot == 1 ? "Sec. File" : "Ref. File";
    const int count = static_cast<int>(rec.ComtradeChannels.size()) - 1;
    auto check = [&](int position, const char* base,
                     const char* kind) -> std::optional<std::string> {
        const int channel = position + 1;
        if (channel > count)
            return "The " + file + " has " + std::to_string(count) +
                   " analog channels; the calculation needs channel " + std::to_string(channel) +
                   ", " + kind + ".\r\n" + kOrder;
        const auto& c = rec.ComtradeChannels[static_cast<std::size_t>(channel)];
        const std::string units = common::trimBlanks(c.Units);
        const std::string id = common::trimBlanks(c.ChannelId);
        // A channel without a unit is taken as it stands.
        if (!units.empty() && record::comtradeUnitOf(units).base != base)
            return "Channel " + std::to_string(channel) + " of the " + file + " (" + id + ", in " +
                   units + ") is not " + kind + ".\r\n" + kOrder;
        // Phase A leads either phase rotation; B and C trade places in ACB.
        const int phase = position % 6;
        const std::string written = common::toUpperWindows1252(common::trimBlanks(c.Phase));
        if (phase > 2 || written.size() != 1 || written.find_first_of("ABC") != 0)
            return std::nullopt;
        if ((phase == 0) == (written == "A"))
            return std::nullopt;
        return "Channel " + std::to_string(channel) + " of the " + file + " (" + id + ", phase " +
               written + ") is not " + kind + " of phase " + (phase == 0 ? "A" : "B or C") +
               ".\r\n" + kOrder;
    };
    for (const int p : needs.currents)
        if (auto problem = check(p, "A", "a current"))
            return problem;
    for (const int p : needs.voltages)
        if (auto problem = check(p, "V", "a voltage"))
            return problem;
    return std::nullopt;
}

std::optional<std::string> vectorChannelOrderProblem(const record::RecordState& records, int slot)
{
    const auto& channels = records.OscFile[slot == 1 ? 1 : 0].ComtradeChannels;
    const int count = channels.empty() ? 0 : static_cast<int>(channels.size()) - 1;
    const ChannelNeeds all = faultComputationChannels();
    std::vector<int> currents, voltages;
    for (const int c : all.currents)
        if (c < count)
            currents.push_back(c);
    for (const int c : all.voltages)
        if (c < count)
            voltages.push_back(c);
    return channelOrderProblem(records, slot, {currents, voltages});
}

} // namespace quelvor::analysis
