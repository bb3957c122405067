#pragma once
// The numbers of the plot that do not need a picture: the horizontal window
// of a pass, the figure counts and gains, the amplitude ruler, the channel
// labels of the grouped layouts and the marks of the time scales.

#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/record/RecordState.h"

#include <string>

namespace quelvor::display {

// The logical left and width of the plot pictures for a visible window whose
// first and last samples lie at tStart and tEnd (ms): `labelShare` of the
// span (a tenth, unless the names need more) is left free before tStart for
// the labels and half the span after tEnd for the text column. A wider label
// room widens the text column too, so that the traces end where they end
// with a tenth (11/16 of the pictures' width), clear of the time scale's
// scroll bar.
struct HorizontalWindow
{
    double xLeft = 0;
    double xWidth = 0;
};
HorizontalWindow plotHorizontalWindow(double tStart, double tEnd, double labelShare = 0.1);

// The share of the span before tStart that holds a label `wordPixels` wide
// (its widest word, which no line breaks) in a picture `pictureWidth`
// pixels wide laid out by plotHorizontalWindow(), with the labels' end two
// fiftieths of the span and two pixels before tStart; a tenth at least, at
// most half the span.
double labelShareFor(double wordPixels, double pictureWidth);

// The widest label labelShareFor() makes room for below half the span.
double widestLabelPixels(double pictureWidth);

// AnalogPlotCount of a pass: the sum of the values of analog tick boxes 0 to
// 19 (boxes 20 and above are never plotted).
int countTickedAnalogBoxes(const AnalogSetupChoices& setup);

// DigitalTraceCount: bits 0 to 15 of the digital words 0 to DigitalWordCount
// whose Displayed flag is 1, whatever the word's own flag: the digital rows
// of both records (ChannelRows.h).
int countDisplayedDigitalBits(const record::RecordState& record);

// Canvas units per unit of a sample so that the largest value reaches half a
// figure height from the figure's centre line; 1 when the record has no
// values of that kind (maxValue 0).
double analogGain(double figureHeight, double maxValue);

// The amplitude ruler's value: the largest value with two decimals whose drawn
// height (value x gain) is at most bandHeight / 2.15, rounded towards minus
// infinity. Throws RuntimeException(DivisionByZero) for a gain of 0.
double rulerValue(double bandHeight, double gain);

// The label of a channel in the Volts/Amps and Phase layouts: "Ia", "Ib",
// "Ic", "Ip", "3Io", "Va", "Vb", "Vc", "3Vo", the second and third phases
// exchanged when the rotation is not "ABC". Empty for other channels.
std::string groupedChannelLabel(int channel, const std::string& phaseRotation);

// The mark of one sample on the cycles time scale.
enum class CycleMarkKind {
    Cycle,     // k a multiple of SamplesPerCycle: long mark and cycle number
    HalfCycle, // k a multiple of half a cycle (even SamplesPerCycle only)
    Sample     // a short tick at the bottom
};
struct CycleMark
{
    CycleMarkKind kind = CycleMarkKind::Sample;
    int cycle = 0; // Cycle only: k / SamplesPerCycle
    bool operator==(const CycleMark&) const = default;
};
// k = sample - timeZeroSample. A record without a positive SamplesPerCycle has
// only sample ticks.
CycleMark cycleMarkOf(int sample, int timeZeroSample, int samplesPerCycle);

// Samples 1, 21, 41, ... carry a label on the milliseconds time scale.
inline bool isMillisecondLabelSample(int sample)
{
    return (sample - 1) % 20 == 0;
}

} // namespace quelvor::display
