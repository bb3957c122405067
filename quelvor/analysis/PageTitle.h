#pragma once
// The notes page's title heading an analysis printout, left of a column of
// the record's names: a long title goes on over further lines within its
// room rather than run into that column.

#include "common/DrawingSurface.h"

#include <limits>
#include <string_view>

namespace quelvor::analysis {

// Prints the title from (left, top) (user units, y growing downwards),
// broken at its blanks into lines that end two blanks of their font before
// x = right, each line from left; a line break within the title starts a
// new line there too (the one that ends a title read from a notes file
// starts none). Where the lines would pass y = bottom, in the surface's
// font made smaller (in half points, down to the smallest of the plot's
// texts) until they do not. The surface's font is then as it was. Gives
// the y below the last line.
double printTitleBefore(common::DrawingSurface& page, std::string_view title, double left,
                        double top, double right,
                        double bottom = std::numeric_limits<double>::infinity());

} // namespace quelvor::analysis
