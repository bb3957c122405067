#include "quelvor/record/NotesFile.h"
#include "common/RuntimeError.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quelvor::record;
using testsupport::TempFolder;

namespace {
struct FileCase
{
    const char* what;
    std::string bytes;
    std::string title, note;
};
} // namespace

// Files as the program writes them read into the two boxes and, saved
// unchanged, give back their bytes: no line is added by a read-save cycle.
TEST(NotesFile, WrittenFilesReadAndSaveBackToTheirBytes)
{
    const FileCase cases[] = {
        {"title and text", "Line fault\r\n**\r\nBreaker 52A\r\n", "Line fault", "Breaker 52A"},
        {"neither title nor text", "\r\n**\r\n\r\n", "", ""},
        {"lines of each", "Line fault\r\nsecond\r\n**\r\nBreaker 52A\r\ntripped\r\n",
         "Line fault\r\nsecond", "Breaker 52A\r\ntripped"},
        {"empty lines at the ends", "\r\nT\r\n\r\n**\r\n\r\nx\r\n\r\n", "\r\nT\r\n", "\r\nx\r\n"},
        {"title line with ** inside", "a ** b\r\n **\r\n**\r\nx\r\n", "a ** b\r\n**", "x"},
        {"Windows-1252", "Caf\xE9\r\n**\r\n\xA0\x80 \x81\r\n", "Caf\u00E9", "\u00A0\u20AC \u0081"},
        {"UTF-8 for characters Windows-1252 lacks", "\xCE\xA9 \xC3\xA9\r\n**\r\n\r\n",
         "\u03A9 \u00E9", ""},
    };
    for (const FileCase& c : cases) {
        const RecordNotes notes = parseNotesFile(c.bytes);
        EXPECT_EQ(notes.title, c.title) << c.what;
        EXPECT_EQ(notes.note, c.note) << c.what;
        EXPECT_EQ(notesFileBytes(notes), c.bytes) << c.what;
    }
}

// Files from elsewhere: any line end, no final one, an end-of-file mark, no
// "**" line at all.
TEST(NotesFile, OtherFilesReadLineByLine)
{
    const FileCase cases[] = {
        {"LF line ends", "T\n**\nx\ny\n", "T", "x\r\ny"},
        {"CR line ends", "T\r**\rx\r", "T", "x"},
        {"no final line end", "T\r\n**\r\nx", "T", "x"},
        {"end-of-file mark", "T\r\n**\r\nx\r\n\x1A", "T", "x"},
        {"no ** line", "a\r\nb\r\n", "a\r\nb", ""},
        {"** line first", "**\r\nx\r\n", "", "x"},
        {"empty file", "", "", ""},
        {"** with more on its line", "T\r\n**notes\r\nx\r\n", "T", "x"},
        {"every ** line dropped", "My Title\r\n**\r\nnote 1\r\n** dropped\r\nnote 2\r\n",
         "My Title", "note 1\r\nnote 2"},
        {"** lines one after another", "T\r\n**\r\na\r\n**\r\n** b\r\n", "T", "a"},
    };
    for (const FileCase& c : cases) {
        const RecordNotes notes = parseNotesFile(c.bytes);
        EXPECT_EQ(notes.title, c.title) << c.what;
        EXPECT_EQ(notes.note, c.note) << c.what;
    }
}

// What the user typed comes back from the file as typed, saved and read on
// the disk: a title line of blanks and "**" keeps to the title and to its
// blanks, and no character turns into "?".
TEST(NotesFile, TypedNotesReadBackAsTyped)
{
    TempFolder folder;
    const struct
    {
        const char* what;
        RecordNotes typed;
        RecordNotes read;
    } cases[] = {
        {"title lines starting **", {"**a\r\nb\r\n** c", "** d"}, {"**a\r\nb\r\n** c", "** d"}},
        {"title lines of blanks and **",
         {" **B\r\n  **\r\n** ", " ** d"},
         {" **B\r\n  **\r\n** ", " ** d"}},
        {"note lines starting **", {"T", "**\r\n** x\r\n  **y"}, {"T", "**\r\n** x\r\n  **y"}},
        {"a line of blanks alone", {"  \r\n *", ""}, {"  \r\n *", ""}},
        {"title ending in a line break", {"T\r\n", "x"}, {"T\r\n", "x"}},
        {"Greek and Cyrillic", {"\u03A9", "\u0416 \u00E9"}, {"\u03A9", "\u0416 \u00E9"}},
        {"Windows-1252 bytes that look like UTF-8", {"\u00C3\u00A9", ""}, {"\u00C3\u00A9", ""}},
        {"euro sign", {"\u20AC 5", ""}, {"\u20AC 5", ""}},
    };
    for (const auto& c : cases) {
        const std::string bytes = notesFileBytes(c.typed);
        EXPECT_EQ(bytes.find('?'), std::string::npos) << c.what;
        writeNotesFile(folder.file("typed.RNT"), c.typed);
        const RecordNotes read = Read_Notes_File(folder.file("typed.RNT"));
        EXPECT_EQ(read.title, c.read.title) << c.what;
        EXPECT_EQ(read.note, c.read.note) << c.what;
    }
    // Text Windows-1252 holds is written in it, one byte a character.
    EXPECT_EQ(notesFileBytes({"\u20AC", "\u00E9"}), "\x80\r\n**\r\n\xE9\r\n");
}

TEST(NotesFile, SavesGoToTheRecordsNotesFileWhateverTheCaseOfItsExtension)
{
    TempFolder folder;
    const std::string record = folder.file("FAULT01.KRV");
    EXPECT_EQ(notesFilePath(record, "FAULT01.RNT"), folder.file("FAULT01.RNT"));
    folder.write("FAULT01.rnt", "old\r\n**\r\n\r\n");
    const std::string path = notesFilePath(record, "FAULT01.RNT");
    EXPECT_EQ(path, folder.file("FAULT01.rnt"));
    writeNotesFile(path, {"new", "text"});
    EXPECT_EQ(folder.read("FAULT01.rnt"), "new\r\n**\r\ntext\r\n");
    EXPECT_FALSE(folder.exists("FAULT01.RNT"));
    // No record opened yet: no file to save to.
    EXPECT_EQ(notesFilePath("", ""), "");
    EXPECT_EQ(notesFilePath(record, ""), "");
}

TEST(NotesFile, AFailedSaveKeepsTheOldFileAndTellsTheError)
{
    TempFolder folder;
    folder.write("ro.RNT", "kept\r\n**\r\n\r\n");
    std::filesystem::permissions(folder.file("ro.RNT"), std::filesystem::perms::owner_read);
    std::filesystem::create_directory(folder.file("dir.RNT"));
    const struct
    {
        const char* what;
        std::string path;
        int number;
    } cases[] = {
        {"read-only file", folder.file("ro.RNT"), common::err::PermissionDenied},
        {"missing folder", folder.file("none/x.RNT"), common::err::PathNotFound},
        {"no name", "", common::err::BadFileName},
    };
    for (const auto& c : cases) {
        try {
            writeNotesFile(c.path, {"new", ""});
            ADD_FAILURE() << c.what << ": saved";
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, c.number) << c.what;
            EXPECT_EQ(e.error().source, "Quelvor32") << c.what;
        }
    }
    EXPECT_THROW(writeNotesFile(folder.file("dir.RNT"), {"new", ""}), common::RuntimeException);
    EXPECT_EQ(folder.read("ro.RNT"), "kept\r\n**\r\n\r\n");
}
