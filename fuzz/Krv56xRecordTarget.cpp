// KRV560, KRV562 and KRV566 ASCII records: any bytes are either refused or
// give a record whose counts, channels and values stay inside the tables.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "quelvor/record/Krv56xRecordReader.h"
#include "quelvor/record/RecordModel.h"

#include <cmath>

namespace fuzz {

int krv56xRecordTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    const int slot = static_cast<int>(size % 2);
    const auto kind = static_cast<Krv56xKind>((size / 2) % 3);
    static const char* const kNames[] = {"fuzz.osm", "fuzz.oph", "fuzz.osn"};
    RecordState onShow;
    ReadContext ctx;
    ctx.ticked = 1u << 3;
    ctx.detectActiveDigitalChannels = true;
    ctx.year = 2024;
    RecordRead read;
    try {
        read = readKrv56xRecord(
            kind, std::span<const uint8_t>(data, size),
            RecordRead(prepareSlotForRead(onShow, slot, kNames[static_cast<int>(kind)], ctx.ticked),
                       slot),
            ctx);
    } catch (const common::RuntimeException&) {
        return 0;
    }
    const RecordState& state = read.record;
    FUZZ_CHECK(!read.refused && read.messages.size() <= 2,
               "refusals are errors; an accepted file carries at most the two warnings");
    const auto& r = state.OscFile[static_cast<size_t>(slot)];
    FUZZ_CHECK(state.SampleCount >= 1 && state.SampleCount <= 96, "1 to 96 samples");
    FUZZ_CHECK(state.DigitalNameOffset >= 0 && state.DigitalNameOffset <= 288 &&
                   state.DigitalWordCount <= 17,
               "digital channels the tables can hold");
    FUZZ_CHECK(state.NoDigitalDataFound == -1 &&
                   state.FileTypeCode == filetype::Krv560 + static_cast<int>(kind),
               "the record's type and digital flag");
    for (int n = 1; n <= state.SampleCount; ++n)
        for (int c = 0; c <= 10; ++c)
            FUZZ_CHECK(std::isfinite(r.AnalogSamples.at(c, n)), "finite analog values");
    FUZZ_CHECK(r.FirstSampleTimeText.size() == 25, "a first-sample time of 25 characters");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::krv56xRecordTarget(data, size);
}
#endif
