#include "common/IniDocument.h"

#include "common/TextCodec.h"

namespace common {

namespace {
// The section name of a header line, or nullopt for other lines.
std::optional<std::string> headerName(std::string_view line)
{
    const std::string t = trimBlanks(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const size_t close = t.find(']');
    return trimBlanks(
        std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key and value of a "key=value" line; comments and lines without "=" have none.
bool splitKeyLine(std::string_view line, std::string& key, std::string& value)
{
    const std::string t = trimBlanks(line);
    if (t.empty() || t.front() == ';')
        return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = trimBlanks(std::string_view(t).substr(0, eq));
    value = trimBlanks(std::string_view(t).substr(eq + 1));
    // One pair of enclosing quotes is taken off, as the platform's reader does;
    // the writer adds them to keep blanks at either end of a value.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return !key.empty();
}
} // namespace

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument doc;
    doc.lines_ = splitLines(text);
    return doc;
}

std::optional<IniDocument::Span> IniDocument::findSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = headerName(lines_[i]);
        if (name && equalsIgnoreCase(*name, trimBlanks(section))) {
            size_t end = i + 1;
            while (end < lines_.size() && !headerName(lines_[end]))
                ++end;
            return Span{i, end};
        }
    }
    return std::nullopt;
}

std::optional<size_t> IniDocument::findKey(const Span& span, std::string_view key) const
{
    const std::string want = trimBlanks(key);
    std::string k, v;
    for (size_t i = span.header + 1; i < span.end; ++i)
        if (splitKeyLine(lines_[i], k, v) && equalsIgnoreCase(k, want))
            return i;
    return std::nullopt;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const
{
    auto span = findSection(section);
    if (!span)
        return std::nullopt;
    auto at = findKey(*span, key);
    if (!at)
        return std::nullopt;
    std::string k, v;
    splitKeyLine(lines_[*at], k, v);
    return v;
}

bool IniDocument::hasSection(std::string_view section) const
{
    return findSection(section).has_value();
}

void IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    std::string text(value);
    const bool needsQuotes =
        !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                          text.back() == '\t' || (text.front() == '"' && text.back() == '"'));
    if (needsQuotes)
        text = '"' + text + '"';
    const std::string line = trimBlanks(key) + "=" + text;
    auto span = findSection(section);
    if (!span) {
        lines_.push_back("[" + trimBlanks(section) + "]");
        lines_.push_back(line);
        return;
    }
    if (auto at = findKey(*span, key)) {
        lines_[*at] = line;
        return;
    }
    // After the section's last non-blank line, so blank separators stay below it.
    size_t insertAt = span->end;
    while (insertAt > span->header + 1 && trimBlanks(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

void IniDocument::removeKey(std::string_view section, std::string_view key)
{
    auto span = findSection(section);
    if (!span)
        return;
    if (auto at = findKey(*span, key))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
}

void IniDocument::removeSection(std::string_view section)
{
    // Duplicate sections of the same name go too, so no stale copy resurfaces.
    while (auto span = findSection(section))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
}

std::string IniDocument::text() const
{
    return joinLinesCrLf(lines_);
}

} // namespace common
