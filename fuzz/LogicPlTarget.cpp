// KRV720 .pl logic files: any bytes read as a logic, and writing it back
// gives the same 2048 bytes with the spare fields zeroed.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "tembrak/logic/PlLogicFile.h"

#include <algorithm>
#include <vector>

namespace fuzz {

int logicPlTarget(const uint8_t* data, size_t size)
{
    using namespace tembrak::logic;
    LogicState state;
    readPlLogicBytes(std::span<const uint8_t>(data, size), state);
    FUZZ_CHECK(state.NumberOfGroups == 8 && state.SignalInfo.size() == 141 &&
                   state.Categories.size() == 31,
               "a .pl logic has 8 groups, 140 signals and 30 categories");
    FUZZ_CHECK(state.FirstRelayOutput == 2 &&
                   (state.LastRelayOutput == 9 || state.LastRelayOutput == 13),
               "a .pl logic's relay outputs run from 2 to 9 or 13");
    std::vector<uint8_t> expected(PlcFileRecord::kSize, 0);
    std::copy_n(data, std::min(size, expected.size()), expected.begin());
    std::fill(expected.begin() + 4, expected.begin() + 8, 0);
    std::fill(expected.begin() + 58, expected.begin() + 128, 0);
    FUZZ_CHECK(plLogicBytes(state) == expected,
               "a .pl logic writes back its bytes with the spare fields zeroed");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::logicPlTarget(data, size);
}
#endif
