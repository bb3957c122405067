/*
 * Copies and clears whole logic groups, and turns the positions chosen in the dialog's lists into
 * the group numbers to act on. The target functions only pick the groups; they change no logic.
 */
#include "tembrak/editor/GroupEditing.h"

namespace tembrak::editor {

void Clear_Group(LogicState& state, int group)
{
    // Assigning a fresh group resets every member to its default, not just those of the unit on
    // view.
    state.LogicData.group(group) = tembrak::logic::PlcLogicGroup{};
}

void copyGroup(LogicState& state, int from, int to)
{
    state.LogicData.group(to) = state.LogicData.group(from);
}

std::vector<std::string> groupEntries(int groupCount)
{
    // Holds the numbered groups only; "All Groups" is not added here.
    std::vector<std::string> entries;
    for (int g = 1; g <= groupCount; ++g)
        entries.push_back("Group " + std::to_string(g));
    return entries;
}

namespace {

int groupOfPosition(int position)
{
    // -1 and 0 both give group 1, and 3 gives group 4.
    return position < 0 ? 1 : position + 1;
}

} // namespace

GroupTargets copyTargets(int groupCount, int fromPosition, int toPosition)
{
    GroupTargets t;
    t.from = groupOfPosition(fromPosition);
    const int to = groupOfPosition(toPosition);
    // Tested first, so two lists without a selection, both standing for group 1, are refused as
    // well.
    if (t.from == to) {
        t.sameGroup = true;
        return t;
    }
    // "All Groups" is the entry after the last group, whatever the count.
    if (to == groupCount + 1) {
        // With 4 groups, copying from group 2 to position 4 yields 1, 3 and 4.
        for (int g = 1; g <= groupCount; ++g)
            if (g != t.from)
                t.groups.push_back(g);
    } else if (to >= 1 && to <= groupCount) {
        t.groups.push_back(to);
    }
    return t;
}

std::vector<int> clearTargets(int groupCount, int clearPosition)
{
    // Position 4 of 4 groups means all of them; a position beyond that returns an empty list.
    const int g = groupOfPosition(clearPosition);
    std::vector<int> groups;
    if (g == groupCount + 1) {
        for (int k = 1; k <= groupCount; ++k)
            groups.push_back(k);
    } else if (g >= 1 && g <= groupCount) {
        groups.push_back(g);
    }
    return groups;
}

std::string copyConfirmationText(const std::string& fromEntry, const std::string& toEntry)
{
    return "Select OK to copy from " + fromEntry + " to " + toEntry +
           ".  To abort the copy press cancel.\r\nNote: All Timer and Latch Units will be "
           "copied for the group,not just the one being displayed.";
}

std::string clearConfirmationText(const std::string& clearEntry)
{
    return "Select OK to clear " + clearEntry +
           "'s logic settings.  To abort press cancel.\r\nNote: All Timer and Latch Units will "
           "be cleared for the group,not just the one being displayed.";
}

} // namespace tembrak::editor
