#pragma once
// Quelvor32's COMTRADE records: the configuration file (.cfg) and the data
// file (.dat) of one base name in one folder, whatever the case of their
// extensions on disk.

#include "quelvor/record/RecordRead.h"
#include "quelvor/record/RecordState.h"

#include <string>

namespace quelvor::record {

// Reads the record whose .cfg or .dat path is given (its extension is not
// used) into the slot of the table from prepareSlotForRead. A refusal carries
// its message; a file that cannot be read, or a record too large for memory,
// throws common::RuntimeException for the open command's error message.
RecordRead Open_COMTRADE_File(const std::string& path, RecordRead read);

} // namespace quelvor::record
