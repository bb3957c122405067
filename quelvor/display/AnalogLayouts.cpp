/*
 * Works out where the analog figures stand and with which gains, rulers, traces and labels, and
 * returns this as a plan without drawing anything. Each planner divides the height left for analog
 * figures, has setGains derive the voltage and current gains from that figure height, and then
 * stacks figures downward from 0. That order matters, because traces and rulers copy the gains
 * when they are built. Volts/Amps and Phase take their channels from fixed row tables through
 * groupedTraces, while Standard follows the record's AnalogPlotList. An early return leaves the
 * figure list empty but the other plan values usable.
 */
#include "quelvor/display/AnalogLayouts.h"

#include "quelvor/record/ChannelUnits.h"

#include "quelvor/display/ChannelRows.h"
#include "quelvor/display/PlotGeometry.h"

#include <array>

namespace quelvor::display {

namespace {

using common::Color;
using Trace = AnalogLayoutPlan::Trace;
using Figure = AnalogLayoutPlan::Figure;

// fromBgr takes red in the lowest byte and blue in the highest, so 0xFF is red and 0xFFFF00 is
// cyan, not yellow.
const Color kRed = Color::fromBgr(0xFF);
const Color kGreen = Color::fromBgr(0xFF00);
const Color kBlue = Color::fromBgr(0xFF0000);
const Color kMagenta = Color::fromBgr(0xFF00FF);
const Color kCyan = Color::fromBgr(0xFFFF00);

struct Row
{
    int channel;
    Color color;
    // Picks the gain and the unit conversion of the row, whatever kind the record itself gives the
    // channel.
    bool voltage;
};

// Outside every channel range, so it marks both an empty place in a phase group and a Standard
// figure for which AnalogPlotList has no entry.
constexpr int kNoChannel = -1;

// Volts/Amps: the voltage figure's rows, then the current figure's.
const std::array<Row, 4> kVoltageRows{{
    {6, kRed, true},
    {7, kBlue, true},
    {8, kGreen, true},
    {10, kMagenta, true},
}};
const std::array<Row, 5> kCurrentRows{{
    {0, kRed, false},
    {1, kBlue, false},
    {2, kGreen, false},
    {3, kCyan, false},
    {4, kMagenta, false},
}};

// Phase: groups A, B, C, N; unused places hold kNoChannel.
const std::array<std::array<Row, 3>, 4> kPhaseGroups{{
    {{{6, kRed, true}, {0, kBlue, false}, {kNoChannel, kRed, false}}},
    {{{7, kRed, true}, {1, kBlue, false}, {kNoChannel, kRed, false}}},
    {{{8, kRed, true}, {2, kBlue, false}, {kNoChannel, kRed, false}}},
    {{{10, kRed, true}, {3, kGreen, false}, {4, kBlue, false}}},
}};

// Carries over only the figure height and the two gains. The figure count, digital row height and
// text column start at the plan's defaults, and each caller sets them.
AnalogLayoutPlan keptValues(const DisplayState& previous)
{
    AnalogLayoutPlan plan;
    plan.AnalogPlotHeight = previous.AnalogPlotHeight;
    plan.VoltageGain = previous.VoltageGain;
    plan.CurrentGain = previous.CurrentGain;
    return plan;
}

// Reads plan.AnalogPlotHeight, which must be final by now; a later change of height would leave
// the gains on the old scale.
void setGains(AnalogLayoutPlan& plan, const record::RecordState& record)
{
    plan.VoltageGain = analogGain(plan.AnalogPlotHeight, record.MaxVoltageValue);
    plan.CurrentGain = analogGain(plan.AnalogPlotHeight, record.MaxCurrentValue);
}

// Each record's gain for a row of the kind `current` the grouped layouts
// give it: the plot's gain of that kind, from the record's units to the
// plot's.
TraceGains kindGains(const AnalogLayoutPlan& plan, const record::RecordState& record, bool current)
{
    // Slot 0 is the reference record, slot 1 the secondary. With a CurrentGain of 0.5 and 1000
    // plot units per stored unit in slot 1, the secondary's gain is 500.
    TraceGains gains{};
    for (int slot = 0; slot < 2; ++slot)
        gains[static_cast<std::size_t>(slot)] = (current ? plan.CurrentGain : plan.VoltageGain) *
                                                record::plotUnitsPerStored(record, slot, current);
    return gains;
}

// The rows of one grouped figure whose boxes are ticked, labels stacked
// from the figure's top.
template <std::size_t N>
std::vector<Trace> groupedTraces(const std::array<Row, N>& rows, const AnalogLayoutPlan& plan,
                                 const record::RecordState& record, const AnalogSetupChoices& setup,
                                 double top)
{
    std::vector<Trace> traces;
    double labelY = top;
    for (const Row& row : rows) {
        // Skipped rows do not advance labelY, so labels close up: from top 3000 with rows of 250,
        // ticking channels 0 and 2 but not 1 puts the labels at 3000 and 3250.
        if (row.channel == kNoChannel || !setup.ticked(row.channel))
            continue;
        Trace t;
        t.channel = row.channel;
        t.gain = row.voltage ? plan.VoltageGain : plan.CurrentGain;
        t.recordGains = kindGains(plan, record, !row.voltage);
        t.recordsDrawn = {recordHasChannel(record, 0, row.channel),
                          recordHasChannel(record, 1, row.channel)};
        t.labelColor = row.color;
        t.label = groupedChannelLabel(row.channel, record.PhaseRotation);
        t.labelY = labelY;
        t.labelRoomTop = labelY;
        t.labelRoomBottom = labelY + plan.DigitalRowHeight;
        traces.push_back(std::move(t));
        labelY += plan.DigitalRowHeight;
    }
    return traces;
}

} // namespace

AnalogLayoutPlan planStandardLayout(const DisplayState& previous, const record::RecordState& record,
                                    const AnalogSetupChoices& setup, const LayoutFrame& frame)
{
    AnalogLayoutPlan plan = keptValues(previous);
    const double span = frame.tEnd - frame.tStart;
    // For a window from 0 to 1000 ms the text column stands at 1016.
    plan.NotesColumnX = frame.tEnd + 0.016 * span;
    plan.DigitalRowHeight = 90;
    plan.AnalogPlotCount = countTickedAnalogBoxes(setup);
    // Without figures the height and gains stay those of the previous display; returning here also
    // avoids dividing by a count of 0.
    if (!frame.analogPass || plan.AnalogPlotCount == 0)
        return plan;

    // A canvas of 8000 with 4 figures gives 1980 each, 7920 together, leaving 1 % free at the
    // bottom.
    plan.AnalogPlotHeight = 0.99 * previous.Layout.AnalogCanvasHeight / plan.AnalogPlotCount;
    setGains(plan, record);
    // The ticked boxes only count the figures; AnalogPlotList says which
    // channel each one shows.
    double top = 0;
    // Position in AnalogPlotList, moved on once per ticked box: with only boxes 3 and 7 ticked,
    // the figures show entries 0 and 1 of the list.
    std::size_t j = 0;
    for (int i = 0; i < 20; ++i) {
        if (setup.AnalogCheckBox[static_cast<std::size_t>(i)] == 0)
            continue;
        Trace t;
        t.channel = j < record.AnalogPlotList.size() ? record.AnalogPlotList[j] : kNoChannel;
        t.channelKnown = t.channel >= 0 && t.channel < record::kAnalogChannels;
        // An unknown channel still gets its figure and its share of the height, with gain 1 and no
        // label, so the figures below keep their places.
        if (t.channelKnown) {
            // Rows go by channel position; the ruler follows the reference's
            // channel where it has one, each trace its own record's.
            const bool current = analogRowIsCurrent(record, t.channel);
            t.gain = current ? plan.CurrentGain : plan.VoltageGain;
            t.recordGains = analogRowGains(record, t.channel, plan.CurrentGain, plan.VoltageGain);
            t.recordsDrawn = {recordHasChannel(record, 0, t.channel),
                              recordHasChannel(record, 1, t.channel)};
            AnalogRowNames names = analogRowNames(record, t.channel);
            t.label = std::move(names.reference);
            t.secondaryLabel = std::move(names.secondary);
            for (std::size_t r = 0; r < 2; ++r)
                t.nameColors[r] =
                    Color::fromBgr(static_cast<std::uint32_t>(record.OscFile[r].TraceColor));
        }
        // A figure at 1980 with height 1980 has its label at 1980 + 792 = 2772.
        t.labelY = top + 2 * plan.AnalogPlotHeight / 5;
        t.labelRoomTop = top;
        t.labelRoomBottom = top + plan.AnalogPlotHeight;
        Figure f;
        f.top = top;
        f.gain = t.gain;
        f.traces.push_back(std::move(t));
        plan.figures.push_back(std::move(f));
        ++j;
        top += plan.AnalogPlotHeight;
    }
    return plan;
}

AnalogLayoutPlan planVoltsAmpsLayout(const DisplayState& previous,
                                     const record::RecordState& record,
                                     const AnalogSetupChoices& setup, const LayoutFrame& frame)
{
    // Starts from an empty plan instead of the previous values, since height and gains are always
    // computed here.
    AnalogLayoutPlan plan;
    const double h = frame.pictureHeight;
    plan.DigitalRowHeight = h / 40;
    // With a height of 10000 and 8 digital traces, the rows take 8 x 250 = 2000, and (10000 - 2000
    // - 1000) / 2 leaves 3500 per figure.
    plan.AnalogPlotHeight = (h - plan.DigitalRowHeight * previous.DigitalTraceCount - 1000) / 2;
    setGains(plan, record);
    plan.NotesColumnX = frame.tEnd + 0.016 * (frame.tEnd - frame.tStart);
    // Counts ticked boxes, not figures: this layout plans two figures even when one of them has no
    // trace.
    plan.AnalogPlotCount = countTickedAnalogBoxes(setup);
    // Written as a negation so that a height that is not a number is turned away too.
    if (!(plan.AnalogPlotHeight > 0))
        return plan;

    Figure voltages;
    voltages.top = 0;
    voltages.gain = plan.VoltageGain;
    voltages.traces = groupedTraces(kVoltageRows, plan, record, setup, voltages.top);
    Figure currents;
    currents.top = plan.AnalogPlotHeight;
    currents.gain = plan.CurrentGain;
    currents.frameColor = Color::black();
    currents.traces = groupedTraces(kCurrentRows, plan, record, setup, currents.top);
    plan.figures.push_back(std::move(voltages));
    plan.figures.push_back(std::move(currents));
    return plan;
}

AnalogLayoutPlan planPhaseLayout(const DisplayState& previous, const record::RecordState& record,
                                 const AnalogSetupChoices& setup, const LayoutFrame& frame)
{
    AnalogLayoutPlan plan = keptValues(previous);
    const double h = frame.pictureHeight;
    plan.DigitalRowHeight = h / 40;
    plan.NotesColumnX = frame.tEnd;
    auto groupTicked = [&](const std::array<Row, 3>& group) {
        for (const Row& row : group)
            if (row.channel != kNoChannel && setup.ticked(row.channel))
                return true;
        return false;
    };
    // Adds onto the plan's default of 0, which keptValues leaves untouched.
    for (const auto& group : kPhaseGroups)
        plan.AnalogPlotCount += groupTicked(group) ? 1 : 0;
    // Leaves the previous height and gains in place and keeps the division below from a zero
    // divisor.
    if (plan.AnalogPlotCount == 0)
        return plan;

    plan.AnalogPlotHeight =
        (h - plan.DigitalRowHeight * previous.DigitalTraceCount - 1000) / plan.AnalogPlotCount;
    setGains(plan, record);
    if (!(plan.AnalogPlotHeight > 0))
        return plan;
    double top = 0;
    for (std::size_t g = 0; g < kPhaseGroups.size(); ++g) {
        // A group without a tick takes no room: with only A and C ticked and figures of 3500, C
        // starts at 3500.
        if (!groupTicked(kPhaseGroups[g]))
            continue;
        Figure f;
        f.top = top;
        // The ruler is in voltage even though the group's current traces are scaled with their own
        // gain.
        f.gain = plan.VoltageGain;
        // Group A keeps the picture's colour; the others start black.
        if (g > 0)
            f.frameColor = Color::black();
        f.traces = groupedTraces(kPhaseGroups[g], plan, record, setup, top);
        plan.figures.push_back(std::move(f));
        top += plan.AnalogPlotHeight;
    }
    return plan;
}

} // namespace quelvor::display
