#pragma once
// What the impedance window keeps for the whole run: its plot's range and
// grid, and the two impedance bars.

#include "quelvor/analysis/ImpedancePlane.h"

#include <cstdint>
#include <optional>

namespace quelvor::analysis {

struct ImpedanceWindowValues
{
    float ImpedancePlotMax = 30.0f;
    float ImpedanceGridSpacing = 2.5f;
    int16_t ImpedancePlotRangeOption = 0;
    std::optional<ImpedancePoint> ImpedanceBar1, ImpedanceBar2;
};

} // namespace quelvor::analysis
