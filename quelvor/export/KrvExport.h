#pragma once
// The open record as a KRV720 binary fault record (.krv), written so that
// the program's own reader gives back what was written: the header of the
// last KRV720 record read (its image fields cleared, as no image is
// written), a second block with the sampling and, from firmware 1.23, the
// scaling values whenever the firmware field is not 0, then one 126-byte
// record per sample with the counts, the relay phasors and the 17 digital
// words.

#include "quelvor/record/RecordState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quelvor::exporting {

// Volts or amperes per count of the written record. The reader takes the
// fixed factors of firmware below 1.23 from itself and the others from the
// second block, where the export writes them.
struct KrvExportFactors
{
    double current = 0;
    double smallCurrent = 0;
    double voltage = 0;
    double count = 0;
};
KrvExportFactors krvExportFactors(int16_t firmwareCode);

// The firmware field the export of the record in slot writes: its relay's
// firmware version x 100 (a KRV720 record's own; the one of the KRV720
// record beside an ASCII record read with it); without one 0 (no second
// block) unless the record's sampling differs from what the reader assumes
// then (60 Hz, 20 samples per cycle, 1200 per second), which takes 100.
int16_t krvExportFirmwareCode(const quelvor::record::RecordState& state, int slot = 0);

// The file's bytes for the record of slot (the active record when the
// program saves).
// RuntimeException: more than 340 samples, a count outside 16 bits
// (overflow 6), a record without sample arrays or more than 17 digital
// words (9).
std::vector<uint8_t> krvRecordBytes(const quelvor::record::RecordState& state, int slot);

// Writes them to path (a temporary file renamed over it when complete).
void Write_KRV_File(const std::string& path, const quelvor::record::RecordState& state, int slot);

} // namespace quelvor::exporting
