#include "quelvor/export/PrintedPages.h"
#include "quelvor/record/ChannelUnits.h"

#include "common/NumberFormat.h"
#include "quelvor/display/AxisSteps.h"
#include "quelvor/display/ChannelRows.h"
#include "quelvor/display/PixelColumns.h"
#include "quelvor/display/PlotTextFit.h"
#include "quelvor/export/PrintPageHeader.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace quelvor::exporting {

namespace {

using common::Color;
using common::DrawingSurface;

const Color kBlack = Color::black();
const Color kBlue(0, 0, 255);
const Color kLightGrey(192, 192, 192);

// Page units shared by the pages: 12000 high from -1800, so the page ends
// at 10200.
constexpr double kPageTop = -1800;
constexpr double kPageHeight = 12000;
constexpr double kAnalogBandsHeight = 7920;
// What the analog page's header leaves free above the first band, whose
// ruler and its numbers reach up to it: a clear line's room on any paper
// (1.5 mm on A5 across).
constexpr double kHeaderGap = 120;
// Sample times are 32-bit: a multiple of 10 ms is met within this.
constexpr double kLabelTolerance = 1e-4;

// The printed window: PlotRange within the time axis, and the times.
struct Window
{
    const record::TimeAxis& axis;
    int F = 0;
    int L = -1;
    int S = 1;
    bool valid = false;
    double T(int i) const
    {
        return i >= 0 && static_cast<std::size_t>(i) < axis.size()
                   ? static_cast<double>(axis[static_cast<std::size_t>(i)])
                   : 0.0;
    }
};

Window windowOf(const PrintSources& in)
{
    Window w{in.records.SampleTimeAxis};
    const auto& range = in.display.PlotRange;
    w.F = std::max(range.first, 0);
    w.L = std::min(range.last, static_cast<int>(w.axis.size()) - 1);
    w.S = std::max(range.step, 1);
    w.valid = w.F <= w.L;
    return w;
}

// Width of the plotted window in ms: never 0, which no scale accepts (a
// one-sample window gets one sample period).
double windowWidth(const PrintSources& in, const Window& w)
{
    const double width = w.T(in.display.PlotEndSample) - w.T(in.display.PlotStartSample);
    if (width != 0 && std::isfinite(width))
        return width;
    const double period = static_cast<double>(in.records.SamplePeriod) * 1000.0;
    return period > 0 && std::isfinite(period) ? period : 1.0;
}

Color traceColor(const record::OscFileRecord& r)
{
    return Color::fromBgr(static_cast<std::uint32_t>(r.TraceColor));
}

// One record's level line of a digital row, drawn as runs of equal state:
// neighbouring pieces of one state join into one line. State 1 draws a
// thick line in the record's colour (with a blue data-point tick at each
// piece, at most one per printer dot), 0 a thin grey line when drawClear,
// -1 (no data) nothing.
class LevelLine
{
public:
    LevelLine(DrawingSurface& P, double y, Color color, bool drawClear, double tickTop,
              double tickBottom, bool ticks, double joinTolerance)
        : P_(P), y_(y), color_(color), drawClear_(drawClear), tickTop_(tickTop),
          tickBottom_(tickBottom), ticks_(ticks), tolerance_(joinTolerance)
    {
    }
    void add(double x1, double x2, int state)
    {
        if (state != state_ || std::abs(x1 - x2_) > tolerance_) {
            flush();
            state_ = state;
            x1_ = x1;
        }
        x2_ = x2;
        if (state == 1 && ticks_) {
            const double column = display::pixelColumn(P_, x1);
            if (tickXs_.empty() || column != lastTickColumn_)
                tickXs_.push_back(x1);
            lastTickColumn_ = column;
        }
    }
    void flush()
    {
        if (state_ == 1) {
            P_.setDrawWidth(4);
            P_.line(x1_, y_, x2_, y_, color_);
            P_.setDrawWidth(1);
        } else if (state_ == 0 && drawClear_) {
            P_.setDrawWidth(1);
            P_.line(x1_, y_, x2_, y_, kLightGrey);
        }
        for (double x : tickXs_)
            P_.line(x, y_ + tickTop_, x, y_ + tickBottom_, kBlue);
        tickXs_.clear();
        state_ = -1;
    }

private:
    DrawingSurface& P_;
    double y_;
    Color color_;
    bool drawClear_;
    double tickTop_;
    double tickBottom_;
    bool ticks_;
    double tolerance_;
    int state_ = -1;
    double x1_ = 0;
    double x2_ = 0;
    double lastTickColumn_ = 0;
    std::vector<double> tickXs_;
};

// The vertical span of a trace in each printer dot it covers: neighbouring
// dots with the same span (in whole dots) make one filled box.
class SpanRow
{
public:
    SpanRow(DrawingSurface& P, Color color) : P_(P), color_(color) {}
    ~SpanRow() { flush(); }
    SpanRow(const SpanRow&) = delete;
    SpanRow& operator=(const SpanRow&) = delete;
    void add(double x, double yTop, double yBottom)
    {
        const double column = display::pixelColumn(P_, x);
        const double top = display::pixelRow(P_, yTop);
        const double bottom = display::pixelRow(P_, yBottom);
        if (count_ > 0 && std::abs(column - lastColumn_) == 1 && top == top_ && bottom == bottom_) {
            lastX_ = x;
            lastColumn_ = column;
            ++count_;
            return;
        }
        flush();
        firstX_ = lastX_ = x;
        lastColumn_ = column;
        yTop_ = yTop;
        yBottom_ = yBottom;
        top_ = top;
        bottom_ = bottom;
        count_ = 1;
    }
    void flush()
    {
        if (count_ == 1)
            P_.line(firstX_, yTop_, firstX_, yBottom_, color_);
        else if (count_ > 1)
            P_.filledBox(firstX_, yTop_, lastX_, yBottom_, color_);
        count_ = 0;
    }

private:
    DrawingSurface& P_;
    Color color_;
    double firstX_ = 0;
    double lastX_ = 0;
    double lastColumn_ = 0;
    double yTop_ = 0;
    double yBottom_ = 0;
    double top_ = 0;
    double bottom_ = 0;
    int count_ = 0;
};

// Word j's state of bit `mask` over the interval from sample s: -1 when the
// record lacks it (it ends at its own last sample).
int wordState(const quelvor::record::RecordState& records, int record, int word, int s,
              std::uint16_t mask)
{
    const quelvor::record::OscFileRecord& r = records.OscFile[static_cast<std::size_t>(record)];
    if (s >= quelvor::record::lastSampleOfSlot(records, record) ||
        !r.DigitalWords.contains(word, s))
        return -1;
    return (static_cast<std::uint16_t>(r.DigitalWords.at(word, s)) & mask) != 0 ? 1 : 0;
}

// DigitalBitSamples(record, word, bit, sample), or nothing outside the table.
std::optional<std::uint16_t> bitSamples(const record::RecordState& records, int record, int word,
                                        int bit, int sample)
{
    if (record < 0 || record > 1 || word < 0 || word >= record::kDigitalWords || bit < 0 ||
        bit > 16 || sample < 0 || sample >= record::kRelaySamples ||
        sample >= quelvor::record::lastSampleOfSlot(records, record))
        return std::nullopt;
    const std::size_t i = ((static_cast<std::size_t>(record) * record::kDigitalWords +
                            static_cast<std::size_t>(word)) *
                               17 +
                           static_cast<std::size_t>(bit)) *
                              record::kRelaySamples +
                          static_cast<std::size_t>(sample);
    if (i >= records.DigitalBitSamples.size())
        return std::nullopt;
    return static_cast<std::uint16_t>(records.DigitalBitSamples[i]);
}

// Byte positions where a UTF-8 character starts, and the text's end.
std::vector<std::size_t> characterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// The text cut into pieces no wider than `firstWidth` (the first) and
// `width` (the others), at blanks where a piece has one, else where a word
// broken between its letters ends (endAfterLastMark); a character wider than
// the room still makes a piece.
std::vector<std::string> wrapText(const DrawingSurface& P, const std::string& text,
                                  double firstWidth, double width)
{
    std::vector<std::string> pieces;
    std::string rest = text;
    double room = firstWidth;
    while (!rest.empty() && P.textWidth(rest) > room) {
        const auto starts = characterStarts(rest);
        // The most characters that fit, found by halving.
        std::size_t lo = 1;
        std::size_t hi = starts.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (P.textWidth(std::string_view(rest).substr(0, starts[mid])) <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        std::size_t cut = starts[lo];
        std::size_t next = cut;
        const std::size_t blank = rest.rfind(' ', cut);
        if (blank != std::string::npos && blank > 0 && blank <= cut) {
            cut = blank;
            next = blank + 1;
        } else {
            cut = next = display::endAfterLastMark(P, rest, cut, room);
        }
        pieces.push_back(rest.substr(0, cut));
        rest.erase(0, next);
        room = width;
    }
    pieces.push_back(rest);
    return pieces;
}

// Digital rows lie this far apart; a bit's name is printed from 100 above
// its row's line, so the next row's name begins 26 below it.
constexpr double kBitRowStep = 126;
// Between one bit's name and the next: a quarter point.
constexpr double kBitNameGapTwips = 5;
// A digital page's first group starts here; a group of sixteen rows takes
// its title, two rows' gap, the rows and the time axis below them.
constexpr double kFirstGroupY = 252;
constexpr double kGroupHeight = 19 * kBitRowStep + 600;

// The size of the bit names: the current font's where its text is no higher
// than the row step less the gap, else the largest that is. Across a page, or
// on small paper, the rows lie closer than the pages' 7-point text is high.
// The step is the page's, so the names give way to it even below the
// smallest size they take for their width: names smaller still can be read,
// names over one another cannot.
double bitNameSize(DrawingSurface& P)
{
    const common::FontSpec kept = P.font();
    const double room = kBitRowStep - std::abs(P.fromTwipsY(kBitNameGapTwips));
    const double dot = 72.0 / P.dpiY();
    double size = kept.size;
    for (double height = std::abs(P.textHeight()); height > room && size > dot;
         height = std::abs(P.textHeight())) {
        size = std::max(dot, std::min(size - dot, size * room / height));
        P.setFontSize(size);
    }
    size = P.fontSize();
    P.setFont(kept);
    return size;
}

// A bit's name at the text column right of its row, in `size` points at
// most, ending inside the printable area: smaller where it would reach past
// the page's right edge, cut short with an ellipsis where even the smallest
// is too wide. A column that starts past the edge leaves nothing to fit
// into: the name prints as it stands. The font is then as it was.
void printBitName(DrawingSurface& P, const std::string& name, double size)
{
    const common::FontSpec kept = P.font();
    if (size > 0 && size < kept.size)
        P.setFontSize(size);
    const double right = display::pixelsBefore(P, P.scaleLeft() + P.scaleWidth(), 1);
    if (P.currentX() >= right)
        P.print(name);
    else
        display::printWithin(P, name, right);
    if (!(P.font() == kept))
        P.setFont(kept);
}

std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', from);
        std::string line = text.substr(from, lf == std::string::npos ? lf : lf - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (lf == std::string::npos)
            return lines;
        from = lf + 1;
    }
}

// Where a name's lines start, and the lines.
struct NameLines
{
    double x = 0;
    std::vector<std::string> lines;
};

// A band's channel name as it prints from x in P's font, whole and clear of
// the amplitude scale whose ticks reach left to `right`: a name that would
// run into them starts further left, at the page's left edge at most, and one
// wider than that room goes on in lines below.
NameLines channelNameLines(const DrawingSurface& P, const std::string& name, double x, double right)
{
    const std::string shown = name.substr(0, name.find_last_not_of(' ') + 1);
    const double end = right - std::abs(P.textWidth(" "));
    const double at = std::min(x, end - std::abs(P.textWidth(shown)));
    if (at >= P.scaleLeft())
        return {at, {name}};
    const double room = end - P.scaleLeft();
    return {P.scaleLeft(), wrapText(P, shown, room, room)};
}

// Between one band's names and the next band's: two points, so that a
// band's last name does not read as the next band's first.
constexpr double kBandNamesGapTwips = 40;

struct BandName
{
    std::string text;
    Color color;
};

// A band's names, each in its colour, one below the other from (x, y), each
// laid out as channelNameLines() lays it out. They stay within [roomTop,
// roomBottom]: where they would pass it they start higher; where the room is
// lower than they are (small paper across, many bands), two names stand side
// by side on one line, as on the screen, where it holds them so, else they
// print smaller, down to a printer dot: names smaller still can be read,
// names on the next band's cannot. The font and colour are then as they were.
void printBandNames(DrawingSurface& P, const std::vector<BandName>& names, double x, double y,
                    double right, double roomTop, double roomBottom)
{
    const common::FontSpec kept = P.font();
    const Color color = P.foreColor();
    const double room = roomBottom - roomTop;
    std::vector<NameLines> laid;
    double height = 0;
    auto layOut = [&] {
        laid.clear();
        std::size_t lines = 0;
        for (const auto& name : names) {
            laid.push_back(channelNameLines(P, name.text, x, right));
            lines += laid.back().lines.size();
        }
        height = static_cast<double>(lines) * std::abs(P.textHeight());
    };
    auto shown = [](const std::string& name) {
        return name.substr(0, name.find_last_not_of(' ') + 1);
    };
    // Where both names start on one line, if they fit on it whole.
    auto sideBySide = [&]() -> std::optional<double> {
        if (names.size() != 2 || std::abs(P.textHeight()) > room)
            return std::nullopt;
        const double end = right - std::abs(P.textWidth(" "));
        const double width = std::abs(P.textWidth(shown(names[0].text) + " ")) +
                             std::abs(P.textWidth(shown(names[1].text)));
        const double at = std::min(x, end - width);
        return at >= P.scaleLeft() ? std::optional<double>(at) : std::nullopt;
    };
    layOut();
    std::optional<double> together;
    const double dot = 72.0 / P.dpiY();
    for (double size = kept.size; height > room && !(together = sideBySide()) && size > dot;) {
        size = std::max(dot, std::min(size - 0.25, size * room / height));
        P.setFontSize(size);
        layOut();
    }
    if (together) {
        const double top = std::max(roomTop, std::min(y, roomBottom - std::abs(P.textHeight())));
        const std::string first = shown(names[0].text) + " ";
        P.moveTo(*together, top);
        P.setForeColor(names[0].color);
        P.print(first);
        P.moveTo(*together + std::abs(P.textWidth(first)), top);
        P.setForeColor(names[1].color);
        P.print(names[1].text);
    } else {
        P.moveTo(x, std::max(roomTop, std::min(y, roomBottom - height)));
        for (std::size_t k = 0; k < names.size(); ++k) {
            P.setForeColor(names[k].color);
            for (const std::string& line : laid[k].lines) {
                P.setCurrentX(laid[k].x);
                P.print(line);
            }
        }
    }
    P.setForeColor(color);
    if (!(P.font() == kept))
        P.setFont(kept);
}

} // namespace

// --- The print run ---------------------------------------------------------------------

void PrintedPages::PrintAll(DrawingSurface& P, const PrintSources& in, const PrintParts& parts,
                            bool Color, const NewPage& newPage)
{
    bool printed = false;
    auto page = [&] {
        if (!newPage())
            throw PrinterRefused();
    };
    if (parts.analog) {
        PrintAnalogTraces(P, in, Color);
        printed = true;
    }
    if (parts.digital) {
        if (printed)
            page();
        PrintDigitalTraces(P, in, Color, newPage);
        printed = true;
    }
    if (parts.notes) {
        if (printed)
            page();
        PrintNotesInformation(P, in, newPage);
    }
}

// --- Summaries ---------------------------------------------------------------------------

void PrintedPages::forgetStaleSummaries(const record::RecordState& records)
{
    if (generationKnown_ && generation_ == records.SamplesGeneration)
        return;
    cache_.invalidate();
    words_.clear();
    columnWords_ = {};
    generation_ = records.SamplesGeneration;
    generationKnown_ = true;
}

const display::DigitalWordSummary& PrintedPages::wordSummary(const record::RecordState& records,
                                                             int record, int word)
{
    const auto words = records.OscFile[static_cast<std::size_t>(record)].DigitalWords.row(word);
    auto& summary = words_[{record, word}];
    if (summary.size() != words.size())
        summary = display::DigitalWordSummary(words);
    return summary;
}

const std::vector<int32_t>& PrintedPages::columnWords(const record::RecordState& records,
                                                      int record, int word, const Runs& dots,
                                                      int last)
{
    // The record's intervals end at its own last sample.
    last = std::min(last, quelvor::record::lastSampleOfSlot(records, record) - 1);
    // The sixteen rows of a group ask for the same word: worked out once.
    ColumnWords& c = columnWords_[static_cast<std::size_t>(record)];
    if (c.word == word && c.last == last && c.runsId == dots.id)
        return c.bits;
    c.word = word;
    c.last = last;
    c.runsId = dots.id;
    const auto& runs = dots.starts;
    c.bits.assign(runs.empty() ? 0 : runs.size() - 1, -1);
    const auto& r = records.OscFile[static_cast<std::size_t>(record)];
    if (word >= r.DigitalWords.rows())
        return c.bits;
    const auto words = r.DigitalWords.row(word);
    const auto& summary = wordSummary(records, record, word);
    for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
        const int a = runs[k];
        const int end = std::min({runs[k + 1] - 1, last, static_cast<int>(words.size()) - 1});
        if (a <= end)
            c.bits[k] = summary.bitsSetIn(words, static_cast<std::size_t>(a),
                                          static_cast<std::size_t>(end));
    }
    return c.bits;
}

const PrintedPages::Runs& PrintedPages::denseRuns(const DrawingSurface& P, const PrintSources& in)
{
    static const Runs kNone;
    const Window w = windowOf(in);
    if (!w.valid || w.S != 1)
        return kNone;
    const double columns = std::abs(P.toDeviceX(w.T(w.L)) - P.toDeviceX(w.T(w.F))) + 1;
    if (static_cast<double>(w.L - w.F + 1) <= 2 * columns)
        return kNone;
    forgetStaleSummaries(in.records);
    if (!cache_.isNonDecreasing(in.records.SampleTimeAxis, w.F, w.L))
        return kNone;
    return cache_.pixelRuns(P, in.records.SampleTimeAxis, w.F, w.L);
}

// --- Time axis ---------------------------------------------------------------------------

namespace {

// A long record's axis is thinned so that it still reads as a ruler on
// paper: ticks closer than the printer (and the eye) keeps apart run into a
// black band, and numbers into one another. Per-sample ticks stay while the
// samples lie this far apart (a relay's record of 342 samples on a portrait
// page has them 1.2 points apart) ...
constexpr double kMinTickPoints = 0.5;
constexpr double kMinTickDots = 1.5;
// ... and the cycle, half-cycle and millisecond marks this far (about 1 mm,
// four pixels of the screen).
constexpr double kMinMarkPoints = 3;
constexpr double kMinMarkDots = 4;

// The larger of a length in points and one in printer dots, in dots.
double dotsOf(const DrawingSurface& P, double points, double dots)
{
    return std::max(points * P.dpiX() / 72.0, dots);
}

using display::axis::firstWithResidue;
using display::axis::floorDiv;
using display::axis::nextNiceStep;
using display::axis::niceStep;

// Dots from one visited sample to the next. The time axes are uniform, so
// the spacing over the window is that of any two neighbours; infinite for a
// window of one sample or times that are no numbers.
double samplePitch(const DrawingSurface& P, const Window& w)
{
    constexpr double kApart = std::numeric_limits<double>::infinity();
    if (w.L <= w.F)
        return kApart;
    const double span = std::abs(P.toDeviceX(w.T(w.L)) - P.toDeviceX(w.T(w.F)));
    const double pitch = span / static_cast<double>(w.L - w.F) * w.S;
    return std::isnan(pitch) ? kApart : pitch;
}

bool sampleTicksShown(const DrawingSurface& P, const Window& w)
{
    return !(samplePitch(P, w) < dotsOf(P, kMinTickPoints, kMinTickDots));
}

// Numbers left to right, each printed only where it starts a blank's width
// after the characters of the one before. Device dots.
class LabelRow
{
public:
    explicit LabelRow(const DrawingSurface& P) : P_(P), gap_(width(" ")) {}
    double width(std::string_view text) const
    {
        return std::abs(P_.toDeviceX(P_.textWidth(text)) - P_.toDeviceX(0));
    }
    // From a number's place to where the next may start.
    double room(std::string_view text) const { return width(text) + gap_; }
    bool fits(double x) const { return P_.toDeviceX(x) >= end_; }
    void printed(double x, std::string_view text) { end_ = P_.toDeviceX(x) + room(text); }

private:
    const DrawingSurface& P_;
    double gap_;
    double end_ = -std::numeric_limits<double>::infinity();
};

// The axis line and, while they stay apart, one short tick per sample.
void drawAxis(DrawingSurface& P, const Window& w, double Y, bool sampleTicks)
{
    P.setDrawWidth(2);
    P.line(w.T(w.F), Y, w.T(w.L), Y);
    P.setDrawWidth(1);
    if (sampleTicks)
        for (int i = w.F; i <= w.L; i += w.S)
            P.line(w.T(i), Y, w.T(i), Y + 100);
}

// What the cycle axis shows: cycle marks every markStep cycles, numbers
// (and the cycle lines through a digital group) every labelStep, a multiple
// of markStep, both counted from cycle 0. everything: nothing is thinned.
struct CyclePlan
{
    bool sampleTicks = true;
    long long markStep = 1;
    bool halves = true;
    long long labelStep = 1;
    bool everything = true;
};

CyclePlan planCycles(const DrawingSurface& P, const LabelRow& row, const Window& w, int SPC, int TZ)
{
    CyclePlan plan;
    plan.sampleTicks = sampleTicksShown(P, w);
    const double cycle = samplePitch(P, w) / w.S * SPC;
    const long long cycles = (w.L - w.F) / SPC + 2;
    const double mark = dotsOf(P, kMinMarkPoints, kMinMarkDots);
    plan.markStep = niceStep(cycle, mark, 1, cycles);
    plan.halves = SPC % 2 == 0 && plan.markStep == 1 && !(cycle / 2 < mark);
    // The widest numbers are those at the ends of the window.
    const double room = std::max(row.room(std::to_string(floorDiv(w.F - TZ, SPC))),
                                 row.room(std::to_string(floorDiv(w.L - TZ, SPC))));
    plan.labelStep = niceStep(cycle, room, plan.markStep, cycles);
    plan.everything = plan.sampleTicks && plan.labelStep == 1 && (plan.halves || SPC % 2 != 0);
    return plan;
}

// A sample of the window whose time is a labelled value v (-10, 0 ... 110).
struct LabelledSample
{
    int v = 0;
    int sample = 0;
};

// The millisecond axis: long ticks on every markStep-th value of -10 ... 110
// (counted in tens from 0), numbers on every labelStep-th.
struct MillisecondPlan
{
    bool sampleTicks = true;
    long long markStep = 1;
    long long labelStep = 1;
    bool everything = true;
};

// Where the number of value v is printed.
double labelX(int v)
{
    return v == -10 ? -12 : v;
}

MillisecondPlan planMilliseconds(const DrawingSurface& P, const Window& w,
                                 const std::vector<LabelledSample>& values)
{
    constexpr long long kValues = 13;
    MillisecondPlan plan;
    plan.sampleTicks = sampleTicksShown(P, w);
    const double tens = std::abs(P.toDeviceX(10) - P.toDeviceX(0));
    plan.markStep = niceStep(tens, dotsOf(P, kMinMarkPoints, kMinMarkDots), 1, kValues);
    // The numbers differ in width and "-10" stands left of its tick: each
    // step is tried on the numbers themselves.
    auto clear = [&](long long step) {
        LabelRow row(P);
        for (const auto& [v, sample] : values) {
            if (v > 100 || floorDiv(v, 10) % step != 0)
                continue;
            if (!row.fits(labelX(v)))
                return false;
            row.printed(labelX(v), std::to_string(v));
        }
        return true;
    };
    // From the mark step up, through the series' multiples of it.
    plan.labelStep = plan.markStep;
    while (plan.labelStep < kValues && !clear(plan.labelStep)) {
        plan.labelStep = nextNiceStep(plan.labelStep);
        while (plan.labelStep % plan.markStep != 0)
            plan.labelStep = nextNiceStep(plan.labelStep);
    }
    plan.everything = plan.sampleTicks && plan.labelStep == 1;
    return plan;
}

} // namespace

bool PrintedPages::timesRise(const PrintSources& in, int first, int last)
{
    forgetStaleSummaries(in.records);
    return cache_.isNonDecreasing(in.records.SampleTimeAxis, first, last);
}

void PrintedPages::PrintPlotGrid(DrawingSurface& P, const PrintSources& in)
{
    const Window w = windowOf(in);
    if (!w.valid)
        return;
    const double Y = PrintRowY;
    auto near = [](double t, int v) { return std::abs(t - v) <= kLabelTolerance; };
    // The visited samples at a labelled value, in sample order: on a rising
    // axis each value is looked up.
    std::vector<LabelledSample> values;
    if (timesRise(in, w.F, w.L)) {
        const auto first = w.axis.begin() + w.F;
        const auto end = w.axis.begin() + w.L + 1;
        for (int v = -10; v <= 110; v += 10) {
            const auto at = std::lower_bound(first, end, static_cast<float>(v - kLabelTolerance));
            const int i = static_cast<int>(at - w.axis.begin());
            if (at != end && near(*at, v) && (i - w.F) % w.S == 0)
                values.push_back({v, i});
        }
    } else {
        for (int i = w.F; i <= w.L; i += w.S)
            for (int v = -10; v <= 110; v += 10)
                if (near(w.T(i), v))
                    values.push_back({v, i});
    }
    const MillisecondPlan plan = planMilliseconds(P, w, values);
    drawAxis(P, w, Y, plan.sampleTicks);
    LabelRow row(P);
    for (const auto& [v, sample] : values) {
        const long long tens = floorDiv(v, 10);
        if (tens % plan.markStep != 0)
            continue;
        P.line(v, Y + 100, v, Y + 200);
        if (v > 100 || tens % plan.labelStep != 0 || !row.fits(labelX(v)))
            continue;
        const std::string number = std::to_string(v);
        // The other numbers stand at the tick's end, where the line left the
        // text position.
        if (v == -10)
            P.setCurrentX(labelX(v));
        P.print(number);
        row.printed(labelX(v), number);
    }
}

void PrintedPages::PrintCycleTicks(DrawingSurface& P, const PrintSources& in, float TopY)
{
    const Window w = windowOf(in);
    const double Y = PrintRowY;
    if (w.valid) {
        const int SPC = std::max<int>(in.records.SamplesPerCycle, 1);
        const int TZ = in.records.OscFile[0].TimeZeroSample;
        LabelRow row(P);
        const CyclePlan plan = planCycles(P, row, w, SPC, TZ);
        drawAxis(P, w, Y, plan.sampleTicks);
        auto cycleMark = [&](double x, long long cycle, bool numbered) {
            if (numbered && TopY != 0)
                P.line(x, TopY, x, Y);
            P.line(x, Y + 100, x, Y + 300);
            if (!numbered || !row.fits(x))
                return;
            const std::string number = std::to_string(cycle);
            P.moveTo(x, Y + 300);
            P.print(number);
            row.printed(x, number);
        };
        if (plan.everything) {
            for (int i = w.F; i <= w.L; i += w.S) {
                const long long k = static_cast<long long>(i) - TZ;
                const double x = w.T(i);
                if (k % SPC == 0)
                    cycleMark(x, k / SPC, true);
                else if (SPC % 2 == 0 && k % (SPC / 2) == 0)
                    P.line(x, Y + 100, x, Y + 175);
            }
        } else {
            // Only the marks are visited: a few per printer dot at most,
            // however many samples the window holds.
            const long long period = static_cast<long long>(SPC) * plan.markStep;
            for (long long i = firstWithResidue(w.F, TZ, 0, period); i <= w.L; i += period) {
                if ((i - w.F) % w.S != 0)
                    continue;
                const long long cycle = (i - TZ) / SPC;
                cycleMark(w.T(static_cast<int>(i)), cycle, cycle % plan.labelStep == 0);
            }
            if (plan.halves)
                for (long long i = firstWithResidue(w.F, TZ, SPC / 2, SPC); i <= w.L; i += SPC)
                    if ((i - w.F) % w.S == 0) {
                        const double x = w.T(static_cast<int>(i));
                        P.line(x, Y + 100, x, Y + 175);
                    }
        }
    }
    PrintRowY = Y + 600;
}

// --- Analog page -------------------------------------------------------------------------

void PrintedPages::PrintAnalogTraces(DrawingSurface& P, const PrintSources& in, bool Color)
{
    const auto& records = in.records;
    const auto& display = in.display;
    int ticked = 0;
    for (int i = 0; i < 20; ++i)
        ticked += in.setup.ticked(i) ? 1 : 0;
    // The bands follow the boxes ticked now; their height and the traces'
    // scale follow the number printed, so that the bands fill the page as
    // the last plot's would.
    const float BH = ticked > 0 ? static_cast<float>(kAnalogBandsHeight / ticked) : 0.0f;
    PrintInColor = Color ? 1 : 0;

    P.setScale(-10, kPageTop, 85, kPageHeight);
    P.setFontBold(false);
    P.setFontSize(7);
    // The header's lines end above the first band, however tall the font
    // makes them on this page: where they would reach it they start higher,
    // and where even the page's top leaves too little room (a small page
    // across) they print smaller.
    const int headerLines = in.options.mnuDisplayOsc2 ? 8 : 7;
    const double headerRoom = -kPageTop - kHeaderGap;
    for (double size = 7; headerLines * std::abs(P.textHeight()) > headerRoom && size > 1;) {
        size = std::max(1.0, std::min(size - 0.25, size * headerRoom /
                                                       (headerLines * std::abs(P.textHeight()))));
        P.setFontSize(size);
    }
    const double headerSize = P.fontSize();
    P.moveTo(0, std::clamp(-headerLines * P.textHeight() - kHeaderGap, kPageTop, -1200.0));
    auto line = [&](const std::string& text) {
        P.setCurrentX(0);
        P.print(text);
    };
    if (in.options.mnuDisplayOsc2) {
        line("File: " + records.OscFile[1].FileName + "  (Dotted Line)");
        line("File: " + records.OscFile[0].FileName + "  (Solid Line)");
    } else {
        line("File: " + records.OscFile[0].FileName);
    }
    const auto& active =
        records.OscFile[headerRecordSlot(in.ActiveFileIndex, in.options.mnuDisplayOsc2)];
    line(active.TriggerTimeText);
    line(active.StationName);
    line(active.BayName);
    line(active.LineName);
    P.setFontSize(headerSize);
    auto scaleText = [](double m) {
        return common::signPositionText(std::floor(m * 100 / 1.075) / 100);
    };
    line("VScale = " + scaleText(records.MaxVoltageValue) + records.VoltageUnit);
    line("IScale = " + scaleText(records.MaxCurrentValue) + records.CurrentUnit);

    const Window w = windowOf(in);
    const double W = windowWidth(in, w);
    P.setScaleLeft(w.T(display.PlotStartSample) - 0.265 * W);
    P.setScaleWidth(1.45 * W);
    PrintTextX = P.scaleLeft() + 0.12 * P.scaleWidth();

    if (in.setup.Option1 && ticked > 0 && display.AnalogPlotCount > 0 && w.valid) {
        // The scale of the last plot, for bands of the height it had.
        const double fit = BH / (kAnalogBandsHeight / display.AnalogPlotCount);
        PrintRowY = 0;
        for (int i = 0; i < 20; ++i) {
            if (!in.setup.ticked(i))
                continue;
            // As on the screen: the band's ruler follows its reference's
            // channel, each record's trace its own channel in its own units,
            // under the names of both where they differ.
            const bool current = display::analogRowIsCurrent(records, i);
            const double K = (current ? display.CurrentGain : display.VoltageGain) * fit;
            PrintAmplitudeScale(P, w.T(w.F), w.T(w.L), K, PrintRowY, BH);
            const std::array<double, 2> gains = display::analogRowGains(
                records, i, display.CurrentGain * fit, display.VoltageGain * fit);
            PrintAnalogTrace(P, in, i, gains,
                             {display::recordHasChannel(records, 0, i),
                              display::recordHasChannel(records, 1, i)},
                             PrintRowY, BH);
            const display::AnalogRowNames names = display::analogRowNames(records, i);
            const double right = w.T(w.F) - 2 * (w.T(w.L) - w.T(w.F)) / 50;
            std::vector<BandName> shown;
            if (!names.reference.empty() || names.secondary.empty())
                shown.push_back({names.reference, P.foreColor()});
            if (!names.secondary.empty())
                shown.push_back({names.secondary, traceColor(records.OscFile[1])});
            // The band's names end a gap above the next band, where its
            // names may begin.
            const double gap = std::abs(P.fromTwipsY(kBandNamesGapTwips));
            printBandNames(P, shown, PrintTextX, PrintRowY + 0.4 * BH, right, PrintRowY,
                           PrintRowY + BH - gap);
            PrintRowY += BH;
        }
        if (in.setup.MSOption)
            PrintPlotGrid(P, in);
        else
            PrintCycleTicks(P, in, 0);
    }

    const auto& markers = display.Markers;
    const int count = std::clamp(markers.MarkerCount, 0, 20);
    if (count > 0) {
        // Screen plot units to page units, band for band.
        const double band = BH > 0 ? BH : kAnalogBandsHeight / std::max(display.AnalogPlotCount, 1);
        const double R = display.AnalogPlotHeight > 0 ? band / display.AnalogPlotHeight : 1.0;
        P.setDrawWidth(2);
        for (int k = 1; k <= count; ++k) {
            const auto n = static_cast<std::size_t>(k);
            const double x = markers.MarkerXs[n];
            P.line(x, R * (markers.MarkerYs[n] - 25), x, R * (markers.MarkerYs[n] + 25), kBlack);
            P.setCurrentX(x - 0.012 * (display.PlotEndSample - display.PlotStartSample));
            P.print(common::printText(k));
        }
        P.setDrawWidth(1);
    }
}

void PrintedPages::PrintAmplitudeScale(DrawingSurface& P, double tFirst, double tLast, double K,
                                       double top, double BH)
{
    if (K == 0 || !std::isfinite(K))
        return;
    const double Q = std::floor(100 * BH / (2.15 * K)) / 100;
    const double Z = top + BH / 2;
    const double H = K * Q;
    const double D = (tLast - tFirst) / 50;
    P.setDrawWidth(2);
    P.line(tFirst, Z + H, tFirst, Z - H);
    P.setDrawWidth(1);
    for (double f : {1.0, 0.75, 0.5, 0.25, 0.0, -0.25, -0.5, -0.75, -1.0})
        P.line(tFirst, Z + f * H, tFirst - (f == 0 ? 2 * D : D), Z + f * H);
}

void PrintedPages::PrintAnalogTrace(DrawingSurface& P, const PrintSources& in, int channel,
                                    const std::array<double, 2>& K,
                                    const std::array<bool, 2>& drawn, double top, double BH)
{
    const Window w = windowOf(in);
    const double Z = top + BH / 2;
    const double M = BH / 7.5;
    const double tF = w.T(w.F);
    const double tL = w.T(w.L);
    const double D = (tL - tF) / 50;
    P.line(tF, Z + M, tF, Z - M, kBlack);
    P.line(tF, Z, tF + D, Z, kBlack);
    if (drawn[0])
        drawAnalogRecord(P, in, 0, channel, K[0], Z);
    if (in.options.mnuDisplayOsc2 && drawn[1]) {
        P.setDrawStyle(common::DrawStyle::Dot);
        drawAnalogRecord(P, in, 1, channel, K[1], Z);
        P.setDrawStyle(common::DrawStyle::Solid);
    }
    P.setDrawStyle(common::DrawStyle::Solid);
    P.setForeColor(kBlack);
    P.line(tL, Z + M, tL, Z - M, kBlack);
    P.line(tL, Z, tL - D, Z, kBlack);
}

void PrintedPages::drawAnalogRecord(DrawingSurface& P, const PrintSources& in, int record,
                                    int channel, double K, double Z)
{
    const Window w = windowOf(in);
    const auto& r = in.records.OscFile[static_cast<std::size_t>(record)];
    if (!w.valid || channel >= r.AnalogSamples.rows())
        return;
    const auto values = r.AnalogSamples.row(channel);
    // A record shorter than the window ends at its own last sample.
    const int last = std::min({w.L, static_cast<int>(values.size()) - 1,
                               quelvor::record::lastSampleOfSlot(in.records, record)});
    const Color color = traceColor(r);
    const bool points = in.options.mnuShowDataPoints;
    auto y = [&](int i) {
        return Z - static_cast<double>(values[static_cast<std::size_t>(i)]) * K;
    };
    auto tick = [&](double x, double yv) { P.line(x, yv - 25, x, yv + 45, kBlue); };

    static const std::vector<int> kEveryOne;
    const auto& runs = last == w.L ? denseRuns(P, in).starts : kEveryOne;
    if (runs.empty()) {
        for (int i = w.F; i + 1 <= last && i <= w.L - 1; i += w.S) {
            P.line(w.T(i), y(i), w.T(i + 1), y(i + 1), color);
            if (points)
                tick(w.T(i), y(i));
        }
        return;
    }
    // Per printer dot: the span of its samples, which is what drawing every
    // segment covers there, and the segment into its first sample where the
    // spans of the two dots do not meet.
    const auto& pyramid = cache_.channel(record, channel, values);
    // A block inside the span found so far changes nothing.
    auto settled = [](const display::RunSummary& soFar, const display::RunSummary& block) {
        return block.minValue >= soFar.minValue && block.maxValue <= soFar.maxValue;
    };
    SpanRow spans(P, color);
    float lastMin = 0;
    float lastMax = 0;
    bool lastKnown = false;
    for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
        const int a = runs[k];
        const int b = runs[k + 1] - 1;
        const double x = w.T(a);
        const auto s = pyramid.summarize(values, a, b, settled);
        if (!s.finite) {
            lastKnown = false;
            continue;
        }
        if (lastKnown && (s.minValue > lastMax || s.maxValue < lastMin))
            P.line(w.T(a - 1), y(a - 1), x, y(a), color);
        spans.add(x, Z - s.maxValue * K, Z - s.minValue * K);
        if (points && a < w.L)
            tick(x, y(a));
        lastMin = s.minValue;
        lastMax = s.maxValue;
        lastKnown = true;
    }
}

// --- Digital pages -----------------------------------------------------------------------

void PrintedPages::PrintDigitalTraces(DrawingSurface& P, const PrintSources& in, bool Color,
                                      const NewPage& newPage)
{
    const auto& records = in.records;
    PrintInColor = Color ? 1 : 0;
    const Window w = windowOf(in);
    const double W = windowWidth(in, w);
    // A page across gets units as tall as its paper's upright: its rows,
    // names and header as readable as upright, fewer groups to the page.
    const double across = P.heightTwips() > 0 ? P.widthTwips() / P.heightTwips() : 1.0;
    const double pageHeight = kPageHeight / std::max(1.0, across);
    P.setScale(w.T(in.display.PlotStartSample) - 0.15 * W, kPageTop, 1.45 * W, pageHeight);
    const int groupsPerPage =
        std::clamp(static_cast<int>((kPageTop + pageHeight - kFirstGroupY) / kGroupHeight), 1, 3);
    // The text column at -30 ms while that lies on the page, else at the
    // page's left edge, so that a later window keeps its header and titles.
    const double lo = std::min(P.scaleLeft(), P.scaleLeft() + P.scaleWidth());
    const double hi = std::max(P.scaleLeft(), P.scaleLeft() + P.scaleWidth());
    PrintTextX = -30 >= lo && -30 < hi ? -30 : P.scaleLeft();

    // The rows of the screen: the reference's groups with their rows (the
    // secondary's trace where it names the bit alike), then the groups of
    // the secondary's channels of other names, with those only.
    const std::vector<display::DigitalRow> rows = display::digitalRows(records);
    auto rowOf = [&](int owner, int word, int bit) -> const display::DigitalRow* {
        for (const display::DigitalRow& row : rows)
            if (row.owner == owner && row.word == word && row.bit == bit)
                return &row;
        return nullptr;
    };
    const bool secondaryOwn = std::any_of(
        rows.begin(), rows.end(), [](const display::DigitalRow& r) { return r.owner == 1; });
    int n = 0;
    for (int owner = 0; owner < (secondaryOwn ? 2 : 1); ++owner) {
        const record::RecordChannels& table = record::channelsOf(records, owner);
        const int lastWord =
            std::min<int>(table.DigitalWordCount, static_cast<int>(table.DigitalTraces.size()) - 1);
        for (int j = 0; j <= lastWord; ++j) {
            const auto& group = table.DigitalTraces[static_cast<std::size_t>(j)];
            const bool anyRow = std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
                return r.owner == owner && r.word == j;
            });
            if (owner == 0 ? group.AnyBitDisplayed == 0 && !anyRow : !anyRow)
                continue;
            if (n % groupsPerPage == 0) {
                if (n > 0 && !newPage())
                    throw PrinterRefused();
                PrintPageHeader(P, static_cast<int16_t>(n / groupsPerPage + 1), records,
                                in.ActiveFileIndex, in.options.mnuDisplayOsc2, PrintTextX);
                PrintRowY = kFirstGroupY;
                bitNameSize_ = bitNameSize(P);
            }
            ++n;
            P.moveTo(PrintTextX, PrintRowY);
            PrintRowY += kBitRowStep;
            P.print((owner == 1 ? "Sec. " : "") + group.GroupName + "  ( " +
                    common::printText(j + 1) + " )");
            PrintRowY += 2 * kBitRowStep;
            const float firstRowY = static_cast<float>(PrintRowY);
            for (int b = 0; b <= 15; ++b) {
                const display::DigitalRow* row = rowOf(owner, j, b);
                if (table.NoDigitalDataFound != 0) {
                    // Every bit of a group prints; a secondary's own group
                    // only its channels of other names.
                    if (owner == 1 && row == nullptr)
                        continue;
                    const std::array<bool, 2> drawn{
                        owner == 0, owner == 1 || display::sharedDigitalChannel(records, j, b)};
                    PrintDigitalSectionTrace(P, in, j, b, PrintRowY, drawn,
                                             group.Bits[static_cast<std::size_t>(b)].BitName);
                } else {
                    PrintDigitalTrace(P, in, row, table, PrintRowY);
                }
                if (BitRowPrinted == 1)
                    PrintRowY += kBitRowStep;
            }
            P.newLine();
            if (in.setup.MSOption)
                PrintPlotGrid(P, in);
            else
                PrintCycleTicks(P, in, firstRowY);
            P.setCurrentX(PrintTextX);
        }
    }
}

void PrintedPages::PrintDigitalTrace(DrawingSurface& P, const PrintSources& in,
                                     const display::DigitalRow* row,
                                     const record::RecordChannels& table, double Y)
{
    BitRowPrinted = 0;
    const auto& records = in.records;
    const Window w = windowOf(in);
    if (row == nullptr || !w.valid || w.F > w.L - 1)
        return;
    const int word = row->word;
    const int bit = row->bit;
    const auto& entry =
        table.DigitalTraces[static_cast<std::size_t>(word)].Bits[static_cast<std::size_t>(bit)];
    if (entry.InUse == 0)
        return;
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    const bool points = in.options.mnuShowDataPoints;
    const bool reference = row->records[0];
    const bool secondary = in.SecondaryFileOpen && in.options.mnuDisplayOsc2 && row->records[1];
    LevelLine ref(P, Y, traceColor(records.OscFile[0]), true, -25, 45, points, 0);
    LevelLine sec(P, Y + 34, traceColor(records.OscFile[1]), false, -9, 79, points, 0);

    const auto& dots = denseRuns(P, in);
    const auto& runs = dots.starts;
    if (runs.empty()) {
        for (int s = w.F; s <= w.L - 1; s += w.S) {
            if (reference)
                ref.add(w.T(s), w.T(s + 1), wordState(records, 0, word, s, mask));
            if (secondary)
                sec.add(w.T(s), w.T(s + 1), wordState(records, 1, word, s, mask));
        }
    } else {
        // Per printer dot: set when the bit is set in any of its intervals.
        static const std::vector<int32_t> kNone;
        const auto& refBits = reference ? columnWords(records, 0, word, dots, w.L - 1) : kNone;
        const auto& secBits = secondary ? columnWords(records, 1, word, dots, w.L - 1) : refBits;
        auto state = [mask](int32_t bits) { return bits < 0 ? -1 : (bits & mask) != 0 ? 1 : 0; };
        for (std::size_t k = 0; k + 1 < runs.size(); ++k) {
            const int a = runs[k];
            const int b = std::min(runs[k + 1] - 1, w.L - 1);
            if (a > b)
                continue;
            if (reference)
                ref.add(w.T(a), w.T(b + 1), state(refBits[k]));
            if (secondary)
                sec.add(w.T(a), w.T(b + 1), state(secBits[k]));
        }
    }
    ref.flush();
    sec.flush();
    P.setDrawWidth(2);
    P.moveTo(in.display.NotesColumnX, Y - 100);
    printBitName(P, row->name, bitNameSize_);
    BitRowPrinted = 1;
}

void PrintedPages::PrintDigitalSectionTrace(DrawingSurface& P, const PrintSources& in, int word,
                                            int bit, double Y, const std::array<bool, 2>& drawn,
                                            const std::string& name)
{
    BitRowPrinted = 1;
    const auto& records = in.records;
    const Window w = windowOf(in);
    const double d = static_cast<double>(records.SamplePeriod) * 1000 / 16;
    P.setDrawWidth(2);
    const bool points = in.options.mnuShowDataPoints;
    const bool refShown = in.options.mnuDisplayOsc1 && records.NoDigitalData[0] == 0 && drawn[0];
    const bool secShown = in.options.mnuDisplayOsc2 && records.NoDigitalData[1] == 0 && drawn[1];
    // Sixteenths of one interval meet the next interval's within rounding.
    const double join = std::abs(d) * 1e-3;
    LevelLine ref(P, Y, traceColor(records.OscFile[0]), true, -25, 45, points, join);
    LevelLine sec(P, Y + 34, traceColor(records.OscFile[1]), false, -9, 79, points, join);
    if (w.valid) {
        for (int s = w.F; s <= w.L - 1; s += w.S) {
            const auto refBits = bitSamples(records, 0, word, bit, s);
            const auto secBits = bitSamples(records, 1, word, bit, s);
            for (int k = 0; k < 16; ++k) {
                const double x1 = w.T(s) + k * d;
                const double x2 = w.T(s) + (k + 1) * d;
                const auto mask = static_cast<std::uint16_t>(1u << (15 - k));
                if (refShown)
                    ref.add(x1, x2, refBits ? ((*refBits & mask) != 0 ? 1 : 0) : -1);
                if (secShown)
                    sec.add(x1, x2, secBits ? ((*secBits & mask) != 0 ? 1 : 0) : -1);
            }
        }
    }
    ref.flush();
    sec.flush();
    P.setDrawWidth(2);
    P.moveTo(in.display.NotesColumnX, Y - 100);
    printBitName(P, name, bitNameSize_);
}

// --- Notes page --------------------------------------------------------------------------

void PrintedPages::PrintNotesInformation(DrawingSurface& P, const PrintSources& in,
                                         const NewPage& newPage)
{
    P.setScale(-10, kPageTop, 85, kPageHeight);
    P.moveTo(0, 200);
    const double bottom = kPageTop + kPageHeight;
    const double right = P.scaleLeft() + P.scaleWidth();
    auto heading = [&] {
        P.setFontSize(12);
        P.setFontBold(true);
        P.setFontUnderline(true);
    };
    auto textFont = [&] {
        P.setFontSize(10);
        P.setFontBold(false);
        P.setFontUnderline(false);
    };
    // A line wrapped at the right edge, its pieces continuing on a new page
    // where they would pass the bottom.
    auto line = [&](const std::string& text) {
        const double x = P.currentX();
        const auto pieces = wrapText(P, text, right - x, right - P.scaleLeft());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (P.currentY() + P.textHeight() > bottom) {
                if (!newPage())
                    throw PrinterRefused();
                P.moveTo(i == 0 ? x : P.scaleLeft(), 200);
            }
            P.print(pieces[i]);
        }
    };

    if (in.FaultInfoInNotes || in.NotesLoaded || in.NotesPageShown) {
        heading();
        line("Notes Information");
        P.setFontUnderline(false);
        line("");
        heading();
        line("TITLE:");
        line("");
        textFont();
        line(in.notesTitle);
        heading();
        line("");
        line("TEXT:");
        line("");
        textFont();
        for (const auto& text : textLines(in.notesText))
            line(text);
    }
    const auto& markers = in.display.Markers;
    const int count = std::clamp(markers.MarkerCount, 0, 20);
    if (count > 0) {
        heading();
        line("");
        line("Note Markers:");
        line("");
        textFont();
        for (int n = 1; n <= count; ++n) {
            P.setCurrentX(0);
            line(markers.MarkerNoteTexts[static_cast<std::size_t>(n)]);
        }
        line("");
    }
}

} // namespace quelvor::exporting
