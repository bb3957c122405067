#pragma once
// What one analog layout draws: its figures top to bottom, each with its
// ruler and its traces, and the geometry values the layout writes into the
// display state. Built by AnalogLayouts.h, drawn by the plot pass.

#include "common/Color.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quelvor::display {

// The gains of one channel's trace in the reference record and in the
// secondary record: each record keeps its samples in its own units, and at a
// channel position the two may even hold a current and a voltage.
using TraceGains = std::array<double, 2>;
// Whether the reference record and the secondary record draw a trace of the
// channel: a record without such a channel of its own draws none.
using TraceRecords = std::array<bool, 2>;

struct AnalogLayoutPlan
{
    struct Trace
    {
        int channel = 0;
        double gain = 1; // the figure's ruler
        TraceGains recordGains{1, 1};
        TraceRecords recordsDrawn{true, true};
        // Foreground colour set before the trace is drawn (it colours the
        // label; the trace takes the records' colours). None: unchanged.
        std::optional<common::Color> labelColor;
        std::string label;
        // The secondary's own name where it names the channel otherwise:
        // printed on a line of its own below `label` (alone where `label` is
        // empty), each name in its record's colour (nameColors). Empty: the
        // one name, in the picture's colour.
        std::string secondaryLabel;
        std::array<common::Color, 2> nameColors{};
        double labelY = 0; // the label's top; its x is LabelLeft
        // The band a label too long for one line may take: its figure's
        // (Standard) or its row's (the grouped layouts).
        double labelRoomTop = 0;
        double labelRoomBottom = 0;
        // False when the channel lies outside the record's 21 channels: the
        // figure's steps then fail with run-time error 9.
        bool channelKnown = true;
    };
    struct Figure
    {
        double top = 0;
        double gain = 1; // the ruler's gain
        // Foreground colour set before the ruler. None: the picture's colour.
        std::optional<common::Color> frameColor;
        std::vector<Trace> traces;
    };

    double AnalogPlotHeight = 0;
    double VoltageGain = 1;
    double CurrentGain = 1;
    double DigitalRowHeight = 0;
    double NotesColumnX = 0;
    int AnalogPlotCount = 0;
    std::vector<Figure> figures;
};

} // namespace quelvor::display
