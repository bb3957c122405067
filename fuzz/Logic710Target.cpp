// KRV710 signal databases (.710): any bytes are refused or give tables of the
// header's sizes; a database read writes out and reads back the same.

#include "FuzzTargets.h"
#include "LogicFuzzChecks.h"

#include "common/RuntimeError.h"
#include "tembrak/logic/Krv710SignalDatabase.h"

namespace fuzz {

int logic710Target(const uint8_t* data, size_t size)
{
    using namespace tembrak::logic;
    const auto lines = logicLines(data, size);
    LogicState state;
    try {
        readKrv710DatabaseLines(lines, state);
    } catch (const common::RuntimeException&) {
        return 0;
    }
    checkLogicState(state);

    const auto written = krv710DatabaseLines(state);
    LogicState again;
    bool readsBack = true;
    try {
        readKrv710DatabaseLines(written, again);
    } catch (const common::RuntimeException&) {
        readsBack = false;
    }
    FUZZ_CHECK(readsBack, "a database written out reads back");
    FUZZ_CHECK(krv710DatabaseLines(again) == written, "a database read back writes the same lines");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::logic710Target(data, size);
}
#endif
