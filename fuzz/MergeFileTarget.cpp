// Dandrix32 merge files: any bytes give the text of their lines, each ended
// by CR LF, and the count of those lines.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/RuntimeError.h"
#include "dandrix/checking/SettingsListing.h"

#include <algorithm>

namespace fuzz {

int mergeFileTarget(const uint8_t* data, size_t size)
{
    dandrix::checking::MergeFileContent m;
    try {
        m = dandrix::checking::parseMergeFile(std::span<const uint8_t>(data, size));
    } catch (const common::RuntimeException&) {
        return 0;
    }
    const auto endings = static_cast<long>(std::count(m.text.begin(), m.text.end(), '\n'));
    FUZZ_CHECK(m.lineCount >= 0 && m.lineCount <= endings,
               "the line count is at most the number of line ends");
    FUZZ_CHECK(m.lineCount == 0 || m.text.ends_with("\r\n"), "a text of lines ends in CR LF");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::mergeFileTarget(data, size);
}
#endif
