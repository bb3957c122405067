/*
 * Works on whole settings groups of the model's current slot, copying one onto others or putting
 * one back to its defaults. A copy moves values, set counts, the inverter word and map words
 * between group indices and leaves the text listing alone. A reset writes the listing again from
 * its first line, because the lines of all groups share one run, and then resets the map signals,
 * which have no lines. The reset runs under a snapshot of slot, listing and group colours, which
 * is put back when a run-time error ends it halfway.
 */
#include "dandrix/editing/GroupCommands.h"

#include "common/RuntimeError.h"
#include "dandrix/model/IndexChecks.h"

#include <algorithm>

namespace dandrix::editing {

using model::ParamDef;

namespace {

// Copies one group's row of map words onto another's inside a single entry. Words past the end of
// either row are skipped: with a count of 3 and rows of 3 and 2 words, only words 0 and 1 are
// copied. A group without a row, or a negative count, copies nothing.
void copyRow(std::vector<std::vector<int32_t>>& words, int count, int16_t source, int16_t target)
{
    const auto s = static_cast<std::size_t>(source);
    const auto t = static_cast<std::size_t>(target);
    if (s >= words.size() || t >= words.size())
        return;
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(count, 0)); ++k) {
        if (k < words[s].size() && k < words[t].size())
            words[t][k] = words[s][k];
    }
}

void checkGroup(const model::ParameterModel& model, int16_t group, const char* source)
{
    // Group 0, the system part, is refused too, and 8 is the highest group accepted whatever
    // GroupCount holds.
    if (group < 1 || group > model.GroupCount || group > 8)
        model::outOfRange(source);
}

} // namespace

void Copy_Group(model::ParameterModel& model, const MapGeometry& geometry, int16_t source,
                int16_t target)
{
    checkGroup(model, source, "Copy_Group");
    checkGroup(model, target, "Copy_Group");
    model::SettingsSlot& s = model.current();
    auto& from = s.image.groups[static_cast<std::size_t>(source)];
    auto& to = s.image.groups[static_cast<std::size_t>(target)];
    to.inputInverter = from.inputInverter;
    const auto gs = static_cast<std::size_t>(source);
    const auto gt = static_cast<std::size_t>(target);
    // slotCount is the index of the last entry, not a length, so the loop includes it. The cap
    // keeps the loop below kSpareIndex.
    const int last = std::min<int>(s.slotCount, model::kSpareIndex - 1);
    for (int p = std::max<int>(s.firstGroupSettingIndex, 0); p <= last; ++p) {
        ParamDef& e = s.table[static_cast<std::size_t>(p)];
        e.values[gt] = e.values[gs];
        e.setCounts[gt] = e.setCounts[gs];
        // On this branch each entry owns its map rows. With RelayModelFlag 1 the words lie in the
        // group image and are copied once, after the loop.
        if (model.RelayModelFlag != 1) {
            copyRow(e.inputMatrix, s.inputMatrixSize, source, target);
            copyRow(e.outputMatrix, s.outputMatrixSize, source, target);
        }
    }
    if (model.RelayModelFlag == 1) {
        // The map counts are highest indices in use, hence the "<=": a count of 15 copies words 0
        // to 15. The size test ends the loop at the array's end.
        for (int w = 0; w <= geometry.OutputMapCount && w < static_cast<int>(to.outputMap.size());
             ++w)
            to.outputMap[static_cast<std::size_t>(w)] = from.outputMap[static_cast<std::size_t>(w)];
        for (int w = 0; w <= geometry.InputMapCount && w < static_cast<int>(to.inputMap.size());
             ++w)
            to.inputMap[static_cast<std::size_t>(w)] = from.inputMap[static_cast<std::size_t>(w)];
    }
}

std::string copyGroupCommand(model::ParameterModel& model, const MapGeometry& geometry,
                             int fromPosition, int toPosition)
{
    // Positions start at 0 and groups at 1, so position 2 means group 3. Positions -1 and 0 both
    // give group 1, and that pair is therefore refused below as the same group.
    const int source = std::max(fromPosition + 1, 1);
    const int target = std::max(toPosition + 1, 1);
    if (source == target)
        return "Can not copy to the same group.";
    // Only the target may lie one past the last group: with 6 groups, target 7 means all of them,
    // while source 7 is an error. The test comes before the slot is marked modified.
    if (source > model.GroupCount || target > model.GroupCount + 1)
        model::outOfRange("cmdCopyGroup_Click");
    model.current().modifiedFlag = -1;
    if (target == model.GroupCount + 1) {
        for (int g = 1; g <= model.GroupCount; ++g) {
            if (g != source)
                Copy_Group(model, geometry, static_cast<int16_t>(source), static_cast<int16_t>(g));
        }
    } else {
        Copy_Group(model, geometry, static_cast<int16_t>(source), static_cast<int16_t>(target));
    }
    return {};
}

std::string groupDefaultsWarning()
{
    return "WARNING:  This operation will reset all paramters in the selected Group to their "
           "default value.\r\nAll Input and Output Map settings for the Group will also be "
           "cleared.";
}

namespace {

// The listing line of a value the entry keeps.
std::string heldLine(const model::SettingsSlot& s, const ParamDef& e, int index, int group)
{
    // Entry 0 carries the group number as its value and heads each group's run of lines, so group
    // 2 starts with "<name> = 2".
    if (index == 0)
        return e.name + " = " + std::to_string(group) + "            //";
    // The inverter word is held in the group image, not in the entry.
    if (e.kind == model::kInputInverter && group >= 1)
        return e.name + " = " +
               std::to_string(s.image.groups[static_cast<std::size_t>(group)].inputInverter) +
               "            //";
    const model::ParamValue& v = e.values[static_cast<std::size_t>(group)];
    // An entry holding the text "No Setting" is listed by name alone, without an equals sign.
    if (std::holds_alternative<std::string>(v) && std::get<std::string>(v) == "No Setting")
        return e.name + "                           //";
    return e.name + " = " + model::valueText(v) + "            //";
}

// A map signal back to its default without a listing line: the listing
// holds no map signals.
void resetMapSignal(ParamDef& e, const model::SettingsSlot& s, std::size_t g)
{
    e.values[g] = e.defaultValue;
    e.setCounts[g] = 1;
    int32_t fill = 0;
    // A default that does not convert to a number fills the map words with 0 instead of ending the
    // whole reset.
    try {
        fill = model::valueToInt32(e.defaultValue);
    } catch (const common::RuntimeException&) {
        fill = 0;
    }
    const auto reset = [&](std::vector<std::vector<int32_t>>& words, int count) {
        if (g >= words.size())
            return;
        for (std::size_t k = 0; k < words[g].size() && k < static_cast<std::size_t>(count); ++k)
            words[g][k] = fill;
    };
    reset(e.inputMatrix, s.inputMatrixSize);
    reset(e.outputMatrix, s.outputMatrixSize);
}

// Does the reset without any undo of its own: an exception leaves slot and listing half changed,
// so it must run under the snapshot taken by Set_Group_To_Defaults.
void resetGroup(model::ParameterModel& model, checking::CheckingState& state,
                checking::SettingsListing& listing, int16_t g)
{
    model::SettingsSlot& s = model.current();
    s.modifiedFlag = -1;
    state.GroupCaptionColor[static_cast<std::size_t>(g)] = checking::kColorBlack;

    // Entries from firstOutputSignalIndex on are map signals, so the listed entries end just
    // before it.
    const int listed = std::min<int>(s.firstOutputSignalIndex, model::kSpareIndex);
    // During the build TextLineCount is the index of the next line to write, and it moves on only
    // after a line was written.
    model.TextLineCount = 1;
    for (int group = 0; group <= model.GroupCount; ++group) {
        for (int p = 0; p < listed; ++p) {
            // Index kListingSize - 1 is already refused, so this loop never fills the last line.
            if (model.TextLineCount >= model::kListingSize - 1)
                model::outOfRange("TextLines");
            ParamDef& e = s.table[static_cast<std::size_t>(p)];
            const auto gi = static_cast<std::size_t>(group);
            if (group == g) {
                // Only group g goes through this call; the other groups keep their values and just
                // get their lines written again.
                model.Make_Settings_Listing(static_cast<int16_t>(p), group, model.TextLineCount);
            } else if (p == 0 || e.setCounts[gi] != 0) {
                model.setTextLine(model.TextLineCount, heldLine(s, e, p, group));
                // The rebuild can move a line, so the entry must be told its new index.
                e.lineIndices[gi] = model.TextLineCount;
            } else {
                // An entry with a set count of 0 in another group gets no line and uses up no
                // index.
                continue;
            }
            ++model.TextLineCount;
        }
    }
    // The last entry belongs to the reset as well.
    const int last = std::min<int>(s.slotCount, model::kSpareIndex - 1);
    // Starts where the listing loop stopped, so no entry is reset twice.
    for (int p = std::max(listed, 0); p <= last; ++p)
        resetMapSignal(s.table[static_cast<std::size_t>(p)], s, static_cast<std::size_t>(g));
    model.Clear_Groups_IO_Maps(g);
    if (g != 0)
        s.image.groups[static_cast<std::size_t>(g)].inputInverter = 0;
    listing.finishBuiltListing();
}

} // namespace

void Set_Group_To_Defaults(model::ParameterModel& model, checking::CheckingState& state,
                           checking::SettingsListing& listing, int16_t g)
{
    model::checkGroupIndex(g, "Set_Group_To_Defaults");
    if (g > model.GroupCount)
        model::outOfRange("Set_Group_To_Defaults");
    model::SettingsSlot& s = model.current();
    // All or nothing: a default the slot cannot take leaves the user's
    // values, maps and listing as they were.
    const model::SettingsSlot slotBefore = s;
    // The listing lines belong to the model and the colours to the checking state, so the slot
    // copy alone would not bring them back.
    const auto linesBefore = model.TextLines;
    const int16_t lineCountBefore = model.TextLineCount;
    const auto coloursBefore = state.GroupCaptionColor;
    try {
        resetGroup(model, state, listing, g);
    } catch (const common::RuntimeException& e) {
        // Assigns through the reference, which puts the old contents back into the model's current
        // slot itself.
        s = slotBefore;
        model.TextLines = linesBefore;
        model.TextLineCount = lineCountBefore;
        state.GroupCaptionColor = coloursBefore;
        common::rethrowFrom(e, "Set_Group_To_Defaults");
    }
}

} // namespace dandrix::editing
