#pragma once
// Text that the plot prints into a room of its own (the text column right of
// the traces, the labels left of the figures' rulers), made for the narrow
// fonts of the program's first desktop: a long text (a recorder's channel or
// file name) in this desktop's fonts would run past its room, off the
// picture or under the traces. These print it whole where they can and leave
// every text that fits exactly as it was.

#include "common/DrawingSurface.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quelvor::display {

// The smallest font a text is made (points): the smallest the main window's
// panel and pictures are designed with.
inline constexpr double kSmallestPlotTextPoints = 4;

// What a text cut short ends with.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The text as it fits `width` user units in P's current font: whole where
// it fits, else its most leading letters that fit with kEllipsis after them.
std::string elideToWidth(const common::DrawingSurface& P, std::string_view text, double width);

// Prints text at P's current point as P.print() does, in P's font made
// smaller (in half points, down to kSmallestPlotTextPoints) where it would
// reach past x = right or be taller than maxHeight (user units), and cut
// short with an ellipsis where even the smallest is too wide; P's font is
// then as it was.
void printWithin(common::DrawingSurface& P, std::string_view text, double right,
                 double maxHeight = std::numeric_limits<double>::infinity());

// Texts that stand together (the lines of the record header, the channel
// names of one figure) print in one size: the largest, from P's font
// down in half points to kSmallestPlotTextPoints, at which every one of them
// fits as `fits` tells, asked with P's font at that size (the smallest when
// none does). P's font is then as it was.
double sharedFitSize(common::DrawingSurface& P, const std::function<bool()>& fits);

// Whether a label fits as printLabelWithin() lays it out in P's current
// font, without making it smaller: its words on lines no wider than
// [left, right), as many as the room's height holds.
bool labelFits(const common::DrawingSurface& P, std::string_view label, double left, double right,
               double roomTop, double roomBottom);

// The x up to which a text in P may reach when it must end `pixels` before
// x = limit (user units).
double pixelsBefore(const common::DrawingSurface& P, double limit, double pixels);

// A word of this many letters or more (a recorder's identifier, as
// COMTRADE's channel names of up to 64 letters) is broken between its
// letters where no line holds it, rather than printed smaller; a shorter one
// ("3Io") never is: its parts would read as two names.
inline constexpr std::size_t kBreakableWordLetters = 12;
bool breaksWhereTooWide(std::string_view word);

// Where a line that holds `text` up to byte `end` (what fits `width` user
// units) ends instead, in a word broken between its letters: after its last
// '_' or '-' where that leaves the line half full at least (a recorder's
// identifier reads in its parts), else at `end`.
std::size_t endAfterLastMark(const common::DrawingSurface& P, std::string_view text,
                             std::size_t end, double width);

// A label's lines as printLabelWithin() lays them out: the words of `label`
// (split at blanks) packed into lines no wider than `width` user units in P's
// current font. A long word (breaksWhereTooWide) wider than that fills lines
// of its own, broken between its letters; a short one stands on a line of
// its own.
std::vector<std::string> wrapLabel(const common::DrawingSurface& P, std::string_view label,
                                   double width);

// Prints a label with its top-left corner at (left, top), its lines as wide
// as [left, right) and within [roomTop, roomBottom] (user units, y growing
// downwards). A label that fits on one line prints as P.print() does. A
// longer one is broken at its blanks into lines, which move up to end at
// roomBottom where they would pass it; where the lines do not fit, P's font
// is made smaller (in half points, down to kSmallestPlotTextPoints) until
// they do; only a long word (breaksWhereTooWide) is broken between its
// letters, at the label's own size. Where even then the
// lines are more than the room holds, or a word is too wide, it holds as many as
// fit (one at least), the last taking the rest of the label, each cut short
// with an ellipsis where it is too wide. P's font is then as it was.
void printLabelWithin(common::DrawingSurface& P, std::string_view label, double left, double top,
                      double right, double roomTop, double roomBottom);

// A label of several names (the two records' names of one row), each
// printed in a colour of its own.
struct LabelPart
{
    std::string_view text;
    common::Color color;
};

// Whether the names fit as printLabelPartsWithin() lays them out in P's
// current font, without making it smaller.
bool labelPartsFit(const common::DrawingSurface& P, const std::vector<LabelPart>& parts,
                   double left, double right, double roomTop, double roomBottom);

// Prints the names as printLabelWithin() prints one label, each name
// starting a line of its own, in its colour: its words broken at blanks into
// lines as wide as [left, right), all of them moved up to end at roomBottom
// where they would pass it, or, where the room holds fewer lines than that,
// whole side by side on one line; P's font made smaller until they fit. Where even
// the smallest font holds too many lines, each name keeps its share of the
// lines the room holds (one at least, its last taking the rest of it), or,
// in a room of fewer lines than names, they share one line; each cut short
// with an ellipsis where it is too wide. P's font and colour are then as
// they were.
void printLabelPartsWithin(common::DrawingSurface& P, const std::vector<LabelPart>& parts,
                           double left, double top, double right, double roomTop,
                           double roomBottom);

} // namespace quelvor::display
