/*
 * Turns an opened download into an information file and a folder of such files back into a
 * catalogue and a settings table. Saving builds the name from the header and keeps the describing
 * lines; reading a folder splits those names again, so the two must agree on separators and order
 * of the parts. The version table is sorted and numbered once, in its constructor, and its lookups
 * then scan it without changing it. Once an entry is chosen, its file's bytes go through the
 * loader, which gathers the definitions by kind, checks the header and stores the runs one after
 * the other.
 */
#include "dandrix/shell/Krv710InfoFiles.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "dandrix/shell/Krv710SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace dandrix::shell {

namespace {

constexpr int16_t kNone = -1;

// Text that does not begin with a number counts as 0, so a file name with an odd part still gives
// an entry.
double numberValue(std::string_view text)
{
    return common::tryLeadingNumber(text).value_or(0.0);
}

// Goes through a double, and a number the target type cannot take gives 0 instead of wrapping
// round.
template <typename T>
T integerValue(std::string_view text)
{
    const double v = numberValue(text);
    if constexpr (sizeof(T) == 2)
        return common::tryToInteger16(v).value_or(0);
    else
        return common::tryToInteger32(v).value_or(0);
}

// Versions are compared as whole hundredths because 2.31 held in single precision is not the same
// double as 231 / 100; both round to 231 here. The limit keeps the cast defined, and a NaN fails
// the comparison and gives 0.
long long hundredths(double version)
{
    const double v = std::round(version * 100.0);
    return std::fabs(v) < 9e15 ? static_cast<long long>(v) : 0;
}

// Without a comma find gives npos, and the whole line is the field.
std::string_view firstField(std::string_view line)
{
    return line.substr(0, line.find(','));
}

} // namespace

std::string krv710InfoFileName(const Krv710HeaderRecord& header)
{
    std::string ident;
    for (const char c : header.IdentText) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters, so the comparison is made unsigned.
        const auto u = static_cast<unsigned char>(c);
        ident += c == '/' || c == '\\' || c == '_' || c == '.' || u < 0x20 || u == 0x7F ? '-' : c;
    }
    return common::zeroPadded(hundredths(header.SettingsVersion), 5) + "_" +
           common::zeroPadded(header.OptionsCode, 5) + "_" + std::to_string(header.Frequency) +
           "_" + std::to_string(header.CTRating) + "_" + ident + ".INFO";
}

// Section markers are no numbers and value lines have kind 3 or 4, so both drop out; what stays
// describes the settings version, not the values of one relay. The bytes are not decoded here: the
// loader converts them from code page 1252.
std::string krv710InfoFileText(std::string_view downloadBytes)
{
    std::string text;
    for (const std::string& line : common::splitLines(downloadBytes)) {
        const auto kind = common::parseNumber(firstField(line));
        if (kind && *kind >= 0 && *kind <= 2)
            text += line + "\r\n";
    }
    return text;
}

bool Save_Krv710_Info_File(const std::string& folder, const Krv710HeaderRecord& header,
                           std::string_view downloadBytes)
{
    const std::string path = (std::filesystem::path(folder) / krv710InfoFileName(header)).string();
    // The form with an error code does not throw. If the folder cannot be examined the file counts
    // as absent, and the write below decides.
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return false;
    try {
        common::writeFileAtomically(path, krv710InfoFileText(downloadBytes),
                                    "Save_Krv710_Info_File");
    } catch (const common::RuntimeException&) {
        return false;
    }
    return true;
}

// One default entry is the terminator. EntryCount() subtracts it, so entries_ must never be empty.
Krv710VersionTable::Krv710VersionTable() : entries_(1) {}

// Works in four steps that depend on each other: names into entries, entries sorted by version,
// keys and option indexes given along the sorted order, terminator appended last.
Krv710VersionTable::Krv710VersionTable(std::vector<std::string> fileNames)
{
    std::sort(fileNames.begin(), fileNames.end());
    for (const std::string& name : fileNames) {
        // The extension runs from the first dot, so "a.b.INFO" is left out; a name this program
        // makes has just one dot.
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos || !common::equalsIgnoreCase(name.substr(dot), ".INFO"))
            continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        const std::string stem = name.substr(0, dot);
        // Splits the stem at each "_". Parts are never merged, so two neighbouring separators give
        // an empty part and keep the later ones in place.
        for (;;) {
            const std::size_t bar = stem.find('_', start);
            parts.push_back(stem.substr(start, bar == std::string::npos ? bar : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        if (parts.size() < 5)
            continue; // not a name this program gives
        Krv710VersionEntry e;
        e.FileName = name;
        e.VersionText = parts[0];
        e.OptionsText = parts[1];
        e.FrequencyText = parts[2];
        e.CTText = parts[3];
        e.IdentText = parts[4];
        // The name holds the version in hundredths: "00231" gives 2.31.
        e.Version = numberValue(e.VersionText) / 100.0;
        e.Options = integerValue<int32_t>(e.OptionsText);
        e.FrequencyHz = integerValue<int16_t>(e.FrequencyText);
        e.CTAmps = integerValue<int16_t>(e.CTText);
        e.FrequencyCode = e.FrequencyHz == 50 ? 0 : 1;
        e.CTCode = e.CTAmps == 1 ? 0 : 1;
        entries_.push_back(std::move(e));
        // With INT16_MAX entries and the terminator, EntryCount() gives 32767, the largest value
        // its type can hold.
        if (entries_.size() >= static_cast<std::size_t>(INT16_MAX))
            break; // keys and counts are 16-bit
    }
    // The exchange sort the table has always used: equal versions keep no
    // particular order, but the walk below numbers them the same.
    const std::size_t n = entries_.size();
    // The terminator is not in the table yet, so it cannot be sorted to the front; with no entries
    // the loops do not run.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (entries_[i].Version > entries_[j].Version)
                std::swap(entries_[i], entries_[j]);
    // Keys per distinct version; option indexes per distinct options code of a version.
    int16_t key = 0;
    // Say the sorted entries are 2.31 with options 3, 3 and 7, then 2.40 with options 3. The keys
    // become 0, 0, 0, 1 and the option indexes 0, 0, 1, 0, because the map starts empty for each
    // version.
    std::map<int32_t, int16_t> optionsOfVersion;
    for (std::size_t i = 0; i < n; ++i) {
        Krv710VersionEntry& e = entries_[i];
        e.VersionKey = key;
        const auto [it, added] =
            optionsOfVersion.emplace(e.Options, static_cast<int16_t>(optionsOfVersion.size()));
        e.OptionIndex = it->second;
        // Comparing doubles exactly is enough here: equal numbers in the names go through the same
        // division and give equal results. Only neighbours are compared, which is why the sort has
        // to come first.
        if (i + 1 == n || entries_[i + 1].Version != e.Version) {
            ++key;
            optionsOfVersion.clear();
        }
    }
    // Its key stays -1, and the lookups stop before it.
    entries_.emplace_back(); // the terminator
}

// Keys run from 0 without gaps, so a caller can list the versions by counting up until -1 comes
// back. Entries that share a key share the version, so it does not matter which of them is found.
double Krv710VersionTable::Get_Krv710_Version_Number(int16_t versionKey) const
{
    double found = -1;
    for (int i = 0; i < EntryCount(); ++i)
        if (entries_[static_cast<std::size_t>(i)].VersionKey == versionKey)
            found = entries_[static_cast<std::size_t>(i)].Version;
    return found;
}

// Option indexes also run from 0 without gaps within a version, so counting up until -1 lists its
// options codes.
int32_t Krv710VersionTable::Get_Krv710_Options_Code(int16_t versionKey, int16_t optionIndex) const
{
    int32_t found = -1;
    for (int i = 0; i < EntryCount(); ++i) {
        const auto& e = entries_[static_cast<std::size_t>(i)];
        if (e.VersionKey == versionKey && e.OptionIndex == optionIndex)
            found = e.Options;
    }
    return found;
}

// Success gives back the code itself, so code 0 answers 0: callers compare with the code they
// asked for and cannot test for non-zero.
int16_t Krv710VersionTable::Check_Krv710_CT_Code(int16_t versionKey, int16_t optionIndex,
                                                 int16_t ctCode) const
{
    if (ctCode != 0 && ctCode != 1)
        return -2;
    for (int i = 0; i < EntryCount(); ++i) {
        const auto& e = entries_[static_cast<std::size_t>(i)];
        if (e.VersionKey == versionKey && e.OptionIndex == optionIndex && e.CTCode == ctCode)
            return ctCode;
    }
    return kNone;
}

// Narrows the CT check by frequency. ctCode is not checked on its own: one other than 0 or 1
// matches no entry and gives -1.
int16_t Krv710VersionTable::Check_Krv710_Frequency_Code(int16_t versionKey, int16_t optionIndex,
                                                        int16_t ctCode, int16_t frequencyCode) const
{
    if (frequencyCode != 0 && frequencyCode != 1)
        return -2;
    for (int i = 0; i < EntryCount(); ++i) {
        const auto& e = entries_[static_cast<std::size_t>(i)];
        if (e.VersionKey == versionKey && e.OptionIndex == optionIndex && e.CTCode == ctCode &&
            e.FrequencyCode == frequencyCode)
            return frequencyCode;
    }
    return kNone;
}

// The frequency code comes before the CT code here, the reverse of Check_Krv710_Frequency_Code;
// both are int16_t, so a mix-up compiles. The pointer leads into entries_ and holds only as long
// as this table is neither destroyed nor assigned anew.
const Krv710VersionEntry* Krv710VersionTable::Select_Krv710_Version(int16_t versionKey,
                                                                    int16_t optionIndex,
                                                                    int16_t frequencyCode,
                                                                    int16_t ctCode) const
{
    if (versionKey == -1)
        return EntryCount() > 0 ? &entries_[0] : nullptr;
    const Krv710VersionEntry* found = nullptr;
    for (int i = 0; i < EntryCount(); ++i) {
        const auto& e = entries_[static_cast<std::size_t>(i)];
        if (e.VersionKey == versionKey && e.OptionIndex == optionIndex &&
            e.FrequencyCode == frequencyCode && e.CTCode == ctCode)
            found = &e;
    }
    return found;
}

// Takes hertz and amperes as a header states them, not the 0 and 1 codes of the other lookups. The
// pointer is bound to this table's life.
const Krv710VersionEntry* Krv710VersionTable::Match_Krv710_Version_Entry(double version,
                                                                         int32_t options,
                                                                         int16_t frequencyHz,
                                                                         int16_t ctAmps) const
{
    for (int i = 0; i < EntryCount(); ++i) {
        const auto& e = entries_[static_cast<std::size_t>(i)];
        if (hundredths(e.Version) == hundredths(version) && e.Options == options &&
            e.CTAmps == ctAmps && e.FrequencyHz == frequencyHz)
            return &e;
    }
    return nullptr;
}

Krv710VersionTable Read_Krv710_Version_Table(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty table, and an error on the way ends the walk
    // with the names gathered so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, so that one entry whose type cannot be read is passed over without
        // ending the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(common::toValidUtf8(it->path().filename().string()));
    }
    return Krv710VersionTable(std::move(names));
}

Krv710DefinitionsLoad Load_Krv710_Version_Definitions(std::string_view infoBytes,
                                                      bool applyDefaults)
{
    Krv710DefinitionsLoad load;
    const std::string text = common::cp1252ToUtf8(infoBytes);
    // The fields gathered below are views into these strings, which must stay unchanged until the
    // last definition is stored.
    const std::vector<std::string> lines = common::splitLines(text);
    Krv710Table table;
    std::vector<std::vector<std::string_view>> system, group, input, output;
    uint16_t keysSeen = 0;
    std::size_t lineNumber = 0;
    try {
        for (const std::string& line : lines) {
            ++lineNumber;
            const std::string_view kind = firstField(line);
            if (kind != "0" && kind != "1" && kind != "2")
                continue;
            std::vector<std::string_view> fields = splitKrv710Fields(line);
            if (kind == "0") {
                Parse_Krv710_Info_Fields(table.header, fields, keysSeen);
            } else if (kind == "1") {
                system.push_back(std::move(fields));
            } else {
                const int32_t type = krv710Int32(fields, 2);
                if (type >= 1 && type <= 3)
                    group.push_back(std::move(fields));
                else if (type == kKrv710InputMap)
                    input.push_back(std::move(fields));
                else if (type == kKrv710OutputMap)
                    output.push_back(std::move(fields));
            }
        }
        // From here a problem belongs to no single line, and 0 keeps the line number out of the
        // message.
        lineNumber = 0;
        if (std::string why = checkKrv710Header(table.header); !why.empty()) {
            load.problem = why + ".";
            return load;
        }
        // Counted before anything is stored, because the index below runs up to total - 1 and must
        // stay inside the table.
        const std::size_t total = system.size() + group.size() + input.size() + output.size();
        if (total > static_cast<std::size_t>(kKrv710TableSize)) {
            load.problem = "The information file defines " + std::to_string(total) +
                           " settings; Dandrix32 holds at most 381.";
            return load;
        }
        // At most kKrv710TableSize in all: each count fits.
        table.header.setRuns(static_cast<int32_t>(system.size()),
                             static_cast<int32_t>(group.size()), static_cast<int32_t>(input.size()),
                             static_cast<int32_t>(output.size()));
        int32_t index = 0;
        // The index runs on across the four runs, so their order must be the one given to setRuns
        // above.
        for (const auto* run : {&system, &group, &input, &output})
            for (const auto& fields : *run)
                Parse_Krv710_Setting_Fields(table, index++, fields);
    } catch (const Krv710LineError& e) {
        load.problem = std::string(e.what()) +
                       (lineNumber > 0 ? " (line " + std::to_string(lineNumber) + ")." : ".");
        return load;
    }
    // Needs the word counts that checkKrv710Header worked out and the types the definitions
    // brought, so it follows both.
    sizeKrv710MapWords(table);
    // Both ways end in resolved references; the defaults routine does that itself.
    if (applyDefaults)
        Set_Krv710_Defaults_All_Groups(table);
    else
        Resolve_Krv710_References(table);
    load.table = std::move(table);
    return load;
}

void Set_Krv710_Defaults_All_Groups(Krv710Table& table)
{
    const Krv710HeaderRecord& h = table.header;
    // The counts come from the header and are used as indexes, so they are first held to the
    // table's size.
    const int32_t total = std::clamp(h.TotalParams, 0, kKrv710TableSize);
    const int32_t groupStart = std::clamp(h.GroupParamStart, 0, total);
    for (int v = 0; v < kKrv710ValueSlots; ++v) {
        const auto slot = static_cast<std::size_t>(v);
        // With GroupParamStart 40 and TotalParams 100, slot 0 is filled for parameters 0 to 39 and
        // each later slot for 40 to 99.
        for (int32_t i = v == 0 ? 0 : groupStart; i < (v == 0 ? groupStart : total); ++i) {
            Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
            if (r.ParamType == kKrv710Text)
                r.TextValues[slot] = r.DefaultText;
            else if (r.ParamType >= kKrv710Numeric && r.ParamType <= kKrv710OutputMap)
                r.Values[slot] = r.DefaultValue;
        }
    }
    Resolve_Krv710_References(table);
}

} // namespace dandrix::shell
