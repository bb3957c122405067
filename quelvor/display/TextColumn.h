#pragma once
// The text column right of the traces in the analog picture: the header of
// the reference record (and of the secondary record when open), the vertical
// scales, the relay's phase sequence, and the marker notes with a tick and
// number at each visible marker. Line k of the column has its top at
// k x NotesLineHeight (180 units), from x = NotesColumnX.

#include "quelvor/display/DisplayState.h"
#include "quelvor/record/RecordState.h"

#include "common/DrawingSurface.h"

namespace quelvor::display {

// Prints the column on the analog picture P as the analog pass leaves it
// (scaled, fore colour black) and writes NotesLineHeight (180) and
// Markers.HeadingLine, which placing a note reads. The secondary's lines are
// printed in its TraceColor, everything after them in the reference's; the
// fore colour stays at that. The pen width is 1 afterwards.
// The phase-sequence line (firmware 2.3 on) is left out when the record has
// no settings report; a setting the report lacks prints 0.
// Reads NotesColumnX and the visible window (PlotStartSample, PlotEndSample);
// throws common::RuntimeException (error 9), with nothing printed, when that
// window lies outside SampleTimeAxis.
void drawTextColumn(common::DrawingSurface& P, const record::RecordState& record,
                    DisplayState& display, bool secondaryFileOpen);

// The value a scale line shows for MaxVoltageValue or MaxCurrentValue,
// Int(100 x maxValue / 1.075) / 100. Those hold a float peak x 1.075 (/ 1000
// for kV and kA), so this is that peak cut down to hundredths, worked out in
// single precision: a peak of whole hundredths (1240 V as 1.333 kV, 0.29 V)
// is not cut to the hundredth below by the double's rounding. A float, to be
// written as one (12.46, not 12.4600000381470).
float scaleReadout(double maxValue);

} // namespace quelvor::display
