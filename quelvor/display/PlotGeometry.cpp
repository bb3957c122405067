#include "quelvor/display/PlotGeometry.h"

#include "quelvor/display/ChannelRows.h"

#include "common/RuntimeError.h"

#include <algorithm>
#include <cmath>

namespace quelvor::display {

namespace {

constexpr double kLeast = 0.1, kMost = 0.5, kRulers = 0.04;

// The pictures' width over what a label room of `share` and the traces
// take: the half span of the text column with the least room, else as much
// as keeps the traces' end where that room leaves it.
double widthPerLeftPart(double share)
{
    return share > kLeast ? (kLeast + 1.5) / (kLeast + 1) : (share + 1.5) / (share + 1);
}

} // namespace

HorizontalWindow plotHorizontalWindow(double tStart, double tEnd, double labelShare)
{
    const double span = tEnd - tStart;
    // The time scale under the pictures is narrower by its scroll bar: a
    // label room pushing the traces right would hide their last samples and
    // numbers under the bar. The text column takes the rest.
    return {tStart - labelShare * span, (labelShare + 1) * widthPerLeftPart(labelShare) * span};
}

double labelShareFor(double wordPixels, double pictureWidth)
{
    if (!(pictureWidth > 0))
        return kLeast;
    // Beyond the least room the column is (share - 0.04) / ((share + 1) k)
    // of the picture (plotHorizontalWindow), less the two pixels, and a
    // pixel to spare for rounding.
    const double r = (wordPixels + 3) / pictureWidth * widthPerLeftPart(kMost);
    if (r >= 1)
        return kMost;
    return std::clamp((kRulers + r) / (1 - r), kLeast, kMost);
}

double widestLabelPixels(double pictureWidth)
{
    if (!(pictureWidth > 0))
        return 0;
    const double r = (kMost - kRulers) / ((kMost + 1) * widthPerLeftPart(kMost));
    return std::max(0.0, r * pictureWidth - 3);
}

int countTickedAnalogBoxes(const AnalogSetupChoices& setup)
{
    int sum = 0;
    for (int i = 0; i < 20; ++i)
        sum += setup.AnalogCheckBox[static_cast<std::size_t>(i)];
    return sum;
}

int countDisplayedDigitalBits(const record::RecordState& record)
{
    return static_cast<int>(digitalRows(record, true).size());
}

double analogGain(double figureHeight, double maxValue)
{
    return maxValue == 0 ? 1.0 : 0.5 * figureHeight / maxValue;
}

double rulerValue(double bandHeight, double gain)
{
    if (gain == 0)
        throw common::RuntimeException(common::runtimeError(common::err::DivisionByZero));
    return std::floor(100.0 * bandHeight / (2.15 * gain)) / 100.0;
}

std::string groupedChannelLabel(int channel, const std::string& phaseRotation)
{
    const bool abc = phaseRotation == "ABC";
    switch (channel) {
    case 0:
        return "Ia";
    case 1:
        return abc ? "Ib" : "Ic";
    case 2:
        return abc ? "Ic" : "Ib";
    case 3:
        return "Ip";
    case 4:
        return "3Io";
    case 6:
        return "Va";
    case 7:
        return abc ? "Vb" : "Vc";
    case 8:
        return abc ? "Vc" : "Vb";
    case 10:
        return "3Vo";
    default:
        return {};
    }
}

CycleMark cycleMarkOf(int sample, int timeZeroSample, int samplesPerCycle)
{
    if (samplesPerCycle <= 0)
        return {};
    const long long k = static_cast<long long>(sample) - timeZeroSample;
    if (k % samplesPerCycle == 0)
        return {CycleMarkKind::Cycle, static_cast<int>(k / samplesPerCycle)};
    // Half a cycle exists only for an even count; then it is exact.
    if (samplesPerCycle % 2 == 0 && k % (samplesPerCycle / 2) == 0)
        return {CycleMarkKind::HalfCycle, 0};
    return {};
}

} // namespace quelvor::display
