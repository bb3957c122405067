// KRV720 binary records: any bytes are either refused or give a record whose
// counts and values stay inside the tables.

#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/QuietRecordHost.h"

#include <cmath>
#include <cstdlib>

namespace fuzz {

int krvRecordTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    static RecordState state;
    fixtures::QuietRecordHost host({3});
    common::BatchDialogService dialogs("Quelvor32");
    // Alternate the slots so the secondary checks run too.
    const int slot = size % 2;
    state.ActiveFileIndex = static_cast<int16_t>(slot);
    Dimension_Record_Arrays(state, slot, host);
    state.OscFile[static_cast<size_t>(slot)].TimeZeroSample = 40;
    state.OpenAborted = 0;
    state.FileTypeCode = filetype::Krv;
    state.TracesInitialized = 0;
    state.NegSeqCurrent.reset();
    state.NegSeqVoltage.reset();
    try {
        Read_KRV_Binary_Data(state, host, dialogs, nullptr, std::span<const uint8_t>(data, size),
                             "fuzz.krv");
    } catch (const common::RuntimeException&) {
        return 0;
    }
    if (state.OpenAborted)
        return 0;
    if (state.SampleCount < 1 || state.SampleCount > 340 || state.SamplesPerCycle < 1 ||
        !(state.SampleRate > 0) || !std::isfinite(state.SamplePeriod))
        std::abort();
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    for (int n = 1; n <= state.SampleCount; ++n)
        for (int c = 0; c < 20; ++c)
            if (!std::isfinite(r.AnalogSamples.at(c, n)))
                std::abort();
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::krvRecordTarget(data, size);
}
#endif
