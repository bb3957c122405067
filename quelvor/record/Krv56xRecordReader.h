#pragma once
// Reads a KRV560 (.osm), KRV562 (.oph) or KRV566 (.osn) ASCII fault record
// into the slot the RecordRead it is given names: up to 96 analog rows at 12 samples per
// cycle and the digital section, whose channels are named by the file's own
// name lines and whose states per sample go to DigitalBitSamples.
//
// The table comes from prepareSlotForRead (FileTypeCode 7, 8 or 9). The whole file is read and
// checked before anything of the table changes or any message shows; a file that cannot be read
// throws common::RuntimeException for the open command's general message:
//  62  fewer than five header lines, no analog row, or a digital section that
//      ends inside its name lines, the line after them or a sample group;
//   5  a name line shorter than five characters, or a sample-group line that
//      ends before a status column whose state needs the character;
//   9  more than 288 status columns;
//   6  a value beyond single precision;
//  13  a first line without a valid month/day and time;
// and the file errors of reading it. An accepted file may carry two warnings
// ("Warning", OK): no line frequency in the first line (read as 60 Hz), and
// no digital channel names.
//
// Empty lines at the end of the file are not data. The slot's states in
// DigitalBitSamples start from zero at every read. The file carries no year:
// the year is ctx's (by default the computer's).

#include "quelvor/record/RecordRead.h"
#include "quelvor/record/RecordState.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::record {

enum class Krv56xKind { Krv560, Krv562, Krv566 };

RecordRead Read_KRV560_File(const std::string& path, RecordRead read, const ReadContext& ctx);
RecordRead Read_KRV562_File(const std::string& path, RecordRead read, const ReadContext& ctx);
RecordRead Read_KRV566_File(const std::string& path, RecordRead read, const ReadContext& ctx);

// The same for a record already in memory.
RecordRead readKrv56xRecord(Krv56xKind kind, std::span<const uint8_t> bytes, RecordRead read,
                            const ReadContext& ctx);

// 50 when the line holds "50 Hz", else 60 when it holds "60 Hz" (exact case);
// otherwise 60, with the note that 60 Hz will be used added to messages.
int16_t Detect_Line_Frequency(std::string_view line, std::vector<ReadMessage>& messages);

// "0"-"9" and "A"-"F" (either case) give 0 to 15, anything else 0.
int32_t Hex_Digit_Value(char c);

// The low 16 bits of a pattern as a signed 16-bit value.
int16_t Pattern_To_Integer(int32_t pattern);

// The state pattern of one channel in one sample group from its characters
// in the group's four lines (-1 where a line ends before the channel's
// column). Throws error 5 when the rule that applies needs a missing character.
int16_t channelPattern(int k1, int k2, int k3, int k4);

} // namespace quelvor::record
