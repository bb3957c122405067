#pragma once
// The binary settings file of a slot mirrored as typed fields: the prefix,
// the header, one field per value of the system part and of each group part,
// and the groups' maps, input-inverter words and logic records. Numbers of
// the prefix and header are kept in host order; the settings' own fields hold
// their last written file form.

#include "common/PlcGroupRecord.h"

#include <array>
#include <cstdint>
#include <string>

namespace dandrix::model {

struct SettingsFilePrefix
{
    int32_t tag = 0x73687230; // "shr0"
    int16_t versionCode = 0;  // hexadecimal digits = version x 100 (0x0231)
    int32_t lengthField = 8364;
    int16_t currentType = 5;            // 1 or 5 (A)
    int16_t frequency = 60;             // 50 or 60 (Hz)
    std::string catalogNumber;          // 20 characters, blank padded
    std::string modelCode;              // 20 characters, blank padded
    std::array<uint8_t, 74> reserved{}; // written as zeros

    bool operator==(const SettingsFilePrefix&) const = default;
};

struct SettingsFileHeader
{
    int16_t leading = 0;
    std::string tags[3]; // 4 characters each
    int32_t checkValues[2]{};
    std::string names[4];    // 8 characters each, the last built at run time
    std::string spare;       // 4 bytes, kept as read
    std::string versionText; // 4 characters, "2.31"
    std::string spare2;      // 4 bytes, versions 2.30 and later, kept as read
    uint8_t trailer[2] = {0, 165};

    bool operator==(const SettingsFileHeader&) const = default;
};

// One value's field: which member is used follows the value's type keyword.
struct SettingsFileField
{
    int16_t word = 0;
    int32_t bits = 0;
    std::string text;

    bool operator==(const SettingsFileField&) const = default;
};

inline constexpr int kSystemFieldCount = 76;
inline constexpr int kZoneFieldCount = 69;
inline constexpr int kOvercurrentFieldCount = 99;
inline constexpr int kReclosingFieldCount = 84;

struct SettingsGroupImage
{
    std::array<SettingsFileField, kZoneFieldCount> zone{};
    std::array<SettingsFileField, kOvercurrentFieldCount> overcurrent{};
    std::array<SettingsFileField, kReclosingFieldCount> reclosing{};
    std::array<int32_t, 33> outputMap{};
    std::array<int16_t, 17> inputMap{};
    int16_t inputInverter = 0; // host order
    int16_t plcValid = 0;
    common::PlcGroupRecord logic;

    bool operator==(const SettingsGroupImage&) const = default;
};

struct SettingsFileImage
{
    SettingsFilePrefix prefix;
    SettingsFileHeader header;
    std::array<SettingsFileField, kSystemFieldCount> system{};
    std::array<SettingsGroupImage, 9> groups{}; // 1-8; 0 unused

    bool operator==(const SettingsFileImage&) const = default;
};

} // namespace dandrix::model
