/*
 * Converts settings versions to table indexes and back, and reads a setting's version mask by the
 * same index, so the order of kSettingsVersions ties the functions together.
 */
#include "dandrix/model/SettingsVersion.h"

#include "common/NumberFormat.h"

namespace dandrix::model {

int16_t Settings_Version_To_Index(float version)
{
    for (std::size_t i = 0; i < kSettingsVersions.size(); ++i) {
        // Exact comparison: 1.25f gives 3, but a computed value one bit away from it gives -1.
        if (kSettingsVersions[i] == version)
            return static_cast<int16_t>(i);
    }
    return -1;
}

float Settings_Version_From_Index(int16_t index, common::DialogService& dialogs)
{
    if (index >= 0 && index < static_cast<int16_t>(kSettingsVersions.size()))
        return kSettingsVersions[static_cast<std::size_t>(index)];
    // The -1 of Settings_Version_To_Index also ends here, so an unknown version becomes 2.31.
    dialogs.message("The settings version is invalid.  It will be set to settings version " +
                        settingsVersionText(kNewestSettingsVersion) + ".",
                    common::Buttons::Ok, common::Icon::None, "Error");
    return kNewestSettingsVersion;
}

std::string settingsVersionText(float version)
{
    return common::formatNumber(version, "0.00");
}

std::optional<bool> versionMaskHas(std::string_view mask, int16_t versionIndex)
{
    if (versionIndex < 0 || static_cast<std::size_t>(versionIndex) >= mask.size())
        return std::nullopt;
    // With the mask "0111111111", index 0 gives false and index 1 gives true.
    return mask[static_cast<std::size_t>(versionIndex)] != '0';
}

} // namespace dandrix::model
