#pragma once
// Reads a printout back as the user gets it: the text of each page of a PDF
// file, through poppler's pdfinfo and pdftotext (package poppler-utils), not
// through anything the programs share.

#include <cstdio>
#include <stdexcept>
#include <string>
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

} // namespace pdfdetail

// The number of pages of the PDF file at `path`.
inline int pdfPageCount(const std::string& path)
{
    const std::string info = pdfdetail::run("pdfinfo " + pdfdetail::quoted(path) + " 2>&1");
    const auto at = info.find("Pages:");
    if (at == std::string::npos)
        throw std::runtime_error("no page count in pdfinfo's answer for " + path);
    return std::stoi(info.substr(at + 6));
}

// The text of every page, in page order, laid out as on the page (each page
// one string, its lines separated by '\n').
inline std::vector<std::string> pdfPagesText(const std::string& path)
{
    const int pages = pdfPageCount(path);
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
