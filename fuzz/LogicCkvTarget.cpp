// KRV710 .ckv logic files: any bytes are refused, stopped with a field-count
// problem or read into tables of the header's sizes; a logic read writes
// out and reads back to the same text.

#include "FuzzTargets.h"
#include "LogicFuzzChecks.h"

#include "common/RuntimeError.h"
#include "tembrak/logic/Krv710LogicFile.h"

namespace fuzz {

int logicCkvTarget(const uint8_t* data, size_t size)
{
    using namespace tembrak::logic;
    const auto lines = logicLines(data, size);
    LogicState state;
    Krv710ReadOutcome outcome;
    try {
        outcome = readKrv710LogicLines(lines, state);
    } catch (const common::RuntimeException&) {
        return 0;
    }
    checkLogicState(state);
    if (!outcome.problem.empty())
        return 0;

    const auto written = krv710LogicLines(state);
    LogicState again;
    bool readsBack = false;
    try {
        readsBack = readKrv710LogicLines(written, again).problem.empty();
    } catch (const common::RuntimeException&) {
    }
    FUZZ_CHECK(readsBack, "a logic written out reads back without a problem");
    FUZZ_CHECK(krv710LogicLines(again) == written, "a logic read back writes the same lines");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::logicCkvTarget(data, size);
}
#endif
