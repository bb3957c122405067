#pragma once
// What the main window's buttons and menus start that other parts of the
// program provide. ProgramWindows: the phasor vector, harmonic, impedance
// and relay target windows and the two test plots, which the analysis
// windows provide. OutputCommands: the print window and the exports. The
// main window is given both as it is made.

namespace quelvor::display {

class ProgramWindows
{
public:
    virtual ~ProgramWindows() = default;

    // VectorForm, modeless, owned by the main window.
    virtual void showVectorForm() = 0;
    // formHarmonic, loaded then shown modeless (brought to the front when
    // already open).
    virtual void showHarmonicForm() = 0;
    // formImpedance, loaded then shown modeless.
    virtual void showImpedanceForm() = 0;
    // formRelayTargetData, modeless; unloaded when no open record carries
    // relay targets.
    virtual void showRelayTargetData() = 0;
    virtual void unloadRelayTargetData() = 0;
    // The File menu's hidden test windows: an empty time plot and
    // synthetic impedance curves.
    virtual void showFrequencyTestPlot() = 0;
    virtual void showImpedanceTestPlot() = 0;
};

// The export formats of the two COMTRADE submenus.
enum class ComtradeFormat {
    Binary1998 = 0,
    Ascii1998 = 1,
    Binary1991 = 2,
    Ascii1991 = 3,
};

class OutputCommands
{
public:
    virtual ~OutputCommands() = default;

    // Form1, modal; returns when it closes.
    virtual void showPrintWindow() = 0;
    // The File menu's exports, each with its own dialogs.
    virtual void saveComtrade(ComtradeFormat format) = 0;
    virtual void saveText() = 0;
    virtual void saveOsc() = 0;
    virtual void saveKrv() = 0;
};

} // namespace quelvor::display
