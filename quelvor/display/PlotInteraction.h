#pragma once
// How the plot answers the user: the mouse's three tasks (Delta: the two
// selection bars; Fault: the fault point; Marker: numbered notes), the bar
// read-outs, the cursor that rides on one analog plot, the pointer read-out,
// and the keys. Pure rules on the display state and the two plot pictures;
// the main window routes its events here and shows what the host interface
// is given. Nothing here replots except the removal of a marker note: moves,
// drags, cursor steps and new notes draw straight onto the pictures.
//
// Pointer positions are in the pictures' user units: x on the time axis (ms
// of SampleTimeAxis), y in the picture's own units.

#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/display/AnalysisWindows.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/display/PlotHost.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/record/RecordState.h"

#include "common/DialogService.h"

#include <functional>
#include <optional>
#include <string>

namespace quelvor::display {

// What the rules ask of the main window besides what a plot pass asks
// (the popup tip, AVScroll's value, the Plot button).
class InteractionHost : public PlotHost
{
public:
    // The cursor frame's boxes: Text1 (value) and Text2 (time).
    virtual std::string cursorValueText() const = 0;
    virtual std::string cursorTimeText() const = 0;
    virtual void setCursorValueText(const std::string& text) = 0;
    virtual void setCursorTimeText(const std::string& text) = 0;
    // The cursor frame's caption.
    virtual void setCursorCaption(const std::string& text) = 0;
    // LabelX, LabelD.
    virtual void setBarTimes(const std::string& times, const std::string& difference) = 0;
    // txtSample.
    virtual void setBarSamples(const std::string& samples) = 0;
    // A press on the plot hides the digital selection and analog setup windows.
    virtual void hideSetupWindows() = 0;
    // AVScroll: the analog picture's scroll bar; setting the value scrolls
    // (and replots) when it changes.
    virtual int analogScrollMinimum() const = 0;
    virtual int analogScrollMaximum() const = 0;
    virtual void setAnalogScrollValue(int value) = 0;
    // The impedance plot command (the Ohm button).
    virtual void cmdPlotImpedance_Click() = 0;
};

// The active record (the session's), whose time zero times the bars: 0 the
// reference, 1 the secondary; asked at each use.
using ActiveRecord = std::function<int()>;

// Placing a marker note: the press's x and y and the cursor boxes' texts.
using MarkerPlacer =
    std::function<void(double x, double y, const std::string& text1, const std::string& text2)>;

class PlotInteraction
{
public:
    // Keys as the platform numbers them.
    static constexpr int kSpace = 32, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

    PlotInteraction(const record::RecordState& record, DisplayState& display,
                    const AnalogSetupChoices& setup, const PlotOptions& options,
                    PlotOverlays& overlays, InteractionHost& host, common::DialogService& dialogs,
                    ActiveRecord activeRecord);

    // The analysis windows the mouse reaches; set before the first event.
    void setAnalysisWindows(AnalysisWindows& analysis) { analysis_ = &analysis; }
    void setMarkerPlacer(MarkerPlacer placer) { placeMarker_ = std::move(placer); }

    // Tasks.
    void OptionDelta_Click();
    void OptionZFault_Click();
    void OptionMarker_Click();

    // The mouse on PicturePlot(index); button: 1 left, 2 right (both may be set).
    void PicturePlot_MouseDown(int index, int button, int shift, double x, double y);
    void PicturePlot_MouseMove(int index, int button, int shift, double x, double y);
    void PicturePlot_MouseUp(int index, int button, int shift, double x, double y);
    // The click that precedes every double-click makes the analog picture active.
    void PicturePlot_Click();
    void PicturePlot_DblClick();
    void PicturePlot_KeyDown(int keyCode);

    // Before the harmonic window opens: with no left bar, the left bar goes
    // to the first sample on show, with its time and read-outs.
    void placeLeftBarForHarmonics();
    // Edit > Remove Vertical Bars: both bars erased, the sample read-out updated.
    void mnuRemoveVBars_Click();
    // Edit > Delete Markers: the bars and all notes removed, then a replot.
    void mnuDeleteMarkers_Click();
    // Space: the last note removed, then a replot.
    void removeLastMarker();
    // Analog > Menu: the cursor removed (the window then shows the setup window).
    void removeCursor();
    // The records on show change (an open, Close Secondary): the cursor goes
    // as removeCursor() takes it, and its read-outs, which told its values,
    // with it; they follow the pointer again.
    void forgetCursor();

    // Cursor.
    int Find_Cursor_Plot();
    void Show_Cursor_Values();
    void Move_Cursor_Down_One_Plot();
    void Move_Cursor_Up_One_Plot();

    // The three bar read-outs.
    void showBarReadouts();
    void showBarSamples();

    // The sample drawn under the pointer at x, and x as the time from the
    // current time zero; nothing when x lies beyond any sample index.
    struct PointerSample
    {
        int sample = 0;
        double time = 0;
    };
    std::optional<PointerSample> pointerSample(double x) const;

    // The unit shown after a value of channel c: its unit, with the record's
    // kilo choice ("kA" for amperes in a kA record).

private:
    bool delta() const { return display_.TaskDeltaMode != 0; }
    bool fault() const { return display_.TaskFaultMode != 0; }
    bool marker() const { return display_.TaskMarkerMode != 0; }
    void setTask(int16_t deltaMode, int16_t faultMode, int16_t markerMode);
    int withinRecord(int sample) const;
    // Moves a bar and, when it moved, takes its time from its sample.
    void moveBar(Bar bar, int sample);
    void leftBarAndHarmonicWindow(int sample);
    void chooseFaultPoint(int sample);
    void showPointerValues(int index, double time, double y);
    void cursorStep(int delta);
    int shownPlotCount() const;

    const record::RecordState& record_;
    DisplayState& display_;
    const AnalogSetupChoices& setup_;
    const PlotOptions& options_;
    PlotOverlays& overlays_;
    InteractionHost& host_;
    AnalysisWindows* analysis_ = nullptr;
    common::DialogService& dialogs_;
    ActiveRecord activeRecord_;
    MarkerPlacer placeMarker_;
};

} // namespace quelvor::display
