/*
 * Takes a typed value into the current slot, checks it, and can round it or take it back.
 * Store_Entered_Value writes the value into the table at once and keeps the earlier one in held_;
 * Check_Entered_Value then either accepts it and drops the held copy or sets the slot's entry
 * flag. After a problem the caller can store another text, round the value to the step, or call
 * abandonBlockedEntry, which puts the held value and listing line back.
 */
#include "dandrix/editing/ValueEntry.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"
#include "dandrix/checking/ProblemCode.h"
#include "dandrix/checking/ProblemList.h"
#include "dandrix/model/IndexChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dandrix::editing {

using checking::ProblemCode;
using model::ParamDef;
using model::ParamValue;

// Matches whole words between blanks, so "O" is not found in "OFF ON". Two blanks in a row make an
// empty word, which cannot match because an empty search word is refused first.
bool hasChoiceWord(std::string_view choices, std::string_view word)
{
    if (word.empty())
        return false;
    std::size_t start = 0;
    while (start <= choices.size()) {
        std::size_t end = choices.find(' ', start);
        if (end == std::string_view::npos)
            end = choices.size();
        if (choices.substr(start, end - start) == word)
            return true;
        start = end + 1;
    }
    return false;
}

std::string entryProblemMessage(int16_t code)
{
    // The message speaks of rounding as done, but the change itself is made by
    // Round_Entered_Value.
    if (code == checking::kInvalidPrecision)
        return "The value entered exceeded the allowed precision.\n\rThe number entered has been "
               "rounded up.";
    return "An improper value was detected.\n\rProblem description:  " +
           checking::problemText(code);
}

namespace {

bool isText(const ParamValue& v)
{
    return std::holds_alternative<std::string>(v);
}

bool isSettingAt(const model::SettingsSlot& s, model::Setting setting, int index)
{
    const int16_t at = s.indexOf(setting);
    // The spare index stands for a setting the file lacks; without this test a parameter at that
    // index would pass for the missing setting.
    return at != model::kSpareIndex && at == index;
}

// Whether v fits the integer type the setting's values have.
bool fitsValueType(const ParamDef& e, double v)
{
    // The default value tells the type, because the stored value has already been replaced by the
    // parsed number. For a 16-bit setting 40000 is refused, as it is above 32767.
    if (std::holds_alternative<int16_t>(e.defaultValue))
        return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
    if (std::holds_alternative<int32_t>(e.defaultValue))
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    return true;
}

} // namespace

void ValueEntry::Store_Entered_Value(int16_t parameter, int16_t group, const std::string& text)
{
    model::checkGroupIndex(group, "Store_Entered_Value");
    ParamDef& e = model_.entry(parameter);
    if (e.kind != model::kNumeric && e.kind != model::kEnumerated && e.kind != model::kText)
        return;
    ParamValue& v = e.values[static_cast<std::size_t>(group)];
    const int16_t line = state_.CurrentTextLine;
    // While the same cell of the same slot is blocked, the first held copy stays. A second wrong
    // entry would otherwise save the first wrong one as the value to go back to.
    if (!blocked() || !held_ || held_->parameter != parameter || held_->group != group ||
        held_->slot != model_.CurrentSlot) {
        std::string lineText;
        if (line >= 0 && line < model::kListingSize)
            lineText = model_.TextLines[static_cast<std::size_t>(line)];
        held_ = Held{model_.CurrentSlot, parameter, group, line, v, lineText};
    }
    const std::string trimmed = common::trimBlanks(text);
    // Just numeric settings are parsed. A choice or text setting keeps digits as text, and so does
    // a numeric one whose text does not parse, which Check_Entered_Value then reports.
    if (e.kind == model::kNumeric) {
        if (const auto number = common::parseNumber(trimmed)) {
            v = *number;
            return;
        }
    }
    v = trimmed;
}

int16_t ValueEntry::Check_Entered_Value(int16_t parameter, int16_t line)
{
    (void)line; // the problem is only reported, never listed
    EntryProblemFound = 0;
    EntryProblemCode = -1;
    // Check_Entered_Text takes its group from this field, so it must be set before that call.
    state_.TextParseGroup = state_.CurrentGroup;
    model::checkGroupIndex(state_.CurrentGroup, "Check_Entered_Value");
    const ParamDef& e = model_.entry(parameter);
    const ParamValue& v = e.values[static_cast<std::size_t>(state_.CurrentGroup)];
    int16_t code = -1;
    if (isText(v) && e.kind == model::kNumeric) {
        // A numeric setting holding a text: the typed text was no number.
        const bool beyondRange = !common::tryLeadingNumber(std::get<std::string>(v));
        const bool limits = e.maximum != 0 || e.minimum != 0 || e.step != 0;
        code = beyondRange ? checking::kOutOfRange
                           : (limits ? checking::kNumericRequired : checking::kTextNotRecognized);
    } else if (isText(v)) {
        code = Check_Entered_Text(parameter);
    } else {
        code = Check_Entered_Number(parameter);
    }
    EntryProblemCode = code;
    model::SettingsSlot& s = model_.current();
    // Codes below 0 mean no problem. Dropping the held copy makes the new value final, as
    // abandonBlockedEntry has nothing left to restore.
    if (code < 0) {
        s.valueEntryFlag = 0;
        held_.reset();
        return -1;
    }
    EntryProblemFound = -1;
    s.valueEntryFlag = -1;
    return code;
}

int16_t ValueEntry::Check_Entered_Number(int16_t parameter)
{
    const auto g = static_cast<std::size_t>(state_.CurrentGroup);
    const ParamDef& e = model_.entry(parameter);
    const double v = model::valueNumber(e.values[g]);
    if (!std::isfinite(v) || !fitsValueType(e, v))
        return checking::kOutOfRange;
    // With maximum, minimum and step all 0 there is no range, and the number must be one of the
    // choice words: 50 passes where the choices are "50 60".
    if (e.maximum == 0 && e.minimum == 0 && e.step == 0)
        return hasChoiceWord(e.choices, common::shortestText(v))
                   ? int16_t{-1}
                   : int16_t{checking::kNumericForText};
    // A step of 0 with limits allows the two limits and nothing between: with 0 and 1, a value of
    // 0.5 is refused.
    if (e.step == 0 && v != e.minimum && v != e.maximum)
        return checking::kMustEqualMaxOrMin;
    if (v < e.minimum || v > e.maximum)
        return checking::kOutOfRange;
    // The value must be a multiple of the step, counted from 0 and not from the minimum: 1.25 at a
    // step of 0.5 gives 2.5 and is refused, 1.5 gives 3 and passes. The 0.0001 allows for rounding
    // in the division, and a step of 0 gives 0 and passes.
    const double reciprocal = e.step == 0 ? 0.0 : 1.0 / e.step;
    const double q = v * reciprocal;
    if (q - common::IntegerPart(static_cast<float>(q)) > 0.0001)
        return checking::kInvalidPrecision;
    // Repeats of the active group setting are counted at index 0, whichever group is being edited.
    if (isSettingAt(model_.current(), model::Setting::ACTIVE_GROUP, parameter)) {
        if (e.setCounts[0] > 1)
            return checking::kRepeatedActiveGroup;
    } else if (e.setCounts[g] > 1) {
        return e.groupFlag != -1 ? checking::kRepeatedSystemParam : checking::kRepeatedGroupParam;
    }
    return -1;
}

int16_t ValueEntry::Check_Entered_Text(int16_t parameter)
{
    model::checkGroupIndex(state_.TextParseGroup, "TextParseGroup");
    const auto g = static_cast<std::size_t>(state_.TextParseGroup);
    const ParamDef& e = model_.entry(parameter);
    std::string t = model::valueText(e.values[g]);
    // Other relay models get a length check alone, without choice words or repeat counts.
    if (model_.RelayModelFlag != 1)
        return static_cast<int32_t>(common::utf8Length(t)) > e.maxTextLength
                   ? int16_t{checking::kStringTooLong}
                   : int16_t{-1};
    if (e.setCounts[g] > 1)
        return e.groupFlag != -1 ? checking::kRepeatedSystemParam : checking::kRepeatedGroupParam;
    t = common::trimBlanks(t);
    const model::SettingsSlot& s = model_.current();
    const bool name = isSettingAt(s, model::Setting::STATION_NAME, parameter) ||
                      isSettingAt(s, model::Setting::BAY_NAME, parameter) ||
                      isSettingAt(s, model::Setting::LINE_NAME, parameter);
    if (!name) {
        if (hasChoiceWord(e.choices, t))
            return -1;
        const bool limits = e.maximum != 0 || e.minimum != 0 || e.step != 0;
        return limits ? checking::kNumericRequired : checking::kTextNotRecognized;
    }
    if (common::utf8Length(t) > 14 || e.setCounts[g] != 1)
        return checking::kStringTooLong;
    return -1;
}

std::string ValueEntry::Round_Entered_Value()
{
    model::checkGroupIndex(state_.CurrentGroup, "Round_Entered_Value");
    ParamDef& e = model_.entry(state_.CurrentParameter);
    ParamValue& value = e.values[static_cast<std::size_t>(state_.CurrentGroup)];
    // Taken before the value changes, because the listing line is searched for this old text.
    const std::string oldText = model::valueText(value);
    const double v = model::valueNumber(value);
    if (e.step == 0)
        return oldText;
    // Goes to the next step above: 1.25 at a step of 0.5 has 2 whole steps, so it becomes 3 * 0.5
    // = 1.5. The entry flag and the held copy are left alone, so a blocked entry stays blocked
    // until a check passes or it is abandoned.
    const double k = common::IntegerPart(static_cast<float>(v / e.step));
    if (k * e.step == v)
        return oldText;
    value = (k + 1) * e.step;
    const std::string newText = model::valueText(value);
    const int16_t line = state_.CurrentTextLine;
    if (line < 0 || line >= model::kListingSize)
        model::outOfRange("CurrentTextLine");
    auto& text = model_.TextLines[static_cast<std::size_t>(line)];
    // The listing carries the rounded value into the file written from it.
    text =
        checking::Replace_Line_Value(text, oldText, newText, checking::ValueNotFound::ReplaceValue);
    return newText;
}

void ValueEntry::abandonBlockedEntry()
{
    model::SettingsSlot& s = model_.current();
    if (s.valueEntryFlag == 0)
        return;
    // The held value goes back just into the slot it came from, since the same parameter number in
    // another slot is a different value. The listing line is the one noted when the value was
    // stored, not the line the editor is on now.
    if (held_ && held_->slot == model_.CurrentSlot) {
        model_.entry(held_->parameter).values[static_cast<std::size_t>(held_->group)] =
            held_->value;
        if (held_->line >= 0 && held_->line < model::kListingSize)
            model_.TextLines[static_cast<std::size_t>(held_->line)] = held_->lineText;
    }
    held_.reset();
    s.valueEntryFlag = 0;
    EntryProblemFound = 0;
    EntryProblemCode = -1;
}

} // namespace dandrix::editing
