/*
 * Walks the page's source once, taking a run of text or one tag at a time. A stack of open element
 * names checks the nesting, while two flags tell whether text belongs to the title, a style or the
 * page. Helpers decode character references and pick attribute values out of a tag. Objections are
 * gathered in a list as the walk goes on, though a tag without its end stops it, and the shown
 * text is folded last.
 */
#pragma once
// Reads a shipped help page as a browser would take it, without anything the
// programs share: a small, strict HTML reader that checks that every element
// is closed in order, collects the title, the text a reader sees (entities
// decoded, blanks folded), the links, the anchors, and the scripts and
// resources from elsewhere that a self-contained page must not have.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct HelpPage
{
    std::string title;
    std::string text;               // what the page shows, blanks folded to one
    std::vector<std::string> links; // every href
    std::vector<std::string> ids;   // every id and name
    // Empty when the reader had no objection; elements left open are added last.
    std::vector<std::string> problems;
};

namespace helpdetail {

inline std::string lower(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Elements that take no closing tag, so the reader keeps them off its stack. The name must already
// be in lower case.
inline bool isVoid(const std::string& tag)
{
    for (const char* v : {"br", "hr", "meta", "img", "link", "input", "col", "wbr"})
        if (tag == v)
            return true;
    return false;
}

// The text with its character references decoded; an unknown one is a problem.
inline std::string decode(std::string_view s, std::vector<std::string>& problems)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const auto end = s.find(';', i);
        // Without a ';' the name comes out empty, matches nothing below and is reported as
        // unknown.
        const std::string name(s.substr(i + 1, end == std::string_view::npos ? 0 : end - i - 1));
        static const std::pair<const char*, const char*> kNamed[] = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
        bool known = false;
        for (const auto& [n, t] : kNamed)
            if (name == n) {
                out += t;
                known = true;
            }
        if (!known && name.size() > 1 && name[0] == '#') {
            // Both number forms are read: "&#65;" and "&#x41;" each give 65, an 'A'. Codes from
            // 0x80 up become one '?', so the decoded text holds no multi-byte character from a
            // reference.
            const unsigned long code = name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16)
                                                      : std::stoul(name.substr(1));
            if (code < 0x80)
                out += static_cast<char>(code);
            else
                out += '?';
            known = true;
        }
        // Only the '&' is taken here and the index stays on it, so the characters after it are
        // copied as plain text: "&foo;" is reported and still reads "&foo;".
        if (!known) {
            problems.push_back("unknown character reference &" + name + ";");
            out += '&';
            continue;
        }
        // Lands on the ';', which the loop's own step then passes.
        i = end;
    }
    return out;
}

// The value of attribute `name` in a tag's attribute text; empty when absent.
inline std::string attribute(const std::string& attributes, const std::string& name, bool& present)
{
    // The name is searched in a lower-case copy, but the value is cut from the original at the
    // same positions, so a link keeps its capitals.
    const std::string l = lower(attributes);
    for (std::size_t at = l.find(name); at != std::string::npos; at = l.find(name, at + 1)) {
        // The name must start the text or follow a blank: "id" is not found in "data-id".
        if (at > 0 && !std::isspace(static_cast<unsigned char>(l[at - 1])))
            continue;
        std::size_t i = at + name.size();
        while (i < l.size() && l[i] == ' ')
            ++i;
        if (i >= l.size() || l[i] != '=')
            continue;
        ++i;
        while (i < l.size() && l[i] == ' ')
            ++i;
        present = true;
        // A quoted value ends at the same kind of quote that opened it, so the other kind may
        // stand inside.
        if (i < l.size() && (l[i] == '"' || l[i] == '\'')) {
            const auto close = l.find(l[i], i + 1);
            return attributes.substr(i + 1, close - i - 1);
        }
        const auto close = l.find_first_of(" \t\r\n", i);
        return attributes.substr(i, close == std::string::npos ? std::string::npos : close - i);
    }
    present = false;
    return {};
}

} // namespace helpdetail

inline HelpPage readHelpPage(const std::string& html)
{
    using namespace helpdetail;
    HelpPage page;
    std::vector<std::string> open;
    std::string raw; // the shown text before folding
    bool inTitle = false;
    bool inStyle = false;
    // Searches the whole source, not only style elements, so a style attribute counts as well.
    if (html.find("url(") != std::string::npos || html.find("@import") != std::string::npos)
        page.problems.push_back("a style that loads a resource");
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            const auto next = html.find('<', i);
            // After the last tag next is npos; the count is then larger than what is left, and
            // substr stops at the end.
            const std::string part =
                decode(std::string_view(html).substr(i, next - i), page.problems);
            // Style text is dropped, and title text goes to the title as it stands, without
            // folding.
            if (!inStyle)
                (inTitle ? page.title : raw) += part;
            i = next == std::string::npos ? html.size() : next;
            continue;
        }
        // Must come before the search for '>', since a comment may hold tags of its own.
        if (html.compare(i, 4, "<!--") == 0) {
            const auto end = html.find("-->", i);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        const auto end = html.find('>', i);
        if (end == std::string::npos) {
            page.problems.push_back("a tag is not closed");
            break;
        }
        std::string tag = html.substr(i + 1, end - i - 1);
        i = end + 1;
        if (!tag.empty() && tag[0] == '!')
            continue; // the document type
        const bool closing = !tag.empty() && tag[0] == '/';
        if (closing)
            tag.erase(0, 1);
        // Makes "<br/>" read as "br". The slash closes nothing: "<p/>" still needs its "</p>".
        if (!tag.empty() && tag.back() == '/')
            tag.pop_back();
        const auto nameEnd = tag.find_first_of(" \t\r\n");
        const std::string name = lower(tag.substr(0, nameEnd));
        const std::string attributes = nameEnd == std::string::npos ? "" : tag.substr(nameEnd);
        if (closing) {
            // A mismatch leaves the stack as it is, so one slip can give several problems:
            // "<p><b></p>" reports "</p>" closing "<b>", then both elements as never closed.
            if (open.empty() || open.back() != name)
                page.problems.push_back(
                    "</" + name + "> closes " +
                    (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
            else
                open.pop_back();
            if (name == "title")
                inTitle = false;
            if (name == "style")
                inStyle = false;
            continue;
        }
        if (name == "script" || name == "iframe" || name == "object" || name == "embed" ||
            name == "link")
            page.problems.push_back("<" + name + "> in a self-contained page");
        bool present = false;
        for (const char* outside : {"src", "background"})
            if (attribute(attributes, outside, present), present)
                page.problems.push_back(std::string(outside) + "= on <" + name + ">");
        const std::string href = attribute(attributes, "href", present);
        if (present)
            page.links.push_back(href);
        for (const char* anchor : {"id", "name"}) {
            const std::string id = attribute(attributes, anchor, present);
            // The name of a meta element labels its content and is no place a link can lead to.
            if (present && name != "meta")
                page.ids.push_back(id);
        }
        if (name == "title")
            inTitle = true;
        if (name == "style")
            inStyle = true;
        // Block elements end a line of text.
        if (name == "p" || name == "li" || name == "td" || name == "th" || name == "br" ||
            name == "dt" || name == "dd" ||
            (name.size() == 2 && name[0] == 'h' &&
             std::isdigit(static_cast<unsigned char>(name[1])) != 0))
            raw += ' ';
        if (!isVoid(name))
            open.push_back(name);
    }
    for (const std::string& left : open)
        page.problems.push_back("<" + left + "> is never closed");
    // Starting as if after a blank drops leading blanks: "  a \n b" becomes "a b". One blank may
    // remain at the end.
    bool blank = true;
    for (const char c : raw) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (space && !blank)
            page.text += ' ';
        else if (!space)
            page.text += c;
        blank = space;
    }
    return page;
}

} // namespace testsupport
