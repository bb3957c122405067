#pragma once
// The relay settings report of a KRV720 record (Temp.txt, written by
// Dandrix32's batch mode): the system and group 1 settings by name and the
// names of the relay's contact inputs and output relays.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quelvor::record {

struct SettingsRecord
{
    std::string Name;
    std::string PrimaryValue; // after the first "/" (up to a second), trimmed; empty when none
    std::string Value;        // after "=" up to the first "/", trimmed

    bool operator==(const SettingsRecord&) const = default;
};

struct RelaySettings
{
    // The tables do not exist before the first report has been read.
    std::optional<std::vector<SettingsRecord>> SystemParameterTable;
    std::optional<std::vector<SettingsRecord>> Group1ParameterTable;
    std::array<std::string, 13> InputNames{};  // 1..12 (0 unused)
    std::array<std::string, 19> OutputNames{}; // 1..18 (0 unused)

    bool operator==(const RelaySettings&) const = default;
};

// Each table holds the records of its section in report order, then a record
// named "END"; the entries after it are empty. A lookup stops at the first
// "END", so a report line of that name hides the lines after it.

// Reads the report at path (empty: the program folder's Temp.txt) into the
// tables and the contact names. True when everything was built. False when the
// file cannot be read, holds nothing but blank and dash lines, or has its
// "Group 1 Parameters" header before "System Parameters" or its "Input Map"
// header before "Group 1 Parameters". A failed read keeps what was built
// before the failing step: the system table is replaced only when the group
// header is in order, the group table and the names only when the input-map
// header is too. A report without any header reads true, with empty tables.
bool Read_Relay_Settings_Text(RelaySettings& settings, const std::string& path);

// The same from the report's lines (UTF-8, line ends removed), as
// common::readTextLines gives them.
bool parseRelaySettingsText(RelaySettings& settings, const std::vector<std::string>& lines);

// The Value (the PrimaryValue when primary) of the setting called name
// (blanks around name ignored, case significant), from the system table first,
// then group 1; nothing when neither holds it. Callers that take the value as
// text use "0" for nothing. Before any report has been read (a table does not
// exist) throws common::RuntimeException with run-time error 9 (subscript out
// of range); callers pass over it.
std::optional<std::string> Get_Setting_Value(const RelaySettings& settings, const std::string& name,
                                             bool primary);

// The default contact names: "Input 1" .. "Input 12"; "In Service",
// "Output 2" .. "Output 13", "Stop (pilot)", "Start (Pilot)(SND)",
// "Trip (A)", "Trip (B)", "Trip (C)". The tables are left alone.
void Set_Default_IO_Names(RelaySettings& settings);

} // namespace quelvor::record
