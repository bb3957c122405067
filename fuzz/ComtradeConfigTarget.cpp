// COMTRADE configuration files: any text is either refused with a message
// or describes a record whose counts and rates the readers can hold.

#include "ComtradeFuzzSetup.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

namespace fuzz {

int comtradeConfigTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    RecordRead read = freshComtradeRead(static_cast<int>(size % 2));
    try {
        if (readComtradeConfigText(read, std::string(reinterpret_cast<const char*>(data), size)))
            checkComtradeConfig(read.record);
        else
            FUZZ_CHECK(read.messages.size() == 1, "every refusal says why, once");
    } catch (const common::RuntimeException&) {
    }
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeConfigTarget(data, size);
}
#endif
