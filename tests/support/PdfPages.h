#pragma once
// Reads a printout back as the user gets it: the text of each page of a PDF
// file and where its words lie, through poppler's pdfinfo, pdftotext and
// pdftohtml (package poppler-utils), not through anything the programs share.
// Every reader also checks that every word lies on its page, and fails the
// running test where one does not.

#include "support/PlainNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace testsupport {

namespace pdfdetail {

inline std::string quoted(const std::string& path)
{
    std::string q = "'";
    for (char c : path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string run(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run: " + command);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("failed (is poppler-utils installed?): " + command);
    return out;
}

// The text of an XML element: its tags dropped, the entities poppler
// writes decoded.
inline std::string xmlText(const std::string& xml)
{
    static const std::regex tag("<[^>]*>");
    std::string text = std::regex_replace(xml, tag, "");
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool decoded = false;
        for (const auto& [entity, c] :
             {std::pair{"&amp;", '&'}, std::pair{"&lt;", '<'}, std::pair{"&gt;", '>'},
              std::pair{"&quot;", '"'}, std::pair{"&apos;", '\''}, std::pair{"&#39;", '\''},
              std::pair{"&#34;", '"'}}) {
            const std::string e = entity;
            if (text.compare(i, e.size(), e) == 0) {
                out += c;
                i += e.size() - 1;
                decoded = true;
                break;
            }
        }
        if (!decoded)
            out += text[i];
    }
    return out;
}

inline int pageCount(const std::string& path)
{
    const std::string info = run("pdfinfo " + quoted(path) + " 2>&1");
    const auto at = info.find("Pages:");
    if (at == std::string::npos)
        throw std::runtime_error("no page count in pdfinfo's answer for " + path);
    return std::stoi(info.substr(at + 6));
}

} // namespace pdfdetail

// A word of a page, or a run of a line's text, where poppler places it: its
// box in points from the page's top-left corner.
struct PdfWord
{
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPageWords
{
    double width = 0; // points
    double height = 0;
    std::vector<PdfWord> words;
};

namespace pdfdetail {

// pdftotext -bbox: every page's words. It leaves out each character that
// starts outside its page: a word past an edge comes back cut short or not
// at all.
inline std::vector<PdfPageWords> wordBoxes(const std::string& path)
{
    const std::string xml = run("pdftotext -bbox " + quoted(path) + " - 2>/dev/null");
    static const std::regex item(R"re(<page width="([^"]*)" height="([^"]*)">|)re"
                                 R"re(<word xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" )re"
                                 R"re(yMax="([^"]*)">([^<]*)</word>)re");
    std::vector<PdfPageWords> pages;
    for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            pages.push_back({plainNumber(m[1]), plainNumber(m[2]), {}});
            continue;
        }
        if (pages.empty())
            throw std::runtime_error("a word before any page in pdftotext's answer for " + path);
        pages.back().words.push_back({xmlText(m[7]), plainNumber(m[3]), plainNumber(m[4]),
                                      plainNumber(m[5]), plainNumber(m[6])});
    }
    return pages;
}

// pdftohtml -xml: every page's runs of text, each with its box. It keeps
// text that lies off the page.
inline std::vector<std::vector<PdfWord>> textRuns(const std::string& path)
{
    const std::string xml =
        run("pdftohtml -xml -stdout -i -q -noroundcoord -zoom 1 " + quoted(path) + " 2>/dev/null");
    static const std::regex item(R"re(<page number=|<text top="([^"]*)" left="([^"]*)" )re"
                                 R"re(width="([^"]*)" height="([^"]*)"[^>]*>(.*?)</text>)re");
    std::vector<std::vector<PdfWord>> pages;
    for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (!m[1].matched) {
            pages.emplace_back();
            continue;
        }
        if (pages.empty())
            throw std::runtime_error("text before any page in pdftohtml's answer for " + path);
        const double top = plainNumber(m[1]);
        const double left = plainNumber(m[2]);
        pages.back().push_back(
            {xmlText(m[5]), left, top, left + plainNumber(m[3]), top + plainNumber(m[4])});
    }
    return pages;
}

} // namespace pdfdetail

// Every word (pdftotext) that does not lie wholly inside its page, and
// every run of text (pdftohtml) that does not and holds letters pdftotext
// left out, one line each: its page from 1, its text and its box in points.
inline std::vector<std::string> wordsOffPage(const std::string& path)
{
    const std::vector<PdfPageWords> pages = pdfdetail::wordBoxes(path);
    const std::vector<std::vector<PdfWord>> runs = pdfdetail::textRuns(path);
    if (runs.size() != pages.size())
        throw std::runtime_error("pdftotext and pdftohtml count the pages of " + path + " apart");
    constexpr double kTolerance = 0.01; // points: the tools' rounding
    std::vector<std::string> off;
    const auto check = [&](std::size_t page, const PdfWord& w, const char* kind) {
        const PdfPageWords& p = pages[page];
        if (w.xMin >= -kTolerance && w.yMin >= -kTolerance && w.xMax <= p.width + kTolerance &&
            w.yMax <= p.height + kTolerance)
            return;
        std::ostringstream line;
        line.imbue(std::locale::classic());
        line.precision(2);
        line << std::fixed << "page " << page + 1 << ", " << kind << " \"" << w.text << "\": x "
             << w.xMin << " to " << w.xMax << ", y " << w.yMin << " to " << w.yMax << " (page "
             << p.width << " x " << p.height << ")";
        off.push_back(line.str());
    };
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (const PdfWord& w : pages[page].words)
            check(page, w, "word");
        // A run whose every letter is among pdftotext's words, checked
        // above, passes an edge with its trailing blanks at most.
        for (const PdfWord& r : runs[page]) {
            std::string letters, seen;
            for (char c : r.text)
                if (c != ' ')
                    letters += c;
            for (const PdfWord& w : pages[page].words) {
                const double x = (w.xMin + w.xMax) / 2;
                const double y = (w.yMin + w.yMax) / 2;
                if (x >= r.xMin && x <= r.xMax && y >= r.yMin && y <= r.yMax)
                    seen += w.text;
            }
            if (seen != letters)
                check(page, r, "text");
        }
    }
    return off;
}

namespace pdfdetail {

// True the first time it is asked of this version of the file: its path,
// size and time.
inline bool firstCheck(const std::string& path)
{
    static std::set<std::tuple<std::string, std::uintmax_t, std::int64_t>> checked;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return true; // the reader tells
    return checked.emplace(path, size, static_cast<std::int64_t>(time.time_since_epoch().count()))
        .second;
}

} // namespace pdfdetail

// Fails the running test, listing them, when words of the PDF file lie
// outside their page.
inline void expectEveryWordOnItsPage(const std::string& path)
{
    pdfdetail::firstCheck(path);
    const std::vector<std::string> off = wordsOffPage(path);
    if (off.empty())
        return;
    std::string list;
    for (const std::string& line : off)
        list += "\n  " + line;
    ADD_FAILURE() << off.size() << " words and texts lie outside their page in " << path << ":"
                  << list;
}

namespace pdfdetail {

// expectEveryWordOnItsPage, unless it checked this version of the file.
inline void checkOnce(const std::string& path)
{
    if (firstCheck(path))
        expectEveryWordOnItsPage(path);
}

} // namespace pdfdetail

// The readers of a printout. Each also checks, once for each version of the
// file, that every word lies on its page, and fails the running test where
// one does not.

// The number of pages of the PDF file at `path`.
inline int pdfPageCount(const std::string& path)
{
    pdfdetail::checkOnce(path);
    return pdfdetail::pageCount(path);
}

// The document's title as pdfinfo reads it; empty when it has none.
inline std::string pdfTitle(const std::string& path)
{
    std::istringstream info(pdfdetail::run("pdfinfo " + pdfdetail::quoted(path) + " 2>&1"));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Title:", 0) == 0) {
            const auto start = line.find_first_not_of(' ', 6);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    return {};
}

// The words of every page, in page order, with their boxes (pdftotext
// -bbox).
inline std::vector<PdfPageWords> pdfWordBoxes(const std::string& path)
{
    pdfdetail::checkOnce(path);
    return pdfdetail::wordBoxes(path);
}

// The text of every page, in page order, laid out as on the page (each page
// one string, its lines separated by '\n').
inline std::vector<std::string> pdfPagesText(const std::string& path)
{
    pdfdetail::checkOnce(path);
    const int pages = pdfdetail::pageCount(path);
    std::vector<std::string> text;
    for (int page = 1; page <= pages; ++page) {
        const std::string n = std::to_string(page);
        text.push_back(pdfdetail::run("pdftotext -layout -f " + n + " -l " + n + " " +
                                      pdfdetail::quoted(path) + " - 2>/dev/null"));
    }
    return text;
}

// The lines of one page's text that hold more than blanks.
inline std::vector<std::string> nonBlankLines(const std::string& pageText)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= pageText.size()) {
        auto end = pageText.find('\n', start);
        if (end == std::string::npos)
            end = pageText.size();
        std::string line = pageText.substr(start, end - start);
        if (line.find_first_not_of(" \t\f\r") != std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace testsupport
