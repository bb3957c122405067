/*
 * Keeps the visible window, a start, an end and a length in samples, by plain arithmetic on
 * DisplayState; nothing here draws. panTo slides the window using PlotWindowLength, which zoomIn
 * and zoomOut recompute whenever they set new ends. scrollMaximum, panTo and scrollReadout share
 * one right-hand stop, the sample count less the window length.
 */
#include "quelvor/display/PlotNavigation.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <utility>

namespace quelvor::display {

int scrollStep(const DisplayState& display)
{
    // A window of 250 samples at 5 percent gives 12.5, rounded to 12; one of 10 samples gives 0.5,
    // rounded to 0 and then raised to 1 so that the bar still moves.
    const double step = static_cast<double>(display.PlotEndSample - display.PlotStartSample) *
                        display.ScrollStepPercent / 100.0;
    return std::max(1, static_cast<int>(common::roundHalfEven(step)));
}

int scrollMaximum(const DisplayState& display, int sampleCount)
{
    return sampleCount - display.PlotWindowLength;
}

void panTo(DisplayState& display, int position, int sampleCount)
{
    // With 1000 samples and a window of 200, position 900 would end at 1100, so the window becomes
    // 800 to 1000.
    if (position + display.PlotWindowLength < sampleCount) {
        display.PlotStartSample = position;
        display.PlotEndSample = position + display.PlotWindowLength;
    } else {
        display.PlotEndSample = sampleCount;
        display.PlotStartSample = sampleCount - display.PlotWindowLength;
    }
}

std::optional<std::string> scrollReadout(const record::RecordState& record,
                                         const DisplayState& display, int position,
                                         record::TimeUnitOption unit)
{
    int v = position;
    // The same stop as in panTo, so the readout names the start the window would really get.
    if (v + display.PlotWindowLength >= record.SampleCount)
        v = record.SampleCount - display.PlotWindowLength;
    // A RuntimeException from either lookup ends in the same empty result as no unit.
    try {
        switch (unit) {
        case record::TimeUnitOption::Cycles:
            return common::shortestText(record::Sample_Index_To_Cycles(record, v));
        case record::TimeUnitOption::Milliseconds:
            return common::shortestText(record::sampleAt(record.SampleTimeAxis, v));
        case record::TimeUnitOption::None:
            break;
        }
    } catch (const common::RuntimeException&) {
    }
    return std::nullopt;
}

bool spinDown(DisplayState& display)
{
    if (display.ScrollStepPercent <= 5)
        return false;
    display.ScrollStepPercent -= 5;
    return true;
}

bool spinUp(DisplayState& display)
{
    if (display.ScrollStepPercent >= 100)
        return false;
    display.ScrollStepPercent += 5;
    return true;
}

ZoomInResult zoomIn(DisplayState& display)
{
    ZoomInResult result;
    // Sample 0 stands for a bar that is not placed.
    if (display.SelectionBar1Sample == 0 || display.SelectionBar2Sample == 0)
        return result;
    result.zoomed = true;
    // Bars at 700 and 300 become 300 and 700, each time moving with its sample; without this the
    // window length would be negative.
    if (display.SelectionBar2Sample < display.SelectionBar1Sample) {
        std::swap(display.SelectionBar1Sample, display.SelectionBar2Sample);
        std::swap(display.SelectionBar1Time, display.SelectionBar2Time);
        result.swapped = true;
    }
    // Saved before the window is overwritten. A second zoomIn replaces this pair, so only the
    // latest window can be restored.
    display.ZoomPreviousStart = display.PlotStartSample;
    display.ZoomPreviousEnd = display.PlotEndSample;
    display.PlotStartSample = display.SelectionBar1Sample;
    display.PlotEndSample = display.SelectionBar2Sample;
    display.PlotWindowLength = display.PlotEndSample - display.PlotStartSample;
    return result;
}

void zoomOut(DisplayState& display)
{
    display.PlotStartSample = display.ZoomPreviousStart;
    display.PlotEndSample = display.ZoomPreviousEnd;
    display.PlotWindowLength = display.PlotEndSample - display.PlotStartSample;
}

} // namespace quelvor::display
