// COMTRADE Binary data files (16-bit, 32-bit and float analog values): any bytes after
// a configuration of the shape the first four bytes choose are refused with a
// message or give a record that fills its arrays and nothing beyond them.

#include "ComtradeFuzzSetup.h"
#include "FuzzTargets.h"

namespace fuzz {

int comtradeBinaryTarget(const uint8_t* data, size_t size)
{
    static const char* const kTypes[] = {"BINARY", "BINARY32", "FLOAT32"};
    static quelvor::record::RecordState state; // prepared afresh for each input; static for speed
    return comtradeDataTarget(state, data, size, kTypes,
                              quelvor::record::Read_COMTRADE_Binary_Data);
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeBinaryTarget(data, size);
}
#endif
