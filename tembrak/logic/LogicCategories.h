#pragma once
// The category table and the plan of each category window: which signal
// buttons it holds, where they stand and how high the window is. The windows
// themselves build their buttons from the plan.

#include "tembrak/logic/LogicState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tembrak::logic {

// `Init_Logic_Categories`: the KRV720 table for state.PlcVersion: 30
// categories (entries 0 to 29) and the end entry 30. Replaces whatever table
// was there; ActiveCategory is kept.
void Init_Logic_Categories(LogicState& state);

struct CategoryButtonPlan
{
    int signalIndex = 0; // position in SignalInfo, the button's tag
    std::string caption;
    int top = 0; // twips
    bool visible = false;
    bool enabled = false;
};

struct CategoryWindowPlan
{
    std::string caption;
    std::string tag; // the category index as decimal text
    std::vector<CategoryButtonPlan> buttons;
    int height = 0;          // twips: count x (h + 1) + h + 50
    bool menuHidden = false; // no button: the menu entry is hidden
};

// The filling of category window index (0 to CategoryCount - 1) with buttons
// of buttonHeight twips (300 for the design button).
CategoryWindowPlan planCategoryWindow(const LogicState& state, int index, int buttonHeight = 300);

// Whether the menu entry of category index may be shown: its Visible flag and
// at least one button in its window.
bool categoryMenuEntryShown(const LogicState& state, int index);

// What a press of the button tagged signalIndex connects: the entry's label
// and code. Nothing when the tag names no entry.
struct ChosenSignal
{
    std::string label;
    int16_t code = 0;
};
bool signalOfButton(const LogicState& state, int signalIndex, ChosenSignal& chosen);

} // namespace tembrak::logic
