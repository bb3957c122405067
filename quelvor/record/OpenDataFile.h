#pragma once
// Quelvor32's open command: brings one record file into the reference slot
// (0) or the secondary slot (1).
//
// The record is read into a copy of the open-record table and committed only
// when the read succeeded: a cancelled, refused or failed open leaves the
// records on show, their samples, the digital table and the windows as they
// were. Its messages go through the dialog service.

#include "common/DialogService.h"
#include "quelvor/record/OpenHost.h"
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

// With showDialog the file is asked for in the open dialog; without it the
// file is state.SelectedFilePath. True when the record opened.
bool Open_Data_File(RecordState& state, OpenHost& host, OpenServices& services, int index,
                    bool showDialog);

// Whether a file of extension ext (upper case) may join the record in the
// other slot; false after the refusal has been shown.
bool Check_Secondary_File_Type(const RecordState& state, OpenHost& host,
                               common::DialogService& dialogs, const std::string& ext, int index);

// Makes the interpolation option and the slot's Interpolated flag agree with
// the other slot; `option` is the option's check mark, changed in place.
void Check_Interpolation_Setting(RecordState& state, common::DialogService& dialogs,
                                 const std::string& ext, int index, bool& option);

struct RecordNotes
{
    std::string title;
    std::string note;
};
// The title and note of a record's notes file (lines before the first "**"
// line are the title, lines after it the note; "**" lines are dropped; each
// kept line ends in CR LF).
RecordNotes Read_Notes_File(const std::string& path);

// Channel names and units of the relay formats (nothing for COMTRADE).
void Set_Channel_Labels(RecordState& state);

// The type code of an upper-case extension, 0 when no reader takes it.
int16_t fileTypeCodeOf(const std::string& ext);

} // namespace quelvor::record
