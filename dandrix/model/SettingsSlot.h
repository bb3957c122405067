#pragma once
// One settings file held by Dandrix32: its identity, option flags, settings
// version, file image and parameter table. The index of every setting in the
// table (its index variable) belongs to the slot, so two slots of different
// versions each see their own.

#include "dandrix/model/ParamDef.h"
#include "dandrix/model/Setting.h"
#include "dandrix/model/SettingsFileImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace dandrix::model {

struct SettingsSlot
{
    SettingsSlot() { indices.fill(kSpareIndex); }

    std::string catalogNumber; // "K720" and ten option characters
    std::string modelCode;
    std::array<ParamDef, kTableSize> table{}; // entries 0-380; 380 is the spare entry
    SettingsFileImage image;
    std::string title;
    int16_t valueEntryFlag = 0;
    std::string displayName;
    std::string fullName;
    // Option flags: -1 set, 0 clear; any nonzero value counts as set.
    int16_t modbusPlusFlag = 0;
    int16_t dnpFlag = 0;
    int16_t noNetworkFlag = 0;
    int16_t recloserFlag = 0;
    int16_t breakerProtectionFlag = 0;
    int16_t inputMatrixSize = 0;  // KRV710 only
    int16_t outputMatrixSize = 0; // KRV710 only
    int16_t modifiedFlag = 0;
    int16_t oneAmpFlag = 0; // nonzero: rated 1 A, else 5 A
    int16_t fiftyHzFlag = 0;
    // Blocks of the table, set by the build: each first/last is an entry index.
    int16_t firstGroupSettingIndex = 0;
    int16_t lastProtectionSettingIndex = 0;
    int16_t firstReclosingIndex = 0;
    int16_t lastReclosingIndex = 0;
    int16_t firstOutputSignalIndex = 0;
    int16_t firstInputSignalIndex = 0;
    int16_t slotCount = kSpareIndex; // index of the last defined entry
    int32_t comparisonFlags = 0;
    int16_t versionIndex = 9;
    float version = 2.31f;
    float savedVersion = 0;
    float targetVersion = 2.31f;
    int16_t updateFlag = 0;
    // Index variables: the entry of each setting in the last build of this
    // slot, kSpareIndex when the slot's version lacks it.
    std::array<int16_t, kSettingCount> indices{};

    int16_t indexOf(Setting s) const { return indices[static_cast<std::size_t>(s)]; }
    bool isOneAmp() const { return oneAmpFlag != 0; }
    bool operator==(const SettingsSlot&) const = default;
};

// The slot a file is read into: nothing of the file the slot held (its file
// image, option flags, table and its blocks, a value entry left blocked), so
// that none of it shows in the new file's reports or saves. Kept is what the
// read takes from the command and the user rather than from a file: the names
// the file is opened under, the selected current type (1 A flag) a file's
// prefix is checked against, the settings version and its index (a refused
// header's new file takes its version from them), the open-and-update flag
// and the catalog number and model code asked for an update.
SettingsSlot slotForRead(const SettingsSlot& held);

} // namespace dandrix::model
