#pragma once
// What Quelvor32's other windows may ask of the main window: its plot, its
// selection bars and read-outs, its busy pointer, its notes window and the
// enabled state of its commands. Everything else they share is the
// session's.

#include "quelvor/display/PlotCommands.h"
#include "quelvor/display/PlotOverlays.h"
#include "quelvor/record/BusyHost.h"

#include <string>

namespace quelvor::session {

// The analysis commands whose items and buttons the analysis windows take
// while they are open.
enum class AnalysisCommand {
    AnalyzeImpedance, // Analog > Analyze Impedance
    PlotImpedance,    // the Ohm button
    Harmonics,        // the H button
};

// The Plot button and the From/To readouts (PlotCommands), the hourglass
// over the main window (BusyHost), and:
class MainWindowCommands : public virtual quelvor::display::PlotCommands,
                           public virtual quelvor::record::BusyHost
{
public:
    // Re-splits the plot area between the analog and digital pictures.
    virtual void Setup_Display() = 0;
    // After Initialize: the whole record is the window, so the zoom buttons
    // and the scroll bar start again.
    virtual void showWholeRecordWindow() = 0;
    // Erases both selection bars and sets their samples to 0.
    virtual void Turn_Vertical_Lines_Off() = 0;
    // Moves a selection bar to sample; one outside the visible window stays.
    virtual void Move_Vertical_Line(quelvor::display::Bar bar, int sample) = 0;
    // The lines drawn over the pictures (bars, cursor frame).
    virtual quelvor::display::PlotOverlays& overlays() = 0;

    // Shows the notes window (made on first use) in front.
    virtual void showNotesWindow() = 0;
    // Replaces the notes text of the record on show, as the notes window
    // keeps it.
    virtual void setNotesText(const std::string& text) = 0;

    // Options > "Delete Markers when opening Files".
    virtual bool deleteMarkersWhenOpeningFiles() const = 0;
    // The Fault task's option button can be chosen again.
    virtual void enableFaultTask() = 0;
    // The analysis commands: Analyze Harmonic Content, H and Analyze
    // Impedance back; Analyze Impedance and Ohm back; one of them on or off.
    virtual void EnableAnalyzeHarmonicsMenu() = 0;
    virtual void EnableAnalyzeImpedanceMenu() = 0;
    virtual void enableAnalysisCommand(AnalysisCommand command, bool enabled) = 0;
};

} // namespace quelvor::session
