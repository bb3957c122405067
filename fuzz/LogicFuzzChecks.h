#pragma once
// What the KRV710 logic targets share: the input read as cp1252 lines, and
// the checks on a state a reader accepted.

#include "FuzzCheck.h"

#include "common/TextCodec.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/LogicState.h"
#include "tembrak/logic/SignalLabels.h"

#include <cstdint>
#include <string_view>

namespace fuzz {

inline auto logicLines(const uint8_t* data, size_t size)
{
    return common::splitLines(
        common::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
}

// Tables of the header's sizes; labels and category windows never fail.
inline void checkLogicState(const tembrak::logic::LogicState& state)
{
    using namespace tembrak::logic;
    FUZZ_CHECK(state.NumberOfGroups >= 1 && state.NumberOfGroups <= 8 &&
                   state.RelayOutputWords >= 0 && state.RelayOutputWords <= 8,
               "the header's group and output-word counts are in range");
    FUZZ_CHECK(state.SignalInfo.size() == static_cast<size_t>(state.SignalInfoCount) + 1 &&
                   state.Categories.size() == static_cast<size_t>(state.CategoryCount) + 1,
               "the signal and category tables have the header's sizes");
    for (int16_t code : {0, 1, 2, 127, 128, 255, -1, 32767})
        (void)Get_Signal_Label(state, code);
    for (int c = 0; c < state.CategoryCount && c < 64; ++c)
        (void)planCategoryWindow(state, c);
}

} // namespace fuzz
