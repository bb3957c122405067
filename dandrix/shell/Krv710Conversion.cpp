/*
 * Converts between the KRV710 table read from or written to a file and the parameter slot that the
 * rest of the program edits. FillDandrixStructure lays the table's four runs of records end to end
 * in the current slot and notes where three of them begin. FillKrv710Structure later uses those
 * noted positions to put edited values back into the same records, so it needs a slot filled from
 * a table with the same header. carryKrv710ValuesById works on two tables alone, moving values
 * between versions by parameter ID.
 */
#include "dandrix/shell/Krv710Conversion.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace dandrix::shell {

namespace {

using model::ParamDef;

// One run of consecutive records in the KRV710 table. Both directions list the runs in the same
// order, system, group, output, input, and the pairing of records with slot entries depends on
// that order.
struct Block
{
    // Counts records of the KRV710 table, not entries of the slot; the two numberings may differ,
    // since the slot packs the runs without gaps.
    int32_t start = 0;
    int32_t count = 0;
    int16_t* firstIndex = nullptr; // the slot field that records where it begins
    // System values live in value slot 0; the other runs use slots 1 up to the group count.
    bool system = false;
};

// Only tells the user and returns; the caller decides how to go on. Both indexes are shown because
// a record's place in the table can differ from its place in the slot.
void conversionError(model::ParameterModel& model, const std::string& first, int16_t type,
                     int32_t krv710Index, int32_t index)
{
    model.dialogs().message(first + "\r\nCase = " + common::signPositionText(type) +
                                "\r\nKRV710 Index = " + common::signPositionText(krv710Index) +
                                "\r\nKRV720 Index = " + common::signPositionText(index),
                            common::Buttons::Ok, common::Icon::Exclamation, "KRV710 ERROR!");
}

// Gives groups + 1 rows of exactly count words, so that a group number indexes its row directly.
// Row 0 stays zero, words missing from the source become zero and surplus ones are dropped. With 6
// groups and 4 words the result is 7 rows of 4.
std::vector<std::vector<int32_t>> matrixOf(const std::vector<std::vector<int32_t>>& words,
                                           int groups, int count)
{
    std::vector<std::vector<int32_t>> matrix(
        static_cast<std::size_t>(groups) + 1,
        std::vector<int32_t>(static_cast<std::size_t>(std::max(count, 0)), 0));
    for (std::size_t g = 1; g < matrix.size() && g < words.size(); ++g)
        for (std::size_t w = 0; w < matrix[g].size() && w < words[g].size(); ++w)
            matrix[g][w] = words[g][w];
    return matrix;
}

// The way back from matrixOf: rows 1 to groups are rebuilt at exactly count words, zero where the
// matrix has none. Row 0 and rows beyond groups keep what they held, as the outer vector only ever
// grows.
void wordsOf(const std::vector<std::vector<int32_t>>& matrix, int groups, int count,
             std::vector<std::vector<int32_t>>& words)
{
    words.resize(std::max<std::size_t>(words.size(), static_cast<std::size_t>(groups) + 1));
    for (int g = 1; g <= groups; ++g) {
        auto& row = words[static_cast<std::size_t>(g)];
        row.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
        for (std::size_t w = 0; w < row.size(); ++w)
            if (static_cast<std::size_t>(g) < matrix.size() &&
                w < matrix[static_cast<std::size_t>(g)].size())
                row[w] = matrix[static_cast<std::size_t>(g)][w];
    }
}

} // namespace

// Replaces the content of the current slot with the table's. Model-wide values change too, so the
// group count is set before the loops below read it back.
void FillDandrixStructure(model::ParameterModel& model, const Krv710Table& table)
{
    const Krv710HeaderRecord& h = table.header;
    model.RelayModelFlag = 2;
    model.GroupCount = 6;
    model::SettingsSlot& s = model.current();
    // Flags in the slot are -1 for set and 0 for clear, as with groupFlag below.
    s.oneAmpFlag = h.CTRating == 1 ? -1 : 0;
    // The limits printout names the rating of the slot's prefix: this file's.
    s.image.prefix.currentType = h.CTRating == 1 ? 1 : 5;
    const int32_t total = std::clamp(h.TotalParams, 0, kKrv710TableSize);
    // slotCount is the highest index in use, not a count: 300 records give 299, and an empty table
    // gives -1, which makes loops running up to and including it do nothing.
    s.slotCount = static_cast<int16_t>(total - 1);
    model.ParameterCount = s.slotCount;
    s.inputMatrixSize = h.InputWords;
    s.outputMatrixSize = h.OutputWords;
    s.catalogNumber = h.CatalogNumber;
    s.modelCode = h.ModelCode;
    // Resets the whole table, not just the part about to be filled, so nothing of a longer earlier
    // file remains behind the last new entry.
    for (ParamDef& e : s.table)
        e = ParamDef{};
    // The KRV720 settings' index variables name entries of no KRV710 file.
    s.indices.fill(model::kSpareIndex);

    const int groups = model.GroupCount;
    const Block blocks[] = {{h.SystemStart, h.SystemCount, nullptr, true},
                            {h.GroupParamStart, h.GroupParamCount, &s.firstGroupSettingIndex},
                            {h.OutputParamStart, h.OutputParamCount, &s.firstOutputSignalIndex},
                            {h.InputParamStart, h.InputParamCount, &s.firstInputSignalIndex}};
    // Runs on across all four blocks. With 40 system and 100 group records, group settings begin
    // at entry 40 and output signals at 140.
    int32_t index = 0;
    for (const Block& block : blocks) {
        // Recorded before the records are copied, so an empty block still gets a position: the one
        // where the next block begins.
        if (block.firstIndex != nullptr)
            *block.firstIndex = static_cast<int16_t>(index);
        for (int32_t i = block.start; i < block.start + block.count; ++i) {
            // Runs come from a table this program built: an index outside
            // either table is a damaged table, and nothing is read there.
            if (i < 0 || i >= kKrv710TableSize || index >= model::kTableSize)
                return;
            const Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
            ParamDef& e = s.table[static_cast<std::size_t>(index)];
            e.name = r.ParamName;
            e.number = r.ParamID;
            e.groupFlag = block.system ? 0 : -1;
            e.ruleMode = r.RuleMode;
            for (std::size_t k = 0; k < model::kConditionCount; ++k) {
                e.resolvedCodes[k] = r.RefIndex[k];
                e.resolvedOperands[k] = r.RefOperand[k];
            }
            switch (r.ParamType) {
            case kKrv710Numeric: {
                // A zero divisor cannot scale anything. The entry keeps its name and number but no
                // kind, limits or values, and the loop goes on to the next record.
                if (r.ScaleDivisor == 0) {
                    conversionError(model, "ERROR IN KRV710 LAND!", r.ParamType, i, index);
                    break;
                }
                // The table holds scaled integers, the slot real values: 125 with a divisor of 10
                // becomes 12.5. FillKrv710Structure multiplies by the same divisor to get 125
                // back.
                const double d = r.ScaleDivisor;
                e.kind = model::kNumeric;
                e.minimum = r.MinValue / d;
                e.maximum = r.MaxValue / d;
                e.step = r.StepValue / d;
                e.defaultValue = r.DefaultValue / d;
                // Slots 0 to 6 are all filled whatever the block; on the way back only slot 0 is
                // read for system records and slots 1 to 6 for the others.
                for (int g = 0; g <= groups; ++g) {
                    e.values[static_cast<std::size_t>(g)] =
                        r.Values[static_cast<std::size_t>(g)] / d;
                    e.setCounts[static_cast<std::size_t>(g)] = 1;
                }
                break;
            }
            case kKrv710Choice:
                e.fileValueType = 0;
                e.kind = model::kEnumerated;
                e.defaultValue = r.DefaultValue;
                e.choiceCount =
                    static_cast<int16_t>(std::clamp<int32_t>(r.ChoiceCount, 0, INT16_MAX));
                e.choiceList = r.Choices;
                // Forces one element more than choiceCount, so that an index equal to choiceCount
                // is valid too: a count of 3 gives elements 0 to 3, padded or cut as needed.
                e.choiceList.resize(static_cast<std::size_t>(e.choiceCount) + 1);
                for (int g = 0; g <= groups; ++g) {
                    e.values[static_cast<std::size_t>(g)] = r.Values[static_cast<std::size_t>(g)];
                    e.setCounts[static_cast<std::size_t>(g)] = 1;
                }
                break;
            case kKrv710Text:
                e.kind = model::kText;
                e.maxTextLength = r.MaxTextLength;
                e.defaultValue = r.DefaultText;
                for (int g = 0; g <= groups; ++g) {
                    e.values[static_cast<std::size_t>(g)] =
                        r.TextValues[static_cast<std::size_t>(g)];
                    e.setCounts[static_cast<std::size_t>(g)] = 1;
                }
                break;
            case kKrv710InputMap:
            case kKrv710OutputMap: {
                const bool input = r.ParamType == kKrv710InputMap;
                e.fileValueType = 0;
                e.kind = input ? model::kInputSignal : model::kOutputSignal;
                e.defaultValue = r.DefaultValue;
                // Signal maps exist per group only, so slot 0 keeps its reset state.
                for (int g = 1; g <= groups; ++g) {
                    e.values[static_cast<std::size_t>(g)] = r.Values[static_cast<std::size_t>(g)];
                    e.setCounts[static_cast<std::size_t>(g)] = 1;
                }
                if (input)
                    e.inputMatrix = matrixOf(r.InputMapWords, groups, h.InputWords);
                else
                    e.outputMatrix = matrixOf(r.OutputMapWords, groups, h.OutputWords);
                break;
            }
            default:
                conversionError(model, "ERROR IN KRV710 LAND! (FillDandrixStructure)", r.ParamType,
                                i, index);
            }
            // Advances even after a reported error. Skipping a bad record would shift every later
            // entry against its record, and FillKrv710Structure would then store values in the
            // wrong ones.
            ++index;
        }
    }
}

// Returns an empty string on success, otherwise the message for the user. It stops at the first
// value that cannot be stored, when earlier records already hold their new values, so the table is
// complete only after an empty result.
std::string FillKrv710Structure(const model::ParameterModel& model, Krv710Table& table)
{
    const Krv710HeaderRecord& h = table.header;
    const model::SettingsSlot& s = model.current();
    const int groups = std::clamp<int>(model.GroupCount, 0, kKrv710MaxGroups);
    const Block blocks[] = {{h.SystemStart, h.SystemCount, nullptr, true},
                            {h.GroupParamStart, h.GroupParamCount, nullptr},
                            {h.OutputParamStart, h.OutputParamCount, nullptr},
                            {h.InputParamStart, h.InputParamCount, nullptr}};
    // Slot positions in the order of the blocks above, as FillDandrixStructure recorded them; the
    // system run begins at 0.
    const int16_t starts[] = {0, s.firstGroupSettingIndex, s.firstOutputSignalIndex,
                              s.firstInputSignalIndex};
    for (std::size_t b = 0; b < 4; ++b) {
        const Block& block = blocks[b];
        const int first = block.system ? 0 : 1;
        const int last = block.system ? 0 : groups;
        int32_t index = starts[b];
        for (int32_t i = block.start; i < block.start + block.count; ++i, ++index) {
            if (i < 0 || i >= kKrv710TableSize || index < 0 || index >= model::kTableSize)
                return "The KRV710 table does not match the settings it was built into.";
            Krv710ParamRecord& r = table.params[static_cast<std::size_t>(i)];
            const ParamDef& e = s.table[static_cast<std::size_t>(index)];
            for (int g = first; g <= last; ++g) {
                const auto slot = static_cast<std::size_t>(g);
                const std::string where = "The setting " + e.name +
                                          (g == 0 ? "" : " of group " + std::to_string(g)) +
                                          " cannot be saved in a KRV710 settings file: ";
                try {
                    // The type comes from the table's record rather than the entry's kind. Signal
                    // maps match no branch here: their Values stay as they are and only their
                    // words are written, after this loop.
                    if (r.ParamType == kKrv710Numeric) {
                        const double scaled = model::valueToNumber(e.values[slot]) *
                                              static_cast<double>(r.ScaleDivisor);
                        // The conversion reports a value outside 32 bits as an empty result, so
                        // the save is refused instead of storing a wrong number. 3000000 with a
                        // divisor of 1000 would need 3000000000, above the limit of 2147483647.
                        const auto v = common::tryToInteger32(scaled);
                        if (!v)
                            return where + "its value does not fit 32 bits once scaled.";
                        r.Values[slot] = *v;
                    } else if (r.ParamType == kKrv710Choice) {
                        const auto v = common::tryToInteger32(model::valueToNumber(e.values[slot]));
                        if (!v)
                            return where + "its choice does not fit 32 bits.";
                        r.Values[slot] = *v;
                    } else if (r.ParamType == kKrv710Text) {
                        const std::string text = model::valueText(e.values[slot]);
                        // Checked before the store, so a refused text leaves the record's former
                        // one in place.
                        if (text.find_first_of(",\r\n") != std::string::npos)
                            return where + "a text may not hold a comma or a line break.";
                        r.TextValues[slot] = text;
                    }
                } catch (const common::RuntimeException&) {
                    return where + "its value is not a number.";
                }
            }
            if (r.ParamType == kKrv710InputMap && !block.system)
                wordsOf(e.inputMatrix, groups, h.InputWords, r.InputMapWords);
            else if (r.ParamType == kKrv710OutputMap && !block.system)
                wordsOf(e.outputMatrix, groups, h.OutputWords, r.OutputMapWords);
        }
    }
    return {};
}

// Sets the counts that FillDandrixStructure put at 1 back to 0 for each entry in use and group,
// slot 0 included; the values themselves stay. Both bounds are clamped to the arrays, and a
// slotCount of -1 clears nothing.
void Clear_Parameter_Group_Flags(model::ParameterModel& model)
{
    model::SettingsSlot& s = model.current();
    const int last = std::min<int>(s.slotCount, model::kTableSize - 1);
    const int groups = std::clamp<int>(model.GroupCount, 0, model::kGroupIndexCount - 1);
    for (int i = 0; i <= last; ++i)
        for (int g = 0; g <= groups; ++g)
            s.table[static_cast<std::size_t>(i)].setCounts[static_cast<std::size_t>(g)] = 0;
}

// Expects the target to hold its own version's definitions and starting values already. Whatever
// cannot be carried, such as an ID unknown to the source or a changed type, keeps that starting
// value.
void carryKrv710ValuesById(const Krv710Table& from, Krv710Table& to)
{
    std::unordered_map<int32_t, const Krv710ParamRecord*> byId;
    // Holds pointers into the source table, which must stay unchanged while the map is in use. For
    // a repeated ID emplace keeps the first record.
    const int32_t fromTotal = std::clamp(from.header.TotalParams, 0, kKrv710TableSize);
    for (int32_t i = 0; i < fromTotal; ++i)
        byId.emplace(from.params[static_cast<std::size_t>(i)].ParamID,
                     &from.params[static_cast<std::size_t>(i)]);
    const int32_t toTotal = std::clamp(to.header.TotalParams, 0, kKrv710TableSize);
    const auto copyWords = [](const std::vector<std::vector<int32_t>>& a,
                              std::vector<std::vector<int32_t>>& b) {
        // Copies only where both sides have a word and never resizes, so the target keeps its own
        // dimensions and any further words keep their values.
        for (std::size_t g = 0; g < a.size() && g < b.size(); ++g)
            for (std::size_t w = 0; w < a[g].size() && w < b[g].size(); ++w)
                b[g][w] = a[g][w];
    };
    for (int32_t i = 0; i < toTotal; ++i) {
        Krv710ParamRecord& r = to.params[static_cast<std::size_t>(i)];
        const auto it = byId.find(r.ParamID);
        if (it == byId.end() || it->second->ParamType != r.ParamType)
            continue;
        const Krv710ParamRecord& old = *it->second;
        for (std::size_t v = 0; v < kKrv710ValueSlots; ++v) {
            switch (r.ParamType) {
            case kKrv710Numeric:
                if (old.ScaleDivisor != 0 && r.ScaleDivisor != 0) {
                    // Rescales to the new divisor: 250 at divisor 10 means 25 and becomes 2500 at
                    // divisor 100. Working in double keeps the product from overflowing 32 bits
                    // before the division.
                    const auto value = common::tryToInteger32(static_cast<double>(old.Values[v]) *
                                                              r.ScaleDivisor / old.ScaleDivisor);
                    if (value)
                        r.Values[v] = *value;
                }
                break;
            case kKrv710Choice: {
                const int32_t c = old.Values[v];
                if (c < 0 || c >= static_cast<int32_t>(old.Choices.size()))
                    break;
                // Matches a choice by its text, because its position may differ between versions.
                // With old choices OFF, A, B and new ones OFF, B, the value 2 means B and becomes
                // 1; a text that is gone leaves the target's value.
                const auto found = std::find(r.Choices.begin(), r.Choices.end(),
                                             old.Choices[static_cast<std::size_t>(c)]);
                if (found != r.Choices.end())
                    r.Values[v] = static_cast<int32_t>(found - r.Choices.begin());
                break;
            }
            case kKrv710Text:
                r.TextValues[v] = old.TextValues[v];
                break;
            default:
                r.Values[v] = old.Values[v];
            }
        }
        copyWords(old.InputMapWords, r.InputMapWords);
        copyWords(old.OutputMapWords, r.OutputMapWords);
    }
    // Runs once after the loop, when the target holds all its carried values.
    Resolve_Krv710_References(to);
}

} // namespace dandrix::shell
