// QVTX and KRV401/2 ASCII records: any bytes are either refused or give a
// record whose counts and values stay inside the tables, resampled or not.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "quelvor/record/QvtxRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include <cmath>

namespace fuzz {

int qvtxRecordTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    // Alternate the slots and the interpolation option.
    const int slot = static_cast<int>(size % 2);
    RecordState onShow;
    ReadContext ctx;
    ctx.interpolate = (size / 2) % 2 == 1;
    ctx.ticked = 1u << 3;
    ctx.year = 2024;
    const bool interpolate = ctx.interpolate;
    RecordRead read;
    try {
        read = readQvtxRecord(
            std::span<const uint8_t>(data, size),
            RecordRead(prepareSlotForRead(onShow, slot, "fuzz.osc", ctx.ticked), slot), ctx);
    } catch (const common::RuntimeException&) {
        return 0;
    }
    const RecordState& state = read.record;
    FUZZ_CHECK(!read.refused && read.messages.empty(),
               "the reader refuses only by error and says nothing else");
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    const int most = interpolate ? 867 : 340;
    FUZZ_CHECK(state.SampleCount >= 1 && state.SampleCount <= most,
               "1 to 340 samples, 867 resampled");
    FUZZ_CHECK(r.AnalogSamples.columns() > state.SampleCount &&
                   state.SampleTimeAxis.size() > static_cast<size_t>(state.SampleCount),
               "arrays that hold every sample");
    for (int n = 1; n <= state.SampleCount; ++n)
        for (int c = 0; c < 12; ++c)
            FUZZ_CHECK(std::isfinite(r.AnalogSamples.at(c, n)), "finite analog values");
    FUZZ_CHECK(r.FirstSampleTimeText.size() == 25, "a first-sample time of 25 characters");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::qvtxRecordTarget(data, size);
}
#endif
