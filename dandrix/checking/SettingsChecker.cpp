/*
 * Checks setting values in two ways. Check_All_Param_Values runs Check_Param_Value over the stored
 * values, which corrects them in place and records each change in ParamErrorList.
 * Check_Value_Range_And_Precision and Check_For_Valid_Param_Text instead judge the value held for
 * TextParseGroup, leave it as it is and file problems against a listing line in ValueProblemList.
 * They need the value and TextParseGroup set beforehand, and they recognize a repeated definition
 * by setCounts, which must not yet include the definition being tested.
 */
#include "dandrix/checking/SettingsChecker.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "dandrix/checking/ProblemCode.h"
#include "dandrix/model/IndexChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dandrix::checking {

using model::checkGroupIndex;
using model::outOfRange;
using model::ParamDef;
using model::ParamValue;

namespace {

// Appends at `count`, not at the list's end, and leaves one element behind it: with a count of 3
// the list is sized to 5, the item goes to index 3 and index 4 is the spare. Code that reads the
// lists must therefore go by the count.
template <class T>
void appendKeepingSpare(std::vector<T>& list, int16_t& count, T item)
{
    // The last count accepted is 32765, which becomes 32766, so the 16-bit counter cannot
    // overflow.
    if (count < 0 || count >= std::numeric_limits<int16_t>::max() - 1)
        outOfRange("problem list");
    list.resize(static_cast<std::size_t>(count) + 2);
    list[static_cast<std::size_t>(count)] = std::move(item);
    ++count;
}

bool isText(const ParamValue& v)
{
    return std::holds_alternative<std::string>(v);
}

bool isSettingAt(const model::SettingsSlot& s, model::Setting setting, int index)
{
    // A setting without a place of its own in this slot is reported as kSpareIndex, which must not
    // match even when `index` has that same value.
    const int16_t at = s.indexOf(setting);
    return at != model::kSpareIndex && at == index;
}

// v < limit, in single precision when the value is held so: a single read
// from a file is compared with the limit as the relay holds it, so 0.7f is
// not "below" a minimum of 0.7.
bool lessThan(const ParamValue& v, double limit)
{
    // A value that is no number at all (NaN from a damaged file) goes to the minimum.
    if (std::isnan(model::valueNumber(v)))
        return true;
    if (const auto* f = std::get_if<float>(&v))
        return *f < static_cast<float>(limit);
    return model::valueNumber(v) < limit;
}

// Needs no NaN test of its own: a comparison with NaN is false, and Check_Param_Value has by then
// replaced such a value by the minimum.
bool greaterThan(const ParamValue& v, double limit)
{
    if (const auto* f = std::get_if<float>(&v))
        return *f > static_cast<float>(limit);
    return model::valueNumber(v) > limit;
}

} // namespace

int16_t SettingsChecker::parseGroup() const
{
    checkGroupIndex(state_.TextParseGroup, "TextParseGroup");
    return state_.TextParseGroup;
}

// The active group setting is filed under group 0 whichever group is being parsed, so the list for
// group 0 is the one that shows it.
int16_t SettingsChecker::problemGroup(int16_t parameter) const
{
    return isSettingAt(model_.current(), model::Setting::ACTIVE_GROUP, parameter)
               ? int16_t{0}
               : state_.TextParseGroup;
}

void SettingsChecker::Add_Problem_Entry(const std::string& name, int16_t group,
                                        const ParamValue& initial, const ParamValue& corrected,
                                        int16_t kind)
{
    appendKeepingSpare(state_.ParamErrorList, state_.ParamErrorCount,
                       ParamErrorRecord{name, group, initial, corrected, kind});
}

void SettingsChecker::addNameProblem(int16_t line, int16_t group, int16_t code)
{
    appendKeepingSpare(state_.NameProblemList, state_.NameProblemCount,
                       NameProblem{line, group, code});
}

bool SettingsChecker::Show_Error_Report()
{
    // True means there are entries to show; the message appears only when there are none.
    if (state_.ParamErrorCount != 0)
        return true;
    model_.dialogs().message("No Errors were found.", common::Buttons::Ok, common::Icon::None);
    return false;
}

void SettingsChecker::Save_as_Value_Error(int16_t parameter, int16_t line, int16_t code)
{
    const int16_t g = parseGroup();
    if (line < 0 || line >= model::kListingSize)
        outOfRange("Save_as_Value_Error");
    const ParamDef& e = model_.entry(parameter);
    // When one definition has been counted already, the first line found with the name is filed
    // under the same code before this one, so that both places are listed. With a higher count
    // this is not done again.
    if (e.setCounts[static_cast<std::size_t>(g)] == 1)
        Find_Param_Line(parameter, code);
    appendKeepingSpare(state_.ValueProblemList, state_.ValueProblemCount,
                       ValueProblem{line, parameter, problemGroup(parameter), code});
    // The colour goes to the group being parsed, even when the entry itself was filed under group
    // 0.
    state_.GroupCaptionColor[static_cast<std::size_t>(g)] = kColorRed;
}

// Files the first listing line that contains the setting's name, unless that line already has a
// value problem of any kind. The search ends at that first match in either case; it never goes on
// to a second line.
void SettingsChecker::Find_Param_Line(int16_t parameter, int16_t code)
{
    const int16_t g = parseGroup();
    const std::string& name = model_.entry(parameter).name;
    if (name.empty())
        return; // an unnamed entry would match every line
    int first = 0;
    // A repeated definition is looked for from the start of the parsed group, since earlier groups
    // can hold lines with the same name.
    if (code == kRepeatedGroupParam || code == kRepeatedSystemParam)
        first = state_.GroupStartLine[static_cast<std::size_t>(g)];
    // TextLineCount may stand one past the last line.
    const int last = std::min<int>(model_.TextLineCount, model::kListingSize - 1);
    for (int line = std::max(first, 0); line <= last; ++line) {
        if (model_.TextLines[static_cast<std::size_t>(line)].find(name) == std::string::npos)
            continue;
        for (int k = 0; k < state_.ValueProblemCount; ++k) {
            if (state_.ValueProblemList[static_cast<std::size_t>(k)].line == line)
                return;
        }
        appendKeepingSpare(
            state_.ValueProblemList, state_.ValueProblemCount,
            ValueProblem{static_cast<int16_t>(line), parameter, problemGroup(parameter), code});
        return;
    }
}

void SettingsChecker::Check_All_Param_Values()
{
    const model::SettingsSlot& s = model_.current();
    // Settings before firstGroupSettingIndex have one value, kept under group 0. Those from there
    // up to firstOutputSignalIndex are checked for each group from 1 to GroupCount, and what
    // follows is not checked here.
    for (int i = 0; i < s.firstGroupSettingIndex; ++i)
        Check_Param_Value(0, static_cast<int16_t>(i));
    if (model_.GroupCount < 0 || model_.GroupCount > 8)
        outOfRange("GroupCount");
    for (int g = 1; g <= model_.GroupCount; ++g) {
        for (int i = s.firstGroupSettingIndex; i < s.firstOutputSignalIndex; ++i)
            Check_Param_Value(static_cast<int16_t>(g), static_cast<int16_t>(i));
    }
}

// Corrects one value in the order minimum, maximum, step, and each correction starts from the
// result of the one before. With a maximum of 10 and a step of 3, a 12 gives two records: 12 to
// 10, then 10 to 9. That is why `initial` is renewed after each limit; without it the second
// record would show 12 again.
void SettingsChecker::Check_Param_Value(int16_t group, int16_t parameter)
{
    checkGroupIndex(group, "Check_Param_Value");
    ParamDef& e = model_.entry(parameter);
    ParamValue& v = e.values[static_cast<std::size_t>(group)];
    ParamValue initial = v;

    if (e.kind == model::kEnumerated) {
        // With this flag an enumerated value is a choice's text, and one starting with
        // "INVALID_INDEX" gets the default. Otherwise it is the index of a choice: with a
        // choiceCount of 4, 0 to 3 stay and 4 becomes 0, the first choice rather than the default.
        if (model_.RelayModelFlag == 1) {
            if (isText(v) && std::get<std::string>(v).starts_with("INVALID_INDEX")) {
                v = e.defaultValue;
                Add_Problem_Entry(e.name, group, initial, v, kInvalidChoice);
            }
        } else if (model::isNumber(v)) {
            const double n = model::valueNumber(v);
            if (n < 0 || n >= e.choiceCount) {
                v = int16_t{0};
                Add_Problem_Entry(e.name, group, initial, v, kInvalidChoice);
            }
        }
        return;
    }
    // A numeric setting holding no number is left for the editor to show.
    if (e.kind != model::kNumeric || !model::isNumber(v))
        return;

    if (lessThan(v, e.minimum)) {
        v = e.minimum;
        Add_Problem_Entry(e.name, group, initial, v, kBelowMinimum);
        initial = v;
    }
    if (greaterThan(v, e.maximum)) {
        v = e.maximum;
        Add_Problem_Entry(e.name, group, initial, v, kAboveMaximum);
        initial = v;
    }
    // A step of 0 has no precision to keep.
    if (e.step == 0)
        return;
    // The value in steps: 0.52 with a step of 0.05 is 10.4, its nearest whole count is 10, and the
    // corrected value is 0.5.
    const double q = model::valueNumber(v) * (1.0 / e.step);
    const double whole = common::roundHalfEven(q);
    // The count of steps is a 32-bit integer; beyond it the value is left as it is.
    if (!std::isfinite(q) || whole < std::numeric_limits<int32_t>::min() ||
        whole > std::numeric_limits<int32_t>::max())
        return;
    const float q1 = static_cast<float>(q);
    const float q2 = static_cast<float>(whole);
    // Compared as the text of singles, so that the rounding noise of the multiplication is no
    // correction: 3.00000001 steps reads as 3.
    if (common::shortestText(q1) != common::shortestText(q2)) {
        const double corrected = static_cast<double>(q2) * e.step;
        // A single that is the step multiple as near as a single holds it is on the step.
        if (const auto* f = std::get_if<float>(&v); f && static_cast<float>(corrected) == *f)
            return;
        v = corrected;
        Add_Problem_Entry(e.name, group, initial, v, kOffStep);
    }
}

// Files the first problem it meets and stops, so the order of the tests decides which code is
// shown; a repeated definition is reported only for a value that passed the others. The result is
// false only for a number found among the text choices. It is true both with and without a filed
// problem, so it does not tell whether the value is good.
bool SettingsChecker::Check_Value_Range_And_Precision(int16_t parameter, int16_t line)
{
    const int16_t g = parseGroup();
    const ParamDef& e = model_.entry(parameter);
    const double v = model::valueNumber(e.values[static_cast<std::size_t>(g)]);

    // Limits and step all 0 mark a setting that takes text; a number is then accepted only if its
    // text occurs in the choices.
    if (e.maximum == 0 && e.minimum == 0 && e.step == 0) {
        if (e.choices.find(common::shortestText(v)) != std::string::npos)
            return false;
        Save_as_Value_Error(parameter, line, kNumericForText);
        return true;
    }
    // Limits without a step allow just the two limit values themselves.
    if (e.step == 0 && v != e.minimum && v != e.maximum) {
        Save_as_Value_Error(parameter, line, kMustEqualMaxOrMin);
        return true;
    }
    if (v < e.minimum || v > e.maximum) {
        Save_as_Value_Error(parameter, line, kOutOfRange);
        return true;
    }
    const double reciprocal = e.step == 0 ? 0.0 : 1.0 / e.step;
    const double q = v * reciprocal;
    // With a step of 0.25, 1.3 is 5.2 steps and leaves 0.2, which is a problem. The cast to single
    // lifts a count like 4.99999999 to 5 before the fraction is cut, so the difference stays below
    // the tolerance instead of coming out near 1.
    const double d = q - common::IntegerPart(static_cast<float>(q));
    if (d > 0.0001) {
        Save_as_Value_Error(parameter, line, kInvalidPrecision);
        return true;
    }
    const auto g1 = static_cast<std::size_t>(1);
    // The active group setting is looked up in the counter of group 1, whichever group is being
    // parsed, and has a code of its own for the repeat.
    if (isSettingAt(model_.current(), model::Setting::ACTIVE_GROUP, parameter) &&
        e.setCounts[g1] > 0) {
        Save_as_Value_Error(parameter, line, kRepeatedActiveGroup);
    } else if (e.setCounts[static_cast<std::size_t>(g)] > 0) {
        Save_as_Value_Error(parameter, line,
                            e.groupFlag != -1 ? kRepeatedSystemParam : kRepeatedGroupParam);
    }
    return true;
}

// True only when the text is accepted. False without a filed problem means that RelayModelFlag is
// not 1 and nothing was tested; every other false has filed one. With repeatTest off, a setting
// counted before still has its text compared with the choices.
bool SettingsChecker::Check_For_Valid_Param_Text(int16_t parameter, int16_t line, bool repeatTest)
{
    if (model_.RelayModelFlag != 1)
        return false;
    const int16_t g = parseGroup();
    const ParamDef& e = model_.entry(parameter);
    const int16_t count = e.setCounts[static_cast<std::size_t>(g)];
    if (count >= 1 && repeatTest) {
        Save_as_Value_Error(parameter, line,
                            e.groupFlag != -1 ? kRepeatedSystemParam : kRepeatedGroupParam);
        return false;
    }
    const std::string t =
        common::trimBlanks(model::valueText(e.values[static_cast<std::size_t>(g)]));
    const model::SettingsSlot& s = model_.current();
    const bool freeText = isSettingAt(s, model::Setting::STATION_NAME, parameter) ||
                          isSettingAt(s, model::Setting::BAY_NAME, parameter) ||
                          isSettingAt(s, model::Setting::LINE_NAME, parameter);
    if (!freeText) {
        // Each choice ends with a blank, so searching with the blank added keeps a beginning such
        // as "ENAB" from passing for "ENABLE ".
        if (e.choices.find(t + ' ') != std::string::npos)
            return true;
        // The same mark as in the number check: a limit or step other than 0 makes the setting
        // numeric, so the message asks for a number and not for an option.
        const bool numeric = e.maximum != 0 || e.minimum != 0 || e.step != 0;
        Save_as_Value_Error(parameter, line, numeric ? kNumericRequired : kTextNotRecognized);
        return false;
    }
    if (common::utf8Length(t) > 16 || count != 0) {
        Save_as_Value_Error(parameter, line, kStringTooLong);
        return false;
    }
    return true;
}

// A system setting holds for all groups, so one definition raises the counters of group 0 and of
// every group in use: seven counters for a GroupCount of 6. The clamp keeps the loop inside
// setCounts.
void SettingsChecker::Incr_SystemParamCounters(int16_t parameter)
{
    ParamDef& e = model_.entry(parameter);
    const int last = std::clamp<int>(model_.GroupCount, 0, model::kGroupIndexCount - 1);
    for (int g = 0; g <= last; ++g)
        ++e.setCounts[static_cast<std::size_t>(g)];
}

// Must cover the same groups as Incr_SystemParamCounters. If GroupCount changes between the two
// calls, some counters no longer return to their earlier value.
void SettingsChecker::Decr_SystemParamCounters(int16_t parameter)
{
    ParamDef& e = model_.entry(parameter);
    const int last = std::clamp<int>(model_.GroupCount, 0, model::kGroupIndexCount - 1);
    for (int g = 0; g <= last; ++g)
        --e.setCounts[static_cast<std::size_t>(g)];
}

} // namespace dandrix::checking
