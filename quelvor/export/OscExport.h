#pragma once
// An open record as an ASCII oscillograph file (.osc): the day, date and
// time line of the reference record's trigger, the title and the two header
// lines with their dashes, one row of 39 eight-character analog fields per
// sample, then one row of 16-character digital words per sample. The
// samples are those of the record of slot (the active record when the
// program saves).

#include "common/FileIo.h"
#include "quelvor/record/RecordState.h"

#include <string>

namespace quelvor::exporting {

// RuntimeException: a trigger time whose first 19 characters are no date
// and time (13); a value whose 8-character field would lose digits before
// its point (100,000,000 or more, -10,000,000 or less: overflow 6, the
// description naming channel and sample); arrays shorter than the record (9).
void Write_Osc_Table(common::AtomicFileWriter& out, const quelvor::record::RecordState& state,
                     int slot);

void Write_Osc_File(const std::string& path, const quelvor::record::RecordState& state, int slot);

// 1 for Sunday to 7 for Saturday, of a time-stamp text's first 19 characters.
int oscFaultDay(const std::string& triggerTimeText);

// The row label of sample s: "cc:ss", from the row tables of the KRV720
// reader where they hold the sample, else by their rule.
std::string oscRowLabel(const quelvor::record::RecordState& state, int sample, int slot = 0);

} // namespace quelvor::exporting
