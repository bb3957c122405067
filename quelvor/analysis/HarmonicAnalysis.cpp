/*
 * Measures how strongly chosen frequencies occur in a stretch of analog samples, from one or both
 * open records, and presents the result as text lines or as a bar graph. computeHarmonics checks
 * the user's choices, settles the channel and the sample window, forms the sums and fills the
 * HarmonicAnalysis. The drawing, pointing and printing functions only read that object, so they
 * need a successful computation first, and the first two need the same choices it was given. Slots
 * 0 to 6 stand for the first seven harmonics and slot 7 for the typed frequency, in the ticks, the
 * magnitudes and the frequencies alike.
 */
#include "quelvor/analysis/HarmonicAnalysis.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quelvor::analysis {

namespace {

// Two pi to eight digits. Angles are reduced to less than one turn before this factor is applied,
// so its rounding error does not grow with the sample index.
constexpr double kTwoPiLiteral = 6.2831854;
// Terms per block: each block turns a table of the first kBlock angles by
// its own first angle, so a long window costs one sine and cosine per block.
constexpr std::size_t kBlock = 512;
// Equals the number of slots computeHarmonics can tick. It is also the row length of the angle
// tables, and frequencies beyond it are ignored.
constexpr std::size_t kMaxFrequencies = 8;

// Gives a value from 0 up to 1, for negative input too: 2.25 becomes 0.25 and -0.25 becomes 0.75.
double fractionOfTurn(double turns)
{
    return turns - std::floor(turns);
}

const common::Color kReferenceTip(255, 192, 192);
const common::Color kSecondaryTip(255, 192, 255);

common::Color traceColor(const record::RecordState& records, int r)
{
    return common::Color::fromBgr(
        static_cast<uint32_t>(records.OscFile[static_cast<std::size_t>(r)].TraceColor));
}

void intervalMessage(common::DialogService& dialogs)
{
    dialogs.message("A valid interval has not been selected.Use the left and right selection bars "
                    "to select a region for the frequency analysis.",
                    common::Buttons::Ok, common::Icon::Exclamation);
}

std::string magnitudeText(float m)
{
    return common::formatNumber(m, "####0.0####");
}

} // namespace

// Each frequency is in cycles per sample, not in Hz: 60 Hz at 960 samples a second is 0.0625. The
// results come in the order of fs, at most eight of them, as plain sums not yet divided by the
// sample count; rmsMagnitude does that. No samples give zero sums.
std::vector<FrequencyComponent> ComputeFrequencyComponents(std::span<const float> samples,
                                                           std::span<const float> fs)
{
    const std::size_t F = std::min(fs.size(), kMaxFrequencies);
    // The first kBlock angles of each frequency, [term][frequency], so that
    // one sample meets all the frequencies in a row.
    std::vector<double> c(kBlock * kMaxFrequencies), s(kBlock * kMaxFrequencies);
    for (std::size_t m = 0; m < kBlock; ++m)
        for (std::size_t f = 0; f < F; ++f) {
            const double a = kTwoPiLiteral * fractionOfTurn(static_cast<double>(m) * fs[f]);
            c[m * kMaxFrequencies + f] = std::cos(a);
            s[m * kMaxFrequencies + f] = std::sin(a);
        }
    std::array<double, kMaxFrequencies> sumCos{}, sumSin{};
    const std::size_t n = samples.size();
    // The last block may be shorter: 1200 samples are taken as 512, 512 and 176. Within a block
    // the angles count from its own start, so the same tables serve every block.
    for (std::size_t k0 = 0; k0 < n; k0 += kBlock) {
        const std::size_t count = std::min(kBlock, n - k0);
        std::array<double, kMaxFrequencies> bc{}, bs{};
        for (std::size_t m = 0; m < count; ++m) {
            const double x = samples[k0 + m];
            const double* cm = &c[m * kMaxFrequencies];
            const double* sm = &s[m * kMaxFrequencies];
            // Runs over the full row whatever F is: the table columns past F are still zero, so
            // they add nothing that is read later.
            for (std::size_t f = 0; f < kMaxFrequencies; ++f) {
                bc[f] += x * cm[f];
                bs[f] += x * sm[f];
            }
        }
        for (std::size_t f = 0; f < F; ++f) {
            // The block's first angle, reduced to one turn before it is formed.
            const double a = kTwoPiLiteral *
                             fractionOfTurn(static_cast<double>(k0) * static_cast<double>(fs[f]));
            const double ca = std::cos(a), sa = std::sin(a);
            // Turns the block's sums by its first angle with the addition rules for cosine and
            // sine, which gives what summing with the true angles from sample 0 would give.
            sumCos[f] += ca * bc[f] - sa * bs[f];
            sumSin[f] += sa * bc[f] + ca * bs[f];
        }
    }
    std::vector<FrequencyComponent> out(F);
    // The sine sum is negated because the transform multiplies by the exponential of minus j times
    // the angle.
    for (std::size_t f = 0; f < F; ++f)
        out[f] = {sumCos[f], -sumSin[f]};
    return out;
}

// One frequency in always means one component out, so front() has an element even when samples is
// empty.
FrequencyComponent ComputeFrequencyComponent(std::span<const float> samples, float f)
{
    return ComputeFrequencyComponents(samples, std::span<const float>(&f, 1)).front();
}

// A sine of peak A over whole cycles gives a sum of size A * N / 2, so the peak is twice the size
// over N and the rms value is that over the root of two. Peak 10 over 16 samples: size 80, result
// about 7.07. N must be the window length the sums were formed with; below 1 the result is 0
// rather than a division by zero.
float rmsMagnitude(const FrequencyComponent& c, int N)
{
    if (N < 1)
        return 0;
    return static_cast<float>(std::sqrt(2.0) * std::sqrt(c.Re * c.Re + c.Im * c.Im) / N);
}

// A channel that a record lacks counts as a blank name, and the other record's name then stands
// in. Names are compared without their outer blanks, so for both files "IA" and "IA " give one
// name, while "IA" and "IB" give "IA / IB".
std::string harmonicChannelName(const record::RecordState& records, HarmonicFile file, int ch)
{
    std::array<std::string, 2> names;
    for (int r = 0; r < 2; ++r)
        if (ch >= 0 && ch < record::analogChannelCount(records, r))
            names[static_cast<std::size_t>(r)] =
                record::channelsOf(records, r).AnalogChannelNames[static_cast<std::size_t>(ch)];
    const std::string n0 = common::trimBlanks(names[0]), n1 = common::trimBlanks(names[1]);
    if (file == HarmonicFile::Primary)
        return n0.empty() ? names[1] : names[0];
    if (file == HarmonicFile::Secondary)
        return n1.empty() ? names[0] : names[1];
    if (n1.empty() || n0 == n1)
        return names[0];
    if (n0.empty())
        return names[1];
    return n0 + " / " + names[1];
}

// The common scale for the maximum, the bars and the pointer test. The scale is 1 unless both
// records are shown, so a single record's height is its plain magnitude.
float harmonicBarHeight(const HarmonicAnalysis& a, int r, int slot)
{
    const auto u = static_cast<std::size_t>(r);
    return a.HarmonicMagnitude[u][static_cast<std::size_t>(slot)] * a.barScale[u];
}

// The checks come first and the results are written only after the last of them, so a refusal
// leaves the earlier lines and magnitudes in place. Three things can change even then: secondBarTo
// is cleared, the selected plot may be replaced, and the first bar may be pulled back.
HarmonicOutcome computeHarmonics(const record::RecordState& records, HarmonicBars& bars,
                                 const HarmonicChoices& choices, HarmonicAnalysis& a,
                                 common::DialogService& dialogs)
{
    a.secondBarTo.reset();
    // 2.
    if (choices.listIndex < 0)
        return HarmonicOutcome::NoSignal;
    // 3. The entered frequency below half the sample rate, and a number.
    const float rate = records.SampleRate;
    if (choices.ticked[7]) {
        const float leading =
            static_cast<float>(common::tryLeadingNumber(choices.txtFrequency).value_or(1e300));
        // Written as a negated "less than" so that NaN is refused as well. Exactly half the rate
        // is refused too: at 960 samples a second 479 passes and 480 does not.
        if (!(leading < rate / 2)) {
            dialogs.message("The frequency value entered is too large.  It must be less than one "
                            "half the sample frequency.  The sample frequency for this file is " +
                                common::shortestText(rate) +
                                "Hz, so the largest frequency entered must be less than " +
                                common::shortestText(rate / 2) + "Hz.",
                            common::Buttons::Ok, common::Icon::None, "Warning");
            return HarmonicOutcome::Refused;
        }
        if (!choices.txtFrequency.empty() && !common::parseSingle(choices.txtFrequency)) {
            dialogs.message("The frequency entered is not a number.  Enter the frequency to "
                            "examine in Hz.",
                            common::Buttons::Ok, common::Icon::Exclamation, "Warning");
            return HarmonicOutcome::Refused;
        }
    }
    // 4. The channel.
    int plotIndex = a.SelectedPlotIndex;
    // Entry 0 keeps the plot selected before; entry 3 selects plot 2. If nothing was selected
    // before, the index may still be negative and the next check ends the call.
    if (choices.listIndex != 0)
        plotIndex = choices.listIndex - 1;
    if (plotIndex < 0 || static_cast<std::size_t>(plotIndex) >= records.AnalogPlotList.size())
        return HarmonicOutcome::NoSignal;
    a.SelectedPlotIndex = plotIndex;
    // The list holds channel numbers by plot position. From here on only the channel number is
    // used, for both records.
    const int ch = records.AnalogPlotList[static_cast<std::size_t>(plotIndex)];
    const int spc = records.SamplesPerCycle;
    // 5. The first bar leaves room for a cycle; a record shorter than one
    // cycle has no interval to analyse.
    if (spc < 1 || records.SampleCount < spc) {
        intervalMessage(dialogs);
        return HarmonicOutcome::Refused;
    }
    // With 1000 samples and 16 a cycle the bar goes no further than 984, so a cycle ends at 999.
    // If the record is exactly one cycle long the limit is 1 and the window is the whole record.
    // The change is made in the caller's bars, so the shown bar has to follow it.
    const int lastStart = std::max(1, records.SampleCount - spc);
    if (bars.SelectionBar1Sample > lastStart)
        bars.SelectionBar1Sample = lastStart;
    // 6. The window.
    int start = 0, end = 0;
    if (choices.window == HarmonicWindowSize::OneCycle) {
        start = bars.SelectionBar1Sample;
        end = start + spc - 1;
    } else {
        if (bars.SelectionBar2Sample == 0 || bars.SelectionBar1Sample == 0) {
            intervalMessage(dialogs);
            return HarmonicOutcome::Refused;
        }
        // The bars may stand in either order and both ends belong to the window: bars at 40 and 25
        // give samples 25 to 40, which is 16 samples.
        start = std::min(bars.SelectionBar1Sample, bars.SelectionBar2Sample);
        end = std::max(bars.SelectionBar1Sample, bars.SelectionBar2Sample);
    }
    // Sample 0 holds no sample (no bar placed), and nothing lies past the
    // end of each record read, which may be shorter than the other.
    const bool both = choices.file != HarmonicFile::Primary;
    auto holds = [&](int r) {
        const auto& m = records.OscFile[static_cast<std::size_t>(r)].AnalogSamples;
        return end <= record::lastSampleOfSlot(records, r) && m.contains(ch, start) &&
               m.contains(ch, end);
    };
    // Record 0 must hold the window even when only the second record is wanted, because its
    // samples are read below in every case. Testing both ends is enough, since a channel's samples
    // lie in one row.
    if (start < 1 || end > records.SampleCount || !holds(0) || (both && !holds(1))) {
        intervalMessage(dialogs);
        return HarmonicOutcome::Refused;
    }
    // Tells the caller where the second bar belongs in one-cycle mode, where its own position was
    // not used.
    if (choices.window == HarmonicWindowSize::OneCycle)
        a.secondBarTo = end;
    const int N = end - start + 1;
    // 7-8.
    a.WindowLength = N;
    a.channel = ch;
    a.start = start;
    a.end = end;
    // Each record's own channel, named and valued in its own unit as with it
    // open alone; the bars of both records stand on the plot's one scale
    // (kA beside kA), so that their heights compare.
    std::array<std::string, 2> units;
    // This asks whether the record counts the channel among its own, which is another question
    // than whether samples exist at that place. If it does not, its magnitudes become 0 and its
    // text says so.
    for (int r = 0; r < 2; ++r) {
        const auto u = static_cast<std::size_t>(r);
        a.holds[u] = ch < record::analogChannelCount(records, r);
        units[u] = record::shownChannelUnit(records, r, ch);
        a.barScale[u] = choices.file == HarmonicFile::Both
                            ? static_cast<float>(record::plotUnitsPerStored(
                                  records, r, record::isCurrentChannel(records, r, ch)))
                            : 1.0f;
    }
    const std::string name = harmonicChannelName(records, choices.file, ch);
    a.name = name;
    a.caption = "Harmonic Anlysis for: " + name + " - samples [ " + std::to_string(start) + ", " +
                std::to_string(end) + " ]";
    // 9. The sample windows (rows are contiguous; both ends were checked).
    std::array<std::span<const float>, 2> v;
    // The spans point into the records' own sample arrays, so those must not change until the sums
    // are done. For the primary file alone the second span stays empty and unused.
    for (int r = 0; r < (both ? 2 : 1); ++r)
        v[static_cast<std::size_t>(r)] = {
            &records.OscFile[static_cast<std::size_t>(r)].AnalogSamples.at(ch, start),
            static_cast<std::size_t>(N)};
    // 10.
    for (auto& line : a.ResultLines)
        line.clear();
    a.ResultLines[0] = "Calculation for sample interval [ " + std::to_string(start) + ", " +
                       std::to_string(end) + " ]  --  (Window Length is: " + std::to_string(N) +
                       " )";
    a.ResultLines[1] = "Magnitude for Frequency Component of " + name + " at:";
    a.ResultLines[2] = "------------------  " + name + " -----------------------";
    // The graph is half the sample rate wide, so a full bar takes 4 percent of the axis: at 960
    // samples a second, 19.2 Hz of 480.
    a.BarHalfWidth = rate / 100;
    a.MaxMagnitude = 0;
    const bool primaryOnly = choices.file == HarmonicFile::Primary;
    const bool secondaryOnly = choices.file == HarmonicFile::Secondary;
    // A record without the channel says so in place of its figure.
    auto value = [&](int r, int i) {
        const auto u = static_cast<std::size_t>(r);
        if (!a.holds[u])
            return "File " + std::to_string(r + 1) + " holds no " + common::trimBlanks(name);
        return magnitudeText(a.HarmonicMagnitude[u][static_cast<std::size_t>(i)]) + "  " + units[u];
    };
    auto values = [&](int i, const char* separator) {
        if (primaryOnly)
            return value(0, i);
        if (secondaryOnly)
            return value(1, i);
        return value(0, i) + separator + value(1, i);
    };
    // The frequencies of the ticked results, each record's sums in one pass.
    const float F = choices.txtFrequency.empty()
                        ? 0.0f
                        : common::parseSingle(choices.txtFrequency).value_or(0.0f);
    // slots and fs run in step: entry k of the sums belongs to slot slots[k], which is not k once
    // a box before it is clear.
    std::vector<int> slots;
    std::vector<float> fs;
    for (int i = 0; i < 8; ++i) {
        if (!choices.ticked[static_cast<std::size_t>(i)])
            continue;
        slots.push_back(i);
        // Harmonic i + 1 makes i + 1 turns in one cycle of spc samples: with 16 samples a cycle
        // the third is 3 / 16 = 0.1875 turns per sample. The typed frequency is divided by the
        // sample rate to get the same unit.
        fs.push_back(i < 7 ? static_cast<float>(static_cast<double>(i + 1) / spc) : F / rate);
    }
    std::array<std::vector<FrequencyComponent>, 2> sums;
    sums[0] = ComputeFrequencyComponents(v[0], fs);
    if (!primaryOnly)
        sums[1] = ComputeFrequencyComponents(v[1], fs);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const auto slot = static_cast<std::size_t>(slots[k]);
        // Only ticked slots are written. The others keep what an earlier computation left, so a
        // reader must look at the tick before using a magnitude.
        a.HarmonicMagnitude[0][slot] = a.holds[0] ? rmsMagnitude(sums[0][k], N) : 0.0f;
        // A record that is not shown must not stretch the graph, so record 0 is left out of the
        // maximum when only the second is wanted.
        if (!secondaryOnly)
            a.MaxMagnitude = std::max(a.MaxMagnitude, harmonicBarHeight(a, 0, slots[k]));
        if (!primaryOnly) {
            a.HarmonicMagnitude[1][slot] = a.holds[1] ? rmsMagnitude(sums[1][k], N) : 0.0f;
            a.MaxMagnitude = std::max(a.MaxMagnitude, harmonicBarHeight(a, 1, slots[k]));
        }
    }
    // 11-12. The harmonics' lines.
    bool anyHarmonic = false;
    for (int i = 0; i < 7; ++i) {
        if (!choices.ticked[static_cast<std::size_t>(i)])
            continue;
        anyHarmonic = true;
        // The label comes from the system frequency, the sum from the samples per cycle. They
        // describe the same frequency as long as the sample rate is their product, as with 16 * 60
        // = 960.
        const float hz = static_cast<float>(i + 1) * records.SystemFrequency;
        a.HarmonicFrequency[static_cast<std::size_t>(i)] = hz;
        a.ResultLines[static_cast<std::size_t>(i + 3)] = "Harmonic " + std::to_string(i + 1) +
                                                         " (" + common::shortestText(hz) +
                                                         " Hz) = " + values(i, ",  ");
    }
    if (!anyHarmonic)
        a.MaxMagnitude = 1;
    // 13. The entered frequency (an empty box is 0 Hz).
    if (choices.ticked[7]) {
        a.HarmonicFrequency[7] = F;
        a.ResultLines[10] = common::shortestText(F) + " Hz = " + values(7, ", ");
    }
    return HarmonicOutcome::Computed;
}

namespace {

// The least distance of two ticks, in device pixels, that shows them apart.
constexpr double kTickGapPixels = 2;

// Every how many major ticks a label stands: 1 where the labels keep a
// blank's width apart in the surface's font, else the fewest that do (a
// graph of many ticks on a narrow picture).
int majorLabelStride(const common::DrawingSurface& s, double step, int ticks)
{
    auto width = [&](int i) { return std::fabs(s.textWidth(common::shortestText(i * step))); };
    const double gap = std::fabs(s.textWidth(" "));
    // Labels are centred on their ticks, so half of each neighbour's width is taken off the
    // distance. With a step of 60, labels 70 wide and a blank of 8, every tick leaves -10 and
    // fails; every second leaves 120 - 70 = 50 and is chosen.
    for (int every = 1; every < ticks; ++every) {
        bool apart = true;
        for (int i = every; i + every <= ticks && apart; i += every)
            apart = every * std::fabs(step) - (width(i) + width(i + every)) / 2 >= gap;
        if (apart)
            return every;
    }
    // Reached when no smaller stride works, which leaves one label, or when there are fewer than
    // two ticks. It is at least 1 because the caller divides by it.
    return std::max(ticks, 1);
}

} // namespace

// Sets the surface's scale so that the origin is the foot of the axes and y grows upward, with the
// margins given as fractions of xMax and yMax. The scale stays set afterwards, and the bars drawn
// next depend on it. Text widths are measured in this scale, so it must be set before any text is
// placed.
void DrawGraphAxes(common::DrawingSurface& s, const GraphAxes& g)
{
    // 1.
    s.setScale(-g.xMax * g.left, g.yMax * (1 + g.top), g.xMax * (1 + g.left + g.right),
               -(g.yMax * (1 + g.top + g.bottom)));
    s.cls();
    // Negative, since the scale's top is above its bottom; ticks that end at D / 50 or D / 23
    // therefore hang below the axis.
    const double D = s.scaleHeight();
    // 2.
    s.line(0, 0, 0, g.yMax);
    s.line(0, 0, g.xMax, 0);
    // 3-4. Ticks that stand closer than the screen shows apart (a record
    // of many samples a cycle) run into a band that hides the axis: the
    // minor ones are left out, the major ones kept where labels stand.
    const double pixelsPerUnit = std::fabs(s.toDeviceX(1) - s.toDeviceX(0));
    // At half a pixel per Hz a step of 10 Hz is 5 pixels and is drawn, while a step of 3 Hz is 1.5
    // pixels and is not.
    const auto apart = [&](double step) { return step * pixelsPerUnit >= kTickGapPixels; };
    if (g.minorStep != 0 && apart(g.minorStep))
        for (int i = 1; i <= static_cast<int>(g.xMax / g.minorStep); ++i)
            s.line(i * g.minorStep, 0, i * g.minorStep, D / 50);
    if (g.majorStep != 0) {
        const int ticks = static_cast<int>(g.xMax / g.majorStep);
        const int every = majorLabelStride(s, g.majorStep, ticks);
        const bool everyTick = apart(g.majorStep);
        for (int i = 1; i <= ticks; ++i) {
            const double x = i * g.majorStep;
            if (everyTick || i % every == 0)
                s.line(x, 0, x, D / 23);
            if (i % every != 0)
                continue;
            const std::string label = common::shortestText(x);
            s.moveTo(x - s.textWidth(label) / 2, D / 23);
            s.print(label);
        }
    }
    // 5-6.
    if (!g.title.empty()) {
        s.moveTo(g.xMax / 2 - s.textWidth(g.title) / 2, g.yMax * (1 + g.top / 2));
        s.print(g.title);
    }
    if (!g.xTitle.empty()) {
        // The height works out at 0.6 of the bottom margin below the axis, clear of the tick
        // labels above it.
        s.moveTo(g.xMax / 2 - s.textWidth(g.xTitle) / 2,
                 -g.yMax * g.bottom + g.yMax * g.bottom / 2.5);
        s.print(g.xTitle);
    }
    // 7. One character to a line, top to bottom.
    if (!g.yTitle.empty()) {
        const double h = std::fabs(s.textHeight());
        const auto L = static_cast<double>(g.yTitle.size());
        const double left = -g.xMax * g.left * 3 / 5 - s.textWidth(g.yTitle.substr(0, 1)) / 2;
        for (std::size_t k = 0; k < g.yTitle.size(); ++k) {
            // Centres the column of letters on the middle of the y axis: seven letters start three
            // and a half line heights above it and end as far below. The title is taken byte by
            // byte, so it must have one byte per character.
            s.moveTo(left, g.yMax / 2 + L * h / 2 - static_cast<double>(k) * h);
            s.print(g.yTitle.substr(k, 1));
        }
    }
}

void drawHarmonicResults(common::DrawingSurface& s, const HarmonicAnalysis& a,
                         const HarmonicChoices& choices, bool barGraph,
                         const record::RecordState& records)
{
    if (!barGraph) {
        // An earlier bar graph leaves its own scale on the surface, so text lines need the default
        // one back before they are printed.
        s.resetScale();
        s.cls();
        for (const std::string& line : a.ResultLines)
            s.print(line);
        return;
    }
    GraphAxes g;
    g.title = "Harmonics of " + a.name;
    g.xTitle = "Frequency (Hz)";
    g.yTitle = "RMS Mag";
    // The same limit that a typed frequency is held below, so its bar is centred within the axis.
    g.xMax = records.SampleRate / 2;
    // A maximum of 0, as from a flat signal, would give the graph a scale without height.
    g.yMax = a.MaxMagnitude == 0 ? 1 : a.MaxMagnitude;
    DrawGraphAxes(s, g);
    // The frame stops just short of the full width and height so that its right and bottom lines
    // fall inside the picture.
    s.box(s.scaleLeft(), s.scaleTop(), s.scaleLeft() + 0.998 * s.scaleWidth(),
          s.scaleTop() + 0.995 * s.scaleHeight());
    const int lastBox = choices.ticked[7] ? 7 : 6;
    const double W = a.BarHalfWidth;
    for (int i = 0; i <= lastBox; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (!choices.ticked[slot])
            continue;
        const double F = a.HarmonicFrequency[slot];
        // The two records share the place of one bar: the first takes the half left of the
        // frequency, the second the half to its right. harmonicBarAt repeats this geometry and
        // must change with it.
        if (choices.file == HarmonicFile::Both) {
            s.filledBox(F - W, 0, F, harmonicBarHeight(a, 0, i), traceColor(records, 0));
            s.filledBox(F, 0, F + W, harmonicBarHeight(a, 1, i), traceColor(records, 1));
        } else {
            const int r = choices.file == HarmonicFile::Primary ? 0 : 1;
            s.filledBox(F - W, 0, F + W, a.HarmonicMagnitude[static_cast<std::size_t>(r)][slot],
                        traceColor(records, r));
        }
    }
}

// x and y are in the graph's scale, as set by DrawGraphAxes, not in pixels. Gives nothing when the
// point lies on no bar.
std::optional<HarmonicTip> harmonicBarAt(const HarmonicAnalysis& a, const HarmonicChoices& choices,
                                         double x, double y, double scaleTop)
{
    // Lets the pointer hit a strip just below the axis, so that a bar of little or no height can
    // still be found: with a scale top of 120 the strip reaches down to -6.
    const double T = -0.05 * scaleTop;
    const int lastBox = choices.ticked[7] ? 7 : 6;
    const float W = a.BarHalfWidth;
    std::optional<HarmonicTip> hit;
    // The search goes on after a hit, so where bars overlap the later slot wins, just as it is
    // painted over the earlier one.
    for (int i = 0; i <= lastBox; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (!choices.ticked[slot])
            continue;
        const float F = a.HarmonicFrequency[slot];
        const float lo = F - W, hi = F + W;
        const float m0 = a.HarmonicMagnitude[0][slot], m1 = a.HarmonicMagnitude[1][slot];
        if (choices.file == HarmonicFile::Both) {
            // The tip tells the record's own value at its bar's top.
            const float h0 = harmonicBarHeight(a, 0, i), h1 = harmonicBarHeight(a, 1, i);
            if (lo < x && x < F && T < y && y < h0)
                hit = HarmonicTip{m0, F, h0, kReferenceTip};
            else if (F < x && x < hi && T < y && y < h1)
                hit = HarmonicTip{m1, F, h1, kSecondaryTip};
        } else {
            const bool primary = choices.file == HarmonicFile::Primary;
            const float m = primary ? m0 : m1;
            if (lo < x && x < hi && T < y && y < m)
                hit = HarmonicTip{m, F, m, primary ? kReferenceTip : kSecondaryTip};
        }
    }
    return hit;
}

// Positions are in inches, and the scale mode must be set before the width is read. For the graph
// the caller's function does the painting and receives left, top, width and height; without one
// nothing is drawn.
void printHarmonicPage(common::DrawingSurface& printer, const HarmonicAnalysis& a, bool barGraph,
                       const std::function<void(double, double, double, double)>& paintPicture)
{
    printer.setFontName("Arial");
    printer.setFontSize(10);
    printer.setScaleMode(common::ScaleMode::Inches);
    if (barGraph) {
        // A paper narrower than the picture beside its margin (A5) takes it
        // nearer its edge, then smaller, but whole.
        double left = 1.4, width = 5;
        const double room = printer.scaleWidth();
        // A width of 5.8 inches moves the picture to 0.8 at full size; a width of 4 puts it at 0
        // and shrinks it to 4 by 1.6.
        if (left + width > room) {
            left = std::max(0.0, room - width);
            width = std::min(width, room - left);
        }
        if (paintPicture)
            paintPicture(left, 1.5, width, width * 2 / 5);
        return;
    }
    printer.setCurrentY(1.5);
    // Lines of unticked frequencies are empty but are printed too, so each result keeps its place
    // on the page. The left margin is set anew for each line, while the line advance is left to
    // print.
    for (const std::string& line : a.ResultLines) {
        printer.setCurrentX(1.4);
        printer.print(line);
    }
}

} // namespace quelvor::analysis
