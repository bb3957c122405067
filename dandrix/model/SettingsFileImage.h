#pragma once
// The binary settings file of a slot mirrored as typed fields. The prefix and
// the group images are here; the header and the settings' own file fields
// come with the binary settings file.

#include "common/PlcGroupRecord.h"

#include <array>
#include <cstdint>
#include <string>

namespace dandrix::model {

struct SettingsFilePrefix
{
    int16_t currentType = 5;   // 1 or 5 (A)
    int16_t frequency = 60;    // 50 or 60 (Hz)
    std::string catalogNumber; // 20 characters, blank padded
    std::string modelCode;     // 20 characters, blank padded
};

struct SettingsGroupImage
{
    std::array<int32_t, 33> outputMap{};
    std::array<int16_t, 17> inputMap{};
    int16_t inputInverter = 0; // host order
    int16_t plcValid = 0;
    common::PlcGroupRecord logic;
};

struct SettingsFileImage
{
    SettingsFilePrefix prefix;
    std::array<SettingsGroupImage, 9> groups{}; // 1-8; 0 unused
};

} // namespace dandrix::model
