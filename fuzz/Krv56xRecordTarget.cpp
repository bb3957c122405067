// KRV560, KRV562 and KRV566 ASCII records: any bytes are either refused or
// give a record whose counts, channels and values stay inside the tables.

#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "common/ScriptedDialogService.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/Krv56xRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/QuietRecordHost.h"

#include <cmath>
#include <cstdlib>

namespace fuzz {

int krv56xRecordTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    static RecordState state;
    fixtures::QuietRecordHost host({3}, true);
    common::ScriptedDialogService dialogs("Quelvor32");
    const int slot = size % 2;
    const auto kind = static_cast<Krv56xKind>((size / 2) % 3);
    state.ActiveFileIndex = static_cast<int16_t>(slot);
    Reset_Digital_Traces_For_COMTRADE(state);
    Dimension_Record_Arrays(state, slot, host);
    state.OscFile[static_cast<size_t>(slot)].TimeZeroSample = 40;
    state.NoDigitalDataFound = 0;
    state.FileTypeCode = static_cast<int16_t>(filetype::Krv560 + static_cast<int>(kind));
    const int before = state.SampleCount;
    try {
        Read_KRV56x_Data(state, host, dialogs, kind, std::span<const uint8_t>(data, size), 2024);
    } catch (const common::RuntimeException&) {
        if (state.SampleCount != before || !dialogs.shown().empty())
            std::abort(); // a refused file changes nothing and says only why
        return 0;
    }
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    if (state.SampleCount < 1 || state.SampleCount > 96 || state.DigitalNameOffset < 0 ||
        state.DigitalNameOffset > 288 || state.DigitalWordCount > 17 ||
        state.NoDigitalDataFound != -1 || dialogs.shown().size() > 2)
        std::abort();
    for (int n = 1; n <= state.SampleCount; ++n)
        for (int c = 0; c <= 10; ++c)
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
    return fuzz::krv56xRecordTarget(data, size);
}
#endif
