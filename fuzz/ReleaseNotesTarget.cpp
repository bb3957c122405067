// The release notes ReadMe.txt: any bytes give valid UTF-8 text whose every
// line ends in CR LF, with no other CR or LF in it, and that text reads back
// unchanged.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/TextCodec.h"
#include "quelvor/display/ReleaseNotes.h"

#include <string>

namespace fuzz {

int releaseNotesTarget(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = quelvor::display::releaseNotesText(bytes);
    FUZZ_CHECK(common::isValidUtf8(text), "the notes are valid UTF-8");
    FUZZ_CHECK(text.empty() || text.ends_with("\r\n"), "the last line ends in CR LF");
    bool lineEndsRight = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            lineEndsRight = lineEndsRight && i + 1 < text.size() && text[i + 1] == '\n';
        else if (text[i] == '\n')
            lineEndsRight = lineEndsRight && i > 0 && text[i - 1] == '\r';
    }
    FUZZ_CHECK(lineEndsRight, "every CR and LF belongs to a CR LF line end");
    FUZZ_CHECK(quelvor::display::releaseNotesText(common::utf8ToCp1252(text)) == text,
               "the notes written back read the same");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::releaseNotesTarget(data, size);
}
#endif
