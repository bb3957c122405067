#include "dandrix/printing/PrintLayout.h"

#include <numeric>

namespace dandrix::printing {

namespace {

constexpr double kPageBottom = kScaleTop + kScaleHeight;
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
    void draw(const PrintLine& line)
    {
        applyStyle(s_, line);
        for (const PrintField& f : line.fields) {
            s_.tab(f.column);
            s_.printInline(f.text);
        }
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
            draw(line);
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
        // A long line may wrap at a column: each field checks the room.
        if (!bodyRoom() && !spillPage())
            return false;
        applyStyle(s_, line);
        for (const PrintField& f : line.fields) {
            s_.tab(f.column);
            if (!bodyRoom()) {
                const double x = s_.currentX();
                if (!spillPage())
                    return false;
                applyStyle(s_, line);
                s_.setCurrentX(x);
            }
            s_.printInline(f.text);
        }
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

double PageRoom::height(const PrintLine& line) const
{
    common::DrawingSurface& s = surface_;
    const common::FontSpec font = s.font();
    const double x = s.currentX();
    const double y = s.currentY();
    common::FontSpec style = font;
    style.size = line.size;
    style.bold = line.bold;
    style.underline = line.underline;
    s.setFont(style);
    // The renderer's steps without drawing: tab moves down a row where the
    // line has passed the column, each text moves on by its width.
    s.moveTo(kScaleLeft, 0);
    for (const PrintField& f : line.fields) {
        s.tab(f.column);
        s.setCurrentX(s.currentX() + s.textWidth(f.text));
    }
    const double height = s.currentY() + s.textHeight();
    s.setFont(font);
    s.moveTo(x, y);
    return height;
}

PrintLayout layOutPages(const PrintDocument& document, const PageRoom& room)
{
    PrintLayout layout;
    layout.headerTop = document.headerTop;
    layout.bodyTop = document.bodyTop;
    layout.header = document.header;

    const double bodyHeight = kPageBottom - document.bodyTop - kSlack;
    const double bodyLine = room.height(PrintLine{});
    const auto heightOf = [&room](const std::vector<PrintLine>& lines) {
        return std::accumulate(
            lines.begin(), lines.end(), 0.0,
            [&room](double sum, const PrintLine& l) { return sum + room.height(l); });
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

    for (const PrintBlock& block : document.blocks) {
        if (block.titles)
            titles = *block.titles;
        if (block.startsPage || block.titles)
            close();
        if (!open)
            begin();
        std::vector<double> heights;
        for (const PrintLine& l : block.lines)
            heights.push_back(room.height(l));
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
