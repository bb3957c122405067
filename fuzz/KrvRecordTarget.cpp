// KRV720 binary records: any bytes are either refused or give a record whose
// counts and values stay inside the tables.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include <cmath>

namespace fuzz {

int krvRecordTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    // Alternate the slots so the secondary checks run too.
    const int slot = static_cast<int>(size % 2);
    RecordState onShow;
    onShow.RatedCurrent = 5; // a 5 A reference, so that most secondary records may join it
    ReadContext ctx;
    ctx.ticked = 1u << 3;
    RecordRead read;
    try {
        read = readKrvRecord(
            std::span<const uint8_t>(data, size),
            RecordRead(prepareSlotForRead(onShow, slot, "fuzz.krv", ctx.ticked), slot), ctx);
    } catch (const common::RuntimeException&) {
        return 0;
    }
    if (read.refused) {
        FUZZ_CHECK(read.messages.size() == 1, "a refusal says why, once");
        return 0;
    }
    const RecordState& state = read.record;
    FUZZ_CHECK(state.SampleCount >= 1 && state.SampleCount <= 340, "1 to 340 samples");
    FUZZ_CHECK(state.SamplesPerCycle >= 1 && state.SampleRate > 0 &&
                   std::isfinite(state.SamplePeriod),
               "a rate that times the samples");
    FUZZ_CHECK(read.scrollMaximum == state.SampleCount, "the scroll bar spans the samples");
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    for (int n = 1; n <= state.SampleCount; ++n)
        for (int c = 0; c < 20; ++c)
            FUZZ_CHECK(std::isfinite(r.AnalogSamples.at(c, n)), "finite analog values");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::krvRecordTarget(data, size);
}
#endif
