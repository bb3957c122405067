#include "quelvor/record/RelaySettingsReport.h"

#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"

#include <exception>
#include <string_view>

namespace quelvor::record {

namespace {

constexpr std::string_view kEndName = "END";
constexpr std::string_view kNoConnections = " No Connections";

// Outputs 1 and 14 to 18 are wired inside the relay; their names are fixed.
const char* fixedOutputName(size_t output)
{
    switch (output) {
    case 1:
        return "In Service";
    case 14:
        return "Stop (pilot)";
    case 15:
        return "Start (Pilot)(SND)";
    case 16:
        return "Trip (A)";
    case 17:
        return "Trip (B)";
    case 18:
        return "Trip (C)";
    default:
        return nullptr;
    }
}

// The report is trimmed of blanks only; a tab stays part of a name or value.
std::string trimSpaces(std::string_view s)
{
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Field n (from 0) of s split at sep; empty when s has fewer fields.
std::string_view field(std::string_view s, char sep, size_t n)
{
    size_t start = 0;
    for (; n > 0; --n) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos)
            return {};
        start = at + 1;
    }
    return s.substr(start, s.find(sep, start) - start);
}

bool contains(std::string_view s, std::string_view part)
{
    return s.find(part) != std::string_view::npos;
}

// name = value [/ primary [/ ...]]; only the text up to a second "=" counts.
SettingsRecord parseSettingLine(std::string_view line)
{
    SettingsRecord r;
    r.Name = trimSpaces(field(line, '=', 0));
    const std::string_view v = field(line, '=', 1);
    if (contains(v, "/")) {
        r.Value = trimSpaces(field(v, '/', 0));
        r.PrimaryValue = trimSpaces(field(v, '/', 1));
    } else {
        r.Value = trimSpaces(v);
    }
    return r;
}

// Kept lines [from, to): bounds 0 To to - from leave room for one record per
// line and the END record, so the fill cannot run past the table.
std::vector<SettingsRecord> buildTable(const std::vector<std::string>& kept, size_t from, size_t to)
{
    std::vector<SettingsRecord> table(to - from + 1);
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if (contains(kept[i], "="))
            table[n++] = parseSettingLine(kept[i]);
    table[n].Name = kEndName;
    return table;
}

// Names contacts 1..N-1 from the map lines [from, to): each signal whose list
// holds prefix + k adds its name part (untrimmed, as written before "=") to
// contact k, comma-separated in report order. An empty range names nothing.
template <size_t N>
void nameContacts(std::array<std::string, N>& names, const std::vector<std::string>& kept,
                  size_t from, size_t to, std::string_view prefix)
{
    std::array<std::string, N> labels;
    for (size_t k = 1; k < N; ++k) {
        names[k].clear();
        labels[k] = std::string(prefix) + std::to_string(k);
    }
    for (size_t i = from; i < to; ++i) {
        const std::string_view line = kept[i];
        if (!contains(line, "="))
            continue;
        const std::string_view namePart = field(line, '=', 0);
        const std::string_view valuePart = field(line, '=', 1);
        if (valuePart == kNoConnections)
            continue;
        for (size_t start = 0;;) {
            const size_t comma = valuePart.find(',', start);
            const std::string item = trimSpaces(valuePart.substr(start, comma - start));
            for (size_t k = 1; k < N; ++k) {
                if (!common::equalsIgnoreCase(item, labels[k]))
                    continue;
                if (names[k].empty())
                    names[k] = namePart;
                else
                    names[k] += "," + std::string(namePart);
            }
            if (comma == std::string_view::npos)
                break;
            start = comma + 1;
        }
    }
}

void nameEmptyInputs(RelaySettings& settings)
{
    for (size_t i = 1; i < settings.InputNames.size(); ++i)
        if (settings.InputNames[i].empty())
            settings.InputNames[i] = "Input " + std::to_string(i);
}

// The fixed names replace whatever the report gave; the rest default when empty.
void nameOutputs(RelaySettings& settings)
{
    for (size_t j = 1; j < settings.OutputNames.size(); ++j) {
        if (const char* fixed = fixedOutputName(j))
            settings.OutputNames[j] = fixed;
        else if (settings.OutputNames[j].empty())
            settings.OutputNames[j] = "Output " + std::to_string(j);
    }
}

} // namespace

bool parseRelaySettingsText(RelaySettings& settings, const std::vector<std::string>& lines)
{
    // 1. Keep the lines that are neither empty nor dash lines; each header
    //    marks the kept line after it, the last occurrence counting.
    std::vector<std::string> kept;
    size_t s = 0, g = 0, i = 0, o = 0;
    for (const std::string& line : lines) {
        if (line.empty() || contains(line, "---"))
            continue;
        const std::string upper = common::toUpperAscii(line);
        const size_t next = kept.size() + 1;
        if (contains(upper, "SYSTEM PARAMETERS"))
            s = next;
        if (contains(upper, "GROUP 1 PARAMETERS"))
            g = next;
        if (contains(upper, "INPUT MAP"))
            i = next;
        if (contains(upper, "OUTPUT MAP"))
            o = next;
        kept.push_back(line);
    }
    if (kept.empty())
        return false;

    // 2. System settings, then group 1; a section whose header comes before
    //    the previous one has negative bounds and ends the read.
    if (g < s)
        return false;
    settings.SystemParameterTable = buildTable(kept, s, g);
    if (i < g)
        return false;
    settings.Group1ParameterTable = buildTable(kept, g, i);

    // 3. Contact names from the input map (up to the output map header) and
    //    the output map (to the end). An output map header before the input
    //    map header leaves the input range empty.
    nameContacts(settings.InputNames, kept, i, o, "Inp");
    nameEmptyInputs(settings);
    nameContacts(settings.OutputNames, kept, o, kept.size(), "RLY");
    nameOutputs(settings);
    return true;
}

bool Read_Relay_Settings_Text(RelaySettings& settings, const std::string& path)
{
    std::vector<std::string> lines;
    try {
        lines = common::readTextLines(path.empty() ? common::programFile("Temp.txt") : path);
    } catch (const std::exception&) {
        return false;
    }
    return parseRelaySettingsText(settings, lines);
}

std::optional<std::string> Get_Setting_Value(const RelaySettings& settings, const std::string& name,
                                             bool primary)
{
    const std::string key = trimSpaces(name);
    for (const auto* table : {&settings.SystemParameterTable, &settings.Group1ParameterTable}) {
        if (!table->has_value())
            throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
        for (const SettingsRecord& r : **table) {
            if (r.Name == kEndName)
                break;
            if (r.Name == key)
                return trimSpaces(primary ? r.PrimaryValue : r.Value);
        }
    }
    return std::nullopt;
}

void Set_Default_IO_Names(RelaySettings& settings)
{
    for (std::string& n : settings.InputNames)
        n.clear();
    for (std::string& n : settings.OutputNames)
        n.clear();
    nameEmptyInputs(settings);
    nameOutputs(settings);
}

} // namespace quelvor::record
