#pragma once
// The text printouts of the settings editor (settings report, comparison,
// limits, correction report) as data. A printout is made as a document: its
// page header, the titles that head its pages and its lines in blocks, with
// the places where a page must start. Its pages are laid out only when the
// job's surface has its font, in the room that font really leaves (PageRoom):
// a printer that puts another face in place of the one asked for may fit
// fewer lines on a page. One renderer draws the pages.

#include "common/DrawingSurface.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dandrix::printing {

// The page scale of these printouts: 85 units across from -10, 12000 down
// from -1800.
inline constexpr double kScaleLeft = -10;
inline constexpr double kScaleTop = -1800;
inline constexpr double kScaleWidth = 85;
inline constexpr double kScaleHeight = 12000;

// A text starting at a character column of the line's font (1 = the page's
// left edge); a column the line's text has passed, or comes within two
// blanks of, starts a new row. A text that would pass the page's right edge
// goes on at its blanks on further rows under its column (a column too far
// right for the text's widest word moves left until that fits), so every
// word lies on the page in any font.
struct PrintField
{
    int column = 1;
    std::string text;
    // In a document with aligned columns: fields of one table column move
    // together, each keeping its place from the column's leftmost field (a
    // bold heading over values in a smaller face); 0: the fields of this
    // field's character column.
    int tableColumn = 0;
    bool operator==(const PrintField&) const = default;
};

struct PrintLine
{
    std::vector<PrintField> fields; // none: an empty line
    double size = 10;               // points
    bool bold = false;
    bool underline = false;
    // Columns counted in the plain face of the line's size: a bold heading
    // then starts where the plain lines under it start their fields.
    bool plainColumns = false;
    // Each field whole on one row where the page's width allows: a column
    // too far right for the whole text moves left until it fits, and the
    // field takes a row of its own when it then comes within two blanks of
    // the field before (a page header's items on narrow paper).
    bool wholeFields = false;
    // In a document with aligned columns: a line that is no row of its
    // table (a caption, a rule, a text under a row) and so does not widen
    // the table's columns; its fields start where the fitted table has their
    // columns start, and it takes the table's size.
    bool spansColumns = false;
    // Printed in a smaller size, in steps of a twentieth, where it would not
    // hold on one row of the page's width (a rule wider than the page), so
    // that it stands whole.
    bool shrinkToWidth = false;
    bool operator==(const PrintLine&) const = default;
};

// Where a table's columns start when the page's width moves them: by
// character column number, the page-scale x the whole column starts at.
using ColumnStarts = std::map<int, double>;

// A line of fields in the body font (10 points, plain).
PrintLine printLine(std::vector<PrintField> fields);

// Lines that go on one page wherever they fit on one.
struct PrintBlock
{
    std::vector<PrintLine> lines = {};
    // Body lines that must fit below the block on its page, so that a
    // heading is not left at the foot of a page.
    int keepWithNext = 0;
    // The block starts a page (a group's or a section's start).
    bool startsPage = false;
    // Set: every page from this block's on starts with these lines (column
    // titles); the block starts a page.
    std::optional<std::vector<PrintLine>> titles = std::nullopt;
};

struct PrintDocument
{
    double headerTop = -1000;
    double bodyTop = 200;
    // The header of page n (from 1), drawn from headerTop; unset: no header.
    std::function<std::vector<PrintLine>(int page)> header;
    // The body lines a page holds at most, titles not counted; 0: as many as
    // fit.
    int maxLines = 0;
    // Set: the columns of a table (the titles and lines from one block with
    // titles to the next) are fitted to the page's width as a whole, so that
    // each heading stays over its column: where each column's texts do not
    // end before the next column from their character columns, or the last
    // passes the right edge, the columns move (left as far as the page
    // needs, right where a text would reach the next), and only where they
    // still cannot fit is the table's face made smaller. Unset: each field
    // moves on its own.
    bool alignedColumns = false;
    std::vector<PrintBlock> blocks;
};

struct PrintPage
{
    std::vector<PrintLine> titles;
    std::vector<PrintLine> lines;
    ColumnStarts columnStarts = {}; // of the table the page holds
};

struct PrintLayout
{
    double headerTop = -1000;
    // The document's body top, or lower where the header takes more room
    // (a narrow or short page, a large face).
    double bodyTop = 200;
    std::function<std::vector<PrintLine>(int page)> header;
    std::vector<PrintPage> pages; // none: nothing to print
};

// The room lines take on a page of the surface in its current font name (the
// job's font), on the printouts' page scale, which it sets. The surface must
// outlive the room; measuring leaves its font and position as they were.
class PageRoom
{
public:
    explicit PageRoom(common::DrawingSurface& surface);

    // The line's rows (a field that starts past its column, or goes on past
    // the right edge, takes further rows) times the line height of its size
    // and weight, its columns starting as `starts` says.
    double height(const PrintLine& line, const ColumnStarts& starts = {}) const;

    // Where the header lines, drawn from top, end.
    double bottomOf(const std::vector<PrintLine>& lines, double top) const;

    // A table's lines fitted to the page's width: the starts of its columns
    // and the factor its lines' sizes take (1: as they are).
    struct TableFit
    {
        ColumnStarts starts;
        double sizeFactor = 1;
    };
    TableFit fitTable(const std::vector<const PrintLine*>& lines) const;

    // The largest of the line's size, 95 %, 90 % ... of it in which it holds
    // on one row, its columns starting as `starts` says; its size when none
    // down to a third does.
    double sizeOnOneRow(const PrintLine& line, const ColumnStarts& starts = {}) const;

private:
    common::DrawingSurface& surface_;
};

// The document's pages: a page ends where the next line, or a block kept
// together, would pass the bottom of the page or the document's line count;
// a block taller than a page goes on line by line.
PrintLayout layOutPages(const PrintDocument& document, const PageRoom& room);

// Draws the pages in the surface's current font name, each with its header
// and titles. newPage ends the page and starts the next. A line that would
// still pass the bottom of a page goes on a further page with its header and
// titles, so every line is printed. False when newPage fails; the caller ends
// or abandons the document.
bool printLayout(common::DrawingSurface& surface, const PrintLayout& layout,
                 const std::function<bool()>& newPage);

} // namespace dandrix::printing
