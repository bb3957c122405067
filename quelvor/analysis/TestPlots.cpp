/*
 * Draws two test pictures from computed values alone. Each plot routine sets the scale before it
 * draws, because the later coordinates are in those units, with y growing upwards through a
 * negative scale height. The cursor routine works on a finished picture and relies on the caller
 * to keep the line's position between calls.
 */
#include "quelvor/analysis/TestPlots.h"

#include "common/NumberFormat.h"
#include "quelvor/analysis/PhasorMath.h"

#include <cmath>

namespace quelvor::analysis {

namespace {

const common::Color kBlack(0, 0, 0);
const common::Color kLightGrey(200, 200, 200);

// A label right-aligned 6 units left of the axis, raised by the offset.
void axisLabel(common::DrawingSurface& s, const TestPlotRatios& r, int label, double y)
{
    const std::string text = std::to_string(label);
    s.line(0, y, -5, y, kBlack);
    // The text's own width is taken off so that labels of different lengths end at the same x.
    s.moveTo(-6 - s.textWidth(text), r.LabelOffset / r.HeightRatio + y);
    s.print(text);
}

void ratioLines(common::DrawingSurface& s, const TestPlotRatios& r, bool heightOfText)
{
    s.moveTo(0, 0);
    s.print("Time");
    s.moveTo(50, 0);
    s.print("Percent Height: " + common::shortestText(r.HeightRatio));
    const std::string width = "Percent Width: " + common::shortestText(r.WidthRatio);
    s.moveTo(50, heightOfText ? s.textHeight(width) : s.fontSize());
    s.print(width);
}

} // namespace

void PlotFrequencyFrame(common::DrawingSurface& s, const TestPlotRatios& r, float NominalFrequency)
{
    // The left margin shrinks as the picture widens: 15 units at ratio 1, 7.5 at ratio 2. The
    // height of -125 from 110 puts the bottom edge at -15.
    const double left = 15 / r.WidthRatio;
    s.setScale(-left, 110, left + 320 + 1, -125);
    s.cls();
    s.setForeColor(kBlack);
    s.setFontSize(8);
    ratioLines(s, r, false);
    s.line(0, 0, 0, 100, common::Color(0, 255, 0));
    s.line(0, 0, 0, -15, common::Color(0, 0, 255));
    s.line(320, 0, 320, 100, kBlack);
    s.line(320, 0, 320, -15, kBlack);
    s.line(0, 0, 320, 0, kBlack);
    // For 60 the labels run from 55 at y = 0 to 65 at y = 100, one for every 10 units.
    int label = static_cast<int>(std::lround(NominalFrequency - 5));
    for (int y = 0; y <= 100; y += 10) {
        axisLabel(s, r, label++, y);
        // No grid line at 0, where it would paint over the black time axis.
        if (y > 0)
            s.line(0, y, 320, y, kLightGrey);
    }
}

void PlotThreePhaseCurves(common::DrawingSurface& s, const TestPlotRatios& r)
{
    const float PlotXMax = 500, PlotYMax = 100;
    const double top = PlotYMax + 10;
    const double left = -(PlotXMax * 0.05);
    // This gives x from -25 to 501 and y from 110 down to -110.
    s.setScale(left, top, std::fabs(left) + PlotXMax + 1, -(2 * top));
    s.setForeColor(kBlack);
    s.cls();
    s.setFontSize(6);
    ratioLines(s, r, true);
    s.line(0, 0, PlotXMax, 0, kBlack);
    s.line(0, 0, 0, PlotYMax, kBlack);
    s.line(0, 0, 0, -PlotYMax, kBlack);
    s.line(PlotXMax, 0, PlotXMax, 100, kBlack);
    s.line(PlotXMax, 0, PlotXMax, -100, kBlack);
    int label = 1;
    for (int y = 10; y <= static_cast<int>(PlotYMax); y += 10) {
        axisLabel(s, r, label++, y);
        s.line(0, y, PlotXMax, y, kLightGrey);
    }
    label = -1;
    for (int y = -10; y >= -static_cast<int>(PlotYMax); y -= 10) {
        axisLabel(s, r, label--, y);
        s.line(0, y, PlotXMax, y, kLightGrey);
    }
    // Five cycles of 60 Hz over the scale's width.
    const double f = 60;
    const double dt = (1 / f * 5) / (s.scaleWidth() - s.scaleLeft());
    const common::Color colours[3] = {common::Color(255, 0, 0), common::Color(0, 255, 0),
                                      common::Color(0, 0, 255)};
    s.setDrawWidth(1);
    for (int k = 0; k < 3; ++k) {
        double prevX = 0, prevY = 0;
        for (int x = 0; x <= static_cast<int>(PlotXMax); ++x) {
            const double t = x * dt;
            // 360 / (1 / f) is 21600 degrees a second at 60 Hz. The curves start at 100, -50 and
            // -50, as the cosines of 0, 120 and 240 degrees.
            const double degrees = (360 / (1 / f)) * t + 120.0 * k;
            const float y = static_cast<float>(100 * std::cos(degrees * kPi / 180));
            // The first point is joined to itself; otherwise each curve would begin with a stroke
            // from the origin.
            if (x == 0) {
                prevX = x;
                prevY = y;
            }
            s.line(prevX, prevY, x, y, colours[k]);
            prevX = x;
            prevY = y;
        }
    }
}

float MoveCursorLine(common::DrawingSurface& s, bool draw, float x, float& kept)
{
    const common::Color red(255, 0, 0);
    // Drawing the same line twice in this mode restores the picture, so kept must be the position
    // of a line now visible; if none is there, the first pair of strokes draws one. The mode stays
    // set on the surface afterwards.
    s.setDrawMode(common::DrawMode::NotXorPen);
    s.line(kept, 0, kept, 100, red);
    s.line(kept, 0, kept, -100, red);
    // Without draw, kept does not change, so a second such call would bring the line back.
    if (draw) {
        s.line(x, 0, x, 100, red);
        s.line(x, 0, x, -100, red);
        kept = x;
    }
    return kept;
}

std::string coordinateCaption(float x, float y)
{
    return "Cordinates: " + common::formatNumber(x, "##0.000") + ", " +
           common::formatNumber(y, "###0.000");
}

} // namespace quelvor::analysis
