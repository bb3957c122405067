#pragma once
// The ten KRV720 settings versions. A version is a single-precision float
// (1.1f ... 2.31f) compared exactly; tables indexed by version use 0-9.

#include "common/DialogService.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dandrix::model {

inline constexpr std::array<float, 10> kSettingsVersions = {1.1f,  1.2f,  1.24f, 1.25f, 1.26f,
                                                            1.27f, 1.28f, 1.29f, 2.3f,  2.31f};
inline constexpr float kNewestSettingsVersion = 2.31f;

// 0-9, or -1 for a value that is none of the ten.
int16_t Settings_Version_To_Index(float version);

// The version of an index 0-9. Any other index is told in the "Error" box
// and gives the newest version.
float Settings_Version_From_Index(int16_t index, common::DialogService& dialogs);

// "1.10", "2.31": the version with two decimals.
std::string settingsVersionText(float version);

// Whether a setting with this ten-character version mask is present in files
// of the version index (0-9). nullopt when the mask has no character there.
std::optional<bool> versionMaskHas(std::string_view mask, int16_t versionIndex);

} // namespace dandrix::model
