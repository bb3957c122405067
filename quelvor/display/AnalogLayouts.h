#pragma once
// The three analog figure layouts of the plot as plans: which figures, where,
// with which gains, traces, labels and label colours.
//
//   Standard   (Option1): one figure per ticked box 0 to 19, showing the
//              channels of AnalogPlotList in order;
//   Volts/Amps (Option2): a voltage figure and a current figure;
//   Phase      (Option3): one figure per phase group A, B, C, N.
//
// Values the plan does not change (the Standard layout without figures, the
// Phase layout without a ticked group) are taken over from `previous`.

#include "quelvor/display/AnalogLayoutPlan.h"
#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/record/RecordState.h"

namespace quelvor::display {

// The inputs every layout reads besides the setup choices and the record.
struct LayoutFrame
{
    double tStart = 0;        // time of the first visible sample (ms)
    double tEnd = 0;          // time of the last visible sample (ms)
    double pictureHeight = 0; // logical height of the analog picture
    bool analogPass = true;   // the Standard layout draws figures only then
};

// Standard layout: figures of 0.99 x AnalogCanvasHeight / AnalogPlotCount,
// labels two fifths down each figure, the text column 1.6 % of the span
// right of tEnd, digital rows 90 units apart.
AnalogLayoutPlan planStandardLayout(const DisplayState& previous, const record::RecordState& record,
                                    const AnalogSetupChoices& setup, const LayoutFrame& frame);

// Volts/Amps layout: two figures of (H - H/40 x DigitalTraceCount - 1000) / 2
// with H the picture's height; labels H/40 apart from each figure's top.
// No figure is planned when that height is not positive.
AnalogLayoutPlan planVoltsAmpsLayout(const DisplayState& previous,
                                     const record::RecordState& record,
                                     const AnalogSetupChoices& setup, const LayoutFrame& frame);

// Phase layout: one figure per group with a ticked box, every ruler with
// VoltageGain; the text column at tEnd. With no ticked group, or a figure
// height that is not positive, no figure is planned.
AnalogLayoutPlan planPhaseLayout(const DisplayState& previous, const record::RecordState& record,
                                 const AnalogSetupChoices& setup, const LayoutFrame& frame);

} // namespace quelvor::display
