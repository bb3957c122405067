#pragma once
// KRV710 information files and the version table.
//
// Each kind of KRV710 settings file opened leaves an information file in the
// program folder: the header and definition lines of the download file, named
// <version x 100, 5 digits>_<options code, 5 digits>_<Hz>_<A>_<ident>.INFO
// (00231_00003_60_5_X.INFO). The information files present are the catalogue
// of KRV710 settings versions a file can be converted to; the version table
// lists them sorted by version, with a key per distinct version and, within a
// version, an option index per distinct options code.
//
// Everything here is standard C++ and shows nothing; results say what
// happened.

#include "dandrix/shell/Krv710Tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dandrix::shell {

// The information file's name for a header. The identification text comes
// from the file, so "/", "\", "_", "." and control characters in it become
// "-": the name stays one file of the program folder and splits back into its
// five parts.
std::string krv710InfoFileName(const Krv710HeaderRecord& header);

// The lines of a download file that an information file keeps: those whose
// first field is a number from 0 to 2 (blanks around it allowed), as they
// are, each ended by CR LF.
std::string krv710InfoFileText(std::string_view downloadBytes);

// Writes the information file of a download file into folder unless one of
// that exact name exists, through a temporary file renamed into place. True
// when a file was written (the version table then needs reading anew); false
// when it existed or could not be written (an unwritable folder is no fault of
// the file being opened).
bool Save_Krv710_Info_File(const std::string& folder, const Krv710HeaderRecord& header,
                           std::string_view downloadBytes);

struct Krv710VersionEntry
{
    std::string FileName; // with extension, without folder; empty in the terminator
    std::string IdentText;
    std::string VersionText;
    std::string OptionsText;
    std::string FrequencyText;
    std::string CTText;
    double Version = 0; // VersionText / 100
    int32_t Options = 0;
    int16_t FrequencyHz = 0;
    int16_t CTAmps = 0;
    int16_t VersionKey = -1;   // position of the version among the distinct ones, from 0
    int16_t OptionIndex = 0;   // position of the options code among those of its version
    int16_t FrequencyCode = 0; // 0 for 50 Hz, 1 otherwise
    int16_t CTCode = 0;        // 0 for 1 A, 1 otherwise
};

class Krv710VersionTable
{
public:
    // An empty table: only the terminator.
    Krv710VersionTable();
    // The table of the named files (names not ending ".INFO" in any case, and
    // names of fewer than five parts, are left out), sorted by version; names
    // are taken in ascending order so that the table does not depend on the
    // order a folder lists them in.
    explicit Krv710VersionTable(std::vector<std::string> fileNames);

    int16_t EntryCount() const { return static_cast<int16_t>(entries_.size() - 1); }
    // Entries 0 to EntryCount() - 1 and the terminator.
    const std::vector<Krv710VersionEntry>& entries() const { return entries_; }

    // The version of a key; -1 when no entry has it.
    double Get_Krv710_Version_Number(int16_t versionKey) const;
    // The options code of a key and option index; -1 when none.
    int32_t Get_Krv710_Options_Code(int16_t versionKey, int16_t optionIndex) const;
    // ctCode when an entry has the key, index and CT code; -1 none; -2 for a
    // code other than 0 and 1.
    int16_t Check_Krv710_CT_Code(int16_t versionKey, int16_t optionIndex, int16_t ctCode) const;
    int16_t Check_Krv710_Frequency_Code(int16_t versionKey, int16_t optionIndex, int16_t ctCode,
                                        int16_t frequencyCode) const;
    // The entry of a choice: key -1 takes entry 0 (the lowest version; none
    // when the table is empty); otherwise the last entry with the key, index,
    // frequency code and CT code; none when there is none.
    const Krv710VersionEntry* Select_Krv710_Version(int16_t versionKey, int16_t optionIndex,
                                                    int16_t frequencyCode, int16_t ctCode) const;
    // The first entry whose version (in hundredths), options code, CT rating
    // and frequency are a header's; none when none matches.
    const Krv710VersionEntry* Match_Krv710_Version_Entry(double version, int32_t options,
                                                         int16_t frequencyHz, int16_t ctAmps) const;

private:
    std::vector<Krv710VersionEntry> entries_;
};

// The table of the information files in folder.
Krv710VersionTable Read_Krv710_Version_Table(const std::string& folder);

struct Krv710DefinitionsLoad
{
    std::optional<Krv710Table> table; // none when refused
    std::string problem;              // why, for a refusal
};

// A new table from an information file's lines: the header (kind 0) and the
// definitions in runs (system, group types 1-3, input map, output map), map
// words sized from the header, references resolved. Lines whose first field is
// not exactly "0", "1" or "2", and group definitions of other types, are
// passed over. With applyDefaults every setting takes its default
// (Set_Krv710_Defaults_All_Groups). Refused: a line the table routines cannot
// store, a header that cannot describe a file, more than 381 definitions.
Krv710DefinitionsLoad Load_Krv710_Version_Definitions(std::string_view infoBytes,
                                                      bool applyDefaults);

// Every parameter's default into its value slots: the system run into slot 0,
// the other runs into groups 1 to 6; texts into their text slots; then the
// references resolved.
void Set_Krv710_Defaults_All_Groups(Krv710Table& table);

} // namespace dandrix::shell
