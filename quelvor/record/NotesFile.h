#pragma once
// The notes file of a record (.RNT, beside the record): the title's lines,
// a line "**", the text's lines, each line ended by CR LF.
//
// In memory the title and the text are UTF-8 with CR LF between their lines
// and none after the last, so that reading a file and saving it unchanged
// gives back its bytes. The file is Windows-1252; notes holding a character
// Windows-1252 lacks are written as UTF-8 instead of losing it, and a file
// that is valid UTF-8 is read as such.

#include <string>
#include <string_view>

namespace quelvor::record {

struct RecordNotes
{
    std::string title;
    std::string note;
};

// The notes a file's bytes hold. Lines before the first line starting "**"
// are the title, lines after it the text (a later "**" line is text); a
// title line of blanks followed by "**" loses one blank (the writer's); any
// line end (CR LF, LF, CR) is taken, a trailing end-of-file mark dropped.
// Never fails: any bytes give some notes.
RecordNotes parseNotesFile(std::string_view bytes);

// The file's bytes for the notes. A title line of blanks (perhaps none)
// followed by "**" is written with one blank more, so that it stays in the
// title and reads back as it was.
std::string notesFileBytes(const RecordNotes& notes);

// Reads the notes file at path; throws common::RuntimeException when it
// cannot be read.
RecordNotes Read_Notes_File(const std::string& path);

// Replaces the notes file at path whole (temporary file, then rename): a
// failed save leaves the old file as it was. Throws common::RuntimeException
// with the run-time error of the failure; an empty path is a bad file name.
void writeNotesFile(const std::string& path, const RecordNotes& notes);

// Where the notes of the reference record on show are saved: its folder and
// NotesFileName, or the file that exists there under that name with its
// extension in another case ("fault01.rnt" for "FAULT01.RNT"). The folder is
// the reference record's own, whatever folder a secondary record came from.
// Empty before a reference record has been opened.
std::string notesFilePath(const std::string& referencePath, const std::string& notesFileName);

} // namespace quelvor::record
