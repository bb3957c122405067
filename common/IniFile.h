#pragma once
// The four private-profile operations the programs rely on, over one
// configuration file. Every call opens, reads (and writes) and closes the
// file: there is no cached content, so the three programs can share it.
//
// Reading: a missing file, section or key gives the default. Writing creates
// the file, section and key as needed and keeps everything else in the file;
// the new file replaces the old one only when completely written.
//
// The file is Windows-1252 text with CR LF line ends. A file that is valid
// UTF-8 is read as UTF-8, and a value that Windows-1252 cannot hold (a folder
// name in another script) makes the whole file be written as UTF-8 rather than
// lose it. A value that is not valid UTF-8 (a file name from a Latin-1
// folder) is stored as its Windows-1252 reading in either encoding, so it
// reads back as that text and the file always reads back as written.

#include <optional>
#include <string>

namespace common {

class IniFile
{
public:
    // The longest value a string read gives back, in characters.
    static constexpr size_t kMaxValueChars = 510;

    explicit IniFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    bool exists() const;

    // The value with at most maxChars characters, or the default.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue, size_t maxChars = kMaxValueChars) const;

    // The value's leading whole number ("3.040000" reads 3, "abc" reads 0),
    // or the default when the file, section or key is missing.
    long readInt(const std::string& section, const std::string& key, long defaultValue) const;

    // A null key deletes the whole section; a null value deletes the key.
    // False when the file could not be written.
    bool write(const std::string& section, const std::optional<std::string>& key,
               const std::optional<std::string>& value) const;

private:
    std::optional<std::string> rawValue(const std::string& section, const std::string& key) const;
    std::string path_;
};

// The leading whole number of a text as the integer read takes it: blanks,
// an optional sign, then digits; no digits gives 0. Clamped to the long range.
long leadingWholeNumber(const std::string& text);

// Decodes the bytes of a configuration file (UTF-8 when valid, else Windows-1252).
std::string decodeIniBytes(const std::string& bytes);
// Encodes text for the configuration file: Windows-1252 when it can hold it
// and its bytes would not be taken for UTF-8, else UTF-8. Bytes that are no
// UTF-8 go as their Windows-1252 characters, so decodeIniBytes gives back
// toValidUtf8(text).
std::string encodeIniText(const std::string& text);

} // namespace common
