#pragma once
// Reads a KRV720 binary fault record into the slot of the RecordRead it is
// given (prepareSlotForRead's table for that slot).
//
// A file that is short, truncated or not a record throws
// common::RuntimeException (the open command shows the general open-error
// message). A secondary record that cannot be shown with the reference
// (other line frequency, samples per cycle or rated current) is refused with
// its own message. The record's settings and logic images are handed back
// for the settings hand-off, which the open command runs after the commit;
// until then the record keeps the names of its header.

#include "quelvor/record/RecordRead.h"
#include "quelvor/record/RecordState.h"

#include <cstdint>
#include <span>
#include <string>

namespace quelvor::record {

RecordRead Read_KRV_Binary_File(const std::string& path, RecordRead read, const ReadContext& ctx);

// The same for a record already in memory.
RecordRead readKrvRecord(std::span<const uint8_t> bytes, RecordRead read, const ReadContext& ctx);

// The names a record without any keeps ("No Station Name" ...), after the
// header and after the settings hand-off.
void fillBlankRecordNames(OscFileRecord& record);

} // namespace quelvor::record
