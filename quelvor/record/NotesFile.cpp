#include "quelvor/record/NotesFile.h"

#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"

namespace quelvor::record {

namespace {
constexpr const char* kSource = "Quelvor32";

// Windows-1252 unless the notes need more; then UTF-8, which the reader
// tells apart because Windows-1252 text with its upper half in use is
// hardly ever valid UTF-8. Windows-1252 bytes that would pass for UTF-8
// go as UTF-8 too, so that they read back as written.
std::string encodeNotes(const std::string& utf8)
{
    bool lossy = false;
    std::string bytes = common::utf8ToCp1252(utf8, &lossy);
    if (lossy || (bytes != utf8 && common::isValidUtf8(bytes)))
        return utf8;
    return bytes;
}

std::string decodeNotes(std::string_view bytes)
{
    return common::isValidUtf8(bytes) ? std::string(bytes) : common::cp1252ToUtf8(bytes);
}

bool startsLine(const std::string& text, size_t i)
{
    return i == 0 || text[i - 1] == '\n' || (text[i - 1] == '\r' && text[i] != '\n');
}

// A line of blanks (perhaps none) followed by "**": written with one blank
// more, so that it is not taken for the line that ends the title or for one
// the reader drops, and read with one less, so that it comes back as typed.
bool isEscapedStar(std::string_view line)
{
    const size_t blanks = line.find_first_not_of(' ');
    return blanks != std::string_view::npos && line.substr(blanks).starts_with("**");
}

std::string escapeStarLines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (startsLine(text, i) &&
            isEscapedStar(std::string_view(text).substr(i, text.find_first_of("\r\n", i) - i)))
            out += ' ';
        out += text[i];
    }
    return out;
}
} // namespace

RecordNotes parseNotesFile(std::string_view bytes)
{
    RecordNotes notes;
    bool inNote = false;
    bool firstTitleLine = true;
    bool firstNoteLine = true;
    for (const std::string& line : common::splitLines(decodeNotes(bytes))) {
        // The first line that begins with "**" ends the title; every such
        // line is dropped.
        if (line.starts_with("**")) {
            inNote = true;
            continue;
        }
        std::string& to = inNote ? notes.note : notes.title;
        bool& first = inNote ? firstNoteLine : firstTitleLine;
        // Between lines only: the writer ends the last line itself.
        if (!first)
            to += "\r\n";
        to += isEscapedStar(line) ? std::string_view(line).substr(1) : line;
        first = false;
    }
    return notes;
}

std::string notesFileBytes(const RecordNotes& notes)
{
    return encodeNotes(escapeStarLines(notes.title) + "\r\n**\r\n" + escapeStarLines(notes.note) +
                       "\r\n");
}

RecordNotes Read_Notes_File(const std::string& path)
{
    return parseNotesFile(common::readFileText(path, kSource));
}

void writeNotesFile(const std::string& path, const RecordNotes& notes)
{
    if (path.empty())
        throw common::RuntimeException(common::runtimeError(common::err::BadFileName, kSource));
    common::writeFileAtomically(path, notesFileBytes(notes), kSource);
}

std::string notesFilePath(const std::string& referencePath, const std::string& notesFileName)
{
    if (referencePath.empty() || notesFileName.empty())
        return {};
    std::string folder, name, extension;
    common::ModUtilLib::Split_File_Path(referencePath, folder, name, extension);
    const std::string path = folder + notesFileName;
    const std::string existing = common::findFileIgnoringExtensionCase(path);
    return existing.empty() ? path : existing;
}

} // namespace quelvor::record
