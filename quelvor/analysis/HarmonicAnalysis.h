#pragma once
// The harmonic analysis of one analog channel: the RMS magnitude of
// harmonics 1 to 7 of the power frequency and of one entered frequency, from
// a single-frequency Fourier sum over a window of samples, for the reference
// record, the secondary record or both; the eleven result lines; the bar
// graph and the printed page drawn on a DrawingSurface.
//
// The harmonic window (formHarmonic) keeps one HarmonicAnalysis for its
// lifetime, reads its controls into HarmonicChoices and runs
// computeHarmonics on each trigger; tests run it on records of their own.

#include "common/Color.h"
#include "common/DialogService.h"
#include "common/DrawingSurface.h"
#include "quelvor/record/RecordState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelvor::analysis {

// The Fourier sums of a window at f cycles per sample: Re + j Im is the sum
// of x(k) e^(-j 6.2831854 f k), k = 0 to N - 1, not divided by N.
struct FrequencyComponent
{
    double Re = 0;
    double Im = 0;
};

// Each term's angle is reduced to one turn and the sums are held in double,
// so that a window of millions of samples does not drift (the angle of a
// late sample would otherwise lose its fraction of a turn).
FrequencyComponent ComputeFrequencyComponent(std::span<const float> samples, float f);
// The sums of up to eight frequencies in one pass over the samples.
std::vector<FrequencyComponent> ComputeFrequencyComponents(std::span<const float> samples,
                                                           std::span<const float> fs);

// sqrt(2) |Re + j Im| / N as a 32-bit value: the RMS magnitude of a sine at
// the analysed frequency over whole cycles.
float rmsMagnitude(const FrequencyComponent& c, int N);

enum class HarmonicFile { Primary, Secondary, Both }; // optPrimaryFile ...
enum class HarmonicWindowSize { OneCycle, Selectable, RetainCurrentSize };

// What the window's controls say at a computation.
struct HarmonicChoices
{
    HarmonicFile file = HarmonicFile::Primary;
    HarmonicWindowSize window = HarmonicWindowSize::OneCycle;
    // cbxHarmonic(0 to 6) harmonics 1 to 7, (7) the entered frequency.
    std::array<bool, 8> ticked{true, true, true, true, true, true, true, false};
    std::string txtFrequency;
    int listIndex = 0; // cmbAnalogSignal: -1 none, 0 "Click On Plot", k the k-th plotted channel
};

// The selection bars as the computation reads and changes them.
struct HarmonicBars
{
    int SelectionBar1Sample = 0;
    int SelectionBar2Sample = 0;
};

enum class HarmonicOutcome {
    Computed, // results and lines rewritten
    NoSignal, // no list entry: nothing happens
    Refused,  // a message was shown; the previous results stand
};

// The members of the harmonic window that the computation owns.
struct HarmonicAnalysis
{
    int WindowLength = 20;
    int SelectedPlotIndex = 1;
    std::array<std::array<float, 11>, 2> HarmonicMagnitude{};
    std::array<float, 8> HarmonicFrequency{};
    float BarHalfWidth = 0;
    std::array<std::string, 11> ResultLines;
    // Of the last computation that got through.
    float MaxMagnitude = 1;
    int channel = 0;
    int start = 0;
    int end = 0;
    // The analysed channel's name, the record's own (both names when the
    // two records name it otherwise).
    std::string name;
    // Whether each record carries the channel; what one unit of its values
    // is on the bars' scale (the plot's, with both records shown).
    std::array<bool, 2> holds{true, true};
    std::array<float, 2> barScale{1, 1};
    std::string caption; // "Harmonic Anlysis for: ..."
    // One-cycle mode: the second bar goes here (the window moves it).
    std::optional<int> secondBarTo;
};

// The name of channel `ch` as the window lists and analyses it: the chosen
// record's own, the other's where it has none; for both records both names
// when they differ.
std::string harmonicChannelName(const record::RecordState& records, HarmonicFile file, int ch);

// The computation (without the file captions, which are the window's): may
// lower bars.SelectionBar1Sample to the last start that leaves a cycle;
// shows its messages through dialogs. Each record's values are in its own
// unit (shownChannelUnit), written after each value; a record without the
// channel says so in place of a figure.
HarmonicOutcome computeHarmonics(const record::RecordState& records, HarmonicBars& bars,
                                 const HarmonicChoices& choices, HarmonicAnalysis& a,
                                 common::DialogService& dialogs);

// The height of record r's bar for result `slot`: its value on the bars'
// scale.
float harmonicBarHeight(const HarmonicAnalysis& a, int r, int slot);

// Bar graph: the axes of DrawGraphAxes, scaled over 0 to xMax and 0 to
// yMax, with the margins as fractions of the ranges. Every major tick is
// drawn; where their labels would run together in the surface's font, only
// every second (third ...) tick is labelled. Where ticks would stand closer
// than two pixels (many samples a cycle), the minor ones are left out and
// only the labelled major ones drawn.
struct GraphAxes
{
    std::string title, xTitle, yTitle;
    double xMax = 600, yMax = 1;
    double minorStep = 15, majorStep = 60;
    double left = 0.1, right = 0.1, top = 0.2, bottom = 0.4;
};
void DrawGraphAxes(common::DrawingSurface& s, const GraphAxes& axes);

// The display of the results: the lines (text) or the bar graph with bars
// in the records' trace colours. sampleRate sets the x range.
void drawHarmonicResults(common::DrawingSurface& s, const HarmonicAnalysis& a,
                         const HarmonicChoices& choices, bool barGraph,
                         const record::RecordState& records);

// The bar under the pointer (x, y in the picture's scale), as the tip label
// shows it: its value, the point the label sits at and its colour.
struct HarmonicTip
{
    float value = 0;
    double x = 0, y = 0;
    common::Color color;
};
std::optional<HarmonicTip> harmonicBarAt(const HarmonicAnalysis& a, const HarmonicChoices& choices,
                                         double x, double y, double scaleTop);

// The printed page after its header (PrintPageHeader, page 1): 10 points,
// a scale in inches, and at 1.4 in from the left and 1.5 in from the top the
// picture (paintPicture, given its place in inches) or the result lines.
void printHarmonicPage(
    common::DrawingSurface& printer, const HarmonicAnalysis& a, bool barGraph,
    const std::function<void(double left, double top, double width, double height)>& paintPicture);

} // namespace quelvor::analysis
