#pragma once
// The printed pages of the settings editor (settings report, comparison,
// limits) as data: lines of fields at character columns, laid out into pages
// by each printout and drawn by one renderer. Keeping the layout apart from
// the drawing lets the page breaking be checked without a printer.

#include "common/DrawingSurface.h"

#include <functional>
#include <string>
#include <vector>

namespace dandrix::editing {

// A text starting at a character column of the line's font (1 = the page's
// left edge); a column the line has passed already starts a new line.
struct PrintField
{
    int column = 1;
    std::string text;
    bool operator==(const PrintField&) const = default;
};

struct PrintLine
{
    std::vector<PrintField> fields; // none: an empty line
    double size = 10;               // points
    bool bold = false;
    bool underline = false;
    bool operator==(const PrintLine&) const = default;
};

// A line of fields in the body font (10 points, plain).
PrintLine printLine(std::vector<PrintField> fields);

struct PrintLayout
{
    // The page scale: 85 units across from -10, 12000 down from -1800.
    double headerTop = -1000;
    double bodyTop = 200;
    // The header of page n (from 1); unset: pages have no header.
    std::function<std::vector<PrintLine>(int page)> header;
    // The body of each page, in order; an empty layout prints nothing.
    std::vector<std::vector<PrintLine>> pages;
};

// Draws the layout in the surface's current font name. newPage ends the page
// and starts the next. A body line that would pass the bottom of the page
// goes on a further page with its header, so every line is printed whatever
// the font and the orientation. False when newPage fails; the caller ends or
// abandons the document.
bool printLayout(common::DrawingSurface& surface, const PrintLayout& layout,
                 const std::function<bool()>& newPage);

} // namespace dandrix::editing
