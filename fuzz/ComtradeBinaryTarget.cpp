// COMTRADE Binary data files (16-bit, 32-bit and float analog values): any bytes after
// a configuration of the shape the first four bytes choose are refused with a
// message or give a record that fills its arrays and nothing beyond them.

#include "ComtradeFuzzSetup.h"
#include "FuzzTargets.h"

#include "quelvor/record/ComtradeDataReader.h"

#include <span>

namespace fuzz {

int comtradeBinaryTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    if (size < 4)
        return 0;
    static const char* const kTypes[] = {"BINARY", "BINARY32", "FLOAT32"};
    const char* type = kTypes[data[3] % (sizeof kTypes / sizeof kTypes[0])];
    static RecordState state; // prepared afresh below; static for speed
    common::ScriptedDialogService dialogs("Quelvor32");
    prepareComtradeState(state, data[0] % 2);
    if (!readComtradeConfigText(state, dialogs, comtradeConfigFor(data, type)))
        std::abort(); // the configurations made here are all good
    ComtradeMemorySource source(std::span<const uint8_t>(data + 4, size - 4));
    const bool read = Read_COMTRADE_Binary_Data(state, dialogs, source);
    if (read)
        checkComtradeData(state, std::string(type) != "FLOAT32");
    // A refusal says why, once; a read that stopped early too.
    if (dialogs.messageTexts().size() > 1 || (!read && dialogs.messageTexts().empty()))
        std::abort();
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeBinaryTarget(data, size);
}
#endif
