#pragma once
// KRV710 signal databases: one file per settings database version and option
// number in the program folder ("PLC" 5 version digits "_OPT" 5 option digits
// ".710"), holding the header, the FALSE code, the categories and the signal
// labels that a logic file without vocabulary lacks. Written once, never
// changed by the program.

#include "tembrak/logic/LogicState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tembrak::logic {

// The file name of a database: version x 100 rounded (halves to even) and the
// options, each five digits with leading zeros ("PLC00120_OPT00005.710").
// Built from the numbers only; a version or option outside 0 to 32767 in
// those terms throws the overflow error (6).
std::string Krv710DatabaseFileName(float version, int16_t options);

// Versions are equal when they agree in hundredths.
bool sameDatabaseVersion(double a, double b);

// The database list from file names in listing order: digits, numbers,
// sorted by version (exchange sort), version ids and option indexes,
// EntryCount in the first entry. Names whose option digits exceed 32767
// are left out.
std::vector<Krv710DatabaseEntry> buildKrv710DatabaseList(const std::vector<std::string>& names);

// `List_Krv710_Signal_Databases`: the list from the files "PLC*.710" of the
// program folder (names compared without regard to case, taken in name order).
void List_Krv710_Signal_Databases(LogicState& state);

// `Get_Database_Version`: the version of the entries with that id, or -1.
double Get_Database_Version(const LogicState& state, int16_t versionId);
// `Get_Database_Index`: the option number of that entry, or -1.
int16_t Get_Database_Index(const LogicState& state, int16_t versionId, int16_t optionIndex);
// `Find_Database_Version`: the version id of the first entry with that
// version and option (and its id and index in the out arguments), or -1
// leaving them unchanged.
int16_t Find_Database_Version(const LogicState& state, double version, int16_t option,
                              int16_t& versionId, int16_t& optionIndex);

// The lines of the database of the current header values and tables.
std::vector<std::string> krv710DatabaseLines(const LogicState& state);

// `Save_Krv710_Signal_Database`: writes the database of the header's version
// and options unless the program folder has it, then rebuilds the list.
// Throws RuntimeException when it cannot be written.
void Save_Krv710_Signal_Database(LogicState& state);

// Reads the lines of a database into state: header values, model values,
// FALSE code, selected version and id, both tables. Lines with the wrong
// number of fields are skipped. Throws RuntimeException for a header that
// does not fit, a number or flag that is not one, or more lines than the
// tables hold; state is then part-filled: read into a copy.
void readKrv710DatabaseLines(const std::vector<std::string>& lines, LogicState& state);

// `Read_Krv710_Signal_Database`: reads the listed database of that version
// and option number. Throws RuntimeException (53 when none is listed) and then
// leaves state as it was.
void Read_Krv710_Signal_Database(LogicState& state, float version, int16_t options);

} // namespace tembrak::logic
