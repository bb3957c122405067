#pragma once
// Reads a QVTX (.osc) or KRV401/2 (.osk) ASCII fault record into the slot
// the RecordRead it is given names: seven measured channels and the two residual sums,
// 17 digital words from the relay's 24 status points, rates, time stamps and
// time axis; with the interpolation option the record is resampled from 8 to
// 20 samples per cycle (Resampling.h).
//
// The table comes from prepareSlotForRead; ctx.interpolate is the
// interpolation option as the open command settled it, and the slot's
// Interpolated flag says how the record was read. The whole file is read
// and checked before anything of the table changes; a file that cannot be
// read throws common::RuntimeException for the open
// command's general message: 62 when it has fewer than five header lines or
// no data line, 6 when a value is beyond single precision (or, when
// resampling, of magnitude 1E+36 or more as a single-precision value), 13
// when its first line holds no valid month/day and time, and
// the file errors of reading it. The reader shows no message.
//
// The record keeps at most 340 data lines; empty lines at the end of the
// file are not data. The file carries no year: the year is ctx's (by
// default the computer's).

#include "quelvor/record/RecordRead.h"
#include "quelvor/record/RecordState.h"

#include <cstdint>
#include <span>
#include <string>

namespace quelvor::record {

RecordRead Read_QVTX_File(const std::string& path, RecordRead read, const ReadContext& ctx);

// The same for a record already in memory.
RecordRead readQvtxRecord(std::span<const uint8_t> bytes, RecordRead read, const ReadContext& ctx);

} // namespace quelvor::record
