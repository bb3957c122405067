#pragma once
// The private-profile text form of Haldrix.ini in memory: sections opened by
// "[name]" lines, then "key=value" lines. Section and key names match without
// regard to case; the first of duplicate sections or keys counts. Everything
// the edits do not touch (comments, blank lines, unknown lines, order, the
// spelling of names) is kept as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class IniDocument
{
public:
    // Parses UTF-8 text; CR LF, LF and CR line ends; trailing 0x1A dropped.
    static IniDocument parse(std::string_view text);

    // The value of the key, without the key, "=" and surrounding blanks.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;

    // Sets the key, creating the section and key as needed.
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key; nothing happens when it is not there.
    void removeKey(std::string_view section, std::string_view key);
    // Removes the section header and every line up to the next section.
    void removeSection(std::string_view section);

    // The text, lines ended by CR LF.
    std::string text() const;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    struct Span
    {
        size_t header; // index of the "[name]" line
        size_t end;    // one past the section's last line
    };
    std::optional<Span> findSection(std::string_view section) const;
    std::optional<size_t> findKey(const Span& span, std::string_view key) const;

    std::vector<std::string> lines_;
};

} // namespace common
