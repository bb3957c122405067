#pragma once
// The problem list window's work on the listing, in standard C++: the items
// listed for a group, the texts and states shown for a problem, the line
// edits (value, text option, whole line) and the deletion of a line with the
// shifts of every stored line index. The window (checking/ui/formProblem)
// only turns these into controls and messages.

#include "dandrix/checking/SettingsChecker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dandrix::checking {

// A setting's TextLineIndex after its line was deleted: it has no line until
// the re-test finds one again.
inline constexpr int16_t kNoTextLine = -1;

enum class ProblemListKind { Names, Values };

// One item of the list: its text and the index of its entry in the problem list.
struct ProblemListItem
{
    std::string text;
    int16_t entry = 0;
};

// The items for `group`: the group number, two blanks, then for a name
// problem its line up to the first "=" (its first 16 characters when it has
// none or begins with it), for a value problem the setting's name. Entries
// whose line or setting lies outside the listing or the table give their
// group number alone.
std::vector<ProblemListItem> problemListItems(const model::ParameterModel& model,
                                              const CheckingState& state, ProblemListKind kind,
                                              int16_t group);

// The problem entry behind a list position, or nothing when the position
// (or what it points at) no longer lies within the list.
struct ShownProblem
{
    int16_t line = 0;
    int16_t parameter = 0;
    int16_t code = 0;
};
std::optional<ShownProblem> shownProblem(const model::ParameterModel& model,
                                         const CheckingState& state, ProblemListKind kind,
                                         const std::vector<int16_t>& shownIndex, int position);

// What Replace_Line_Value does with a line whose value is not the old value.
enum class ValueNotFound {
    // The line may be another setting's (a name problem carries slot 0's
    // value): it is given back as it was, since cutting at a guessed place
    // would garble it.
    KeepLine,
    // The line is the setting's own and must carry the new value: what stands
    // between the "=" and a "//" comment (the blanks before the comment stay)
    // is replaced; a line without "=" gets one, its name being what stands
    // before the first blank or comment.
    ReplaceValue,
};

// The line with the value after its first "=" replaced: head up to and with
// the "=", one blank, the new value trimmed, and the rest of the line after
// the old value. The old value is the first word after the "=" and only as a
// whole ("1" is not the value of "= 13"); the rest starts directly after the
// "=" when it is empty. The problem list and the rounding of an entered value
// both rewrite lines through here.
std::string Replace_Line_Value(const std::string& line, const std::string& oldValue,
                               const std::string& newValue,
                               ValueNotFound otherwise = ValueNotFound::KeepLine);

// The value a line gives the setting `name`: the text after the first "="
// up to a comment ("//", "/*") or ";", trimmed; a number (its leading
// number) when it begins like one, else the text. Nothing when the line
// holds neither the name followed by a blank nor the name followed by "=".
std::optional<model::ParamValue> Split_Problem_Line(const std::string& line,
                                                    const std::string& name);

// Whether a text option can be written into the line: the setting's name
// followed, one or two characters on, by "=".
bool valueFollowsName(const std::string& line, const std::string& name);

// The words of a choices text ("DISABLE ENABLE "), in order.
std::vector<std::string> textOptionWords(const std::string& choices);

// The problem description: the code's message, the repeated-definition
// message when the setting is counted more than once in the group.
std::string problemDescription(int16_t code, int16_t setCount, int16_t groupFlag);

// Whether the round buttons are enabled: limits without a step, or a value
// that begins like a number and is not a whole multiple of the single step.
bool roundButtonsEnabled(double maximum, double minimum, double step,
                         const model::ParamValue& value);

enum class DeleteOutcome {
    NotCounted,  // the setting is not counted in the group: nothing changes
    NoSelection, // "No Parameter is selected."
    Deleted,
};

// Deletes the selected problem's line (CurrentTextLine) of setting
// CurrentParameter listed under CurrentGroup: counts down the setting,
// takes the entry out of the problem list and the shown list, moves the
// later lines up and lowers every stored line index past the line; a
// TextLineIndex that pointed at the line itself becomes kNoTextLine. The
// caller re-tests the listing afterwards.
DeleteOutcome deleteProblemLine(SettingsChecker& checker, ProblemListKind kind,
                                std::vector<int16_t>& shownIndex, int position,
                                int16_t currentParameter, int16_t currentTextLine);

} // namespace dandrix::checking
