#pragma once
// A printout's pages read back as rows of words (pdftotext -bbox), to check
// its layout as the user sees it on any paper: words that lie over one
// another, a text whole on one row, where a heading stands over its column.
// Also the papers, turns and faces each printout is tried on.

#include "support/PdfPages.h"

#include "common/DialogService.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// A paper, upright or across, and a face to print in.
struct PaperCase
{
    common::PaperSize paper;
    bool landscape = false;
    std::string font;
    std::string name() const
    {
        return paper.name + (landscape ? " across, " : " upright, ") + font;
    }
};

// A4, A5 and Letter, upright and across, in a proportional and a fixed face.
inline std::vector<PaperCase> paperCases()
{
    std::vector<PaperCase> cases;
    for (const common::PaperSize& paper :
         {common::PaperSize{"A4", 595.28, 841.89}, common::PaperSize{"A5", 419.53, 595.28},
          common::PaperSize{"Letter", 612, 792}})
        for (const bool landscape : {false, true})
            for (const char* font : {"Times New Roman", "Courier New"})
                cases.push_back({paper, landscape, font});
    return cases;
}

using PdfRow = std::vector<PdfWord>;

// The page's words by row (their bottoms within a point), top to bottom,
// each row left to right.
inline std::vector<PdfRow> pdfRows(const PdfPageWords& page)
{
    std::vector<PdfWord> words = page.words;
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfWord& a, const PdfWord& b) { return a.yMax < b.yMax; });
    std::vector<PdfRow> rows;
    for (const PdfWord& w : words) {
        if (rows.empty() || std::abs(rows.back().front().yMax - w.yMax) > 1)
            rows.emplace_back();
        rows.back().push_back(w);
    }
    for (PdfRow& r : rows)
        std::stable_sort(r.begin(), r.end(),
                         [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return rows;
}

// The row's words, one blank between them.
inline std::string rowText(const PdfRow& row)
{
    std::string text;
    for (const PdfWord& w : row)
        text += (text.empty() ? "" : " ") + w.text;
    return text;
}

inline std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Every place where the words of `text` stand one after the other on one
// row of the page.
inline std::vector<PdfRow> everyOneRow(const std::vector<PdfRow>& rows, const std::string& text)
{
    const std::vector<std::string> want = splitWords(text);
    std::vector<PdfRow> found;
    if (want.empty())
        return found;
    for (const PdfRow& row : rows)
        for (std::size_t i = 0; i + want.size() <= row.size(); ++i) {
            bool all = true;
            for (std::size_t k = 0; k < want.size() && all; ++k)
                all = row[i + k].text == want[k];
            if (all)
                found.emplace_back(row.begin() + static_cast<std::ptrdiff_t>(i),
                                   row.begin() + static_cast<std::ptrdiff_t>(i + want.size()));
        }
    return found;
}

// The first such place; none when no row holds them so.
inline std::optional<PdfRow> wholeOnOneRow(const std::vector<PdfRow>& rows, const std::string& text)
{
    auto found = everyOneRow(rows, text);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// Whether the row starts with the words of `text`.
inline bool startsWithWords(const PdfRow& row, const std::vector<std::string>& words)
{
    if (words.empty() || row.size() < words.size())
        return false;
    for (std::size_t k = 0; k < words.size(); ++k)
        if (row[k].text != words[k])
            return false;
    return true;
}

// Every two words whose boxes lie over one another by more than half a
// point both ways, one line each.
inline std::vector<std::string> wordsOverEachOther(const PdfPageWords& page)
{
    constexpr double kOverlap = 0.5;
    std::vector<std::string> found;
    const auto& w = page.words;
    for (std::size_t i = 0; i < w.size(); ++i)
        for (std::size_t k = i + 1; k < w.size(); ++k) {
            const double across = std::min(w[i].xMax, w[k].xMax) - std::max(w[i].xMin, w[k].xMin);
            const double down = std::min(w[i].yMax, w[k].yMax) - std::max(w[i].yMin, w[k].yMin);
            if (across > kOverlap && down > kOverlap)
                found.push_back("\"" + w[i].text + "\" and \"" + w[k].text + "\"");
        }
    return found;
}

} // namespace testsupport
