#pragma once
// The KRV720 binary settings file (.bin) in all ten settings versions: the
// 128-byte prefix (1.24 and later), the header, the system part and eight
// group parts with their output and input maps and, below 2.30, the group's
// PLC_VALID word and 240-byte logic record. Numbers are stored most
// significant byte first.
//
// One transfer serves both directions, chosen by the model's FileWriteFlag, on
// the current slot: reading takes bytes from the buffer's read offset through
// bounds-checked reads, writing appends to the buffer. readSettingsFile and
// saveSettingsFile wrap it for the file commands: a read that fails leaves the
// slot as it was, and a save replaces the file only once it is complete.

#include "common/RuntimeError.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/model/SettingTransfer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dandrix::model {

inline constexpr std::size_t kPrefixSize = 128;

// Program-wide values of the file transfer, owned by the settings editor.
struct SettingsFileState
{
    float UpdateTargetVersion = 0;  // the version an open-and-update converts to
    int16_t SaveOldVersionFlag = 0; // set while saving in an earlier version
    int16_t UnknownVersionFlag = 0; // -1: the file's version could only be taken as 1.0
    int16_t FileReadAborted = 0;    // -1: the header was refused
    // Map geometry of the last map transferred.
    int16_t FirstOutputRelay = 2;
    int16_t LastOutputRelay = 9;
    int16_t InputMapCount = 16;
};

class BinarySettingsFile
{
public:
    BinarySettingsFile(ParameterModel& model, SettingsFileState& state, SettingsFileBuffer& file)
        : model_(model), state_(state), file_(file), values_(model, file)
    {
    }

    // The whole file; a refused header sets FileReadAborted to -1 and stops.
    void Transfer_Settings_File();

    // Reading: -1 when the file begins with "shr0". Writing: 0; the catalog
    // number and model code are the slot's, or, where the slot has none of its
    // own, those of the prefix last read (below 2.30 only the prefix holds them).
    int16_t Transfer_File_Prefix_Record();
    void Build_Settings_File_Header(SettingsFileHeader& header);
    // -1 on success, 0 when the header is refused (or the version is 1.0).
    int16_t Transfer_Settings_File_Header(int32_t startPosition);
    void Transfer_System_Settings();
    void Transfer_Group_Zone_Settings(int16_t group);
    void Transfer_Group_Overcurrent_Settings(int16_t group);
    void Transfer_Group_Reclosing_Settings(int16_t group);
    void Transfer_Group_IO_Maps(int16_t group);

private:
    bool writing() const { return model_.FileWriteFlag != 0; }
    SettingsSlot& slot() { return model_.current(); }
    SettingsGroupImage& groupImage(int16_t group);
    void checkLength(float version);

    ParameterModel& model_;
    SettingsFileState& state_;
    SettingsFileBuffer& file_;
    SettingTransfer values_;
};

// The text with NULs appended up to 16 characters; longer texts unchanged.
std::string Pad_To_16_With_Nulls(const std::string& text);

// The length in bytes of a settings file of the version; 0 for none of the ten.
std::size_t settingsFileLength(float version);

enum class SettingsReadStatus {
    Read,    // the file is in the slot
    Aborted, // the header was refused (FileReadAborted is -1); told already
    Failed,  // the file could not be read; told with the open-error message
};

struct SettingsReadResult
{
    SettingsReadStatus status = SettingsReadStatus::Read;
    common::RuntimeError error; // for Failed
};

// Reads a whole file into the current slot, the listing from line 1. Unless
// the status is Read, the slot, the listing and the map geometry are as they
// were before (the messages shown and FileReadAborted/UnknownVersionFlag stay).
SettingsReadResult readSettingsFile(ParameterModel& model, SettingsFileState& state,
                                    std::span<const uint8_t> bytes);

// The current slot as a file in its target version. Throws
// common::RuntimeException when it cannot be written, a slot of version 1.0
// among them.
std::vector<uint8_t> writeSettingsFile(ParameterModel& model, SettingsFileState& state);

// Writes the current slot to path through a temporary file in the same
// folder; a failure is told with the save-error message, leaves the old file
// whole and gives false.
bool saveSettingsFile(ParameterModel& model, SettingsFileState& state, const std::string& path);

} // namespace dandrix::model
