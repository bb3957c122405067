// KRV710 .ckv logic files: any bytes are refused, stopped with a field-count
// problem or read into tables of the header's sizes; a logic read writes
// out and reads back to the same text.

#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "tembrak/logic/Krv710LogicFile.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/SignalLabels.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

int logicCkvTarget(const uint8_t* data, size_t size)
{
    using namespace tembrak::logic;
    const auto lines = common::splitLines(
        common::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    LogicState state;
    Krv710ReadOutcome outcome;
    try {
        outcome = readKrv710LogicLines(lines, state);
    } catch (const common::RuntimeException&) {
        return 0;
    }
    if (state.NumberOfGroups < 1 || state.NumberOfGroups > 8 || state.RelayOutputWords < 0 ||
        state.RelayOutputWords > 8 ||
        state.SignalInfo.size() != static_cast<size_t>(state.SignalInfoCount) + 1 ||
        state.Categories.size() != static_cast<size_t>(state.CategoryCount) + 1)
        std::abort();
    for (int16_t code : {0, 1, 2, 127, 128, 255, -1, 32767})
        (void)Get_Signal_Label(state, code);
    for (int c = 0; c < state.CategoryCount && c < 64; ++c)
        (void)planCategoryWindow(state, c);
    if (!outcome.problem.empty())
        return 0;

    const auto written = krv710LogicLines(state);
    LogicState again;
    try {
        if (!readKrv710LogicLines(written, again).problem.empty())
            std::abort();
    } catch (const common::RuntimeException&) {
        std::abort();
    }
    if (krv710LogicLines(again) != written)
        std::abort();
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::logicCkvTarget(data, size);
}
#endif
