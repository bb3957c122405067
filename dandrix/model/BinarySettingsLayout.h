#pragma once
// The values of a KRV720 binary settings file in file order: the system part
// and a group's zone, overcurrent and reclosing parts. A row gives the value's
// name and type keyword, the versions whose files hold it (ten characters,
// "1" where the version of that index has it) and how it reaches the
// parameter table.

#include "dandrix/model/Setting.h"
#include "dandrix/model/SettingsFileImage.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace dandrix::model {

// The versions whose group parts end with the PLC_VALID word and the logic record.
inline constexpr const char* kBefore230 = "1111111100";

enum class RowUse : uint8_t {
    Setting, // the setting's own entry
    Spare,   // a value without a setting: the spare index
    Filler,  // names no setting at all: skipped, written as zeros
};

struct FileRow
{
    const char* name;
    const char* type;
    const char* mask;
    RowUse use;
    Setting setting; // for RowUse::Setting
};

extern const FileRow kSystemRows[kSystemFieldCount];
extern const FileRow kZoneRows[kZoneFieldCount];
extern const FileRow kOvercurrentRows[kOvercurrentFieldCount];
extern const FileRow kReclosingRows[kReclosingFieldCount];

// The bytes the rows take in a file of the version index.
std::size_t tableSize(std::span<const FileRow> rows, int16_t versionIndex);

} // namespace dandrix::model
