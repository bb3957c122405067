#pragma once
// Text as the relays' files and the configuration file hold it: Windows-1252
// bytes with CR LF line ends. Inside the programs text is UTF-8; the
// conversion here is lossless for every byte (the five bytes that Windows-1252
// leaves undefined map to the C1 control characters of the same number), so a
// file read and written back keeps its bytes.

#include <string>
#include <string_view>
#include <vector>

namespace common {

std::string cp1252ToUtf8(std::string_view bytes);

// Characters that Windows-1252 cannot hold become '?'; *lossy tells whether
// that happened.
std::string utf8ToCp1252(std::string_view utf8, bool* lossy = nullptr);

bool isValidUtf8(std::string_view bytes);

// UTF-8 text held to the characters Windows-1252 can hold (those that
// cp1252ToUtf8 gives): each other character, and each byte that is not part
// of a valid UTF-8 sequence, becomes '?'. The result is UTF-8 text that
// utf8ToCp1252 converts without loss.
std::string utf8ToCp1252Repertoire(std::string_view utf8);

// Valid UTF-8 for any bytes: UTF-8 sequences stay as they are, and each byte
// that belongs to none is taken as the Windows-1252 character it stands for
// (a file name from a Latin-1 folder: names on Linux are bytes).
std::string toValidUtf8(std::string_view bytes);

// Length in characters (code points) of UTF-8 text; the first n characters.
size_t utf8Length(std::string_view utf8);
std::string utf8Left(std::string_view utf8, size_t characters);

// Splits text into lines. CR LF, LF and a lone CR all end a line; trailing
// end-of-file marks (0x1A) are dropped; a last line without an ending counts,
// an empty text has no lines.
std::vector<std::string> splitLines(std::string_view text);

// Joins lines, each followed by CR LF.
std::string joinLinesCrLf(const std::vector<std::string>& lines);

// ASCII-only case folding, as the programs compare names and extensions.
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Upper case of the letters Windows-1252 has (ASCII, accented Latin letters,
// Š Œ Ž Ÿ), as the programs compare file paths; other characters unchanged.
std::string toUpperWindows1252(std::string_view utf8);

// Leading and trailing blanks and tabs removed.
std::string trimBlanks(std::string_view s);

} // namespace common
