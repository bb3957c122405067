/*
 * Shares the plot area's height between the analog picture above and the digital picture below,
 * with the time scale strip between them. Setup works from fractions to positions: area height
 * first, then the fractions, then the placement that multiplies the two. A drag goes the other
 * way, moving the strip and deriving the fractions from the new heights.
 */
#include "quelvor/display/PlotAreaSplit.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"

#include <optional>

namespace quelvor::display {

std::string defaultAnalogPlotWinProportion()
{
    return analogPlotWinProportionText(kDefaultAnalogFraction);
}

std::string analogPlotWinProportionText(double analogAreaFraction)
{
    return common::shortestText(analogAreaFraction);
}

// The range test is negated so that NaN, which fails both comparisons, also ends up at the
// default.
double analogPlotWinProportionValue(std::string_view text)
{
    const std::optional<double> value = common::parseNumber(text);
    // A fraction of 0 or 1 would leave one picture with no height at all.
    if (!value || !(*value > 0.0 && *value < 1.0))
        return kDefaultAnalogFraction;
    return *value;
}

double plotAreaHeight(double windowHeight, double layoutReserveHeight, double timeScaleHeight)
{
    // The 72nd part taken off is the gap above the analog picture. A window of 7200 with a reserve
    // of 500 and a scale of 300 leaves 6300.
    return (windowHeight - windowHeight / 72.0) - layoutReserveHeight - timeScaleHeight;
}

// Changes only the fractions and the visible flag, so positions stay old until
// placePlotAreaVertically runs. The exact comparison works because the switched-off value is
// assigned from the same constant; any other fraction counts as a chosen split and is kept.
void applyLayoutSplitRule(MainWindowLayout& layout, bool showDigitalPlots)
{
    if (!showDigitalPlots) {
        layout.AnalogAreaFraction = kDigitalOffAnalogFraction;
        layout.DigitalAreaFraction = kDigitalOffDigitalFraction;
        layout.digitalPlotVisible = false;
    } else if (layout.AnalogAreaFraction == kDigitalOffAnalogFraction) {
        // Digital plots just switched on without a split of their own yet.
        layout.AnalogAreaFraction = 2.0 / 3.0;
        layout.DigitalAreaFraction = 1.0 / 3.0;
        layout.digitalPlotVisible = true;
    }
}

void placePlotAreaVertically(MainWindowLayout& layout)
{
    TwipsRect& analog = layout.PicturePlot[0];
    TwipsRect& digital = layout.PicturePlot[1];
    // Top to bottom, since each top builds on the one before: with a client height of 7200, an
    // area of 6300, a scale of 300 and a 2/3 split, analog starts at 100, the strip at 4300 and
    // digital at 4600.
    analog.top = layout.clientHeight / 72.0;
    analog.height = layout.PlotAreaHeight * layout.AnalogAreaFraction;
    digital.top = analog.top + analog.height + layout.TimeScaleHeight;
    digital.height = layout.PlotAreaHeight * layout.DigitalAreaFraction;

    layout.PictureHScale.top = analog.top + analog.height;
    layout.PictureHScale.height = layout.TimeScaleHeight;
    layout.HScroll1.top = layout.PictureHScale.top;
    layout.HScroll1.height = layout.PictureHScale.height;

    layout.AVScroll.top = analog.top;
    layout.AVScroll.height = analog.height;
    layout.AVScrollMax = static_cast<int>(
        common::roundHalfEven(layout.DigitalAreaFraction * layout.AnalogCanvasHeight));
    layout.VScroll2.top = digital.top;
    layout.VScroll2.height = digital.height;
}

void setupDisplay(MainWindowLayout& layout, bool showDigitalPlots,
                  const std::function<std::string()>& readStoredProportion)
{
    layout.PlotAreaHeight =
        plotAreaHeight(layout.clientHeight, layout.LayoutReserveHeight, layout.TimeScaleHeight);
    if (!showDigitalPlots) {
        layout.AnalogAreaFraction = kDigitalOffAnalogFraction;
        layout.DigitalAreaFraction = kDigitalOffDigitalFraction;
        layout.digitalPlotVisible = false;
    } else {
        layout.AnalogAreaFraction = analogPlotWinProportionValue(readStoredProportion());
        layout.DigitalAreaFraction = 1.0 - layout.AnalogAreaFraction;
        layout.digitalPlotVisible = true;
    }
    placePlotAreaVertically(layout);
}

bool isSplitDragGesture(int button, int shift)
{
    constexpr int kLeftButton = 1;
    constexpr int kShiftCtrlAlt = 1 | 2 | 4;
    return button == kLeftButton && (shift & kShiftCtrlAlt) != 0;
}

// Distances up to half a twip round to 0, which dragSplit reports as None.
double splitDragDistance(double yTwips)
{
    return common::roundHalfEven(yTwips);
}

SplitDragResult dragSplit(MainWindowLayout& layout, double d)
{
    if (d == 0.0)
        return SplitDragResult::None;

    TwipsRect& strip = layout.PictureHScale;
    TwipsRect& analog = layout.PicturePlot[0];
    TwipsRect& digital = layout.PicturePlot[1];
    // Each picture keeps at least a tenth of the strip's height.
    const double minimum = strip.height / 10.0;
    // Only the picture that would shrink is tested, and before anything moves, so a refused drag
    // leaves the layout unchanged.
    if (d < 0.0 && strip.top + d < analog.top + minimum)
        return SplitDragResult::Refused;
    if (d > 0.0 && digital.height - d < minimum)
        return SplitDragResult::Refused;

    strip.top += d;
    layout.HScroll1.top = strip.top;
    digital.top = strip.top + strip.height;
    digital.height -= d;
    analog.height += d;
    layout.AVScroll.height = analog.height;
    if (layout.VScroll2.height != digital.height) {
        layout.VScroll2.height = digital.height;
        layout.VScroll2.top = digital.top;
    }
    // PlotAreaHeight must be set by then, as setupDisplay does.
    layout.AnalogAreaFraction = analog.height / layout.PlotAreaHeight;
    layout.DigitalAreaFraction = 1.0 - layout.AnalogAreaFraction;
    return SplitDragResult::Moved;
}

} // namespace quelvor::display
