#pragma once
// The analog positions the fault computations read: the relay's order,
// currents Ia, Ib, Ic, Ip, 3Io, 3I2 on channels 1 to 6 and voltages Va, Vb,
// Vc, Vs, 3Vo, 3V2 on channels 7 to 12. A relay record always has it; a
// COMTRADE record written by another device may not, and then its own units
// tell: the computations must not take its voltages for currents.

#include "quelvor/record/RecordState.h"

#include <optional>
#include <span>
#include <string>

namespace quelvor::analysis {

// Channels (0 to 11) a computation reads as currents and as voltages.
struct ChannelNeeds
{
    std::span<const int> currents;
    std::span<const int> voltages;
};

// The one-ended computation reads all but Vs; the two-ended location and the
// impedance path the three phases.
ChannelNeeds faultComputationChannels();
ChannelNeeds phaseChannels();

// Nothing when record `slot` (0 Ref., 1 Sec.) can give the channels `needs`
// names: a record that is not COMTRADE, or one whose channel at each such
// position is there and, where its unit says what it measures, a current
// (A, kA ...) or a voltage (V, kV ...) as read. Otherwise the text that
// tells what stands where and the order the computation needs.
std::optional<std::string> channelOrderProblem(const record::RecordState& records, int slot,
                                               const ChannelNeeds& needs);

// The same for the vector window's channels: the currents on channels 1 to
// 6 and the voltages on 7 to 12 but Vs, those record `slot` has (it draws no
// other).
std::optional<std::string> vectorChannelOrderProblem(const record::RecordState& records, int slot);

} // namespace quelvor::analysis
