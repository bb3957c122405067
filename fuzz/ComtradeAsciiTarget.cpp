// COMTRADE ASCII data files: any bytes after a configuration of the shape the first
// four bytes choose are refused with a message, stop at a short line, or give
// a record that fills its arrays and nothing beyond them.

#include "ComtradeFuzzSetup.h"
#include "FuzzTargets.h"

namespace fuzz {

int comtradeAsciiTarget(const uint8_t* data, size_t size)
{
    static const char* const kTypes[] = {"ASCII"};
    static quelvor::record::RecordState state; // prepared afresh for each input; static for speed
    return comtradeDataTarget(state, data, size, kTypes, quelvor::record::Read_COMTRADE_ASCII_Data);
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeAsciiTarget(data, size);
}
#endif
