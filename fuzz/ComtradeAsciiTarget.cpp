// COMTRADE ASCII data files: any bytes after a configuration of the shape the first
// four bytes choose are refused with a message, stop at a short line, or give
// a record that fills its arrays and nothing beyond them. In the 1999 form
// 99999 marks a missing value, which no sample shows.

#include "ComtradeFuzzSetup.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

namespace fuzz {

int comtradeAsciiTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    static const char* const kTypes[] = {"ASCII"};
    const auto read = comtradeDataTarget(data, size, kTypes, Read_COMTRADE_ASCII_Data);
    if (!read || read->refused || !read->record.Comtrade.laterForm())
        return 0;
    const RecordState& state = read->record;
    const OscFileRecord& slot = state.OscFile[static_cast<size_t>(read->slot)];
    for (int c = 0; c < state.Comtrade.AnalogCount; ++c) {
        const ComtradeAnalogChannel& ch = state.ComtradeAnalogChannels[static_cast<size_t>(c) + 1];
        const double scale = comtradeUnitOf(ch.Units).scale;
        const auto marker =
            static_cast<float>(99999 * (static_cast<double>(ch.Multiplier) * scale) +
                               static_cast<double>(ch.Offset) * scale);
        for (int s = 1; s <= state.Comtrade.LastSample; ++s)
            FUZZ_CHECK(slot.AnalogSamples.at(c, s) != marker, "no sample shows a missing value");
    }
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeAsciiTarget(data, size);
}
#endif
