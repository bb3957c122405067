#pragma once
// The "Disk Error" message of a file error, and what the user chose.

#include "common/DialogService.h"

#include <cstdint>
#include <string>

namespace common {

// Results of File_Errors.
namespace fileerrors {
inline constexpr int16_t Retry = 0;
inline constexpr int16_t Ignore = 1;
inline constexpr int16_t GiveUp = 2;
inline constexpr int16_t NotHandled = 3;
inline constexpr int16_t Overwrite = 4;
} // namespace fileerrors

// Shows the message of a file error 52 to 76 and gives 0 retry, 4 overwrite,
// 2 give up, 1 ignore; 3 without a message for any other number.
int16_t File_Errors(int errorNumber, DialogService& dialogs);
// The same with `heading` (for example which file) on the lines above the
// message.
int16_t File_Errors(int errorNumber, DialogService& dialogs, const std::string& heading);

} // namespace common
