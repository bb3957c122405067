#include "common/StoredPath.h"

#include "common/TextCodec.h"

namespace common {

std::string bytesKeyOf(const std::string& key)
{
    return key + "Bytes";
}

std::string storedText(const std::string& bytes)
{
    std::string text = toValidUtf8(bytes);
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string storedPathForm(const std::string& path)
{
    const std::string text = storedText(path);
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string escapeBytes(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b > 0x7E || b == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> unescapeBytes(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size() || digit(text[i + 1]) < 0 || digit(text[i + 2]) < 0)
            return std::nullopt;
        out += static_cast<char>(digit(text[i + 1]) << 4 | digit(text[i + 2]));
        i += 2;
    }
    return out;
}

std::string pathFromStored(const std::string& value, const std::string& exact)
{
    if (const auto bytes = unescapeBytes(exact);
        !exact.empty() && bytes && storedPathForm(*bytes) == value)
        return *bytes;
    return value;
}

void keepPathBytes(const IniFile& ini, const std::string& section, const std::string& key,
                   const std::string& path)
{
    const std::string bytesKey = bytesKeyOf(key);
    if (storedPathForm(path) != path)
        ini.write(section, bytesKey, escapeBytes(path));
    else if (!ini.readString(section, bytesKey, "").empty())
        ini.write(section, bytesKey, std::nullopt);
}

std::string storedPath(const IniFile& ini, const std::string& section, const std::string& key,
                       const std::string& value)
{
    return pathFromStored(value, ini.readString(section, bytesKeyOf(key), "", std::string::npos));
}

} // namespace common
