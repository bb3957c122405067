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
// saveSettingsFile wrap it for the file commands. The reader shows nothing:
// it hands back the question the user must answer before it can go on and
// the messages to show, and a read that fails leaves the slot as it was. A
// save replaces the file only once it is complete.

#include "common/DialogService.h"
#include "common/RuntimeError.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/model/SettingTransfer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dandrix::model {

inline constexpr std::size_t kPrefixSize = 128;

// Program-wide values of the file transfer, part of the program's
// DandrixState.
struct SettingsFileState
{
    float UpdateTargetVersion = 0;  // the version an open-and-update converts to
    int16_t SaveOldVersionFlag = 0; // set while saving in an earlier version
    int16_t UnknownVersionFlag = 0; // -1: the file's version could only be taken as 1.0
    int16_t FileReadAborted = 0;    // -1: the header was refused
    // The configuration's line frequency (50 or 60): that of a file without a
    // prefix and of a new file below 2.30, which name none of their own.
    int16_t LineFrequency = 60;
    // Map geometry of the last map transferred.
    int16_t FirstOutputRelay = 2;
    int16_t LastOutputRelay = 9;
    int16_t InputMapCount = 16;
};

// What a read cannot decide itself; the user's answers, once asked.
struct SettingsReadAnswers
{
    // Yes to the question whether the slot takes the current type (1 or 5 A)
    // of a file whose prefix names the other one.
    std::optional<bool> takeFileCurrentType;
};

class BinarySettingsFile
{
public:
    BinarySettingsFile(ParameterModel& model, SettingsFileState& state, SettingsFileBuffer& file,
                       SettingsReadAnswers answers = {})
        : model_(model), state_(state), file_(file), answers_(answers),
          values_(model, file, messages_)
    {
    }
    // The transfer keeps a reference to messages_.
    BinarySettingsFile(const BinarySettingsFile&) = delete;
    BinarySettingsFile& operator=(const BinarySettingsFile&) = delete;

    // The whole file; a refused header sets FileReadAborted to -1 and stops,
    // and so does a question that answers_ does not answer.
    void Transfer_Settings_File();

    // The messages the transfer gave so far, in order, for the caller to show.
    const std::vector<common::MessageRequest>& messages() const { return messages_; }
    // The Yes/No question the read stopped at; the answer goes into
    // SettingsReadAnswers for a new read.
    const std::optional<common::MessageRequest>& question() const { return question_; }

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
    // Reading a file into the table of the version it is updated to.
    bool updating() { return !writing() && slot().updateFlag != 0; }
    SettingsSlot& slot() { return model_.current(); }
    SettingsGroupImage& groupImage(int16_t group);
    void checkLength(float version);
    void tell(std::string text, common::Icon icon, std::string title = {});

    ParameterModel& model_;
    SettingsFileState& state_;
    SettingsFileBuffer& file_;
    SettingsReadAnswers answers_;
    std::vector<common::MessageRequest> messages_;
    std::optional<common::MessageRequest> question_;
    SettingTransfer values_;
};

// The text with NULs appended up to 16 characters; longer texts unchanged.
std::string Pad_To_16_With_Nulls(const std::string& text);

// The length in bytes of a settings file of the version; 0 for none of the ten.
std::size_t settingsFileLength(float version);

enum class SettingsReadStatus {
    Read,      // the file is in the slot
    Undecided, // the question must be answered first; nothing has changed
    Aborted,   // the header was refused (FileReadAborted is -1)
    Failed,    // the file could not be read
};

struct SettingsReadResult
{
    SettingsReadStatus status = SettingsReadStatus::Read;
    common::RuntimeError error; // for Failed
    // For Undecided: the Yes/No box to show; its answer goes into
    // SettingsReadAnswers for the read made again.
    common::MessageRequest question;
    // The boxes to show, in order, whatever the status; a Failed read's last
    // one is the open-error message.
    std::vector<common::MessageRequest> messages;
    // For Aborted: the slot's settings version index when the header was
    // refused (-1 for a file taken as version 1.0), from which the new file
    // that replaces it takes its version.
    int16_t abortedVersionIndex = -1;
};

// Reads a whole file into slot 1 or 2, the listing from line 1, every value
// cleared first so that none of the slot's earlier file stays. The slot is
// the current one for the read only: CurrentSlot is as it was afterwards.
// Unless the status is Read, the slot, the listing and the map geometry are as
// they were before (FileReadAborted and UnknownVersionFlag stay).
SettingsReadResult readSettingsFile(ParameterModel& model, SettingsFileState& state,
                                    std::span<const uint8_t> bytes, int16_t slot,
                                    const SettingsReadAnswers& answers = {});

// The current slot as a file in its target version. Throws
// common::RuntimeException when it cannot be written, a slot of version 1.0
// among them. A message of the transfer (a defect of the tables) is shown
// through the model's dialog service.
std::vector<uint8_t> writeSettingsFile(ParameterModel& model, SettingsFileState& state);

// Writes the current slot to path through a temporary file in the same
// folder; a failure is told with the save-error message, leaves the old file
// whole and gives false.
bool saveSettingsFile(ParameterModel& model, SettingsFileState& state, const std::string& path);

} // namespace dandrix::model
