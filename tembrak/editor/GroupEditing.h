#pragma once
// The group editing commands in plain functions: copying a group's whole
// logic onto another group or onto all others, clearing groups, and the
// lists and confirmation texts of the group editing dialog.

#include "tembrak/logic/LogicState.h"

#include <string>
#include <vector>

namespace tembrak::editor {

using tembrak::logic::LogicState;

inline constexpr const char* kAllGroups = "All Groups";

// `Clear_Group`: inputs NO CONNECT, times 0, every output-map word 0.
void Clear_Group(LogicState& state, int group);
// Group `from`'s inputs, times and output map onto group `to`.
void copyGroup(LogicState& state, int from, int to);

// "Group 1" to "Group n".
std::vector<std::string> groupEntries(int groupCount);

// The groups a command acts on, from list positions (0-based; -1 when no entry
// is selected, which stands for group 1). The last position of the To and
// Clear lists, groupCount, is "All Groups".
struct GroupTargets
{
    int from = 1;
    bool sameGroup = false;  // copy refused: "Can not copy to the same group."
    std::vector<int> groups; // in rising order
};
GroupTargets copyTargets(int groupCount, int fromPosition, int toPosition);
std::vector<int> clearTargets(int groupCount, int clearPosition);

std::string copyConfirmationText(const std::string& fromEntry, const std::string& toEntry);
std::string clearConfirmationText(const std::string& clearEntry);

} // namespace tembrak::editor
