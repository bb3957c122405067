#pragma once
// Reading and writing a KRV720 logic as a .pl file, and the conversions
// between the logic record and the file record.

#include "common/DialogService.h"
#include "common/PlcFileRecord.h"
#include "tembrak/logic/LogicState.h"

#include <cstdint>
#include <span>
#include <string>

namespace tembrak::logic {

// The file record, shared with Dandrix32, which writes .pl files too.
using common::PlcFileRecord;

// `FormatToIntelLong`: the value with its four bytes in reverse order
// (200 gives the value of the bytes C8 00 00 00; -1 stays -1).
int32_t FormatToIntelLong(int32_t value);

// `Logic_Data_To_File_Record`: a file record from the logic record: Magic,
// VersionText, HeaderValue, Text1, Text2, and groups 1 to NumberOfGroups
// (output-map word 1 only); every other byte zero. An input code outside
// 0 to 255 cannot be stored in its byte: it throws the overflow error (6)
// rather than write a different signal.
PlcFileRecord Logic_Data_To_File_Record(const LogicState& state);

// `File_Record_To_Logic_Data`: fills the logic record of groups 1 to
// NumberOfGroups from the file record and sets PlcVersion from VersionText
// (1.00 when it holds no number). Output-map words 2 to 8 keep their values.
void File_Record_To_Logic_Data(const PlcFileRecord& file, LogicState& state);

// The version a VersionText holds: the number between optional blanks, with
// "." as the point whatever the locale; 1.00 when it holds none.
float versionOfText(const std::string& text);

// The KRV720 open of a .pl file from its bytes: model values of the KRV720,
// eight groups, the record, the version, the signal and category tables and
// the relay range. Never fails.
void readPlLogicBytes(std::span<const uint8_t> bytes, LogicState& state);

// Reads the .pl file at path into state. A file that cannot be read (one
// that does not exist included) throws RuntimeException before state changes.
// On success the path and name become the current ones and LogicChanged is
// False.
void readPlLogicFile(const std::string& path, LogicState& state);

// The 2048 bytes of the logic's .pl file.
std::vector<uint8_t> plLogicBytes(const LogicState& state);

// Writes the logic to path: the .pl file for a KRV720 logic, the .ckv text
// for a KRV710 one; atomically, so a failed write keeps the old file. Throws
// RuntimeException; state is not changed.
void writeLogicFile(const std::string& path, const LogicState& state);

// The file commands' forms with the error handling of LogicFileErrors.h:
// true when done. A successful save clears LogicChanged; a failed one leaves
// it as it was. A failed open leaves state as it was.
bool openPlLogicFile(const std::string& path, LogicState& state, common::DialogService& dialogs);
bool saveLogicFile(const std::string& path, LogicState& state, common::DialogService& dialogs);

} // namespace tembrak::logic
