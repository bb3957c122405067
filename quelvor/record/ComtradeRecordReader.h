#pragma once
// Quelvor32's COMTRADE records: the configuration file (.cfg) and the data
// file (.dat) of one base name in one folder, whatever the case of their
// extensions on disk.

#include "common/DialogService.h"
#include "quelvor/record/OpenHost.h"
#include "quelvor/record/RecordState.h"

#include <string>

namespace quelvor::record {

// Reads the record whose .cfg or .dat path is given (its extension is not
// used) into the slot ActiveFileIndex names, after the open command has
// dimensioned the slot's arrays. A refusal shows its message and sets
// OpenAborted; a file that cannot be read, or a record too large for memory,
// throws common::RuntimeException for the open command's error message.
// Plotting and the menus are left to the open command.
void Open_COMTRADE_File(RecordState& state, common::DialogService& dialogs,
                        const std::string& path);

// The analog set-up window after the open command has committed a COMTRADE
// record and reset the window: the boxes of the record's channels ticked and
// enabled, boxes AnalogCount to 11 unticked and hidden, and the plot list in
// channel order.
void Show_COMTRADE_Channels(RecordState& state, OpenHost& host);

} // namespace quelvor::record
