/*
 * Reads a relay's download file into a settings table and writes a table back as an upload file,
 * which holds values without definitions. The reader first goes through all lines once, checks
 * them and keeps their fields; it then stores header, definitions and values in that order,
 * wherever they stand in the file, because each step needs the one before. Field routines report
 * trouble by throwing Krv710LineError, which the reader turns into a refusal with the line number.
 * The header routines also serve the loader of information files, so a change to them affects
 * both.
 */
#include "dandrix/shell/Krv710SettingsFile.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <unordered_map>

namespace dandrix::shell {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kDataProblem = "KRV7XX File Read in Problem (Data)";

std::string problemText(const std::string& what, int32_t line)
{
    std::string text = std::string(kDataProblem) + kCrLf + what + kCrLf;
    if (line > 0)
        text += "At input Line: " + std::to_string(line) + kCrLf;
    return text + "Aborting!";
}

// Starts from a new result, so a table filled in part does not leave the reader along with a
// refusal.
Krv710ReadResult refusal(std::string message)
{
    Krv710ReadResult result;
    result.refused = true;
    result.message = std::move(message);
    return result;
}

// The comparison is exact: a marker with a blank before or after it is treated as a data line.
bool isMarker(std::string_view line)
{
    return line == "<HEADER>" || line == "<SYSTEM INFO>" || line == "<GROUP INFO>" ||
           line == "<SYSTEM SETTINGS>" || line == "<GROUP SETTINGS>" || line == "<END OF FILE>";
}

std::optional<int32_t> kindOf(std::string_view field0)
{
    return krv710Number(field0);
}

// Tells a missing field from one that is no number. The exception names the field only; the reader
// adds the line.
float singleField(std::span<const std::string_view> fields, std::size_t index)
{
    if (index >= fields.size())
        throw Krv710LineError("Field " + std::to_string(index) + " is missing");
    const auto value = common::parseSingle(fields[index]);
    if (!value)
        throw Krv710LineError("Field " + std::to_string(index) + " is not a number");
    return *value;
}

// Returns a copy, because the fields are views into text that lives no longer than the reader's
// call.
std::string textField(std::span<const std::string_view> fields, std::size_t index)
{
    if (index >= fields.size())
        throw Krv710LineError("Field " + std::to_string(index) + " is missing");
    return std::string(fields[index]);
}

// A line as the reader keeps it: its number (from 1), its kind and where its
// fields lie in the reader's one array of fields.
struct DataLine
{
    int32_t number = 0;
    int32_t kind = 0;
    // An index and not a pointer: the array of fields may move while it grows, and a stored
    // pointer or span would then dangle.
    std::size_t first = 0;
    std::size_t count = 0;
};

// Yields one field more than there are commas: "a," gives "a" and an empty field, and an empty
// line gives one empty field. fields[0] therefore exists for every line.
void appendFields(std::string_view line, std::vector<std::string_view>& fields)
{
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos;
         start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
}

// In a written file a comma would start a new field and a line break a new line, shifting
// everything after it.
bool holdsLineBreakOrComma(std::string_view text)
{
    return text.find_first_of(",\r\n") != std::string_view::npos;
}

} // namespace

// Stores one header line by its key. A key that comes twice takes the later values; an unknown one
// is passed over without a mark in keysSeen, so newer keys do not stop a file from opening.
void Parse_Krv710_Info_Fields(Krv710HeaderRecord& header, std::span<const std::string_view> fields,
                              uint16_t& keysSeen)
{
    if (fields.size() < 3)
        throw Krv710LineError("The header line has no key");
    const std::string_view key = fields[2];
    int k = 0;
    // Keys are compared as text, so "01" or a key with a blank is unknown.
    for (int n = 1; n <= 11; ++n)
        if (key == std::to_string(n))
            k = n;
    switch (k) {
    case 1:
        header.IdentText = textField(fields, 3);
        break;
    case 2:
        header.SecondVersion = singleField(fields, 3);
        break;
    case 3:
        header.SettingsVersion = singleField(fields, 3);
        break;
    case 4:
        header.CTRating = krv710Int16(fields, 3);
        break;
    case 5:
        header.Frequency = krv710Int16(fields, 3);
        break;
    case 6:
        header.OptionsCode = krv710Int16(fields, 3);
        break;
    case 7:
        header.FirstInput = krv710Int16(fields, 3);
        header.LastInput = krv710Int16(fields, 4);
        break;
    case 8:
        header.FirstOutput = krv710Int16(fields, 3);
        header.LastOutput = krv710Int16(fields, 4);
        break;
    case 9:
        header.GroupsInFile = krv710Int16(fields, 3);
        break;
    case 10:
        header.CatalogNumber = textField(fields, 3);
        break;
    case 11:
        header.ModelCode = textField(fields, 3);
        break;
    default:
        return;
    }
    // Key 1 sets bit 0 and key 11 sets bit 10. A line whose fields cannot be stored throws before
    // this point and leaves its bit clear.
    keysSeen = static_cast<uint16_t>(keysSeen | (1u << (k - 1)));
}

// More than a check: on success it sets InputWords and OutputWords, which the sizing of the map
// words needs. Both callers therefore run it before sizeKrv710MapWords.
std::string checkKrv710Header(Krv710HeaderRecord& header)
{
    if (header.GroupsInFile < 1 || header.GroupsInFile > kKrv710MaxGroups)
        return "The file names " + std::to_string(header.GroupsInFile) +
               " setting groups; a KRV710 file has 1 to 6";
    if (header.LastInput < header.FirstInput)
        return "The contact inputs run backwards, from " + std::to_string(header.FirstInput) +
               " to " + std::to_string(header.LastInput);
    if (header.LastOutput < header.FirstOutput)
        return "The output relays run backwards, from " + std::to_string(header.FirstOutput) +
               " to " + std::to_string(header.LastOutput);
    // Rounds the number of contacts up to whole words of 16: inputs 1 to 16 give 31 / 16 = 1 word,
    // inputs 1 to 17 give 32 / 16 = 2. As the range cannot run backwards here, the result is at
    // least 1.
    header.InputWords = static_cast<int16_t>((header.LastInput - header.FirstInput + 16) / 16);
    header.OutputWords = static_cast<int16_t>((header.LastOutput - header.FirstOutput + 16) / 16);
    return {};
}

// One of these markers is enough. The two settings markers are left out because upload files have
// them too.
bool isKrv710DownloadForm(std::string_view bytes)
{
    for (const std::string& line : common::splitLines(bytes))
        if (line == "<HEADER>" || line == "<SYSTEM INFO>" || line == "<GROUP INFO>" ||
            line == "<END OF FILE>")
            return true;
    return false;
}

// For counts that differ: 10 fields found where 12 are declared is reported as 2 missing, 13 as 1
// extra.
std::string Report_Krv710_Field_Count_Problem(int32_t line, int32_t found, int32_t declared)
{
    const int32_t difference = found > declared ? found - declared : declared - found;
    return std::string(kDataProblem) + kCrLf + (found < declared ? "Missing " : "Extra ") +
           std::to_string(difference) + "Fields" + kCrLf +
           "Array Element = " + std::to_string(line) + " Should be Have " +
           std::to_string(declared) + " Fields." + kCrLf + "Has " + std::to_string(found) +
           "Fields" + kCrLf + "Aborting!";
}

Krv710ReadResult Read_Krv710_Settings_File(std::string_view bytes,
                                           const Krv710DefinitionSource& definitions)
{
    const std::string text = common::cp1252ToUtf8(bytes);
    const std::vector<std::string> lines = common::splitLines(text);
    if (lines.empty())
        return refusal(problemText("The file is empty.", 0));

    // 1. The checked part, up to "<END OF FILE>": field counts, the masking
    //    marker of numeric and choice definitions, what the file holds.
    bool groupDefinitionsSeen = false;
    bool systemValuesSeen = false;
    bool endSeen = false;
    int32_t maskingMissingAt = 0;
    std::vector<DataLine> data;
    data.reserve(lines.size());
    // The fields are views into lines, which must stay unchanged until the values are stored.
    std::vector<std::string_view> allFields; // of every line kept, one after the other
    // An estimate that saves copying; the array still grows when a file has more fields.
    allFields.reserve(text.size() / 4);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto number = static_cast<int32_t>(std::min<std::size_t>(i + 1, INT32_MAX));
        if (isMarker(line)) {
            // Markers after the end marker change nothing, but data lines there are still kept,
            // without the checks on count and masking.
            if (endSeen)
                continue;
            if (line == "<GROUP INFO>")
                groupDefinitionsSeen = true;
            else if (line == "<SYSTEM SETTINGS>")
                systemValuesSeen = true;
            else if (line == "<END OF FILE>")
                endSeen = true;
            continue;
        }
        // Empty lines are accepted only after the end marker; before it they have no field count
        // and are refused.
        if (endSeen && line.empty())
            continue;
        DataLine d{number, -1, allFields.size(), 0};
        appendFields(line, allFields);
        d.count = allFields.size() - d.first;
        // Good for this pass of the loop only, as the next line's fields may move the array.
        const std::span<const std::string_view> fields(allFields.data() + d.first, d.count);
        // The first missing masking marker ends these checks, since the file is refused after the
        // loop anyway.
        if (!endSeen && maskingMissingAt == 0) {
            const auto declared = fields.size() >= 2 ? kindOf(fields[1]) : std::nullopt;
            if (!declared) {
                // An upload file begins with its identification text alone.
                bool upload = i == 0;
                // The end marker tells the two forms apart: Write_Krv710_Settings_File puts out
                // the settings markers but not that one.
                for (const std::string& l : lines)
                    upload = upload && l != "<END OF FILE>";
                if (upload)
                    for (const std::string& l : lines)
                        if (l == "<SYSTEM SETTINGS>" || l == "<GROUP SETTINGS>")
                            return refusal(problemText(
                                "This is a KRV710 upload settings file (.skv): it holds values "
                                "without their definitions and cannot be opened. Open the "
                                "download file (*.DAT) read from the relay.",
                                0));
                return refusal(problemText(
                    "The line does not begin with its kind and its field count.", number));
            }
            // The count includes the kind and the count itself: "0,4,1,ABC" declares 4 and has 4.
            // A comma within the text would make it 5 and the line is refused.
            if (*declared != static_cast<int32_t>(fields.size()))
                return refusal(Report_Krv710_Field_Count_Problem(
                    number, static_cast<int32_t>(fields.size()), *declared));
        }
        const auto kind = kindOf(fields[0]);
        if (!kind || *kind < 0 || *kind > 4) {
            // Takes back the fields just added; the line gets no entry in data.
            allFields.resize(d.first); // a line of no kind the reader knows
            continue;
        }
        d.kind = *kind;
        if (!endSeen && maskingMissingAt == 0) {
            // The lines themselves count as well as the markers, so a file without section markers
            // is still seen to hold values or definitions.
            if (d.kind == 3)
                systemValuesSeen = true;
            if (d.kind == 2)
                groupDefinitionsSeen = true;
            // The asterisk may stand anywhere in the line. Only the first line without one is
            // remembered, for the message.
            if ((d.kind == 1 || d.kind == 2) && fields.size() > 2 &&
                (fields[2] == "1" || fields[2] == "2") && line.find('*') == std::string_view::npos)
                maskingMissingAt = number;
        }
        data.push_back(d);
    }

    Krv710ReadResult result;
    Krv710Table& table = result.table;
    // A file with neither gets its definitions from the caller's source, which may be empty or
    // give none. The header lines of the file are stored over the loaded ones below.
    if (!groupDefinitionsSeen && !systemValuesSeen) {
        std::optional<Krv710Table> loaded = definitions ? definitions() : std::nullopt;
        if (!loaded)
            return refusal(problemText("No Settings Information Found!", 0));
        table = std::move(*loaded);
        result.definitionsFromInformationFile = true;
    }
    // Held back until here so that the lack of all definitions is reported first; a missing end
    // marker comes last.
    if (maskingMissingAt != 0)
        return refusal(problemText("Masking Marker not found", maskingMissingAt));
    if (!endSeen)
        return refusal(std::string(kDataProblem) + kCrLf + "<END OF FILE> Marker not found" +
                       kCrLf + "File Was not Downloaded from The Relay Properly!!!" + kCrLf +
                       "Aborting!");

    // Spans are safe from here on, because the array no longer grows.
    const auto fieldsOf = [&allFields](const DataLine& d) {
        return std::span<const std::string_view>(allFields.data() + d.first, d.count);
    };
    int32_t at = 0; // the line being stored, for a message
    try {
        // 2. The header, read anew for this file.
        uint16_t keysSeen = 0;
        // All header lines go first, wherever they stand: the group count and the contact ranges
        // must be known before anything is sized. A key the file lacks keeps the value the table
        // already had.
        for (const DataLine& d : data)
            if (d.kind == 0) {
                at = d.number;
                Parse_Krv710_Info_Fields(table.header, fieldsOf(d), keysSeen);
            }
        at = 0;
        // Missing keys do not refuse the file; the caller learns of them here.
        result.headerComplete = keysSeen == kAllHeaderKeys;
        if (const std::string why = checkKrv710Header(table.header); !why.empty())
            return refusal(problemText(why, 0));

        // 3. The definitions, each kind of parameter in a run of its own.
        if (!result.definitionsFromInformationFile) {
            // Pointers into data, which is complete and does not move any more.
            std::vector<const DataLine*> system, group, input, output;
            for (const DataLine& d : data) {
                at = d.number;
                if (d.kind == 1) {
                    system.push_back(&d);
                } else if (d.kind == 2) {
                    // Every type other than the two maps goes into the group run, while the loader
                    // of information files takes only types 1 to 3 there.
                    const int32_t type = krv710Int32(fieldsOf(d), 2);
                    (type == kKrv710InputMap    ? input
                     : type == kKrv710OutputMap ? output
                                                : group)
                        .push_back(&d);
                }
            }
            at = 0;
            const std::size_t total = system.size() + group.size() + input.size() + output.size();
            if (total > static_cast<std::size_t>(kKrv710TableSize))
                return refusal(problemText("The file defines " + std::to_string(total) +
                                               " settings; Dandrix32 holds at most " +
                                               std::to_string(kKrv710TableSize) + ".",
                                           0));
            // At most kKrv710TableSize in all: each count fits.
            table.header.setRuns(
                static_cast<int32_t>(system.size()), static_cast<int32_t>(group.size()),
                static_cast<int32_t>(input.size()), static_cast<int32_t>(output.size()));
            int32_t index = 0;
            // Positions run on from one run to the next, so this order must match the arguments of
            // setRuns. The block starts derived from them would otherwise point into the wrong
            // run.
            for (const auto* run : {&system, &group, &input, &output})
                for (const DataLine* d : *run) {
                    at = d->number;
                    Parse_Krv710_Setting_Fields(table, index++, fieldsOf(*d));
                }
            at = 0;
        }
        // Done for both sources: a table from an information file was sized by that file's header,
        // and this file's header may name other contact ranges. It has to precede the values,
        // which include map words.
        sizeKrv710MapWords(table);

        // 4. The values, identifiers through a map (the first entry wins).
        std::unordered_map<int32_t, int32_t> byId;
        for (int32_t i = 0; i < table.header.TotalParams; ++i)
            byId.emplace(table.params[static_cast<std::size_t>(i)].ParamID, i);
        for (const DataLine& d : data) {
            // Kind 3 holds system values and kind 4 group values. A value whose identifier has no
            // definition is passed over, not refused.
            if (d.kind != 3 && d.kind != 4)
                continue;
            at = d.number;
            const auto fields = fieldsOf(d);
            const auto it = byId.find(krv710Int32(fields, 2));
            if (it != byId.end())
                Set_Krv710_Parameter_Value(table, it->second, d.kind == 3, d.kind == 4, fields);
        }
    } catch (const Krv710LineError& e) {
        // at still holds the line being stored when the exception came, or 0 between the steps.
        return refusal(problemText(e.what() + std::string("."), at));
    }
    // Comes after the values, so that the references are resolved on the final state of the table.
    Resolve_Krv710_References(table);
    return result;
}

// Puts out the identification text, the header values by position without keys, then the system
// and the group settings. identOnly leaves out the header values only; the settings are written
// either way.
Krv710WriteResult Write_Krv710_Settings_File(const Krv710Table& table, bool identOnly)
{
    Krv710WriteResult result;
    const Krv710HeaderRecord& h = table.header;
    // Hands back a copy of the result. The bytes are set in the last step alone, so a refusal
    // carries no partial file.
    const auto refuse = [&result](std::string why) {
        result.refused = true;
        result.problem = std::move(why);
        return result;
    };
    if (holdsLineBreakOrComma(h.IdentText))
        return refuse("The identification text \"" + h.IdentText +
                      "\" holds a comma or a line break.");
    std::vector<std::string> lines;
    lines.push_back(h.IdentText);
    if (!identOnly) {
        lines.push_back(common::formatNumber(h.SecondVersion, "0.00"));
        lines.push_back(common::formatNumber(h.SettingsVersion, "0.00"));
        lines.push_back(common::printText(h.CTRating));
        lines.push_back(common::printText(h.Frequency));
        lines.push_back(common::printText(h.OptionsCode));
        lines.push_back(std::to_string(h.FirstInput) + "," + std::to_string(h.LastInput));
        lines.push_back(std::to_string(h.FirstOutput) + "," + std::to_string(h.LastOutput));
    }
    // These three limit the indexes used below, whatever the header holds.
    const int groups = std::clamp<int>(h.GroupsInFile, 0, kKrv710MaxGroups);
    const int32_t total = std::clamp(h.TotalParams, 0, kKrv710TableSize);
    const int32_t groupStart = std::clamp(h.GroupParamStart, 0, total);
    // Writes exactly `words` words for a group, with 0 for any the map lacks, so the number of
    // fields depends on the header and not on how far a map was filled.
    const auto wordsOf = [](const std::vector<std::vector<int32_t>>& map, int g, int words,
                            std::string& line) {
        for (int w = 0; w < words; ++w) {
            int32_t word = 0;
            if (static_cast<std::size_t>(g) < map.size() &&
                static_cast<std::size_t>(w) < map[static_cast<std::size_t>(g)].size())
                word = map[static_cast<std::size_t>(g)][static_cast<std::size_t>(w)];
            line += "," + std::to_string(word);
        }
    };
    for (const bool system : {true, false}) {
        lines.push_back(system ? "<SYSTEM SETTINGS>" : "<GROUP SETTINGS>");
        // Slot 0 of a system parameter, groups 1 to GroupsInFile of a group one.
        const int first = system ? 0 : 1;
        const int last = system ? 0 : groups;
        // For a group setting with identifier 40, two groups and the values 10 and 20, the line
        // becomes "0,3,40,10,20"; a system setting has the one value of slot 0.
        for (int32_t i = system ? 0 : groupStart; i < (system ? groupStart : total); ++i) {
            const Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
            std::string line = "0,3," + std::to_string(r.ParamID);
            switch (r.ParamType) {
            case kKrv710Numeric:
            case kKrv710Choice:
                for (int g = first; g <= last; ++g)
                    line += "," + std::to_string(r.Values[static_cast<std::size_t>(g)]);
                break;
            case kKrv710Text:
                for (int g = first; g <= last; ++g) {
                    const std::string& t = r.TextValues[static_cast<std::size_t>(g)];
                    // Only texts need this test, as the other values are written from integers.
                    if (holdsLineBreakOrComma(t))
                        return refuse("The text \"" + t + "\" of setting " + r.ParamName +
                                      " holds a comma or a line break.");
                    line += "," + t;
                }
                break;
            case kKrv710InputMap:
            case kKrv710OutputMap:
                if (!system)
                    for (int g = 1; g <= groups; ++g)
                        r.ParamType == kKrv710InputMap
                            ? wordsOf(r.InputMapWords, g, h.InputWords, line)
                            : wordsOf(r.OutputMapWords, g, h.OutputWords, line);
                break;
            default:
                // Continues the loop over the settings, not just the switch, so the line begun
                // above is dropped.
                continue; // no line
            }
            lines.push_back(std::move(line));
        }
    }
    // The reverse of the reader's conversion, made once over the joined text.
    result.bytes = common::utf8ToCp1252(common::joinLinesCrLf(lines));
    return result;
}

} // namespace dandrix::shell
