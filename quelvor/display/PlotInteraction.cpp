/*
 * Turns mouse, key and menu events into changes of the shared display state and calls on the
 * overlays, the host and the analysis windows. A press in the Delta or Fault task becomes a sample
 * through pointerSample(); in Delta it also starts a drag, which moves carry on and the release
 * ends. A double-click sets the cursor on the row and sample that the press stored, and the up and
 * down keys change that stored position and run the double-click again. While CursorTrace is -1
 * there is no cursor, and the read-outs follow the pointer instead.
 */
#include "quelvor/display/PlotInteraction.h"

#include "quelvor/display/ChannelRows.h"

#include "quelvor/display/MarkerNoteOps.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quelvor::display {

namespace {
constexpr int kCursorBoxes = 12; // the cursor reaches the plots of boxes 0 to 11
}

// The references are kept, so their objects must outlive this one. analysis_ stays null until
// setAnalysisWindows() and is used without a check, whereas an empty marker placer is tolerated.
PlotInteraction::PlotInteraction(const record::RecordState& record, DisplayState& display,
                                 const AnalogSetupChoices& setup, const PlotOptions& options,
                                 PlotOverlays& overlays, InteractionHost& host,
                                 common::DialogService& dialogs, ActiveRecord activeRecord)
    : record_(record), display_(display), setup_(setup), options_(options), overlays_(overlays),
      host_(host), dialogs_(dialogs), activeRecord_(std::move(activeRecord))
{
}

// --- Tasks -----------------------------------------------------------------

void PlotInteraction::setTask(int16_t deltaMode, int16_t faultMode, int16_t markerMode)
{
    // The three callers pass a single 1, so choosing a task ends the other two.
    display_.TaskDeltaMode = deltaMode;
    display_.TaskFaultMode = faultMode;
    display_.TaskMarkerMode = markerMode;
}

void PlotInteraction::OptionDelta_Click()
{
    setTask(1, 0, 0);
}

void PlotInteraction::OptionZFault_Click()
{
    setTask(0, 1, 0);
}

void PlotInteraction::OptionMarker_Click()
{
    setTask(0, 0, 1);
}

// --- Pointer -----------------------------------------------------------------

namespace {
// The sample the time axis puts at 0 ms: the time zero of the slot that was
// read last, which need not be the reference's, nor where it was opened.
int16_t timeAxisZeroSample(const record::RecordState& record)
{
    const record::TimeAxis& axis = record.SampleTimeAxis;
    const double step = static_cast<double>(record.SamplePeriod) * 1000.0;
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones, before the division below.
    if (axis.size() < 2 || !(step > 0))
        return record.DefaultTimeZeroSample;
    // Entry 1 of the axis lies (1 - zero) steps from 0 ms. With a step of 1 ms and axis[1] = -99,
    // the zero is sample 100. Rounding takes out the error of the single-precision times.
    const double zero = std::nearbyint(1.0 - static_cast<double>(axis[1]) / step);
    // Keeps the cast below within int16_t; the negated form also catches NaN.
    if (!(std::fabs(zero) <= std::numeric_limits<int16_t>::max()))
        return record.DefaultTimeZeroSample;
    return static_cast<int16_t>(zero);
}
} // namespace

std::optional<PlotInteraction::PointerSample> PlotInteraction::pointerSample(double x) const
{
    try {
        double time = x;
        // x is a time on the axis, built on the time zero of the record read
        // last; a new fault location moves the reference's time zero.
        const int16_t axisZero = timeAxisZeroSample(record_);
        // Adding the axis zero's time, counted from the current time zero, moves x onto the
        // current scale: if that sample lies at -20 ms, an x of 30 becomes 10.
        if (record_.OscFile[0].TimeZeroSample != axisZero)
            time += record::Sample_Index_To_Time(record_, activeRecord_(), axisZero);
        return PointerSample{record::Time_To_Sample_Index(record_, static_cast<float>(time)), time};
    } catch (const common::RuntimeException&) {
        // The callers take this as a pointer that is on no sample and leave bars and cursor alone.
        return std::nullopt;
    }
}

int PlotInteraction::withinRecord(int sample) const
{
    // The inner max keeps the upper bound from falling below 1 in an empty record, which
    // std::clamp does not allow; the result is then 1.
    return std::clamp(sample, 1, std::max(1, record_.SampleCount));
}

// --- Bars --------------------------------------------------------------------

void PlotInteraction::moveBar(Bar bar, int sample)
{
    // A bar that cannot go there stays, and so does its time: the read-outs
    // never show a bar that is not on the plot.
    if (!overlays_.Move_Vertical_Line(bar, sample))
        return;
    // Reached only after a successful move, and stamps just the bar that moved, with the record
    // that is active now.
    const float time = record::Sample_Index_To_Time(record_, activeRecord_(), sample);
    (bar == Bar::Left ? display_.SelectionBar1Time : display_.SelectionBar2Time) = time;
}

void PlotInteraction::placeLeftBarForHarmonics()
{
    // Sample 0 stands for a bar that is not set; a bar already placed is left where it is.
    if (display_.SelectionBar1Sample != 0)
        return;
    // Sample 1 scrolled out of view would leave the bar at 0, which the
    // harmonic window would read as a sample.
    moveBar(Bar::Left, std::max(1, display_.PlotStartSample));
    showBarReadouts();
}

void PlotInteraction::leftBarAndHarmonicWindow(int sample)
{
    moveBar(Bar::Left, sample);
    // The window counts both end samples, hence the -1: a left bar at 100 and a length of 20 put
    // the right bar at 119.
    if (analysis_->HarmonicWindowOpen() && analysis_->harmonicWindowFollowsBars())
        moveBar(Bar::Right, sample + analysis_->WindowLength() - 1);
}

void PlotInteraction::showBarReadouts()
{
    const std::string times = common::formatNumber(display_.SelectionBar1Time, "###0.0") + "/" +
                              common::formatNumber(display_.SelectionBar2Time, "###0.0");
    // The bars may stand in either order, so the distance is taken without sign: 12.5 and -4.0
    // give 16.5.
    const std::string difference =
        common::formatNumber(std::fabs(display_.SelectionBar2Time - display_.SelectionBar1Time),
                             "###0.0") +
        " ms.";
    host_.setBarTimes(times, difference);
    showBarSamples();
}

void PlotInteraction::showBarSamples()
{
    host_.setBarSamples(std::to_string(display_.SelectionBar1Sample) + " / " +
                        std::to_string(display_.SelectionBar2Sample));
}

void PlotInteraction::mnuRemoveVBars_Click()
{
    // Must come before the read-out, which takes the bar samples from the display state.
    overlays_.Turn_Vertical_Lines_Off();
    showBarSamples();
}

void PlotInteraction::chooseFaultPoint(int sample)
{
    // A press right of the record's end is its last sample: the calculation
    // reads the samples up to the fault point, which needs a cycle before it.
    sample = withinRecord(sample);
    // With 20 samples per cycle, sample 20 is the first one accepted: it has the 19 samples before
    // it that the message speaks of.
    if (sample < record_.SamplesPerCycle) {
        dialogs_.message("Sample location to low for Fault calculation.  There must be 19 "
                         "samples before the selection point to do the calculation.",
                         common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    display_.FaultSample = sample;
    analysis_->showFaultForm();
}

// --- Mouse ---------------------------------------------------------------------

void PlotInteraction::PicturePlot_MouseDown(int index, int button, int, double x, double y)
{
    host_.hideSetupWindows();
    // The marker task ends here, before any sample is looked up: the placer gets the raw position
    // and the texts now in the cursor boxes. Only a left press on the analog picture places a
    // note, and the test of placeMarker_ avoids calling an empty function.
    if (marker()) {
        if (index == 0 && (button & 1) && placeMarker_)
            placeMarker_(x, y, host_.cursorValueText(), host_.cursorTimeText());
        return;
    }
    const auto pointer = pointerSample(x);
    if (!pointer)
        return;
    const int s = pointer->sample;
    if (delta() || fault()) {
        // PickedSample is held inside the record, while CursorSample keeps the raw sample;
        // Show_Cursor_Values() does its own range checks.
        display_.PickedSample = withinRecord(s);
        display_.CursorSample = s;
        // Kept for Find_Cursor_Plot(), which finds the row from it now or at a later double-click.
        display_.CursorPlotY = y;
        // Only the Delta task drags; in the Fault task the bars move on the press alone.
        if (delta())
            display_.BarDragActive = true;
        // The buttons are separate bits. With both down, the right bar is moved last to the
        // pressed sample, even if the harmonic window has just placed it elsewhere.
        if (button & 1) {
            leftBarAndHarmonicWindow(s);
            if (analysis_->HarmonicWindowOpen() && analysis_->harmonicSignalClickOnPlot())
                analysis_->setSelectedPlotIndex(Find_Cursor_Plot());
        }
        if (button & 2)
            moveBar(Bar::Right, s);
        showBarReadouts();
        if (display_.CursorTrace != -1)
            Show_Cursor_Values();
        if (delta() && analysis_->ImpedanceMode())
            host_.cmdPlotImpedance_Click();
    }
    if (fault() && (button & 1))
        chooseFaultPoint(s);
}

void PlotInteraction::PicturePlot_MouseMove(int index, int button, int, double x, double y)
{
    host_.Hide_Popup_Tip();
    const auto pointer = pointerSample(x);
    // Outside the samples on show the boxes are emptied and the drag is skipped, so a dragged bar
    // stays at its last place in view.
    if (!pointer || pointer->sample < display_.PlotStartSample ||
        pointer->sample > display_.PlotEndSample) {
        host_.setCursorValueText({});
        host_.setCursorTimeText({});
        return;
    }
    const int s = pointer->sample;
    if (display_.BarDragActive) {
        if (button & 1)
            leftBarAndHarmonicWindow(s);
        if (button & 2)
            moveBar(Bar::Right, s);
        showBarReadouts();
        // An existing cursor goes along with the drag, and the boxes show its trace rather than
        // the value under the pointer.
        if (display_.CursorTrace != -1) {
            display_.CursorSample = s;
            Show_Cursor_Values();
        }
    }
    if (display_.CursorTrace == -1)
        showPointerValues(index, pointer->time, y);
}

void PlotInteraction::showPointerValues(int index, double time, double y)
{
    if (index == 1) {
        host_.setCursorValueText({});
        return;
    }
    host_.setCursorTimeText(common::signPositionText(common::cutDown(time, 1)) + " ms.");
    if (!setup_.Option1)
        return;
    const double h = display_.AnalogPlotHeight;
    // k counts the ticked boxes and so is the row on the picture: with boxes 0, 2 and 5 ticked,
    // box 2 is row 1. AnalogPlotList is indexed by this row, not by the box.
    int k = 0;
    for (int i = 0; i < kCursorBoxes; ++i) {
        if (!setup_.ticked(i))
            continue;
        if (k * h < y && y < (k + 1) * h &&
            static_cast<size_t>(k) < record_.AnalogPlotList.size()) {
            // The value on the row's ruler: its reference's channel, or the
            // secondary's where the reference has none there.
            const int c = record_.AnalogPlotList[static_cast<size_t>(k)];
            const bool current = analogRowIsCurrent(record_, c);
            const double g = current ? display_.CurrentGain : display_.VoltageGain;
            if (g != 0) {
                // Undoes the plot's scaling from the row's centre line, with y growing downwards.
                // For k = 1, h = 1000 and g = 7, y = 1200 gives 42.85 and y = 1800 gives -42.86,
                // as floor rounds towards minus infinity.
                const double v = std::floor(100 * ((k + 0.5) * h - y) / g) / 100;
                host_.setCursorValueText(
                    common::signPositionText(v) +
                    record::plotChannelUnit(record_, analogRowOwner(record_, c), c));
            }
        }
        ++k;
    }
    // The loop runs on after a hit, so k is now the number of rows and k * h the lower edge of the
    // last one.
    if (y > k * h)
        host_.setCursorValueText({});
}

void PlotInteraction::PicturePlot_MouseUp(int, int, int, double x, double)
{
    if (delta() || fault()) {
        if (const auto pointer = pointerSample(x))
            display_.PickedSample = withinRecord(pointer->sample);
        // The harmonic window is brought up to date on release, not at each step of the drag.
        if (analysis_->HarmonicWindowOpen())
            analysis_->UpdateWindow();
    }
    // Done whatever the task is, so that no later move goes on dragging.
    display_.BarDragActive = false;
}

void PlotInteraction::PicturePlot_Click()
{
    display_.ActivePlotPicture = 0;
}

// --- Cursor --------------------------------------------------------------------

int PlotInteraction::Find_Cursor_Plot()
{
    // Returns the row under CursorPlotY and, as a side effect, stores that row's channel in
    // CursorTrace. A position on a row's edge or below the last row gives 0 and leaves CursorTrace
    // alone, so a caller learns of a miss from CursorTrace, not from the result.
    const double h = display_.AnalogPlotHeight;
    int k = 0;
    for (int i = 0; i < kCursorBoxes; ++i) {
        if (!setup_.ticked(i))
            continue;
        if (k * h < display_.CursorPlotY && display_.CursorPlotY < (k + 1) * h) {
            if (static_cast<size_t>(k) < record_.AnalogPlotList.size())
                display_.CursorTrace = record_.AnalogPlotList[static_cast<size_t>(k)];
            return k;
        }
        ++k;
    }
    return 0;
}

void PlotInteraction::Show_Cursor_Values()
{
    const int s = display_.CursorSample;
    if (s < display_.PlotStartSample || s > display_.PlotEndSample) {
        host_.setCursorValueText({});
        host_.setCursorTimeText({});
        return;
    }
    const int c = display_.CursorTrace;
    // The row's own record: the reference where it has the channel, else
    // the secondary, whose channel alone stands there.
    const int owner = c >= 0 ? analogRowOwner(record_, c) : 0;
    const auto& samples = record_.OscFile[static_cast<size_t>(owner)].AnalogSamples;
    // Past the record's own last sample it has no value to show.
    if (c >= 0 && c < samples.rows() && s >= 0 && s <= record::lastSampleOfSlot(record_, owner) &&
        recordHasChannel(record_, owner, c)) {
        const float v = common::cutDown(samples.at(c, s), 2);
        host_.setCursorValueText(common::shortestText(v) + " " +
                                 record::shownChannelUnit(record_, owner, c));
    } else {
        host_.setCursorValueText({});
    }
    // Checked apart from the value: the time still shows where the trace's own record has already
    // ended.
    if (s >= 0 && static_cast<size_t>(s) < record_.SampleTimeAxis.size())
        host_.setCursorTimeText(common::shortestText(common::cutDown(
                                    record_.SampleTimeAxis[static_cast<size_t>(s)], 2)) +
                                " ms.");
    else
        host_.setCursorTimeText({});
}

void PlotInteraction::PicturePlot_DblClick()
{
    // The up and down keys come through here too, so they also need the analog picture to be the
    // active one.
    if (display_.ActivePlotPicture != 0)
        return;
    // No cursor yet: the plot under the press that began the double-click
    // takes it (nothing else gives the first cursor its plot).
    if (display_.CursorTrace == -1) {
        Find_Cursor_Plot();
        // The press hit no row, so there is still no plot to put a cursor on.
        if (display_.CursorTrace == -1)
            return;
    }
    display_.CursorFrameColor = common::Color::fromBgr(0xFF0000);
    // The old frame is erased while CursorPlotPosition still holds its row; the next line
    // overwrites it.
    overlays_.eraseCursorFrame();
    display_.CursorPlotPosition = static_cast<int16_t>(Find_Cursor_Plot());
    overlays_.Draw_Cursor_Frame(display_.CursorPlotPosition, display_.CursorFrameColor);
    // Read only now, because the second Find_Cursor_Plot() may have changed the trace to the one
    // in the new row.
    const auto c = static_cast<size_t>(display_.CursorTrace);
    // A blank between the word and the channel's name: a COMTRADE name
    // ("IN") would otherwise run into it ("CURSORIN"). The cursor reads the
    // samples of the row's own record (the reference's where it has the
    // channel): its name.
    const int owner = analogRowOwner(record_, static_cast<int>(c));
    const auto& names = record::channelsOf(record_, owner).AnalogChannelNames;
    host_.setCursorCaption(
        "CURSOR " + (c < names.size() && recordHasChannel(record_, owner, static_cast<int>(c))
                         ? names[c]
                         : std::string()));
    Show_Cursor_Values();
}

int PlotInteraction::shownPlotCount() const
{
    int n = 0;
    for (int i = 0; i < kCursorBoxes; ++i)
        n += setup_.ticked(i) ? 1 : 0;
    return n;
}

void PlotInteraction::Move_Cursor_Down_One_Plot()
{
    const double h = display_.AnalogPlotHeight;
    int k = 0;
    for (int i = 0; i < kCursorBoxes; ++i) {
        if (!setup_.ticked(i))
            continue;
        // Counts the rows down to the one after the cursor's. With boxes 0, 2 and 5 ticked and the
        // cursor on 2, k ends at 3; on the last row there is no next one and k is the row count.
        ++k;
        if (i > display_.CursorTrace)
            break;
    }
    display_.CursorPlotY += h;
    // Past the last row the cursor wraps to the middle of the first: with three rows of 1000, 2500
    // + 1000 exceeds 3000 and becomes 500.
    if (display_.CursorPlotY > k * h) {
        if (options_.mnuShowDigitalPlots)
            host_.setAnalogScrollValue(0);
        display_.CursorPlotY = h / 2;
    }
    // Runs the double-click on the changed CursorPlotY, which moves the frame, the caption and the
    // read-outs.
    PicturePlot_DblClick();
    if (!options_.mnuShowDigitalPlots)
        return;
    // Only part of the plots is in view: scroll the cursor's plot into it.
    if (display_.CursorPlotY < h)
        host_.setAnalogScrollValue(host_.analogScrollMinimum());
    else if (k * h > overlays_.picture(0).scaleHeight()) {
        const int next = host_.analogScrollValue() + static_cast<int>(h);
        host_.setAnalogScrollValue(
            next < host_.analogScrollMaximum() ? next : host_.analogScrollMaximum());
    }
}

void PlotInteraction::Move_Cursor_Up_One_Plot()
{
    const double h = display_.AnalogPlotHeight;
    const int n = shownPlotCount();
    // Rows above the cursor, counted before the double-click changes CursorTrace; afterwards the
    // old row could not be told.
    int a = 0;
    for (int i = 0; i < kCursorBoxes; ++i)
        if (setup_.ticked(i) && i < display_.CursorTrace)
            ++a;
    display_.CursorPlotY -= h;
    if (display_.CursorPlotY < 0) {
        if (options_.mnuShowDigitalPlots)
            host_.setAnalogScrollValue(host_.analogScrollMaximum());
        // The middle of the last row: 2500 for three rows of 1000.
        display_.CursorPlotY = n * h - h / 2;
    }
    PicturePlot_DblClick();
    if (!options_.mnuShowDigitalPlots)
        return;
    // The cursor was on the top row and has wrapped to the bottom one, so the view goes to its
    // end.
    if (a == 0)
        host_.setAnalogScrollValue(host_.analogScrollMaximum());
    else if ((a - 1) * h < overlays_.picture(0).scaleTop()) {
        const int previous = host_.analogScrollValue() - static_cast<int>(h);
        host_.setAnalogScrollValue(
            previous > host_.analogScrollMinimum() ? previous : host_.analogScrollMinimum());
    }
}

void PlotInteraction::cursorStep(int delta)
{
    // Has no range check of its own: the key handler calls it only while the step stays between
    // PlotStartSample and PlotEndSample. The left bar goes along, but a right bar tied to the
    // harmonic window does not.
    display_.CursorSample += delta;
    moveBar(Bar::Left, display_.CursorSample);
    Show_Cursor_Values();
    showBarReadouts();
}

void PlotInteraction::removeCursor()
{
    if (display_.CursorTrace == -1)
        return;
    // Ends the cursor state, so pointer moves fill the boxes again; their present texts stay until
    // then.
    display_.CursorTrace = -1;
    overlays_.eraseCursorFrame();
    host_.setCursorCaption("CURSOR");
}

void PlotInteraction::forgetCursor()
{
    // removeCursor() returns early without a cursor, so the boxes are emptied here in either case.
    removeCursor();
    host_.setCursorValueText({});
    host_.setCursorTimeText({});
}

// --- Keys --------------------------------------------------------------------------

void PlotInteraction::PicturePlot_KeyDown(int keyCode)
{
    // Stands before the cursor test because notes can be removed without a cursor; the keys below
    // need one.
    if (keyCode == kSpace && display_.Markers.MarkerCount > 0)
        removeLastMarker();
    if (display_.CursorTrace == -1)
        return;
    switch (keyCode) {
    case kEscape:
        removeCursor();
        break;
    case kDown:
        Move_Cursor_Down_One_Plot();
        break;
    case kUp:
        Move_Cursor_Up_One_Plot();
        break;
    case kLeft:
        if (display_.CursorSample > display_.PlotStartSample)
            cursorStep(-1);
        break;
    case kRight:
        if (display_.CursorSample < display_.PlotEndSample)
            cursorStep(1);
        break;
    default:
        break;
    }
}

// --- Marker notes ------------------------------------------------------------------

void PlotInteraction::removeLastMarker()
{
    // Replots only if a note was really removed.
    if (removeLastMarkerNote(display_))
        host_.CommandPlot_Click();
}

void PlotInteraction::mnuDeleteMarkers_Click()
{
    mnuRemoveVBars_Click();
    deleteAllMarkerNotes(display_);
    // The replot comes last so that it draws the state without bars and notes.
    host_.CommandPlot_Click();
}

} // namespace quelvor::display
