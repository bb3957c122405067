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
// further row when the row's text reaches to within two blanks of it, so
// that no two columns' texts all but touch), and put(piece) for each piece at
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
    // Where the row's printed letters end (its trailing blanks left out).
    double inkEnd = kScaleLeft;
    double inkRow = s.currentY() - 1;
    // Printed at the current point, which then moves on by the whole text:
    // blanks that would pass the edge are left out and still keep their place.
    const auto print = [&](std::string_view text) {
        const double x = s.currentX();
        const double width = s.textWidth(text);
        if (!put(x + width <= kPageRight + kEps ? text : trimmedRight(text)))
            return false;
        if (!trimmedRight(text).empty()) {
            inkEnd = x + s.textWidth(trimmedRight(text));
            inkRow = s.currentY();
        }
        s.setCurrentX(x + width);
        return true;
    };
    const double twoBlanks = s.textWidth("  ");
    // A column the row's letters come closer to than two blanks.
    const auto crowded = [&](double column) {
        return s.currentY() == inkRow && inkEnd + twoBlanks > column + kEps;
    };
    for (const PrintField& f : line.fields) {
        const double rowEnd = s.currentX();
        double column = 0;
        if (const auto start = starts.find(f.column); start != starts.end()) {
            // A fitted table's column, which may lie right of the character
            // column the row has passed; the fit keeps its columns apart.
            column = start->second;
            if (rowEnd > column + kEps)
                s.newLine();
            s.setCurrentX(column);
        } else {
            tabTo(s, line, f.column);
            column = s.currentX();
            if (crowded(column)) {
                s.newLine();
                s.setCurrentX(column);
            }
        }
        double widest = widestWord(s, f.text);
        if (line.wholeFields)
            widest = std::max(widest, std::min(s.textWidth(trimmedRight(f.text)), kScaleWidth));
        if (widest > 0 && column + widest > kPageRight + kEps) {
            column = std::max(kScaleLeft, kPageRight - widest);
            if (crowded(column))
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

double PageRoom::bottomOf(const std::vector<PrintLine>& lines, double top) const
{
    double bottom = top;
    for (const PrintLine& l : lines)
        bottom += height(l);
    return bottom;
}

namespace {

// A table column as fitted: where its fields start unmoved (the leftmost),
// each character column's start in it, and the width it takes from there.
struct TableColumn
{
    double x = 0;
    std::map<int, double> tabs;
    double need = 0;
};

} // namespace

PageRoom::TableFit PageRoom::fitTable(const std::vector<const PrintLine*>& lines) const
{
    common::DrawingSurface& s = surface_;
    struct Field
    {
        int key;
        int tab;
        double x;
        double width;     // whole
        double wordWidth; // its widest word, for a line's last field; else whole
    };
    // Smaller faces only where the columns cannot fit side by side, in steps
    // of a twentieth.
    for (double factor = 1; factor > 0.3; factor -= 0.05) {
        std::vector<Field> fields;
        for (const PrintLine* l : lines) {
            PrintLine line = *l;
            line.size *= factor;
            inLineStyle(s, line, [&] {
                for (std::size_t i = 0; i < line.fields.size(); ++i) {
                    const PrintField& f = line.fields[i];
                    s.moveTo(kScaleLeft, 0);
                    tabTo(s, line, f.column);
                    // A line's last field may go on at its blanks on
                    // further rows where it cannot fit whole; the others
                    // keep to their row.
                    const bool last = i + 1 == line.fields.size();
                    const double width = s.textWidth(trimmedRight(f.text));
                    fields.push_back({f.tableColumn != 0 ? -f.tableColumn : f.column, f.column,
                                      s.currentX(), width, last ? widestWord(s, f.text) : width});
                }
                return true;
            });
        }
        PrintLine body;
        body.size = 10 * factor;
        // Two blanks between columns: at one, two figures of a small page's
        // smaller face all but touch.
        const double gap = inLineStyle(s, body, [&] { return s.textWidth("  "); });
        for (const auto& [lastWhole, keepOffsets] :
             {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
            std::map<int, TableColumn> columns;
            for (const Field& f : fields) {
                auto [at, added] = columns.try_emplace(f.key, TableColumn{f.x, {}, 0});
                at->second.x = std::min(at->second.x, f.x);
                const auto [tab, new_] = at->second.tabs.try_emplace(f.tab, f.x);
                tab->second = std::min(tab->second, f.x);
            }
            for (const Field& f : fields) {
                TableColumn& c = columns[f.key];
                const double offset = keepOffsets ? c.tabs[f.tab] - c.x : 0;
                c.need = std::max(c.need, offset + (lastWhole ? f.width : f.wordWidth));
            }
            std::vector<TableColumn*> order;
            for (auto& [key, c] : columns)
                order.push_back(&c);
            std::stable_sort(
                order.begin(), order.end(),
                [](const TableColumn* a, const TableColumn* b) { return a->x < b->x; });
            // The furthest right each column may start, from the right edge
            // back; then each as near its own place as that and the column
            // before allow.
            std::vector<double> latest(order.size());
            double right = kPageRight;
            for (std::size_t k = order.size(); k-- > 0;) {
                latest[k] = right - order[k]->need;
                right = latest[k] - gap;
            }
            if (!order.empty() && latest.front() < kScaleLeft - 1e-9)
                continue;
            TableFit fit;
            fit.sizeFactor = factor;
            double earliest = kScaleLeft;
            for (std::size_t k = 0; k < order.size(); ++k) {
                const double start = std::max(std::min(order[k]->x, latest[k]), earliest);
                for (const auto& [tab, x] : order[k]->tabs)
                    fit.starts[tab] = start + (keepOffsets ? x - order[k]->x : 0);
                earliest = start + order[k]->need + gap;
            }
            return fit;
        }
    }
    return {};
}

double PageRoom::sizeOnOneRow(const PrintLine& line, const ColumnStarts& starts) const
{
    for (double factor = 1; factor > 0.3; factor -= 0.05) {
        PrintLine sized = line;
        sized.size = line.size * factor;
        PrintLine row = sized;
        row.fields.clear();
        if (height(sized, starts) <= height(row) + 1e-9)
            return sized.size;
    }
    return line.size;
}

PrintLayout layOutPages(const PrintDocument& document, const PageRoom& room)
{
    PrintLayout layout;
    layout.headerTop = document.headerTop;
    layout.bodyTop = document.bodyTop;
    layout.header = document.header;
    if (document.header) {
        // The body starts below the header as it really prints: on a short
        // or narrow page its lines take more room than the scale leaves it.
        // A page number of more digits may take a row more.
        for (const int page : {1, 10000})
            layout.bodyTop =
                std::max(layout.bodyTop, room.bottomOf(document.header(page), document.headerTop));
    }

    const double bodyHeight = kPageBottom - layout.bodyTop - kSlack;
    const double bodyLine = room.height(PrintLine{});
    // The column starts of each block's table, and its lines in the size
    // the table fits the page in.
    std::vector<PrintBlock> blocks = document.blocks;
    std::vector<ColumnStarts> tableStarts(blocks.size());
    if (document.alignedColumns) {
        for (std::size_t first = 0, end = 0; first < blocks.size(); first = end) {
            std::vector<const PrintLine*> table;
            if (blocks[first].titles)
                for (const PrintLine& l : *blocks[first].titles)
                    table.push_back(&l);
            for (end = first; end < blocks.size() && (end == first || !blocks[end].titles); ++end)
                for (const PrintLine& l : blocks[end].lines)
                    table.push_back(&l);
            std::erase_if(table, [](const PrintLine* l) { return l->spansColumns; });
            const PageRoom::TableFit fit = room.fitTable(table);
            for (std::size_t b = first; b < end; ++b) {
                tableStarts[b] = fit.starts;
                if (fit.sizeFactor == 1)
                    continue;
                if (blocks[b].titles)
                    for (PrintLine& l : *blocks[b].titles)
                        l.size *= fit.sizeFactor;
                for (PrintLine& l : blocks[b].lines)
                    l.size *= fit.sizeFactor;
            }
        }
    }
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const auto shrink = [&](PrintLine& l) {
            if (l.shrinkToWidth)
                l.size = room.sizeOnOneRow(l, tableStarts[b]);
        };
        if (blocks[b].titles)
            std::for_each(blocks[b].titles->begin(), blocks[b].titles->end(), shrink);
        std::for_each(blocks[b].lines.begin(), blocks[b].lines.end(), shrink);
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
