/*
 * Builds the KRV720 category table and works out from it and the signal table what each category
 * window shows. Signals belong to a category through its Number, while windows and menu entries
 * are addressed by position in the table. A button carries its signal's position in SignalInfo,
 * which signalOfButton turns back into a label and code. Init_Logic_Categories depends on
 * PlcVersion, so the version must be set before it runs.
 */
#include "tembrak/logic/LogicCategories.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace tembrak::logic {

namespace {

constexpr int32_t kKrv720CategoryCount = 30;

// The two flags give the visibility below kVersion230 and from that version on. "Outer Blinder",
// with false and true, appears only from kVersion230.
struct CategoryRow
{
    const char* menuCaption;
    const char* windowCaption;
    bool visibleBefore;
    bool visibleFrom;
};

// A row's position becomes its category number, so inserting or reordering rows would move signals
// to other categories. There are 26 rows, for numbers 0 to 25.
constexpr CategoryRow kCategories[] = {
    {"General", "General", true, true},
    {"Zone - 1", "Zone - 1", true, true},
    {"Zone - 2", "Zone - 2", true, true},
    {"Zone - &3", "Zone - 3", true, true},
    {"Foward Pilot", "Foward Pilot", true, true},
    {"Reverse Pilot", "Reverse Pilot", true, true},
    {"Out of step and Load Restriction", "Out of step and Load Restriction", true, false},
    {"High Set Overcurrent Elements and Functions", "High Set Overcurrent Elements and Functions",
     true, true},
    {"Medium Set Overcurrent Elements and Functions",
     "Medium Set Overcurrent Elements and Functions", true, true},
    {"Low Set Overcurrent Elements and Functions", "Low Set Overcurrent Elements and Functions",
     true, false},
    {"Time-Overcurrent Elements", "Time-Overcurrent Elements", true, true},
    {"Other Overcurrent Elements and Logic Functions",
     "Other Overcurrent Elements and Logic Functions", true, false},
    {"Voltage Elements and Logic Functions", "Voltage Elements and Logic Functions", true, true},
    {"Directional Elements", "Directional Elements", true, true},
    {"Pilot Logic", "Pilot Logic", true, true},
    {"Fault Inception Detector", "Fault Inception Detector", true, false},
    {"High Speed Phase Selection Logic", "High Speed Phase Selection Logic", true, false},
    {"Phase Selection at Fault/Trip", "Phase Selection at Fault/Trip", true, true},
    {"Trip Signals", "Trip Signals", true, true},
    {"Breaker Failure Logic", "Breaker Failure Logic", true, false},
    {"Reclose Initiate and Block", "Reclose Initiate and Block", true, true},
    {"Single Pole Trip", "Single Pole Trip", true, false},
    {"Binary Inputs", "Binary Inputs", true, true},
    {"Breaker Logic", "Breaker Logic", false, true},
    {"Fault Type", "Fault Type", false, true},
    {"Outer Blinder", "Outer Blinder", false, true},
};

} // namespace

void Init_Logic_Categories(LogicState& state)
{
    const bool before230 = state.PlcVersion < kVersion230;
    state.CategoryCount = kKrv720CategoryCount;
    // One entry more than the count, to make room for the end entry at position 30.
    state.Categories.assign(static_cast<std::size_t>(kKrv720CategoryCount) + 1, LogicCategory{});
    for (int i = 0; i <= kKrv720CategoryCount; ++i) {
        LogicCategory& c = state.Categories[static_cast<std::size_t>(i)];
        c.Enabled = kTrue;
        if (i < static_cast<int>(std::size(kCategories))) {
            const CategoryRow& row = kCategories[i];
            c.Number = i;
            c.MenuCaption = row.menuCaption;
            c.WindowCaption = row.windowCaption;
            c.Visible = (before230 ? row.visibleBefore : row.visibleFrom) ? kTrue : kFalse;
        } else {
            // Positions 26 to 29 are hidden fillers that keep their position as number; position
            // 30 gets -1 and marks the end.
            c.Number = i == kKrv720CategoryCount ? -1 : i;
            c.MenuCaption = "Not Used " + std::to_string(i);
            c.WindowCaption = c.MenuCaption;
            c.Visible = kFalse;
        }
    }
}

CategoryWindowPlan planCategoryWindow(const LogicState& state, int index, int buttonHeight)
{
    CategoryWindowPlan plan;
    // A bad index returns the default plan, whose menuHidden is false. That is why
    // categoryMenuEntryShown tests the index itself before asking for a plan.
    if (index < 0 || static_cast<std::size_t>(index) >= state.Categories.size())
        return plan;
    const LogicCategory& category = state.Categories[static_cast<std::size_t>(index)];
    plan.caption = category.WindowCaption;
    plan.tag = std::to_string(index);
    int top = 0;
    // SignalInfoCount is the highest position, hence the + 1. A count below -1 would turn into a
    // huge unsigned number here, so the loop condition also requires it not to be negative.
    const std::size_t last =
        std::min(state.SignalInfo.size(), static_cast<std::size_t>(state.SignalInfoCount + 1));
    for (std::size_t j = 0; j < last && state.SignalInfoCount >= 0; ++j) {
        const LogicSignalInfo& s = state.SignalInfo[j];
        // Code -1 ends the table early; entries after it are not looked at.
        if (s.Code == -1)
            break;
        if (s.Category != category.Number || s.Visible == 0)
            continue;
        plan.buttons.push_back(
            {static_cast<int>(j), s.ButtonCaption, top, s.Visible != 0, s.Enabled != 0});
        // Advances only for buttons placed, so hidden signals leave no gap. With height 300 the
        // tops are 0, 301, 602, and three buttons give a window height of 903 + 300 + 50 = 1253.
        top += buttonHeight + 1;
    }
    plan.height = top + buttonHeight + 50;
    plan.menuHidden = plan.buttons.empty();
    return plan;
}

bool categoryMenuEntryShown(const LogicState& state, int index)
{
    // The limit by CategoryCount keeps the end entry out of the menu, although it is part of the
    // vector.
    if (index < 0 || index >= state.CategoryCount ||
        static_cast<std::size_t>(index) >= state.Categories.size())
        return false;
    return state.Categories[static_cast<std::size_t>(index)].Visible != 0 &&
           !planCategoryWindow(state, index).menuHidden;
}

// The index is a position in the whole signal table, not within a window. On false, chosen keeps
// its earlier content.
bool signalOfButton(const LogicState& state, int signalIndex, ChosenSignal& chosen)
{
    if (signalIndex < 0 || static_cast<std::size_t>(signalIndex) >= state.SignalInfo.size())
        return false;
    const LogicSignalInfo& s = state.SignalInfo[static_cast<std::size_t>(signalIndex)];
    chosen.label = s.Label;
    chosen.code = static_cast<int16_t>(s.Code);
    return true;
}

} // namespace tembrak::logic
