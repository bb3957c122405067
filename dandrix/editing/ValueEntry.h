#pragma once
// The value entry of the settings editing window: storing a typed value into
// the selected setting, checking it against the setting's definition, rounding
// a value off the step up to the next step (with its listing line), and the
// block that keeps the user on a value with a problem.
//
// Works on the model's current slot; the selection (CurrentGroup,
// CurrentParameter, CurrentTextLine, TextParseGroup) comes from the checking
// state. An index out of range throws common::RuntimeException.

#include "dandrix/checking/CheckingState.h"
#include "dandrix/model/ParameterModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dandrix::editing {

// Whether word is one of the blank-separated words of a choices text, as a
// whole word: "ABLE" is not in "DISABLE ENABLE ", 24 not in " 2400 9600 ".
bool hasChoiceWord(std::string_view choices, std::string_view word);

// The message box text of an entry problem: the precision note for code 5,
// else the improper-value message with the code's description.
std::string entryProblemMessage(int16_t code);

class ValueEntry
{
public:
    ValueEntry(model::ParameterModel& model, checking::CheckingState& state)
        : model_(model), state_(state)
    {
    }

    // Kind 0: the typed number as a double, when the whole text is one
    // number; any other text is stored as it stands (trimmed), so that the
    // check refuses it. Kinds 2 and 3: the trimmed text. Other kinds: nothing.
    // The first store of an entry remembers the value it replaces.
    void Store_Entered_Value(int16_t parameter, int16_t group, const std::string& text);

    // Checks the selected setting's value in CurrentGroup; -1 when it passes
    // (the block is cleared), else the problem code (the block is set).
    int16_t Check_Entered_Value(int16_t parameter, int16_t line);
    int16_t Check_Entered_Number(int16_t parameter);
    int16_t Check_Entered_Text(int16_t parameter);

    // Rounds the value up to the next whole step and rewrites its listing
    // line; gives the value's new text (the old one when nothing changed).
    std::string Round_Entered_Value();

    // Closing while blocked: the value held before the entry (and its listing
    // line) put back and the block cleared. Nothing while free.
    void abandonBlockedEntry();

    bool blocked() const { return model_.current().valueEntryFlag != 0; }
    int16_t EntryProblemCode = -1;
    int16_t EntryProblemFound = 0;

private:
    model::ParameterModel& model_;
    checking::CheckingState& state_;
    // What the blocked entry replaced.
    struct Held
    {
        int16_t slot = 0;
        int16_t parameter = 0;
        int16_t group = 0;
        int16_t line = 0;
        model::ParamValue value;
        std::string lineText;
    };
    std::optional<Held> held_;
};

} // namespace dandrix::editing
