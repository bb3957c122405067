/*
 * Turns one cycle of samples into RMS phasors and draws them as arrows, on the screen dial and on
 * a printed page. Compute_Vector_Phasor works out one window; the drawing functions take finished
 * figures through VectorArrow and VectorPrintPage and compute no phasor themselves.
 * largestVectorMagnitude runs the same transform over the whole scroll range, and the opening
 * scale chosen from such a magnitude fits the longest arrow into the dial of radius 100, as far as
 * the least scale of 0.1 allows. Records are only read; what a call leaves behind is the drawing
 * surface's position, width, colour, font and scale.
 */
#include "quelvor/analysis/VectorPhasors.h"

#include "common/GlobalProc.h"
#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "quelvor/analysis/PageTitle.h"
#include "quelvor/analysis/PhasorMath.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"
#include "quelvor/record/RecordModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace quelvor::analysis {

namespace {

// Zero gives 0, so the name of an arrow lying along one axis is not pushed off it: with re = 0
// only the y offset of 7 applies.
int sgn(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Products are formed in 64 bits and drawn as single-precision coordinates.
double single(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

} // namespace

// The order is the channel order. Each voltage (6 to 11) has the brighter shade of the hue of the
// current six places before it: channel 0 is dark red, channel 6 full red.
std::array<common::Color, kVectorChannels> vectorColours()
{
    using common::Color;
    return {Color(128, 0, 0),   Color(0, 0, 128),   Color(0, 64, 0),    Color(64, 64, 0),
            Color(128, 0, 128), Color(0, 64, 64),   Color(255, 0, 0),   Color(0, 0, 255),
            Color(0, 128, 0),   Color(128, 128, 0), Color(255, 0, 255), Color(0, 128, 128)};
}

// A Fourier sum over the window, scaled by sqrt(2) / N so that it gives RMS: a steady sine of peak
// 100 with one period in the window yields a Magnitude of 70.71. Real and Imag stay uncut; only
// Magnitude is floored.
VectorPhasor Compute_Vector_Phasor(const record::RecordState& records, int slot, int Channel,
                                   int Start, int WindowLength)
{
    VectorPhasor p;
    const auto& samples = records.OscFile[slot == 1 ? 1 : 0].AnalogSamples;
    const long long last = record::lastSampleOfSlot(records, slot == 1 ? 1 : 0);
    const long long N = WindowLength;
    // Imag is a single-precision sum, Real a double one, as their tables hold them.
    float imag = 0;
    double real = 0;
    for (long long k = Start; k <= static_cast<long long>(Start) + N - 1; ++k) {
        if (k > last || !samples.contains(Channel, static_cast<int>(k)))
            continue; // a sample outside the record adds nothing
        const double x = samples.at(Channel, static_cast<int>(k));
        // k counts from the record's sample 0. With k - Start instead, a steady arrow would turn
        // by 360 / N degrees for each sample the window moves, 22.5 for N = 16.
        const double theta = (2 * kPi) * static_cast<double>(k) / static_cast<double>(N);
        imag = static_cast<float>(imag + x * std::sin(theta));
        real = real + x * std::cos(theta);
    }
    if (N != 0) {
        // The minus sign makes a leading signal's angle positive: cos(theta + 30 degrees) gives
        // 30, not 330.
        imag = static_cast<float>((-imag * std::sqrt(2.0)) / static_cast<double>(N));
        real = (real * std::sqrt(2.0)) / static_cast<double>(N);
    }
    const double im = imag;
    p.Magnitude = std::floor(100 * std::sqrt(im * im + real * real)) / 100;
    float angle = 0;
    // atan covers only the right half plane, so the two steps below restore the quadrant, in this
    // order: Real = -1, Imag = 1 gives -45, then 135 degrees; Real = 1, Imag = -1 gives -45, then
    // 315.
    if (real != 0)
        angle = static_cast<float>(std::atan(im / real));
    if (real < 0)
        angle = static_cast<float>(angle + kPi);
    if (angle < 0)
        angle = static_cast<float>(angle + 2 * kPi);
    p.Angle = angle;
    p.Real = real;
    p.Imag = imag;
    return p;
}

std::string phasorLegendText(const std::string& name, double magnitude, float angle)
{
    return name + "  = " + common::formatNumber(magnitude, "000.0") + " < " +
           common::formatNumber(static_cast<double>(angle) * 180 / kPi, "000");
}

std::string vectorCycleText(const record::RecordState& records, int WindowStart,
                            std::string_view pattern)
{
    std::string c1, c2;
    try {
        c1 = common::formatNumber(record::Sample_Index_To_Cycles(records, WindowStart), pattern);
        // The second number is that of the window's last sample, not of the one after it: with 16
        // samples per cycle, a window from 1 runs to 16.
        c2 = common::formatNumber(
            record::Sample_Index_To_Cycles(records, WindowStart + records.SamplesPerCycle - 1),
            pattern);
    } catch (const common::RuntimeException&) {
        // No samples per cycle: no cycles to show.
    }
    return "Cycle " + c1 + " to " + c2;
}

// The last start whose window still ends inside the record: 100 samples at 16 per cycle give 85,
// and samples 85 to 100 are the last cycle. The difference is taken in 64 bits and then limited to
// the int range.
int vectorScrollMaximum(int SampleCount, int SamplesPerCycle)
{
    const long long maximum = static_cast<long long>(SampleCount) - SamplesPerCycle + 1;
    if (maximum < 1)
        return 1;
    return maximum > INT_MAX ? INT_MAX : static_cast<int>(maximum);
}

// With 100 samples, a window of 16 and a maximum of 85, value 83 gives {84, 1}, since 84 = 100 -
// 16. A scroll box put at 84 by hand goes to 85, and from there to 1.
std::vector<int> sequenceSteps(int value, int maximum, int SampleCount, int WindowLength)
{
    if (value >= maximum)
        return {1};
    const int next = value + 1;
    if (static_cast<long long>(next) == static_cast<long long>(SampleCount) - WindowLength)
        return {next, 1};
    return {next};
}

float stepVectorScale(float scale, float step, bool up, float bottom)
{
    if (up) {
        const float r = scale + step;
        return r > 50 ? bottom : r;
    }
    // 1 - 3 x 0.1 in single precision is 0.69999993, below the tenth 0.7.
    const float least = bottom < 1 ? bottom - 1e-4f : bottom;
    // With bottom 0.7 the limit is 0.6999, so 0.69999993 is returned as it is, and the next step
    // of 0.1 wraps to 50.
    const float r = scale - step;
    return r < least ? 50.0f : r;
}

// Slides the transform along the record instead of summing every window afresh, so the cost per
// channel grows with the record's length, not with length times N. The kernel must stay that of
// Compute_Vector_Phasor, or scales would be chosen for other arrows than those drawn.
double largestVectorMagnitude(const record::RecordState& records, int slot,
                              std::span<const int> channels, int WindowLength)
{
    const int N = WindowLength;
    if (N <= 0)
        return 0;
    const auto& samples = records.OscFile[slot == 1 ? 1 : 0].AnalogSamples;
    const int lastSample = record::lastSampleOfSlot(records, slot == 1 ? 1 : 0);
    const int lastStart = vectorScrollMaximum(lastSample, N);
    // The phase turns once a window: sample k and k + N share their factor.
    std::vector<std::complex<double>> turn(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k)
        turn[static_cast<size_t>(k)] = std::polar(1.0, -2 * std::numbers::pi * k / N);
    double largest = 0; // of |sum|^2
    for (int channel : channels) {
        if (channel < 0 || channel >= samples.rows())
            continue;
        const std::span<const float> row = samples.row(channel).first(
            std::min(samples.row(channel).size(), static_cast<size_t>(lastSample) + 1));
        auto x = [&](long long k) {
            return k >= 0 && k < static_cast<long long>(row.size())
                       ? static_cast<double>(row[static_cast<size_t>(k)])
                       : 0.0;
        };
        // The window from sample 1, then slid one sample at a time.
        std::complex<double> sum;
        for (int k = 1; k <= N; ++k)
            sum += x(k) * turn[static_cast<size_t>(k % N)];
        largest = std::max(largest, std::norm(sum));
        for (long long start = 1; start < lastStart; ++start) {
            // Moves the window from start to start + 1: sample start leaves and start + N enters,
            // both with the same factor. The last pass, start = lastStart - 1, yields the window
            // at lastStart.
            sum += (x(start + N) - x(start)) * turn[static_cast<size_t>(start % N)];
            largest = std::max(largest, std::norm(sum));
        }
    }
    // Squared sums are enough for the comparison; the root and the RMS factor are applied once
    // here.
    return std::sqrt(2.0) * std::sqrt(largest) / N;
}

float vectorScaleBottom(double largestMagnitude)
{
    return vectorOpeningScale(largestMagnitude, 1);
}

float vectorOpeningScale(double largestMagnitude, float design)
{
    constexpr double kDialRadius = 100;
    // Written as a negated "greater than" so that a magnitude that is not a number also keeps the
    // design scale.
    if (!(largestMagnitude * design > kDialRadius))
        return design;
    // Rounded down to stay inside the dial: a magnitude of 141.4 gives floor(7.07) = 7 tenths,
    // scale 0.7 and a length of 99. From 1000 upwards the 0.1 floor decides, and above it the
    // arrow passes the circle.
    const double tenths = std::floor(10 * kDialRadius / largestMagnitude);
    return static_cast<float>(std::max(tenths, 1.0) / 10);
}

std::vector<std::string> vectorTargets(const record::RecordState& records, int slot,
                                       int WindowStart)
{
    std::vector<std::string> names;
    const int file = slot == 1 ? 1 : 0;
    // The analysed record's own digital channel table, not that of the
    // record read last.
    const record::RecordChannels& own = record::channelsOf(records, file);
    const auto groups = static_cast<int>(own.DigitalTraces.size());
    if (own.NoDigitalDataFound != 0) {
        // Bits listed separately: DigitalNameOffset counts the record's status
        // channels, numbered from 0.
        if (WindowStart < 0 || WindowStart >= record::kRelaySamples)
            return names;
        for (int b = 0; b < own.DigitalNameOffset; ++b) {
            const int g = b / 16, k = b % 16;
            if (g >= groups || g >= record::kDigitalWords)
                break;
            const auto& bit = own.DigitalTraces[static_cast<size_t>(g)].Bits[k];
            // The flat index runs by file, word, bit and sample, with 17 places for each word
            // although k ends at 15. Status channel 20 is word 1, bit 4.
            const size_t at =
                ((static_cast<size_t>(file) * record::kDigitalWords + static_cast<size_t>(g)) * 17 +
                 static_cast<size_t>(k)) *
                    record::kRelaySamples +
                static_cast<size_t>(WindowStart);
            if (at < records.DigitalBitSamples.size() && records.DigitalBitSamples[at] != 0 &&
                bit.InUse != 0 && bit.Displayed == 1)
                names.push_back(bit.BitName);
        }
        return names;
    }
    const auto& words = records.OscFile[static_cast<size_t>(file)].DigitalWords;
    // DigitalWordCount is used as the highest word index, hence <=; the table size bounds it as
    // well.
    for (int w = 0; w <= own.DigitalWordCount && w < groups; ++w) {
        const auto& group = own.DigitalTraces[static_cast<size_t>(w)];
        if (group.AnyBitDisplayed != -1 || !words.contains(w, WindowStart))
            continue;
        const int16_t word = words.at(w, WindowStart);
        for (int k = 0; k <= 15; ++k)
            if (group.Bits[k].Displayed == 1 && common::Bit_Is_Set_In_Integer(k, word))
                names.push_back(group.Bits[k].BitName);
    }
    return names;
}

// A box of 1000 by 1010 gives floor(99.0099) / 100 = 0.99.
float dialAspect(double widthTwips, double heightTwips)
{
    if (heightTwips == 0)
        return 1.0f;
    return static_cast<float>(std::floor(100 * widthTwips / heightTwips) / 100);
}

void drawVectorDial(common::DrawingSurface& Vplot, float aspect)
{
    const common::Color black = common::Color::black();
    Vplot.setForeColor(black);
    Vplot.setDrawWidth(1);
    Vplot.line(0, -100, 0, 100, black);
    Vplot.line(-100, 0, 100, 0, black);
    Vplot.circle(0, 0, 100);
    const double a2 = aspect;
    for (int a = 0; a <= 355; a += 5) {
        const double r = a * kPi / 180;
        // Every tenth degree has a tick from 90 to 110, the fives between them from 95 to 105.
        const double t = a % 10 == 0 ? 5 : 0;
        Vplot.line((95 - t) * std::cos(r), (95 - t) * std::sin(r) * a2, (105 + t) * std::cos(r),
                   (105 + t) * std::sin(r) * a2);
        if (a % 30 != 0)
            continue;
        const std::string text = std::to_string(a);
        const double w = Vplot.textWidth(text), h = Vplot.textHeight(text);
        Vplot.moveTo(117 * std::cos(r) - w / 2, (117 * std::sin(r) - h / 2) * a2);
        Vplot.print(text);
    }
}

// Each lineStep starts where the last one ended, so the order matters: shaft to the tip, then two
// steps back along it, each 2.5 percent of its length, with widths 2 and 3. The width is back at 1
// on return.
void drawPhasorArrow(common::DrawingSurface& Vplot, const VectorArrow& arrow)
{
    const double s = arrow.scale, re = arrow.real, im = arrow.imag;
    Vplot.moveTo(0, 0);
    Vplot.lineStep(single(re * s), single(im * s), arrow.colour);
    const double hx = single(-0.025 * re * s), hy = single(-0.025 * im * s);
    Vplot.setDrawWidth(2);
    Vplot.lineStep(hx, hy, arrow.colour);
    Vplot.setDrawWidth(3);
    Vplot.lineStep(hx, hy, arrow.colour);
    Vplot.setDrawWidth(1);
    if (!arrow.labels)
        return;
    // Centres the name on the tip, then moves it 7 units outwards on each axis. For a tip at (80,
    // -30) and a name size of (20, -10) the start is (77, -32).
    Vplot.moveTo(single(re * s - arrow.nameSize.x / 2 + 7 * sgn(re)),
                 single(im * s - arrow.nameSize.y / 2 + 7 * sgn(im)));
    if (arrow.magnitude * s > 5) {
        Vplot.setForeColor(arrow.colour);
        Vplot.print(arrow.name);
    }
}

void drawPrintedArrow(common::DrawingSurface& page, const VectorArrow& arrow)
{
    const double s = arrow.scale, re = arrow.real, im = arrow.imag;
    page.moveTo(0, 0);
    page.lineStep(single(re * s), single(im * s));
    const double hx = single(-0.03 * re * s), hy = single(-0.03 * im * s);
    // Three steps back of 3 percent each, so the head takes up 9 percent of the shaft.
    for (int width : {3, 6, 9}) {
        page.setDrawWidth(width);
        page.lineStep(hx, hy);
    }
    page.setDrawWidth(2);
    if (!arrow.labels)
        return;
    page.moveTo(single(re * s - arrow.nameSize.x / 2 + 7 * sgn(re)),
                single(im * s - arrow.nameSize.y / 2 + 7 * sgn(im)));
    if (arrow.magnitude * s > 5)
        page.print(arrow.name);
}

// Works in two coordinate systems on one page: everything up to the table must be printed before
// the scale is changed for the diagram.
void drawVectorPrintPage(common::DrawingSurface& page, const VectorPrintPage& data)
{
    // Header and table: y grows downwards.
    page.setScaleTop(-30);
    page.setScaleHeight(500);
    page.setScaleLeft(-30);
    page.setScaleWidth(350);
    constexpr double kHeaderRight = -30 + 350;
    // The record's column moves left where its longer line would pass the
    // page's edge; the title goes on over further lines before it, above
    // the cycle's line.
    page.setFont({"Arial", 10, false});
    // Measured in the font the two lines are printed in later. A widest line of 120 units gives
    // min(230, 320 - 120) = 200.
    const double recordX =
        std::max(0.0, std::min(230.0, kHeaderRight - std::max(page.textWidth(data.recordTitleLine),
                                                              page.textWidth(data.triggerTime))));
    page.setFont({"Arial", 12, true});
    const double titleEnd = printTitleBefore(page, data.notesTitle, 0, 0, recordX, 40);
    page.moveTo(0, std::max(40.0, titleEnd));
    page.setFontBold(false);
    page.print(data.cycleCaption + " (Scale: V x " + common::shortestText(data.voltageScale) +
               ", I x " + common::shortestText(data.currentScale) + ")");
    page.setFontSize(10);
    page.moveTo(recordX, 0);
    page.print(data.recordTitleLine);
    page.setCurrentX(recordX);
    page.print(data.triggerTime);
    page.setFontBold(true);
    page.setFontSize(12);
    page.moveTo(0, 375);
    page.print("PHASORS");
    // The rows below the heading where the page is too short for the
    // heading's own line; the voltages two blanks clear of the longest
    // current at least.
    const double firstRow = std::max(390.0, page.currentY());
    page.setFontBold(false);
    page.setFontSize(10);
    const auto phasorLine = [&data](int i) {
        const auto u = static_cast<size_t>(i);
        return data.names[u] + "= " +
               common::formatNumber(data.tables.VectorMagnitude[u], "000.0") + " < " +
               common::formatNumber(static_cast<double>(data.tables.VectorAngle[u]) * 180 / kPi,
                                    "000");
    };
    // Only ticked currents widen the gap, as only they are printed.
    double voltageX = 60;
    for (int i = 0; i < kFirstVoltageVector; ++i)
        if (data.ticked[static_cast<size_t>(i)])
            voltageX = std::max(voltageX, page.textWidth(phasorLine(i)) + page.textWidth("  "));
    for (const auto& [first, x] : {std::pair{0, 0.0}, std::pair{kFirstVoltageVector, voltageX}}) {
        page.setCurrentY(firstRow);
        for (int i = first; i < first + kFirstVoltageVector; ++i) {
            page.setCurrentX(x);
            // An unticked channel leaves no blank row, because the y position moves on only with a
            // print.
            if (!data.ticked[static_cast<size_t>(i)])
                continue;
            page.print(phasorLine(i));
        }
    }

    // Diagram: y grows upwards from -250 to 210; wider on a landscape page.
    const bool portrait = page.heightTwips() > page.widthTwips();
    page.setScaleTop(210);
    page.setScaleHeight(-460);
    // No aspect factor is applied here: 350 by 460 units, or 600 by 460, come close to the
    // proportions of an 8.5 by 11 inch page.
    page.setScaleLeft(portrait ? -175 : -300);
    page.setScaleWidth(portrait ? 350 : 600);
    page.setDrawWidth(1);
    page.line(0, -120, 0, 120, common::Color::black());
    page.line(-120, 0, 120, 0, common::Color::black());
    for (int k = -120; k <= 120; k += 10) {
        page.line(-1, k, 1, k);
        page.line(k, -1, k, 1);
    }
    page.circle(0, 0, 100);
    for (int a = 0; a <= 355; a += 5) {
        const double r = a * kPi / 180;
        const double t = a % 10 == 0 ? 5 : 0;
        page.line((95 - t) * std::cos(r), (95 - t) * std::sin(r), (105 + t) * std::cos(r),
                  (105 + t) * std::sin(r));
        const std::string text = std::to_string(a);
        page.moveTo(117 * std::cos(r) - page.textWidth(text) / 2,
                    117 * std::sin(r) - page.textHeight(text) / 2);
        if (a % 30 == 0)
            page.print(text);
    }
    // The first shaft needs this width; drawPrintedArrow sets it again after each head for the
    // next one.
    page.setDrawWidth(2);
    for (int i = 0; i < kVectorChannels; ++i) {
        if (!data.ticked[static_cast<size_t>(i)])
            continue;
        const auto u = static_cast<size_t>(i);
        // The values fill VectorArrow by position, so a change in its field order must be followed
        // here.
        drawPrintedArrow(page, {data.names[u], data.tables.VectorMagnitude[u],
                                data.tables.VectorReal[u], data.tables.VectorImag[u],
                                i < kFirstVoltageVector ? data.currentScale : data.voltageScale,
                                data.tables.VectorColour[u], data.labels, data.nameSizes[u]});
    }
}

} // namespace quelvor::analysis
