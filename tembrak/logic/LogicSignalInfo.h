#pragma once
// One entry of the signal table: a plain signal's label, the category whose
// window offers it and whether its button is shown and can be pressed.

#include <cstdint>
#include <string>

namespace tembrak::logic {

struct LogicSignalInfo
{
    int16_t Category = 0; // Number of a LogicCategory; -1 in no category
    int32_t Code = 0;     // -1 only in the end entry
    std::string Label;
    std::string ButtonCaption;
    int16_t Enabled = 0; // -1 True, 0 False
    int16_t Visible = 0;

    bool operator==(const LogicSignalInfo&) const = default;
};

} // namespace tembrak::logic
