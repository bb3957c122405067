// COMTRADE ASCII data files: any bytes after a configuration of the shape the first
// four bytes choose are refused with a message, stop at a short line, or give
// a record that fills its arrays and nothing beyond them.

#include "ComtradeFuzzSetup.h"
#include "FuzzTargets.h"

namespace fuzz {

int comtradeAsciiTarget(const uint8_t* data, size_t size)
{
    static const char* const kTypes[] = {"ASCII"};
    comtradeDataTarget(data, size, kTypes, quelvor::record::Read_COMTRADE_ASCII_Data);
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeAsciiTarget(data, size);
}
#endif
