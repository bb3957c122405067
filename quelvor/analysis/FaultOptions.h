#pragma once
// What the fault calculation window's controls choose, and the few choices of
// other windows that the summary report follows, as one value: the window
// fills it from its controls, the impedance plane and tests build their own.
// Check-box fields hold the box's value (0 clear, 1 ticked, 2 greyed), because
// some rules ask for exactly 1 and others for any tick.

#include <cstdint>
#include <string>

namespace quelvor::analysis {

struct FaultOptions
{
    // "Compute Data Source": none, one or the other may be selected.
    bool optOsc1Data = false; // "File 1"
    bool optOsc2Data = false; // "File 2 "
    bool optDualData = false; // "Both Files"

    // "Compute Options" and "Prefault Load Effect".
    int16_t cbxUseRelayPhasors = 1;  // "Use Relay's Phasor Values"
    int16_t cbxPhasorCorrection = 0; // "Use Phasor Correction"
    int16_t cbxSkewCorrection = 0;   // "Use Skew Correction"
    int16_t CheckPFL = 1;            // "Prefault Load Effect"

    // Units of the line parameters: "mi." (OptionMi) or "km".
    bool OptionMi = true;
    // "Display Fault Location as"; the one-ended distance is always in units
    // of line length, these serve the two-ended location.
    int16_t cbxPercentOfLineLength = 1;
    int16_t cbxBasedOnLineLength = 0;
    std::string txtLineLength = "100";
    // The caption written after the distance (" mi." or " km").
    std::string lblLineLengthUnits = " mi.";

    // The option frames are shown: the summary stands right of them.
    bool ControlsShown = true;

    // Of other windows: the analog set-up's time scale is "Cycles"
    // (CycOption), its box of channel 3, the "Ip" channel (AnalogCheckBox(3)),
    // the main window's "Display Secondary Oscillographic Data" check mark,
    // and whether a notes file was read for the record.
    bool CycOption = true;
    int16_t AnalogCheckBox3 = 0;
    bool mnuDisplayOsc2 = false;
    bool NotesLoaded = false;
};

} // namespace quelvor::analysis
