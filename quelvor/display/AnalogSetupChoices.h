#pragma once
// The analog display choices that the plot reads from the analog setup window
// (DataForm): its tick boxes and option buttons. The window keeps this value
// in step with its controls; the plot only reads it.

#include <array>
#include <cstdint>

namespace quelvor::display {

struct AnalogSetupChoices
{
    // AnalogCheckBox(i).Value for channel i: 1 ticked, 0 not.
    std::array<int16_t, 23> AnalogCheckBox{};
    // Plot layout: exactly one is set.
    bool Option1 = true;  // "Standard": one figure per ticked channel
    bool Option2 = false; // "Volts/Amps": a voltage and a current figure
    bool Option3 = false; // "Phase": one figure per phase
    // Time scale: exactly one is set.
    bool CycOption = true; // "Cycles"
    bool MSOption = false; // "Milliseconds"

    bool ticked(int channel) const
    {
        return channel >= 0 && channel < static_cast<int>(AnalogCheckBox.size()) &&
               AnalogCheckBox[static_cast<std::size_t>(channel)] != 0;
    }
};

} // namespace quelvor::display
