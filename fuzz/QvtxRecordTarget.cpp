// QVTX and KRV401/2 ASCII records: any bytes are either refused or give a
// record whose counts and values stay inside the tables, resampled or not.

#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/QvtxRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/QuietRecordHost.h"

#include <cmath>
#include <cstdlib>

namespace fuzz {

int qvtxRecordTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    static RecordState state;
    fixtures::QuietRecordHost host({3});
    // Alternate the slots and the interpolation option.
    const int slot = size % 2;
    const bool interpolate = (size / 2) % 2 == 1;
    state.ActiveFileIndex = static_cast<int16_t>(slot);
    Reset_Digital_Traces_For_COMTRADE(state);
    Dimension_Record_Arrays(state, slot, host);
    state.OscFile[static_cast<size_t>(slot)].TimeZeroSample = 40;
    state.FileTypeCode = filetype::Qvtx;
    state.NegSeqCurrent.reset();
    state.NegSeqVoltage.reset();
    const int before = state.SampleCount;
    try {
        Read_QVTX_Data(state, host, std::span<const uint8_t>(data, size), interpolate, 2024);
    } catch (const common::RuntimeException&) {
        if (state.SampleCount != before)
            std::abort(); // a refused file changes nothing
        return 0;
    }
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    const int most = interpolate ? 867 : 340;
    if (state.SampleCount < 1 || state.SampleCount > most ||
        r.AnalogSamples.columns() <= state.SampleCount ||
        state.SampleTimeAxis.size() <= static_cast<size_t>(state.SampleCount))
        std::abort();
    for (int n = 1; n <= state.SampleCount; ++n)
        for (int c = 0; c < 12; ++c)
            if (!std::isfinite(r.AnalogSamples.at(c, n)))
                std::abort();
    if (r.FirstSampleTimeText.size() != 25)
        std::abort();
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::qvtxRecordTarget(data, size);
}
#endif
