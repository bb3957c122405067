#pragma once
// Where a printout's words and pages lie, read back from its PDF through
// poppler (pdfinfo for each page's size, pdftotext -bbox for each word's
// box), to check that every word lies inside the printer's printable area
// and that a job keeps one paper.

#include "support/PdfPages.h"
#include "support/PlainNumber.h"

#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

// A page's size in points as it lies (a landscape page is wider than high).
struct PdfPageSize
{
    double width = 0;
    double height = 0;
};

// The size of every page, in page order.
inline std::vector<PdfPageSize> pdfPageSizes(const std::string& path)
{
    const int pages = pdfPageCount(path);
    const std::string info = pdfdetail::run("pdfinfo -f 1 -l " + std::to_string(pages) + " " +
                                            pdfdetail::quoted(path) + " 2>&1");
    std::vector<PdfPageSize> sizes;
    for (int page = 1; page <= pages; ++page) {
        const std::string label = "Page" + std::string(5 - std::to_string(page).size(), ' ') +
                                  std::to_string(page) + " size:";
        const auto at = info.find(label);
        if (at == std::string::npos)
            throw std::runtime_error("no size of page " + std::to_string(page) + " in " + path);
        // "Page    1 size:  595.276 x 841.89 pts (A4)"
        const auto from = at + label.size();
        const auto x = info.find(" x ", from);
        PdfPageSize size;
        size.width = plainNumber(info.substr(from, x - from));
        size.height = plainNumber(info.substr(x + 3, info.find('\n', x) - x - 3));
        sizes.push_back(size);
    }
    return sizes;
}

// Whether two pages are of one paper, turned alike or not (to a hundredth
// of a point).
inline bool samePaper(const PdfPageSize& a, const PdfPageSize& b)
{
    const auto near = [](double p, double q) { return std::abs(p - q) < 0.01; };
    return (near(a.width, b.width) && near(a.height, b.height)) ||
           (near(a.width, b.height) && near(a.height, b.width));
}

// Points from each edge of a page that its printer cannot print on.
struct UnprintableMargins
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The words of every page that reach into the margins, each as
// "page N: word (xMin, yMin)-(xMax, yMax)"; empty when every word lies
// inside the printable area. A word may touch its edge (0.1 point).
inline std::vector<std::string> wordsOutsidePrintableArea(const std::string& path,
                                                          const UnprintableMargins& margins)
{
    const std::string xml =
        pdfdetail::run("pdftotext -bbox " + pdfdetail::quoted(path) + " - 2>/dev/null");
    const auto attribute = [&](std::size_t from, const std::string& name) {
        const auto at = xml.find(name + "=\"", from) + name.size() + 2;
        return plainNumber(xml.substr(at, xml.find('"', at) - at));
    };
    constexpr double kTouch = 0.1;
    std::vector<std::string> outside;
    int page = 0;
    double width = 0;
    double height = 0;
    for (std::size_t at = 0; (at = xml.find('<', at)) != std::string::npos; ++at) {
        if (xml.compare(at, 6, "<page ") == 0) {
            ++page;
            width = attribute(at, "width");
            height = attribute(at, "height");
        } else if (xml.compare(at, 6, "<word ") == 0) {
            const double x0 = attribute(at, "xMin");
            const double y0 = attribute(at, "yMin");
            const double x1 = attribute(at, "xMax");
            const double y1 = attribute(at, "yMax");
            if (x0 < margins.left - kTouch || y0 < margins.top - kTouch ||
                x1 > width - margins.right + kTouch || y1 > height - margins.bottom + kTouch) {
                const auto textAt = xml.find('>', at) + 1;
                outside.push_back("page " + std::to_string(page) + ": " +
                                  xml.substr(textAt, xml.find('<', textAt) - textAt) + " (" +
                                  plainFixed(x0, 1) + ", " + plainFixed(y0, 1) + ")-(" +
                                  plainFixed(x1, 1) + ", " + plainFixed(y1, 1) + ")");
            }
        }
    }
    return outside;
}

} // namespace testsupport
