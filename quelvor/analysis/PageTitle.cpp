#include "quelvor/analysis/PageTitle.h"

#include "quelvor/display/PlotTextFit.h"

#include <string>
#include <vector>

namespace quelvor::analysis {

namespace {

// The title's lines in the surface's font within `right`: each of its own
// lines whole where it fits, else broken at its blanks. The line break that
// ends a title read from a notes file starts no line.
std::vector<std::string> titleLines(const common::DrawingSurface& page, std::string_view title,
                                    double left, double right)
{
    const double width = right - page.textWidth("  ") - left;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = title.find('\n', start);
        std::string_view line =
            title.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (page.textWidth(line) <= width) {
            lines.emplace_back(line);
        } else {
            for (std::string& piece : display::wrapLabel(page, line, width))
                lines.push_back(std::move(piece));
        }
        if (end == std::string_view::npos || end + 1 == title.size())
            return lines;
        start = end + 1;
    }
}

} // namespace

double printTitleBefore(common::DrawingSurface& page, std::string_view title, double left,
                        double top, double right, double bottom)
{
    const common::FontSpec font = page.font();
    std::vector<std::string> lines = titleLines(page, title, left, right);
    const auto height = [&] { return static_cast<double>(lines.size()) * page.textHeight(); };
    // The surface rounds a size to what its device shows: step the size asked.
    for (double size = font.size - 0.5;
         top + height() > bottom && size >= display::kSmallestPlotTextPoints; size -= 0.5) {
        page.setFontSize(size);
        lines = titleLines(page, title, left, right);
    }
    page.moveTo(left, top);
    for (const std::string& line : lines) {
        page.setCurrentX(left);
        page.print(line);
    }
    const double end = page.currentY();
    page.setFont(font);
    return end;
}

} // namespace quelvor::analysis
