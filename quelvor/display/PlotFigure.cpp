/*
 * Turns a time window, a band and a gain into one ruler line and nine ticks; rulerValue() runs
 * before the first line, so a zero gain throws with nothing drawn.
 */
#include "quelvor/display/PlotFigure.h"

#include "quelvor/display/PlotGeometry.h"

namespace quelvor::display {

namespace {
// The pictures take single-precision coordinates.
double single(double v)
{
    return static_cast<double>(static_cast<float>(v));
}
} // namespace

void Draw_Plot_Figure(common::DrawingSurface& P, double leftTime, double rightTime, double gain,
                      double bandTop, double bandHeight)
{
    const double unit = (rightTime - leftTime) / 50;
    const double centre = bandTop + bandHeight / 2;
    // For a band of 1000 and a gain of 3 the value is 155.03, so h = 465.09 and both halves stay
    // inside the band.
    const double h = rulerValue(bandHeight, gain) * gain;
    const double x = single(leftTime);
    const double tickEnd = single(leftTime - unit);
    P.line(x, single(centre + h), x, single(centre - h));
    for (const double d : {h, 3 * h / 4, h / 2, h / 4}) {
        P.line(x, single(centre + d), tickEnd, single(centre + d));
        P.line(x, single(centre - d), tickEnd, single(centre - d));
    }
    P.line(x, single(centre), single(leftTime - 2 * unit), single(centre));
}

} // namespace quelvor::display
