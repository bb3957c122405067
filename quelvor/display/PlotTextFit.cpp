#include "quelvor/display/PlotTextFit.h"

#include "common/TextCodec.h"

#include <algorithm>
#include <cmath>

namespace quelvor::display {

namespace {

// Restores P's font when it goes.
class KeptFont
{
public:
    explicit KeptFont(common::DrawingSurface& P) : P_(P), font_(P.font()) {}
    ~KeptFont()
    {
        if (!(P_.font() == font_))
            P_.setFont(font_);
    }
    KeptFont(const KeptFont&) = delete;
    KeptFont& operator=(const KeptFont&) = delete;
    double size() const { return font_.size; }

private:
    common::DrawingSurface& P_;
    common::FontSpec font_;
};

// The byte where the UTF-8 character before `end` starts.
std::size_t previousCharacter(std::string_view text, std::size_t end)
{
    std::size_t at = end;
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            break;
    }
    return at;
}

// The byte where the UTF-8 character at `at` ends.
std::size_t nextCharacter(std::string_view text, std::size_t at)
{
    if (at < text.size())
        ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

// A word no line holds, as lines: its most letters that fit, each line
// ending after its last '_' or '-' where that leaves it half full at least
// (endAfterLastMark), one letter at least a line.
std::vector<std::string_view> brokenWord(const common::DrawingSurface& P, std::string_view word,
                                         double width)
{
    std::vector<std::string_view> lines;
    std::string_view rest = word;
    while (!rest.empty() && P.textWidth(rest) > width) {
        std::size_t end = nextCharacter(rest, 0);
        for (std::size_t next = nextCharacter(rest, end);
             end < rest.size() && P.textWidth(rest.substr(0, next)) <= width;
             next = nextCharacter(rest, next))
            end = next;
        end = endAfterLastMark(P, rest, end, width);
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    if (!rest.empty())
        lines.push_back(rest);
    return lines;
}

} // namespace

bool breaksWhereTooWide(std::string_view word)
{
    return common::utf8Length(word) >= kBreakableWordLetters;
}

std::size_t endAfterLastMark(const common::DrawingSurface& P, std::string_view text,
                             std::size_t end, double width)
{
    const std::size_t mark = text.substr(0, end).find_last_of("_-");
    if (mark != std::string_view::npos && mark + 1 < end &&
        P.textWidth(text.substr(0, mark + 1)) >= width / 2)
        return mark + 1;
    return end;
}

std::string elideToWidth(const common::DrawingSurface& P, std::string_view text, double width)
{
    if (P.textWidth(text) <= width)
        return std::string(text);
    // The most letters that leave room for the ellipsis, without the blanks
    // before it.
    for (std::size_t end = previousCharacter(text, text.size()); end > 0;
         end = previousCharacter(text, end)) {
        const std::size_t last = text.find_last_not_of(' ', end - 1);
        if (last == std::string_view::npos)
            break;
        std::string shown(text.substr(0, last + 1));
        shown += kEllipsis;
        if (P.textWidth(shown) <= width)
            return shown;
    }
    return std::string(kEllipsis);
}

double sharedFitSize(common::DrawingSurface& P, const std::function<bool()>& fits)
{
    const KeptFont kept(P);
    double size = kept.size();
    // The surface rounds a size to what its device shows: step the size asked.
    while (!fits() && size - 0.5 >= kSmallestPlotTextPoints) {
        size -= 0.5;
        P.setFontSize(size);
    }
    return size;
}

bool labelFits(const common::DrawingSurface& P, std::string_view label, double left, double right,
               double roomTop, double roomBottom)
{
    const double width = right - left;
    if (P.textWidth(label) <= width)
        return true;
    const std::vector<std::string> lines = wrapLabel(P, label, width);
    return std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return P.textWidth(line) <= width; }) &&
           static_cast<double>(lines.size()) * P.textHeight() <= roomBottom - roomTop;
}

double pixelsBefore(const common::DrawingSurface& P, double limit, double pixels)
{
    return P.fromDeviceX(P.toDeviceX(limit) - pixels);
}

void printWithin(common::DrawingSurface& P, std::string_view text, double right, double maxHeight)
{
    const KeptFont kept(P);
    const double room = right - P.currentX();
    // The surface rounds a size to what its device shows: step the size asked.
    for (double size = kept.size() - 0.5;
         size >= kSmallestPlotTextPoints &&
         (P.textWidth(text) > room || std::abs(P.textHeight()) > maxHeight);
         size -= 0.5)
        P.setFontSize(size);
    P.print(elideToWidth(P, text, room));
}

std::vector<std::string> wrapLabel(const common::DrawingSurface& P, std::string_view label,
                                   double width)
{
    std::vector<std::string> lines;
    auto add = [&](std::string_view word) {
        if (!lines.empty() && P.textWidth(lines.back() + " " + std::string(word)) <= width) {
            lines.back() += " " + std::string(word);
            return;
        }
        if (!breaksWhereTooWide(word) || P.textWidth(word) <= width) {
            lines.emplace_back(word);
            return;
        }
        for (const std::string_view part : brokenWord(P, word, width))
            lines.emplace_back(part);
    };
    std::size_t at = 0;
    while (at < label.size()) {
        const std::size_t start = label.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = label.find(' ', start);
        if (end == std::string_view::npos)
            end = label.size();
        add(label.substr(start, end - start));
        at = end;
    }
    if (lines.empty())
        lines.emplace_back(label);
    return lines;
}

void printLabelWithin(common::DrawingSurface& P, std::string_view label, double left, double top,
                      double right, double roomTop, double roomBottom)
{
    const double width = right - left;
    if (P.textWidth(label) <= width) {
        P.moveTo(left, top);
        P.print(label);
        return;
    }
    const KeptFont kept(P);
    std::vector<std::string> lines;
    auto fits = [&] {
        lines = wrapLabel(P, label, width);
        const bool narrow = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return P.textWidth(line) <= width;
        });
        return narrow && static_cast<double>(lines.size()) * P.textHeight() <= roomBottom - roomTop;
    };
    bool fitted = fits();
    for (double size = kept.size() - 0.5; !fitted && size >= kSmallestPlotTextPoints; size -= 0.5) {
        P.setFontSize(size);
        fitted = fits();
    }
    // A short word is never broken between its letters ("3I / o" reads as
    // two names): at the smallest font a word still wider than the room, or
    // still too many lines for the band: the lines it holds (one at least),
    // the last taking the rest of the label, each cut short with an
    // ellipsis where it is too wide, so that nothing spills onto the next
    // channel's band.
    if (!fitted) {
        const auto held = static_cast<std::size_t>(
            std::max(1.0, std::floor((roomBottom - roomTop) / P.textHeight())));
        std::vector<std::string> words = wrapLabel(P, label, width);
        if (words.size() > held) {
            for (std::size_t i = held; i < words.size(); ++i)
                words[held - 1] += " " + words[i];
            words.resize(held);
        }
        lines.clear();
        for (const std::string& line : words)
            lines.push_back(elideToWidth(P, line, width));
    }
    const double height = static_cast<double>(lines.size()) * P.textHeight();
    const double first = std::max(roomTop, std::min(top, roomBottom - height));
    // The last line first: a line's background, a pixel taller than its
    // step where the step rounds down, then covers the blank above the next
    // line's letters, not the underscores at the foot of its own.
    for (std::size_t i = lines.size(); i-- > 0;) {
        P.moveTo(left, first + static_cast<double>(i) * P.textHeight());
        P.print(lines[i]);
    }
}

namespace {

struct ColoredLine
{
    std::string text;
    common::Color color;
};

// Each name's lines, one after another.
std::vector<ColoredLine> partLines(const common::DrawingSurface& P,
                                   const std::vector<LabelPart>& parts, double width)
{
    std::vector<ColoredLine> lines;
    for (const LabelPart& part : parts)
        for (std::string& line : wrapLabel(P, part.text, width))
            lines.push_back({std::move(line), part.color});
    return lines;
}

bool linesFit(const common::DrawingSurface& P, const std::vector<ColoredLine>& lines, double width,
              double room)
{
    return std::all_of(lines.begin(), lines.end(),
                       [&](const ColoredLine& line) { return P.textWidth(line.text) <= width; }) &&
           static_cast<double>(lines.size()) * P.textHeight() <= room;
}

// The names whole on one line, a blank between them: a room of one line
// holds two short names that way ("IA01 VB01").
bool sideBySideFits(const common::DrawingSurface& P, const std::vector<LabelPart>& parts,
                    double width, double room)
{
    double total = 0;
    for (const LabelPart& part : parts)
        total += P.textWidth(part.text);
    total += static_cast<double>(parts.size() - 1) * P.textWidth(" ");
    return total <= width && P.textHeight() <= room;
}

} // namespace

bool labelPartsFit(const common::DrawingSurface& P, const std::vector<LabelPart>& parts,
                   double left, double right, double roomTop, double roomBottom)
{
    const double width = right - left, room = roomBottom - roomTop;
    return linesFit(P, partLines(P, parts, width), width, room) ||
           sideBySideFits(P, parts, width, room);
}

void printLabelPartsWithin(common::DrawingSurface& P, const std::vector<LabelPart>& parts,
                           double left, double top, double right, double roomTop, double roomBottom)
{
    if (parts.empty())
        return;
    const KeptFont kept(P);
    const common::Color color = P.foreColor();
    const double width = right - left;
    const double room = roomBottom - roomTop;
    std::vector<ColoredLine> lines = partLines(P, parts, width);
    bool fitted = linesFit(P, lines, width, room);
    bool sideBySide = !fitted && sideBySideFits(P, parts, width, room);
    for (double size = kept.size() - 0.5; !fitted && !sideBySide && size >= kSmallestPlotTextPoints;
         size -= 0.5) {
        P.setFontSize(size);
        lines = partLines(P, parts, width);
        fitted = linesFit(P, lines, width, room);
        sideBySide = !fitted && sideBySideFits(P, parts, width, room);
    }
    if (sideBySide) {
        const double first = std::max(roomTop, std::min(top, roomBottom - P.textHeight()));
        double x = left;
        for (const LabelPart& part : parts) {
            P.moveTo(x, first);
            P.setForeColor(part.color);
            P.print(part.text);
            x += P.textWidth(part.text) + P.textWidth(" ");
        }
        P.setForeColor(color);
        return;
    }
    // Side by side: a room of fewer lines than names.
    std::size_t perLine = 1;
    if (!fitted) {
        const auto held =
            static_cast<std::size_t>(std::max(1.0, std::floor(room / P.textHeight())));
        lines.clear();
        if (held < parts.size()) {
            perLine = parts.size();
            for (const LabelPart& part : parts)
                lines.push_back(
                    {elideToWidth(P, part.text, width / static_cast<double>(perLine)), part.color});
        } else {
            // Each name its share of the lines, the first ones any left over.
            for (std::size_t k = 0; k < parts.size(); ++k) {
                const std::size_t share = held / parts.size() + (k < held % parts.size() ? 1 : 0);
                std::vector<std::string> words = wrapLabel(P, parts[k].text, width);
                if (words.size() > share) {
                    for (std::size_t i = share; i < words.size(); ++i)
                        words[share - 1] += " " + words[i];
                    words.resize(share);
                }
                for (const std::string& line : words)
                    lines.push_back({elideToWidth(P, line, width), parts[k].color});
            }
        }
    }
    const auto rows = static_cast<double>((lines.size() + perLine - 1) / perLine);
    const double first = std::max(roomTop, std::min(top, roomBottom - rows * P.textHeight()));
    // The last line first, as printLabelWithin() prints its lines.
    for (std::size_t i = lines.size(); i-- > 0;) {
        const double x =
            left + static_cast<double>(i % perLine) * width / static_cast<double>(perLine);
        P.moveTo(x, first + static_cast<double>(i / perLine) * P.textHeight());
        P.setForeColor(lines[i].color);
        P.print(lines[i].text);
    }
    P.setForeColor(color);
}

} // namespace quelvor::display
