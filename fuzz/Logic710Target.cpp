// KRV710 signal databases (.710): any bytes are refused or give tables of the
// header's sizes; a database read writes out and reads back the same.

#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "tembrak/logic/Krv710SignalDatabase.h"
#include "tembrak/logic/LogicCategories.h"
#include "tembrak/logic/SignalLabels.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

int logic710Target(const uint8_t* data, size_t size)
{
    using namespace tembrak::logic;
    const auto lines = common::splitLines(
        common::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    LogicState state;
    try {
        readKrv710DatabaseLines(lines, state);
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

    const auto written = krv710DatabaseLines(state);
    LogicState again;
    try {
        readKrv710DatabaseLines(written, again);
    } catch (const common::RuntimeException&) {
        std::abort();
    }
    if (krv710DatabaseLines(again) != written)
        std::abort();
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::logic710Target(data, size);
}
#endif
