#pragma once
// The two time scales drawn under the plot on the time-scale picture
// PictureHScale, whose logical window the plot pass has set: x the same times
// as the plot pictures, y from 0 (top) to 400 (bottom), the picture cleared.
// Both use the picture's font and foreground colour, leave its pen width at 1
// and read the drawn range from display.PlotRange and the label margin from
// display.LabelLeft. Numbers are printed as the runtime prints them, with a
// blank before and after (" 3 ", "-2 ").
//
// Crowded scales are thinned so that they stay readable at any zoom; where
// nothing is crowded every tick, mark and label of the rules below is drawn.
// - Per-sample ticks (the cycles scale's short bottom ticks too) only while
//   samples lie at least 1.5 device pixels apart.
// - Cycle marks, and the millisecond marks of every twentieth sample, every
//   1, 2, 5, 10, 20, 50, ... cycles (twentieth samples): the smallest step
//   that keeps them 4 pixels apart. Half-cycle marks only while every cycle
//   is marked and they too are 4 pixels apart.
// - Numbers (cycles, milliseconds) on every n-th of those units, n of the
//   same series and a multiple of the mark step, so always on a drawn mark:
//   the smallest at which the widest number's text, as the surface measures
//   it without its trailing blank, and a blank's width as gap fit between
//   neighbours (the milliseconds also allow for the up to 1 ms that rounding
//   down takes). A number is still left out where its characters would come
//   closer than that gap to the caption's or the number's before, or run past
//   either end of the axis: the range's first sample (its whole millisecond
//   on the milliseconds scale) and last sample, the right end clipped at the
//   picture's edge. A cycle mark left without its number
//   stops short of the characters of the number before, which it would cut.
// Steps count from cycle 0 and from sample 1, so marks and numbers keep their
// places while the window scrolls. Spacings are measured over the whole range
// (the time axes are uniform). Without sample ticks only the marks are
// visited, so the cost follows the picture's width, not the record's length;
// the scales need neither cache nor rendering for that (kept for the callers).

#include "quelvor/display/DisplayState.h"
#include "quelvor/record/RecordState.h"

#include "common/DrawingSurface.h"

namespace quelvor::display {

// The cycles scale, thinned as above: a tick from 0 to 100 per sample; per
// sample with k = s - OscFile(0).TimeZeroSample a multiple of SamplesPerCycle
// a mark from 100 to 400 and the cycle number k / SamplesPerCycle at (x,
// 110); at the half cycles (even SamplesPerCycle) a mark from 100 to 175 and
// from 225 to 400; elsewhere a tick from 300 to 400. The caption "Cyc: " at
// (LabelLeft, 0) and rules at y 0 and 390 across the range (the lower one on
// the last row of a picture too low for 390 to fall inside). A step that
// fails (a sample outside the arrays) is left out and the rest is drawn.
void Draw_Time_Scale(common::DrawingSurface& scale, const record::RecordState& record,
                     const DisplayState& display);

// The milliseconds scale, thinned as above, with its baseline at the top
// edge (y 0): a rule of pen width 2 along it, a tick from 0 to 100 per
// sample, and at samples 1, 21, 41, ... a tick from 100 to 200 at ms, the
// sample's time rounded down to a whole millisecond, with ms printed at (ms,
// 200). The caption "Ms:" at (LabelLeft, 200). Failures
// (common::RuntimeException) are passed on.
void Draw_Time_Scale_Ms(common::DrawingSurface& scale, const record::RecordState& record,
                        const DisplayState& display);

} // namespace quelvor::display
