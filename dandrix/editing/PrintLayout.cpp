/*
 * Draws ready-made pages of text lines on a drawing surface and breaks a page further when its
 * lines do not fit. Printing a body line sets its font, checks the room left and, if there is
 * none, has the caller's newPage function open another page, on which the header is drawn first.
 * The page number, the current font and the surface's position are shared by these steps, so their
 * order matters. A failed newPage is remembered in ok_, which ends both loops and becomes the
 * result.
 */
#include "dandrix/editing/PrintLayout.h"

namespace dandrix::editing {

namespace {

constexpr double kScaleLeft = -10;
constexpr double kScaleTop = -1800;
constexpr double kScaleWidth = 85;
constexpr double kScaleHeight = 12000;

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
            if (p > 0 && !startPage())
                break;
            // The surface is expected to stand on a fresh page already, so newPage is not called
            // before the first one; a layout with one page that fits never calls it.
            if (p == 0)
                startBody();
            for (const PrintLine& line : layout_.pages[p]) {
                if (!printBodyLine(line))
                    break;
            }
        }
        return ok_;
    }

private:
    void style(const PrintLine& line)
    {
        s_.setFontSize(line.size);
        s_.setFontBold(line.bold);
        s_.setFontUnderline(line.underline);
    }

    // Used for header lines, which are drawn without a check for room; only body lines can start a
    // page.
    void draw(const PrintLine& line)
    {
        style(line);
        for (const PrintField& f : line.fields) {
            s_.tab(f.column);
            s_.printInline(f.text);
        }
        s_.newLine();
    }

    // The limit is -1800 + 12000 = 10200, so a text 240 units high still fits at 9960. The height
    // is that of the current font, so style must have run for the line being checked.
    bool bodyRoom() { return s_.currentY() + s_.textHeight() <= kScaleTop + kScaleHeight; }

    // The header of the page being started, then the body's first line.
    // Lines start at the left edge: the columns count from there, and a
    // start right of a column would push its field onto a line of its own.
    void startBody()
    {
        // Counts the pages really started, further pages of an overlong body included, so header
        // numbers can run ahead of the index in layout_.pages.
        ++page_;
        if (layout_.header) {
            s_.moveTo(kScaleLeft, layout_.headerTop);
            for (const PrintLine& line : layout_.header(page_))
                draw(line);
        }
        s_.setScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
        s_.moveTo(kScaleLeft, layout_.bodyTop);
    }

    bool startPage()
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
        style(line);
        // A long line may wrap at a column: each field checks the room.
        if (!bodyRoom() && !startPage())
            return false;
        // Set again because startPage may just have drawn a header, which leaves its own font on
        // the surface.
        style(line);
        for (const PrintField& f : line.fields) {
            s_.tab(f.column);
            if (!bodyRoom()) {
                // The tab may have moved to a new line below the limit. The column position is
                // saved before the page changes and restored after it, so the rest of the line
                // goes on in its own columns.
                const double x = s_.currentX();
                if (!startPage())
                    return false;
                style(line);
                s_.setCurrentX(x);
            }
            s_.printInline(f.text);
        }
        s_.newLine();
        return true;
    }

    // The three references are not owned; what they refer to must outlive the printer, which
    // printLayout keeps only for one call.
    common::DrawingSurface& s_;
    const PrintLayout& layout_;
    const std::function<bool()>& newPage_;
    int page_ = 0;
    bool ok_ = true;
};

} // namespace

PrintLine printLine(std::vector<PrintField> fields)
{
    PrintLine l;
    l.fields = std::move(fields);
    return l;
}

bool printLayout(common::DrawingSurface& surface, const PrintLayout& layout,
                 const std::function<bool()>& newPage)
{
    LayoutPrinter p(surface, layout, newPage);
    return p.print();
}

} // namespace dandrix::editing
