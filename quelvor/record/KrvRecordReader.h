#pragma once
// Reads a KRV720 binary fault record into the slot ActiveFileIndex names.
//
// The caller has dimensioned the slot's arrays, set its TimeZeroSample to 40,
// cleared OpenAborted and reset the negative-sequence filters. A file that is
// short, truncated or not a record throws common::RuntimeException before
// anything of the open record changes (the open command shows the general
// open-error message). A secondary record that cannot be shown with the
// reference (other line frequency, samples per cycle or rated current) is
// refused with its own message and OpenAborted set; nothing of the reference
// record or the program-wide values changes then either.

#include "common/DialogService.h"
#include "quelvor/record/RecordHost.h"
#include "quelvor/record/RecordState.h"
#include "quelvor/record/SettingsHandOff.h"

#include <cstdint>
#include <span>
#include <string>

namespace quelvor::record {

void Read_KRV_Binary_File(RecordState& state, RecordHost& host, common::DialogService& dialogs,
                          SettingsHandOff& handOff, const std::string& path,
                          const std::string& fileName);

// The same for a record already in memory; without a hand-off (nullptr) the
// images are not cut and the record keeps the names of its header.
void Read_KRV_Binary_Data(RecordState& state, RecordHost& host, common::DialogService& dialogs,
                          SettingsHandOff* handOff, std::span<const uint8_t> bytes,
                          const std::string& fileName);

} // namespace quelvor::record
