/*
 * Turns the comma-separated fields of settings lines into records of a fixed-size table and links
 * the show rules between those records. A line is split first, then Parse_Krv710_Setting_Fields
 * fills a record's definition, and Set_Krv710_Parameter_Value adds values according to the type
 * and choices stored there. Resolve_Krv710_References afterwards turns rule codes into table
 * positions. The table header is shared state: its group, word and total counts steer these steps,
 * so it has to be filled before them. A required field that is absent or does not fit is thrown as
 * Krv710LineError, which can leave a record partly filled.
 */
#include "dandrix/shell/Krv710Tables.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"

#include <algorithm>
#include <unordered_map>

namespace dandrix::shell {

namespace {

[[noreturn]] void fail(const std::string& why)
{
    throw Krv710LineError(why);
}

// Indexes count from 0, in the check as well as in the message. The view returned points into the
// caller's line text.
std::string_view field(std::span<const std::string_view> fields, std::size_t index)
{
    if (index >= fields.size())
        fail("Field " + std::to_string(index) + " is missing");
    return fields[index];
}

// Plain integers, nearly every field of a file, without the general parse.
std::optional<double> numberOf(std::string_view text)
{
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    // Nine digits at most keep v below 1,000,000,000, so the 32-bit sum cannot overflow. Empty
    // text, a lone "-", longer numbers and text with any other character fall through to the
    // general parse.
    if (text.size() - i >= 1 && text.size() - i <= 9) {
        int32_t v = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            v = v * 10 + (text[i] - '0');
        if (i == text.size())
            return text[0] == '-' ? -v : v;
    }
    return common::parseNumber(text);
}

// Splits off the hundred-thousands part of a reference number: 300012 gives 300000, and anything
// below 100000, negatives included, gives 0. The result stops at 500000, so 612345 leaves a
// remainder of 112345 for the caller.
int32_t categoryOf(int32_t number)
{
    for (int32_t c = 500000; c >= 100000; c -= 100000)
        if (number >= c)
            return c;
    return 0;
}

} // namespace

// Lays the four runs end to end in the table. With counts 10, 40, 5 and 3, groups start at 10,
// input maps at 50, output maps at 55, and the total is 58.
void Krv710HeaderRecord::setRuns(int32_t system, int32_t group, int32_t input, int32_t output)
{
    SystemStart = 0;
    SystemCount = system;
    GroupParamStart = system;
    GroupParamCount = group;
    InputParamStart = GroupParamStart + group;
    InputParamCount = input;
    OutputParamStart = InputParamStart + input;
    OutputParamCount = output;
    TotalParams = system + group + input + output;
}

// The value -1 marks an empty rule slot; Resolve_Krv710_References skips a slot whose code is -1.
Krv710ParamRecord::Krv710ParamRecord()
{
    RefCodes.fill(-1);
    RefValues.fill(-1);
    RefIndex.fill(-1);
    RefOperand.fill(-1);
}

Krv710ParamRecord& Krv710Table::record(int32_t index)
{
    // Checked before the reference is formed, so a file with too many definitions ends in a
    // refusal instead of a write past the table.
    if (index < 0 || index >= kKrv710TableSize)
        fail("The file has more settings than the " + std::to_string(kKrv710TableSize) +
             " Dandrix32 can hold");
    return params[static_cast<std::size_t>(index)];
}

const Krv710ParamRecord& Krv710Table::record(int32_t index) const
{
    // Casting const away is harmless here because the other overload only checks the index and
    // returns a reference.
    return const_cast<Krv710Table*>(this)->record(index);
}

// The fields are views into the line, so the line's text must outlive them. Empty fields are kept:
// "3,,7" gives three fields, a trailing comma adds an empty last one, and an empty line gives one
// empty field.
std::vector<std::string_view> splitKrv710Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// The variant that does not throw: text that is no number, or is past 32 bits, gives an empty
// result.
std::optional<int32_t> krv710Number(std::string_view text)
{
    const auto number = numberOf(text);
    return number ? common::tryToInteger32(*number) : std::nullopt;
}

int32_t krv710Int32(std::span<const std::string_view> fields, std::size_t index)
{
    const auto number = numberOf(field(fields, index));
    const auto value = number ? common::tryToInteger32(*number) : std::nullopt;
    if (!value)
        fail("Field " + std::to_string(index) + " is not a 32-bit number");
    return *value;
}

int16_t krv710Int16(std::span<const std::string_view> fields, std::size_t index)
{
    const auto number = numberOf(field(fields, index));
    const auto value = number ? common::tryToInteger16(*number) : std::nullopt;
    if (!value)
        fail("Field " + std::to_string(index) + " is not a 16-bit number");
    return *value;
}

// Fields 2, 3 and 4 hold type, identifier and name; what follows depends on the type. Returns the
// type, or -1 for a type outside 1 to 5, in which case the record is left blank.
int16_t Parse_Krv710_Setting_Fields(Krv710Table& table, int32_t index,
                                    std::span<const std::string_view> fields)
{
    Krv710ParamRecord& r = table.record(index);
    const int32_t type = krv710Int32(fields, 2);
    // Wipes whatever the entry held before, so no choices, values or rule slots of an earlier
    // definition survive. The type is read first, so a line with an unreadable type leaves the old
    // record as it was.
    r = Krv710ParamRecord{};
    if (type < 1 || type > 5)
        return -1;
    r.ParamType = static_cast<int16_t>(type);
    r.ParamID = krv710Int32(fields, 3);
    r.ParamName = std::string(field(fields, 4));
    switch (type) {
    case kKrv710Numeric:
        r.MinValue = krv710Int32(fields, 5);
        r.MaxValue = krv710Int32(fields, 6);
        r.StepValue = krv710Int32(fields, 7);
        r.ScaleDivisor = krv710Int32(fields, 8);
        if (r.ScaleDivisor == 0)
            fail("The scale divisor of setting " + std::to_string(r.ParamID) + " is 0");
        r.ExtraText = std::string(field(fields, 9));
        r.DefaultValue = krv710Int32(fields, 10);
        break;
    case kKrv710Choice: {
        r.ChoiceCount = krv710Int32(fields, 5);
        r.DefaultValue = krv710Int32(fields, 6);
        // The count is checked before anything is reserved or read. Choices start at field 7, so
        // three choices need at least ten fields.
        if (r.ChoiceCount < 1)
            fail("Setting " + std::to_string(r.ParamID) + " has fewer than one choice");
        // The settings table counts choices in 16 bits; the line must hold them all.
        if (r.ChoiceCount > INT16_MAX ||
            fields.size() < 7 + static_cast<std::size_t>(r.ChoiceCount))
            fail("Setting " + std::to_string(r.ParamID) + " lacks some of its " +
                 std::to_string(r.ChoiceCount) + " choices");
        r.Choices.reserve(static_cast<std::size_t>(r.ChoiceCount));
        for (int32_t j = 0; j < r.ChoiceCount; ++j)
            r.Choices.emplace_back(fields[7 + static_cast<std::size_t>(j)]);
        break;
    }
    case kKrv710Text:
        r.MaxTextLength = krv710Int32(fields, 5);
        r.DefaultText = std::string(field(fields, 6));
        // Text settings and map words return here without a show rule, so their lines need no
        // masking marker.
        return r.ParamType;
    default: // map words
        r.DefaultValue = krv710Int32(fields, 5);
        return r.ParamType;
    }

    // Show rule: after the masking marker, the mode and the condition pairs.
    const auto marker = std::find(fields.begin(), fields.end(), std::string_view("*"));
    if (marker == fields.end())
        fail("Masking Marker not found");
    // The tail "*,1,200005,3" gives mode 1, with code 200005 and operand 3 in slot 0. In mode 0
    // the rest of the line is ignored.
    std::size_t k = static_cast<std::size_t>(marker - fields.begin()) + 1;
    r.RuleMode = krv710Int32(fields, k++);
    if (r.RuleMode == 0)
        return r.ParamType;
    for (std::size_t j = 0; k < fields.size(); ++j, k += 2) {
        if (j >= kKrv710RefSlots)
            fail("Setting " + std::to_string(r.ParamID) + " has more than 11 conditions");
        if (k + 1 >= fields.size())
            fail("The last condition of setting " + std::to_string(r.ParamID) + " is cut short");
        r.RefCodes[j] = krv710Int32(fields, k);
        r.RefValues[j] = krv710Int32(fields, k + 1);
        // Resolve_Krv710_References stores operands in 16 bits, so a larger one is refused here
        // rather than altered there.
        if (r.RefValues[j] < INT16_MIN || r.RefValues[j] > INT16_MAX)
            fail("A condition operand of setting " + std::to_string(r.ParamID) +
                 " is past 16 bits");
    }
    return r.ParamType;
}

// Slot 0 of a record's values is the system value and slots 1 to 6 belong to the groups. A system
// value stands in field 3, and group g in field g + 2. If both flags are set, system wins, except
// for map words, which are stored only for groups. With neither flag nothing is stored.
void Set_Krv710_Parameter_Value(Krv710Table& table, int32_t index, bool system, bool group,
                                std::span<const std::string_view> fields)
{
    Krv710ParamRecord& r = table.record(index);
    const int groups = table.header.GroupsInFile;
    if (groups < 0 || groups > kKrv710MaxGroups)
        fail("The file has " + std::to_string(groups) + " groups; at most 6 are possible");
    // A text that matches no choice leaves the slot unchanged; among equal choices the first is
    // taken.
    const auto choiceOf = [&r](std::string_view text, int32_t& slot) {
        const auto it = std::find(r.Choices.begin(), r.Choices.end(), text);
        if (it != r.Choices.end())
            slot = static_cast<int32_t>(it - r.Choices.begin());
    };
    // With four groups the line needs seven fields, since the values fill fields 3 to 6. Surplus
    // fields are ignored.
    const auto needGroups = [&] {
        if (fields.size() < 3 + static_cast<std::size_t>(groups))
            fail("Setting " + std::to_string(r.ParamID) + " has fewer values than the " +
                 std::to_string(groups) + " groups");
    };
    switch (r.ParamType) {
    case kKrv710Numeric:
        if (system) {
            r.Values[0] = krv710Int32(fields, 3);
        } else if (group) {
            needGroups();
            for (int g = 1; g <= groups; ++g)
                r.Values[static_cast<std::size_t>(g)] =
                    krv710Int32(fields, static_cast<std::size_t>(g) + 2);
        }
        break;
    case kKrv710Choice:
        if (system) {
            choiceOf(field(fields, 3), r.Values[0]);
        } else if (group) {
            needGroups();
            for (int g = 1; g <= groups; ++g)
                choiceOf(fields[static_cast<std::size_t>(g) + 2],
                         r.Values[static_cast<std::size_t>(g)]);
        }
        break;
    case kKrv710Text:
        if (system) {
            r.TextValues[0] = std::string(field(fields, 3));
        } else if (group) {
            needGroups();
            for (int g = 1; g <= groups; ++g)
                r.TextValues[static_cast<std::size_t>(g)] =
                    std::string(fields[static_cast<std::size_t>(g) + 2]);
        }
        break;
    case kKrv710InputMap:
    case kKrv710OutputMap: {
        if (!group)
            break;
        const bool input = r.ParamType == kKrv710InputMap;
        const int words = input ? table.header.InputWords : table.header.OutputWords;
        auto& map = input ? r.InputMapWords : r.OutputMapWords;
        map.resize(static_cast<std::size_t>(groups) + 1);
        // The counter runs on across groups instead of restarting. With two groups of three words,
        // group 1 takes fields 3 to 5 and group 2 takes fields 6 to 8. Words the line does not
        // reach stay 0 and are not refused.
        std::size_t f = 1;
        for (int g = 1; g <= groups; ++g) {
            auto& row = map[static_cast<std::size_t>(g)];
            row.assign(static_cast<std::size_t>(std::max(words, 0)), 0);
            for (auto& word : row) {
                if (f + 2 < fields.size())
                    word = krv710Int32(fields, f + 2);
                ++f;
            }
        }
        break;
    }
    default:
        break;
    }
}

// The bound is inclusive, and a negative one finds nothing. The first entry with the identifier
// wins.
int32_t Find_Krv710_Parameter_Index(const Krv710Table& table, int32_t id, int32_t last)
{
    const int32_t end = std::min(last, kKrv710TableSize - 1);
    for (int32_t i = 0; i <= end; ++i)
        if (table.params[static_cast<std::size_t>(i)].ParamID == id)
            return i;
    return -1;
}

// The category is taken off for the search and put back on the position: 200045, with identifier
// 45 at position 12, gives 200012. An unknown identifier gives -1.
int32_t Find_Krv710_Reference_Index(const Krv710Table& table, int32_t number)
{
    const int32_t category = categoryOf(number);
    const int32_t found =
        Find_Krv710_Parameter_Index(table, number - category, table.header.TotalParams - 1);
    return found < 0 ? -1 : category + found;
}

// The clamp keeps the loop inside the table even if the header's total is negative or too large.
void Clear_Krv710_Reference_Slots(Krv710Table& table)
{
    const int32_t end = std::clamp(table.header.TotalParams, 0, kKrv710TableSize);
    for (int32_t i = 0; i < end; ++i) {
        Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
        r.RefIndex.fill(-1);
        r.RefOperand.fill(-1);
    }
}

// Needs the definitions and TotalParams in place. Earlier results are cleared first, so it can be
// run again after the table changes.
void Resolve_Krv710_References(Krv710Table& table)
{
    Clear_Krv710_Reference_Slots(table);
    const int32_t end = std::clamp(table.header.TotalParams, 0, kKrv710TableSize);
    // Identifiers through a map: the first entry with an identifier wins.
    std::unordered_map<int32_t, int32_t> byId;
    for (int32_t i = 0; i < end; ++i)
        byId.emplace(table.params[static_cast<std::size_t>(i)].ParamID, i);
    for (int32_t i = 0; i < end; ++i) {
        Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
        if (r.RuleMode == 0)
            continue;
        for (std::size_t j = 0; j < kKrv710ResolvedSlots; ++j) {
            if (r.RefCodes[j] == -1)
                continue;
            const int32_t category = categoryOf(r.RefCodes[j]);
            const auto it = byId.find(r.RefCodes[j] - category);
            // Code 300020, with identifier 20 at position 7, becomes 300007. An identifier not in
            // the table gets kKrv710Unresolved, where Find_Krv710_Reference_Index would return -1.
            r.RefIndex[j] = it == byId.end() ? kKrv710Unresolved : category + it->second;
            r.RefOperand[j] =
                static_cast<int16_t>(std::clamp<int32_t>(r.RefValues[j], INT16_MIN, INT16_MAX));
        }
    }
}

// Touches only the show-rule fields; definitions and values stay.
void Clear_Krv710_Parameter_Table(Krv710Table& table)
{
    for (int i = 0; i <= 300; ++i) {
        Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
        r.RuleMode = 0;
        r.RefCodes.fill(-1);
        r.RefValues.fill(-1);
        r.RefIndex.fill(-1);
        r.RefOperand.fill(-1);
    }
}

// Gives map records their shape from the header alone, so they have rows even if no value line
// follows. Words already present are kept as far as they fit, and new ones are 0.
void sizeKrv710MapWords(Krv710Table& table)
{
    const auto groups =
        static_cast<std::size_t>(std::clamp<int>(table.header.GroupsInFile, 0, kKrv710MaxGroups));
    const auto fit = [groups](std::vector<std::vector<int32_t>>& map, int words) {
        // One row more than there are groups, so that a group number from 1 indexes its row
        // directly.
        map.resize(groups + 1);
        for (auto& row : map)
            row.resize(static_cast<std::size_t>(std::max(words, 0)), 0);
    };
    for (Krv710ParamRecord& r : table.params) {
        if (r.ParamType == kKrv710InputMap)
            fit(r.InputMapWords, table.header.InputWords);
        else if (r.ParamType == kKrv710OutputMap)
            fit(r.OutputMapWords, table.header.OutputWords);
    }
}

} // namespace dandrix::shell
