// A record's notes file (.RNT): any bytes give notes, and notes saved read
// back the same, so that a read-save cycle never changes them.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "common/TextCodec.h"
#include "quelvor/record/NotesFile.h"

#include <string>

namespace fuzz {

namespace {
// Every line end as CR LF, as the reader joins lines.
std::string crLfLines(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
} // namespace

int notesFileTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const RecordNotes read = parseNotesFile(bytes);
    FUZZ_CHECK(common::isValidUtf8(read.title) && common::isValidUtf8(read.note),
               "the notes read are valid UTF-8");
    // A file's line starting ** ends the title: a title line starts with **
    // only where the file has it with a blank before (the writer's escape).
    const auto fileLines =
        common::splitLines(common::isValidUtf8(bytes) ? bytes : common::cp1252ToUtf8(bytes));
    for (size_t from = 0, line = 0; !read.title.empty(); ++line) {
        const size_t end = read.title.find("\r\n", from);
        const std::string titleLine = read.title.substr(from, end - from);
        if (titleLine.starts_with("**"))
            FUZZ_CHECK(line < fileLines.size() && fileLines[line] == " " + titleLine,
                       "a title line starts with ** only where the file has a blank before it");
        if (end == std::string::npos)
            break;
        from = end + 2;
    }

    const RecordNotes again = parseNotesFile(notesFileBytes(read));
    FUZZ_CHECK(again.title == read.title, "a saved title reads back the same");
    FUZZ_CHECK(again.note == read.note, "a saved text reads back the same");
    FUZZ_CHECK(notesFileBytes(again) == notesFileBytes(read),
               "a second read-save cycle writes the same bytes");

    // The input as typed notes (title, then text after the first NUL): what
    // is saved reads back with its line ends as CR LF, nothing lost.
    const size_t split = bytes.find('\0');
    RecordNotes typed;
    typed.title = common::toValidUtf8(bytes.substr(0, split));
    typed.note = split == std::string::npos ? "" : common::toValidUtf8(bytes.substr(split + 1));
    const RecordNotes back = parseNotesFile(notesFileBytes(typed));
    FUZZ_CHECK(back.note == crLfLines(typed.note), "typed text reads back as typed");
    FUZZ_CHECK(back.title == crLfLines(typed.title),
               "a typed title reads back as typed, lines starting ** too");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::notesFileTarget(data, size);
}
#endif
