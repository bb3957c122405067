#include "common/IniFile.h"

#include "common/FolderLock.h"

#include "common/FileIo.h"
#include "common/IniDocument.h"
#include "common/TextCodec.h"

#include <climits>
#include <filesystem>

namespace common {

std::string decodeIniBytes(const std::string& bytes)
{
    // A byte-order mark (an editor may add one) would hide the first section.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        return decodeIniBytes(bytes.substr(3));
    return isValidUtf8(bytes) ? bytes : cp1252ToUtf8(bytes);
}

std::string encodeIniText(const std::string& text)
{
    // A byte that is no UTF-8 would make a UTF-8 file read as Windows-1252
    // as a whole, garbling every other letter: it is written as the
    // Windows-1252 character it stands for, which is what it already reads as
    // in a Windows-1252 file.
    const std::string valid = toValidUtf8(text);
    bool lossy = false;
    std::string cp = utf8ToCp1252(valid, &lossy);
    // Windows-1252 bytes that happen to form UTF-8 would read back as UTF-8
    // ("\u00C3\u00A9" as "\u00E9"), and a leading byte-order mark would be
    // dropped: such a text goes as UTF-8 too.
    const bool misread = cp != valid && (isValidUtf8(cp) || cp.rfind("\xEF\xBB\xBF", 0) == 0);
    return lossy || misread ? valid : cp;
}

long leadingWholeNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const int d = text[i] - '0';
        v = v > (LLONG_MAX - d) / 10 ? LLONG_MAX : v * 10 + d; // saturates
        ++i;
    }
    if (negative)
        v = -v;
    if (v > LONG_MAX)
        return LONG_MAX;
    if (v < LONG_MIN)
        return LONG_MIN;
    return static_cast<long>(v);
}

bool IniFile::exists() const
{
    return fileExists(path_);
}

std::optional<std::string> IniFile::rawValue(const std::string& section,
                                             const std::string& key) const
{
    std::string bytes;
    try {
        bytes = readFileText(path_);
    } catch (const RuntimeException&) {
        return std::nullopt;
    }
    return IniDocument::parse(decodeIniBytes(bytes)).get(section, key);
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue, size_t maxChars) const
{
    auto v = rawValue(section, key);
    if (!v)
        return utf8Left(defaultValue, maxChars);
    return utf8Left(*v, maxChars);
}

long IniFile::readInt(const std::string& section, const std::string& key, long defaultValue) const
{
    auto v = rawValue(section, key);
    if (!v)
        return defaultValue;
    return leadingWholeNumber(*v);
}

bool IniFile::write(const std::string& section, const std::optional<std::string>& key,
                    const std::optional<std::string>& value) const
{
    // The folder stays locked while the write reads, changes and replaces the
    // file, so two programs writing at once do not lose a key.
    const FolderLock lock(std::filesystem::path(nativePath(path_)).parent_path().string());
    std::string bytes;
    if (fileExists(path_)) {
        try {
            bytes = readFileText(path_);
        } catch (const RuntimeException&) {
            return false; // never replace a file we could not read
        }
    } else if (pathExists(path_)) {
        return false;
    } else if (!key || !value) {
        return true; // nothing to delete in a file that is not there
    }
    IniDocument doc = IniDocument::parse(decodeIniBytes(bytes));
    if (!key)
        doc.removeSection(section);
    else if (!value)
        doc.removeKey(section, *key);
    else {
        // A line break inside a value would start new lines of the file (a
        // file name can hold one): it is written as a blank instead.
        std::string v = *value;
        for (char& c : v)
            if (c == '\r' || c == '\n')
                c = ' ';
        doc.set(section, *key, v);
    }
    try {
        writeFileAtomically(path_, encodeIniText(doc.text()));
    } catch (const RuntimeException&) {
        return false;
    }
    return true;
}

} // namespace common
