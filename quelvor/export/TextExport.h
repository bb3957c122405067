#pragma once
// The reference record's analog samples as a text table (.txt): a line of
// channel names, then one line per sample, the fields at tab stops 15
// columns apart. A KRV720 record gives its voltages, currents and Ip and the
// relay's fourteen phasor values; any other record its first twenty analog
// channels. Numbers take the print form (" .5 ", "-.25 ", " 1.234568E+07 ").

#include "common/FileIo.h"
#include "quelvor/record/RecordState.h"

#include <string>

namespace quelvor::exporting {

// The table into out, line by line (Windows-1252, CR LF). RuntimeException
// (9) when the record's arrays are shorter than its sample count.
void Write_Text_Table(common::AtomicFileWriter& out, const quelvor::record::RecordState& state);

// The table written to path through a temporary file.
void Write_Text_File(const std::string& path, const quelvor::record::RecordState& state);

} // namespace quelvor::exporting
