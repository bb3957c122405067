#pragma once
// The KRV710 text logic file (.ckv): eleven header lines with the relay's
// dimensions, optionally its signal vocabulary ("<CATEGORY INFO>",
// "<LABEL INFO>") and one section per timer or latch unit with the gate
// inputs, output map and times of every group. Lines are Windows-1252 with
// CR LF; fields are separated by commas.
//
// Every count of the header is checked against the logic record before
// anything is stored: at most 8 groups, 6 timers, 2 latches, 128 relays
// (8 words a slot). A file that does not fit is refused and the state it was
// read for stays as it was.

#include "common/DialogService.h"
#include "tembrak/logic/LogicState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tembrak::logic {

// The header values read from the start of a logic file or database: the
// twelve values (a thirteenth, the FALSE code, for a database), each ending
// at a comma or a line end. bodyLine is the index of the first line after them.
struct Krv710HeaderRead
{
    Krv710LogicHeader header;
    int16_t falseSignalCode = 0;
    std::size_t bodyLine = 0;
};

// Throws RuntimeException: 62 when the lines end before the last value, 13
// for a value that is not a number, 6 for one beyond its type, 9 for counts
// the logic record cannot hold.
Krv710HeaderRead readKrv710Header(const std::vector<std::string>& lines, bool withFalseCode);
void checkKrv710Header(const Krv710LogicHeader& header);

// Relay words per output slot: (last - first + 1) / 16, rounded up.
int16_t relayWordsOf(int first, int last);

// The model values a header gives: groups, table sizes, signal count, relay
// range and words, the selected version; the tables become blank tables of
// the header's sizes.
void applyKrv710Header(const Krv710LogicHeader& header, LogicState& state);

// The eleven header lines as the files write them.
std::vector<std::string> krv710HeaderLines(const Krv710LogicHeader& header);

// Result of reading the lines of a logic file into a state.
struct Krv710ReadOutcome
{
    bool hasCategoryInfo = false;
    bool hasLabelInfo = false;
    // Not empty when a line had the wrong number of fields: the message to
    // show, titled kKrv710ReadProblemTitle.
    std::string problem;
};

inline constexpr const char* kKrv710ReadProblemTitle = "KRV710 File Read in Problem";

// Reads the lines of a .ckv file into state: header, model values, tables
// and the rows of the unit sections (what the file does not name keeps its
// value). Throws RuntimeException as readKrv710Header does and for a field
// that must be a number and is not, an input number outside 1 to 16 or more
// category or label lines than the tables hold. state is left part-filled on
// a problem or exception: read into a copy.
Krv710ReadOutcome readKrv710LogicLines(const std::vector<std::string>& lines, LogicState& state);

// `Read_Krv710_Logic_File`: reads the file at path into a copy of state;
// without vocabulary the signal database of its version and options supplies
// it; the database of a file that carries one is saved when the program
// folder has none. state is replaced only when all of it succeeded; it then
// is a KRV710 logic with that path and LogicChanged False. A field-count
// problem shows its message (stop icon, OK) and gives false. Other failures
// throw RuntimeException and leave state as it was.
bool Read_Krv710_Logic_File(const std::string& path, LogicState& state,
                            common::DialogService& dialogs);

// The open command's form: Read_Krv710_Logic_File with the error handling of
// LogicFileErrors.h; true when the file was read.
bool openKrv710LogicFile(const std::string& path, LogicState& state,
                         common::DialogService& dialogs);

// The lines `Write_Krv710_Logic_File` writes: the header and, for timers 1 to
// T and latches 1 to L, the unit sections. Throws RuntimeException (9) when
// the header's counts do not fit the record.
std::vector<std::string> krv710LogicLines(const LogicState& state);

// `Write_Krv710_Logic_File`: writes krv710LogicLines to path, atomically.
void Write_Krv710_Logic_File(const std::string& path, const LogicState& state);

// Fields of a line split at every comma (an empty line gives one empty field).
std::vector<std::string> splitFields(std::string_view line);

} // namespace tembrak::logic
