#pragma once
// The phasor vector window's arithmetic and pictures, without a window: the
// one-cycle phasor that starts at a given sample, the legend line, the cycle
// read-out, the scroll range and the automatic sequence's next step, the
// spin button's scales, the relay targets set at the window's first sample,
// the dial on the screen and the printed vector page.
//
// Units: magnitudes are RMS values in the channel's unit, angles radians
// (0 to 2 pi) unless a name says degrees; sample numbers run from 1, as the
// display numbers them, within the record arrays' columns.

#include "common/Color.h"
#include "common/DrawingSurface.h"
#include "quelvor/record/RecordState.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::analysis {

// Channels 0 to 5 are currents, 6 to 11 voltages (the fixed analysis layout).
inline constexpr int kVectorChannels = 12;
inline constexpr int kFirstVoltageVector = 6;

// The phasors of the last redraw, by channel, so that the printout draws the
// picture on show without computing again. A channel keeps the values of the
// last redraw in which it was ticked.
struct VectorTables
{
    std::array<common::Color, kVectorChannels> VectorColour{};
    std::array<double, kVectorChannels> VectorMagnitude{}; // cut down to hundredths
    std::array<float, kVectorChannels> VectorAngle{};      // radians, 0 to 2 pi
    std::array<double, kVectorChannels> VectorReal{};
    std::array<float, kVectorChannels> VectorImag{};
};

// The arrow colours of the dial, channel 0 to 11.
std::array<common::Color, kVectorChannels> vectorColours();

struct VectorPhasor
{
    double Magnitude = 0; // cut down to whole hundredths
    float Angle = 0;      // radians from 0 to 2 x 3.1415927
    double Real = 0;
    float Imag = 0;
};

// The phasor of Channel over samples Start to Start + WindowLength - 1 of the
// record of `slot`, its phase referred to the record's
// sample 0 (a steady signal stands still while the window moves). A sample
// the record arrays do not hold adds nothing; a window of no samples, or a
// zero real part, leaves the angle at 0.
VectorPhasor Compute_Vector_Phasor(const record::RecordState& records, int slot, int Channel,
                                   int Start, int WindowLength);

// The legend line: name as stored, "  = ", magnitude "000.0", " < ", degrees
// "000" ("Ia   = 070.7 < 045").
std::string phasorLegendText(const std::string& name, double magnitude, float angle);

// "Cycle c1 to c2" for the window starting at WindowStart, each number with
// pattern: "00.000" after a change, "0.000" while the scroll box is dragged.
// Empty numbers when the cycles cannot be worked out (no samples per cycle).
std::string vectorCycleText(const record::RecordState& records, int WindowStart,
                            std::string_view pattern);

// The scroll bar's maximum: SampleCount - SamplesPerCycle + 1, never below
// its minimum 1 (a record shorter than a cycle).
int vectorScrollMaximum(int SampleCount, int SamplesPerCycle);

// The scroll values one tick of the automatic sequence sets from value, in
// order (each redraws): one sample on, then 1 again when that reaches
// SampleCount - WindowLength; a tick at the maximum sets 1 alone.
std::vector<int> sequenceSteps(int value, int maximum, int SampleCount, int WindowLength);

// The spin button: scale + step (up) or - step, in single precision; above
// 50 it wraps to bottom, below bottom to 50. A bottom below 1 (see
// vectorScaleBottom) takes a sum a hair below it, as tenths added in single
// precision give, as reaching it.
float stepVectorScale(float scale, float step, bool up, float bottom = 1);

// The largest phasor (RMS, not cut to hundredths) that a window of
// WindowLength samples starting anywhere on the scroll bar gives on any of
// the channels of the record of slot; 0 for no window.
double largestVectorMagnitude(const record::RecordState& records, int slot,
                              std::span<const int> channels, int WindowLength);

// The smallest scale of the spin button: 1, unless the largest phasor lies
// beyond the dial (radius 100) at scale 1, as a record in primary kilovolts
// does; then the largest tenth at which it lies inside the dial, 0.1 at the
// least.
float vectorScaleBottom(double largestMagnitude);

// The scale the window opens at: design (10 for the currents, 1 for the
// voltages), unless the largest phasor lies beyond the dial there, as the
// amperes or kilovolts of a record in primary values do; then the largest
// tenth at which it lies inside the dial, 0.1 at the least.
float vectorOpeningScale(double largestMagnitude, float design);

// The names of the relay's digital targets set at sample WindowStart of the
// analysed record (slot) and chosen for display, groups then bits ascending. Reads
// only within the tables and arrays: a channel, word or sample they do not
// hold adds nothing.
std::vector<std::string> vectorTargets(const record::RecordState& records, int slot,
                                       int WindowStart);

// floor(100 x W / H) / 100 of the dial box's outer size: the dial's y values
// are multiplied by it so its ticks sit on the circle of a box not quite
// square. 1 for a box of no height.
float dialAspect(double widthTwips, double heightTwips);

// The dial of the screen on its box (scale -125, 125, 250, -250): black axes
// and circle of radius 100, ticks every 5 degrees and the angle every 30.
void drawVectorDial(common::DrawingSurface& Vplot, float aspect);

// What one arrow draws: the channel's name, its phasor and scale.
struct VectorArrow
{
    std::string name; // as stored, trailing blanks included
    double magnitude = 0;
    double real = 0;
    float imag = 0;
    float scale = 1;
    common::Color colour;
    bool labels = true; // "Label Phasors" ticked
    // The name's width and height as the dial box measures them, its own
    // units (the height negative, as y grows upwards there).
    common::PointF nameSize;
};

// The arrow of the screen from the dial's centre, its head and, with labels
// and a drawn length above 5, the name beside its tip (the box's drawing
// colour becomes the channel's then).
void drawPhasorArrow(common::DrawingSurface& Vplot, const VectorArrow& arrow);
// The same on the printed page, in the page's drawing colour, the shaft at
// the line width the caller set (2), the head widening over three steps.
void drawPrintedArrow(common::DrawingSurface& page, const VectorArrow& arrow);

// Everything the vector page prints.
struct VectorPrintPage
{
    std::string notesTitle;   // the notes page's title
    std::string cycleCaption; // Label1 as shown
    float voltageScale = 1;
    float currentScale = 10;
    // "File: " and the name of the record whose phasors the page shows,
    // and its trigger time.
    std::string recordTitleLine;
    std::string triggerTime;
    std::array<std::string, kVectorChannels> names{};
    std::array<bool, kVectorChannels> ticked{};
    VectorTables tables;
    bool labels = true;
    std::array<common::PointF, kVectorChannels> nameSizes{}; // as the dial box measures them
};

// Page 1 of the vector print on the current page: header, table of the
// ticked phasors, dial frame and arrows. Leaves the page's scale as the
// diagram set it.
void drawVectorPrintPage(common::DrawingSurface& page, const VectorPrintPage& data);

} // namespace quelvor::analysis
