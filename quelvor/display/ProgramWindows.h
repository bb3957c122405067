#pragma once
// What the main window's buttons and menus start that other parts of the
// program provide. ProgramWindows: the phasor vector, harmonic, impedance
// and relay target windows and the two test plots, which the analysis
// windows provide. OutputCommands: the print window and the exports. Each
// operation answers whether it is available; the main window says so when
// it is not.

namespace quelvor::display {

class ProgramWindows
{
public:
    virtual ~ProgramWindows() = default;

    // VectorForm, modeless, owned by the main window.
    virtual bool showVectorForm() = 0;
    // formHarmonic, loaded then shown modeless (brought to the front when
    // already open).
    virtual bool showHarmonicForm() = 0;
    // formImpedance, loaded then shown modeless.
    virtual bool showImpedanceForm() = 0;
    // formRelayTargetData, modeless; unloaded when no open record carries
    // relay targets.
    virtual bool showRelayTargetData() = 0;
    virtual void unloadRelayTargetData() = 0;
    // The File menu's hidden test windows: an empty time plot and
    // synthetic impedance curves.
    virtual bool showFrequencyTestPlot() = 0;
    virtual bool showImpedanceTestPlot() = 0;
};

// A version with none of them.
class PendingProgramWindows : public ProgramWindows
{
public:
    bool showVectorForm() override { return false; }
    bool showHarmonicForm() override { return false; }
    bool showImpedanceForm() override { return false; }
    bool showRelayTargetData() override { return false; }
    void unloadRelayTargetData() override {}
    bool showFrequencyTestPlot() override { return false; }
    bool showImpedanceTestPlot() override { return false; }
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
    virtual bool showPrintWindow() = 0;
    // The File menu's exports, each with its own dialogs.
    virtual bool saveComtrade(ComtradeFormat format) = 0;
    virtual bool saveText() = 0;
    virtual bool saveOsc() = 0;
    virtual bool saveKrv() = 0;
};

// A version with none of them.
class PendingOutputCommands : public OutputCommands
{
public:
    bool showPrintWindow() override { return false; }
    bool saveComtrade(ComtradeFormat) override { return false; }
    bool saveText() override { return false; }
    bool saveOsc() override { return false; }
    bool saveKrv() override { return false; }
};

} // namespace quelvor::display
