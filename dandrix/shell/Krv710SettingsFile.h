#pragma once
// The KRV710 settings files: the download file that a download from the relay
// produces (markers, header lines of kind 0, definitions of kinds 1 and 2,
// values of kinds 3 and 4, "<END OF FILE>") and the upload settings file
// (.skv) that Dandrix32 saves (bare header values, then "0,3,<id>,<values>"
// lines under "<SYSTEM SETTINGS>" and "<GROUP SETTINGS>").
//
// The reader is a function from bytes to a whole new Krv710Table or one
// refusal with its message; it shows nothing and changes nothing else. The
// writer gives the bytes of an upload file, or a refusal. Text is
// Windows-1252 with CR LF line ends; LF alone is read too.

#include "dandrix/shell/Krv710Tables.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dandrix::shell {

inline constexpr const char* kKrv710ReadTitle = "KRV7XX File Read in Problem";

// Stores a header line (kind 0) in the header: keys "1" to "11" by their
// text, bit key - 1 set in keysSeen; other keys store nothing. Throws
// Krv710LineError for a missing value or a number that does not fit.
void Parse_Krv710_Info_Fields(Krv710HeaderRecord& header, std::span<const std::string_view> fields,
                              uint16_t& keysSeen);
inline constexpr uint16_t kAllHeaderKeys = 0x7FF;

// Why a header cannot describe a file: GroupsInFile outside 1-6 or a
// reversed contact range; empty when it can. Sets InputWords and OutputWords
// from the contact ranges ((last - first + 16) div 16).
std::string checkKrv710Header(Krv710HeaderRecord& header);

struct Krv710ReadResult
{
    bool refused = false;
    // The message box of a refusal: title kKrv710ReadTitle, lines joined by CR LF.
    std::string message;
    Krv710Table table;
    // All eleven header keys were present.
    bool headerComplete = false;
    // The definitions came from the information file, not from the file.
    bool definitionsFromInformationFile = false;
};

// Definitions and header of the chosen information file, for a file that
// brings neither group definitions nor system values; nothing when there is
// none.
using Krv710DefinitionSource = std::function<std::optional<Krv710Table>()>;

// Reads a download file into a new table: the header from its kind-0 lines,
// the definitions in runs (system, group types 1-3, input map, output map,
// each in file order), the map words sized from this file's header, the
// values of kinds 3 and 4 (before and after "<END OF FILE>"), then the show
// rules resolved. Refused, with the message to show: a line whose field count
// differs from its field 1, a missing masking marker, a file without
// "<END OF FILE>", no settings information at all, an upload file (.skv),
// more than 381 definitions, and any line the table routines cannot store.
Krv710ReadResult Read_Krv710_Settings_File(std::string_view bytes,
                                           const Krv710DefinitionSource& definitions = {});

// Whether the bytes are (part of) a download file: a line of its own markers
// "<HEADER>", "<SYSTEM INFO>", "<GROUP INFO>" or "<END OF FILE>", none of
// which an upload file holds.
bool isKrv710DownloadForm(std::string_view bytes);

// The "KRV7XX File Read in Problem" message text for a field-count mismatch.
std::string Report_Krv710_Field_Count_Problem(int32_t line, int32_t found, int32_t declared);

struct Krv710WriteResult
{
    bool refused = false;
    std::string problem; // why, for a refusal
    std::string bytes;   // the file, Windows-1252, CR LF
};

// The upload file of a table: with identOnly only IdentText as header, else
// the eight header lines; then the system and group lines. A text holding a
// comma or a line break is refused, as it would break the file's lines.
Krv710WriteResult Write_Krv710_Settings_File(const Krv710Table& table, bool identOnly);

} // namespace dandrix::shell
