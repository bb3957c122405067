#pragma once
// Quelvor32's open command: brings one record file into the reference slot
// (0) or the secondary slot (1).
//
// The record is read into a copy of the open-record table and committed only
// when the read succeeded: a cancelled, refused or failed open leaves the
// records on show, their samples, the digital table and the windows as they
// were. Its messages go through the dialog service; the readers show none.

#include "common/DialogService.h"
#include "quelvor/record/OpenHost.h"
#include "quelvor/record/RecordRead.h"
#include "quelvor/record/RecordState.h"
#include "quelvor/record/SettingsHandOff.h"

#include <string>
#include <vector>

namespace quelvor::record {

struct OpenServices
{
    common::DialogService& dialogs;
    SettingsHandOff& handOff;
};

// 1. Asks for the file (request.showDialog) and whether it may join the
//    record in the other slot; settles the interpolation option.
// 2. Reads it into a table prepared from the one on show (prepareSlotForRead).
// 3. Shows the read's messages; a refused or failed read ends here, and so
//    does a record read at another rate (samples per second, per cycle or
//    power frequency) than the record in the other slot, refused with one
//    box naming both: one sample axis and one cycle length serve both.
// 4. Offers to save the notes on show (a failed save stops the open), then
//    commits the table in one step.
// 5. Runs the settings hand-off of a KRV720 record on the committed table.
// The outcome tells the window what to show.
OpenOutcome Open_Data_File(RecordState& state, OpenHost& host, OpenServices& services,
                           const OpenRequest& request);

// Whether a file of extension ext (upper case) may join the record in the
// other slot; false after the refusal has been shown.
bool Check_Secondary_File_Type(const RecordState& state, common::DialogService& dialogs,
                               const std::string& ext, int index);

// Makes the interpolation option and the slot's Interpolated flag agree with
// the other slot; `option` is the option's check mark, changed in place.
void Check_Interpolation_Setting(RecordState& state, common::DialogService& dialogs,
                                 const std::string& ext, int index, bool& option);

// Channel names and units of the relay formats (nothing for COMTRADE).
void Set_Channel_Labels(RecordState& state);

// The settings hand-off of a KRV720 record committed into slot: its images
// cut into the program folder, Dandrix32 run on them, and the record's names,
// channel labels and digital trace names brought in step with the report
// (or with its absence).
void applySettingsHandOff(RecordState& state, int slot, const RecordRead& read,
                          SettingsHandOff& handOff);

// Shows a read's messages, each in its form.
void showReadMessages(common::DialogService& dialogs, const std::vector<ReadMessage>& messages);

// The plot's scale for the records in the table: the larger peak of the two
// records times 1.075, in kA (kV) from 1000 A (V) on; and each record's
// current (voltage) channels, by its own channel table, in kA (kV) when its
// own peak times 1.075 reaches 1000, whatever the other record is.
void chooseScaleUnits(RecordState& state);

} // namespace quelvor::record
