#pragma once
// Draw_Plot_Figure: the amplitude ruler at the left edge of an analog figure.

#include "common/DrawingSurface.h"

namespace quelvor::display {

// On P, in its foreground colour and pen: a vertical ruler at x = leftTime
// of half-length H = rulerValue(bandHeight, gain) x gain about the band's
// centre, eight ticks of (rightTime - leftTime) / 50 pointing left at
// centre +-H, +-3H/4, +-H/2, +-H/4, and a zero tick twice as long. No text.
// leftTime, rightTime: times (ms) of the first and last plotted sample;
// bandTop, bandHeight: the figure's band (P's y units); gain: units per unit of
// the channel's value. Throws RuntimeException(DivisionByZero) for gain 0.
void Draw_Plot_Figure(common::DrawingSurface& P, double leftTime, double rightTime, double gain,
                      double bandTop, double bandHeight);

} // namespace quelvor::display
