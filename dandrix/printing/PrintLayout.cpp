#include "dandrix/printing/PrintLayout.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace dandrix::printing {

namespace {

constexpr double kPageBottom = kScaleTop + kScaleHeight;
constexpr double kPageRight = kScaleLeft + kScaleWidth;
// Heights summed by the layout and the renderer's running position may part
// in the last digits: the layout plans this much short of the bottom, the
// renderer allows as much past it, so a planned line is never pushed over.
constexpr double kSlack = 1e-6;

void applyStyle(common::DrawingSurface& s, const PrintLine& line)
{
    s.setFontSize(line.size);
    s.setFontBold(line.bold);
    s.setFontUnderline(line.underline);
}

std::string_view trimmedRight(std::string_view text)
{
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The width of the text's widest word, the first with the blanks before it,
// since it is printed with them.
double widestWord(const common::DrawingSurface& s, std::string_view text)
{
    double widest = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t letter = text.find_first_not_of(' ', from);
        if (letter == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find(' ', letter), text.size());
        widest = std::max(widest, s.textWidth(text.substr(from, end - from)));
        from = text.find_first_not_of(' ', end);
        if (from == std::string_view::npos)
            break;
    }
    return widest;
}

// To the line's column: in its plain face when it asks for that, since a
// bold face's wider characters would move the column right.
void tabTo(common::DrawingSurface& s, const PrintLine& line, int column)
{
    if (!line.plainColumns || !line.bold) {
        s.tab(column);
        return;
    }
    s.setFontBold(false);
    s.tab(column);
    s.setFontBold(true);
}

void dropBlanks(std::string_view& text)
{
    const std::size_t letter = text.find_first_not_of(' ');
    text.remove_prefix(letter == std::string_view::npos ? text.size() : letter);
}

// Walks a line's fields as the renderer prints them, in the surface's
// current style, from the current point: each field from its column (on a
// further row when the row has passed it), and put(piece) for each piece at
// the current point, which prints or measures it and may move the current
// point down (to a new page) but not across. A field that would pass the
// page's right edge goes on at its blanks on further rows under its column;
// a column too far right for the field's widest word moves left until that
// fits (as far as `starts` says, when it says more), and a word wider than
// the page is cut at the edge: every word lies on the page whatever the
// font. False when put fails.
template <typename Put>
bool walkFields(common::DrawingSurface& s, const PrintLine& line, const ColumnStarts& starts,
                Put&& put)
{
    constexpr double kEps = 1e-9;
    const auto fits = [&s](std::string_view text) {
        return s.currentX() + s.textWidth(trimmedRight(text)) <= kPageRight + kEps;
    };
    // The end of the most words from the text's start that fit; 0: none.
    const auto wordsThatFit = [&fits](std::string_view text) {
        std::size_t cut = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' || (i + 1 < text.size() && text[i + 1] != ' '))
                continue;
            if (!fits(text.substr(0, i + 1)))
                break;
            cut = i + 1;
        }
        return cut;
    };
    // Printed at the current point, which then moves on by the whole text:
    // blanks that would pass the edge are left out and still keep their place.
    const auto print = [&](std::string_view text) {
        const double x = s.currentX();
        const double width = s.textWidth(text);
        if (!put(x + width <= kPageRight + kEps ? text : trimmedRight(text)))
            return false;
        s.setCurrentX(x + width);
        return true;
    };
    for (const PrintField& f : line.fields) {
        const double rowEnd = s.currentX();
        const double rowY = s.currentY();
        tabTo(s, line, f.column);
        double column = s.currentX();
        if (const auto start = starts.find(f.column);
            start != starts.end() && start->second < column - kEps) {
            column = start->second;
            if (s.currentY() == rowY && rowEnd > column + kEps)
                s.newLine();
            s.setCurrentX(column);
        }
        const double widest = widestWord(s, f.text);
        if (widest > 0 && column + widest > kPageRight + kEps) {
            column = std::max(kScaleLeft, kPageRight - widest);
            if (s.currentY() == rowY && rowEnd > column + kEps)
                s.newLine();
            s.setCurrentX(column);
        }
        std::string_view rest = f.text;
        while (!fits(rest)) {
            std::size_t cut = wordsThatFit(rest);
            if (cut == 0) {
                // A word wider than the page: as many whole (UTF-8) characters
                // as fit, at least one.
                const auto nextEnd = [&rest](std::size_t i) {
                    ++i;
                    while (i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80)
                        ++i;
                    return i;
                };
                cut = nextEnd(0);
                while (cut < rest.size() && fits(rest.substr(0, nextEnd(cut))))
                    cut = nextEnd(cut);
            }
            if (!print(rest.substr(0, cut)))
                return false;
            rest.remove_prefix(cut);
            dropBlanks(rest);
            if (rest.empty())
                break;
            s.newLine();
            s.setCurrentX(column);
        }
        if (!rest.empty() && !print(rest))
            return false;
    }
    return true;
}

class LayoutPrinter
{
public:
    LayoutPrinter(common::DrawingSurface& s, const PrintLayout& layout,
                  const std::function<bool()>& newPage)
        : s_(s), layout_(layout), newPage_(newPage)
    {
    }

    bool print()
    {
        s_.setScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
        for (std::size_t p = 0; p < layout_.pages.size() && ok_; ++p) {
            page_ = &layout_.pages[p];
            if (p > 0 && !newPage_()) {
                ok_ = false;
                break;
            }
            startBody();
            for (const PrintLine& line : page_->lines) {
                if (!printBodyLine(line))
                    break;
            }
        }
        return ok_;
    }

private:
    void draw(const PrintLine& line, const ColumnStarts& starts = {})
    {
        applyStyle(s_, line);
        walkFields(s_, line, starts, [this](std::string_view text) {
            s_.printInline(text);
            return true;
        });
        s_.newLine();
    }

    bool bodyRoom() { return s_.currentY() + s_.textHeight() <= kPageBottom + kSlack; }

    // The header of the page being started, then its titles from the body's
    // top. Lines start at the left edge: the columns count from there, and a
    // start right of a column would push its field onto a row of its own.
    void startBody()
    {
        ++pageNumber_;
        if (layout_.header) {
            s_.moveTo(kScaleLeft, layout_.headerTop);
            for (const PrintLine& line : layout_.header(pageNumber_))
                draw(line);
        }
        s_.setScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
        s_.moveTo(kScaleLeft, layout_.bodyTop);
        for (const PrintLine& line : page_->titles)
            draw(line, page_->columnStarts);
    }

    // A page the layout did not plan: only for a line that still would not fit.
    bool spillPage()
    {
        if (!newPage_()) {
            ok_ = false;
            return false;
        }
        startBody();
        return true;
    }

    bool printBodyLine(const PrintLine& line)
    {
        applyStyle(s_, line);
        // A long line may wrap at a column or the edge: each piece checks the room.
        if (!bodyRoom() && !spillPage())
            return false;
        applyStyle(s_, line);
        const bool printed =
            walkFields(s_, line, page_->columnStarts, [this, &line](std::string_view text) {
                if (!bodyRoom()) {
                    const double x = s_.currentX();
                    if (!spillPage())
                        return false;
                    applyStyle(s_, line);
                    s_.setCurrentX(x);
                }
                s_.printInline(text);
                return true;
            });
        if (!printed)
            return false;
        s_.newLine();
        return true;
    }

    common::DrawingSurface& s_;
    const PrintLayout& layout_;
    const std::function<bool()>& newPage_;
    const PrintPage* page_ = nullptr;
    int pageNumber_ = 0;
    bool ok_ = true;
};

} // namespace

PrintLine printLine(std::vector<PrintField> fields)
{
    PrintLine l;
    l.fields = std::move(fields);
    return l;
}

PageRoom::PageRoom(common::DrawingSurface& surface) : surface_(surface)
{
    surface_.setScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
}

namespace {

// Runs measure in the line's size and weight, leaving the surface's font and
// position as they were.
template <typename Measure>
auto inLineStyle(common::DrawingSurface& s, const PrintLine& line, Measure&& measure)
{
    const common::FontSpec font = s.font();
    const double x = s.currentX();
    const double y = s.currentY();
    common::FontSpec style = font;
    style.size = line.size;
    style.bold = line.bold;
    style.underline = line.underline;
    s.setFont(style);
    const auto result = measure();
    s.setFont(font);
    s.moveTo(x, y);
    return result;
}

} // namespace

double PageRoom::height(const PrintLine& line, const ColumnStarts& starts) const
{
    common::DrawingSurface& s = surface_;
    return inLineStyle(s, line, [&] {
        // The renderer's steps without drawing.
        s.moveTo(kScaleLeft, 0);
        walkFields(s, line, starts, [](std::string_view) { return true; });
        return s.currentY() + s.textHeight();
    });
}

void PageRoom::alignColumns(const PrintLine& line, ColumnStarts& starts) const
{
    common::DrawingSurface& s = surface_;
    inLineStyle(s, line, [&] {
        for (const PrintField& f : line.fields) {
            // The column as the renderer tabs to it on a fresh row.
            s.moveTo(kScaleLeft, 0);
            tabTo(s, line, f.column);
            const double widest = widestWord(s, f.text);
            if (widest <= 0 || s.currentX() + widest <= kPageRight)
                continue;
            const double start = std::max(kScaleLeft, kPageRight - widest);
            const auto [at, added] = starts.try_emplace(f.column, start);
            if (!added)
                at->second = std::min(at->second, start);
        }
        return true;
    });
}

PrintLayout layOutPages(const PrintDocument& document, const PageRoom& room)
{
    PrintLayout layout;
    layout.headerTop = document.headerTop;
    layout.bodyTop = document.bodyTop;
    layout.header = document.header;

    const double bodyHeight = kPageBottom - document.bodyTop - kSlack;
    const double bodyLine = room.height(PrintLine{});
    // The column starts of each block's table.
    const std::vector<PrintBlock>& blocks = document.blocks;
    std::vector<ColumnStarts> tableStarts(blocks.size());
    if (document.alignedColumns) {
        for (std::size_t first = 0, end = 0; first < blocks.size(); first = end) {
            ColumnStarts starts;
            for (const PrintLine& l : blocks[first].titles.value_or(std::vector<PrintLine>{}))
                room.alignColumns(l, starts);
            for (end = first; end < blocks.size() && (end == first || !blocks[end].titles); ++end)
                for (const PrintLine& l : blocks[end].lines)
                    room.alignColumns(l, starts);
            std::fill(tableStarts.begin() + static_cast<std::ptrdiff_t>(first),
                      tableStarts.begin() + static_cast<std::ptrdiff_t>(end), starts);
        }
    }
    const ColumnStarts* starts = nullptr;
    const auto heightOf = [&](const std::vector<PrintLine>& lines) {
        return std::accumulate(
            lines.begin(), lines.end(), 0.0,
            [&](double sum, const PrintLine& l) { return sum + room.height(l, *starts); });
    };

    std::vector<PrintLine> titles;
    PrintPage page;
    bool open = false;
    double used = 0;
    int count = 0;
    const auto close = [&] {
        if (open)
            layout.pages.push_back(std::move(page));
        page = {};
        open = false;
    };
    const auto begin = [&] {
        page.titles = titles;
        page.columnStarts = *starts;
        used = heightOf(titles);
        count = 0;
        open = true;
    };
    const auto fits = [&](double height, int lines) {
        return used + height <= bodyHeight &&
               (document.maxLines <= 0 || count + lines <= document.maxLines);
    };
    const auto place = [&](const PrintLine& line, double height) {
        page.lines.push_back(line);
        used += height;
        ++count;
    };

    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const PrintBlock& block = blocks[b];
        starts = &tableStarts[b];
        if (block.titles)
            titles = *block.titles;
        if (block.startsPage || block.titles)
            close();
        if (!open)
            begin();
        std::vector<double> heights;
        for (const PrintLine& l : block.lines)
            heights.push_back(room.height(l, *starts));
        const double total =
            std::accumulate(heights.begin(), heights.end(), 0.0) + block.keepWithNext * bodyLine;
        const int lines = static_cast<int>(block.lines.size()) + block.keepWithNext;
        // A block that a page of its own would hold goes there whole.
        const bool fitsAPage = heightOf(titles) + total <= bodyHeight &&
                               (document.maxLines <= 0 || lines <= document.maxLines);
        if (fitsAPage && !fits(total, lines) && !page.lines.empty()) {
            close();
            begin();
        }
        const bool together = fits(total, lines);
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
            // Taller than a page: line by line, never an empty page.
            if (!together && !fits(heights[i], 1) && !page.lines.empty()) {
                close();
                begin();
            }
            place(block.lines[i], heights[i]);
        }
    }
    close();
    return layout;
}

bool printLayout(common::DrawingSurface& surface, const PrintLayout& layout,
                 const std::function<bool()>& newPage)
{
    LayoutPrinter p(surface, layout, newPage);
    return p.print();
}

} // namespace dandrix::printing
