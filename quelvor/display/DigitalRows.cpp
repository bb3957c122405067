#include "quelvor/display/DigitalRows.h"

#include "quelvor/display/ChannelRows.h"
#include "quelvor/display/PixelColumns.h"
#include "quelvor/display/PlotTextFit.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/RecordLength.h"

#include "common/NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quelvor::display {

using common::Color;
using common::DrawingSurface;

namespace {

const Color kOffColor = Color::fromBgr(0xC0C0C0);  // light grey
const Color kMarkColor = Color::fromBgr(0xFF0000); // blue

// The pictures take single-precision coordinates.
double single(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

enum class State : std::uint8_t { Missing, Off, On };

// Room of DigitalBitSamples: [record 0..1][word][bit][sample].
constexpr int kBitSampleBits = 17;

// An interval of a row is a unit; a source tells each unit's ends, each
// record's state over it and what a pixel column of units holds.
struct ColumnFacts
{
    int lastPresent = -1; // last unit of the column the record has; -1: none
    bool lastOn = false;  // its state
    bool anyOn = false;   // some unit up to it is on
};

// The intervals a record's row of a word has: unit s runs from sample s to
// s + 1, so a record ends with the interval into its own last sample. Empty
// when the record has no such word.
std::span<const int16_t> wordIntervals(const record::RecordState& record, int slot, int word)
{
    const record::Matrix<int16_t>& m = record.OscFile[static_cast<std::size_t>(slot)].DigitalWords;
    if (!m.contains(word, 0))
        return {};
    const int units = std::min(m.columns(), record::lastSampleOfSlot(record, slot));
    return {&m.at(word, 0), static_cast<std::size_t>(std::max(units, 0))};
}

// Where a row's name must end. Two pixels before the picture's edge: a
// glyph's ink may reach past its advance.
double nameRight(const DrawingSurface& P)
{
    return P.fromDeviceX(P.deviceWidth() - 2);
}

// P's font at another size while it lasts, then as it was.
class FontAtSize
{
public:
    FontAtSize(DrawingSurface& P, double size) : P_(P), font_(P.font())
    {
        if (size != font_.size)
            P_.setFontSize(size);
    }
    ~FontAtSize()
    {
        if (!(P_.font() == font_))
            P_.setFont(font_);
    }
    FontAtSize(const FontAtSize&) = delete;
    FontAtSize& operator=(const FontAtSize&) = delete;

private:
    DrawingSurface& P_;
    common::FontSpec font_;
};

} // namespace

DigitalScrollSetting digitalScrollRange(int digitalTraceCount, double rowHeight,
                                        double pictureLogicalHeight, int currentValue)
{
    DigitalScrollSetting s;
    const int excess = common::toInteger16(
        (static_cast<double>(digitalTraceCount) + 3) * rowHeight - pictureLogicalHeight);
    if (currentValue > excess) {
        s.setValue = true;
        s.value = excess > 0 ? excess : 0;
    }
    s.maximum = excess;
    s.smallChange = common::toInteger16(10 * rowHeight);
    s.largeChange = s.smallChange;
    return s;
}

// ---------------------------------------------------------------------------
// Rows and where their states come from

struct DigitalRows::Row
{
    std::array<bool, 2> shown{};
    std::array<Color, 2> on{};
    std::array<double, 2> y{};
    bool marks = false;
    double markRadius = 0;
};

// Sixteen units per sample interval: unit 16 s + k is the k-th sixteenth of
// the interval from sample s.
class DigitalRows::BitSamplesSource
{
public:
    BitSamplesSource(const record::RecordState& record, const Row& row, int word, int bit,
                     int firstSample, int lastSample)
        : axis_(record.SampleTimeAxis),
          sub_(single(static_cast<double>(record.SamplePeriod) * 1000.0 / 16.0))
    {
        const std::vector<int16_t>& table = record.DigitalBitSamples;
        int present = 0;
        for (int r = 0; r < 2; ++r) {
            if (!row.shown[static_cast<std::size_t>(r)] ||
                record.NoDigitalData[static_cast<std::size_t>(r)] != 0 || word < 0 ||
                word >= record::kDigitalWords || bit < 0 || bit >= kBitSampleBits)
                continue;
            const std::size_t base = ((static_cast<std::size_t>(r) * record::kDigitalWords +
                                       static_cast<std::size_t>(word)) *
                                          kBitSampleBits +
                                      static_cast<std::size_t>(bit)) *
                                     record::kRelaySamples;
            if (base >= table.size())
                continue;
            // Its own samples only: the sixteenths of sample s lie within it.
            const std::size_t count = std::min<std::size_t>(
                {record::kRelaySamples, table.size() - base,
                 static_cast<std::size_t>(record::lastSampleOfSlot(record, r)) + 1});
            values_[static_cast<std::size_t>(r)] = {table.data() + base, count};
            present = std::max(present, static_cast<int>(count));
        }
        // Samples no shown record has draw nothing; nor do those whose time
        // the axis lacks.
        firstSample_ = std::max(firstSample, 0);
        lastInterval_ = static_cast<int>(std::min<long long>(
            {static_cast<long long>(lastSample) - 1, static_cast<long long>(axis_.size()) - 1,
             static_cast<long long>(present) - 1}));
    }

    bool empty() const { return lastInterval_ < firstSample_; }
    double sub() const { return sub_; }
    int firstSample() const { return firstSample_; }
    int lastInterval() const { return lastInterval_; }

    double x1(int u) const { return at(u >> 4, u & 15); }
    double x2(int u) const { return at(u >> 4, (u & 15) + 1); }

    State state(int r, int u) const
    {
        const std::span<const int16_t>& v = values_[static_cast<std::size_t>(r)];
        const auto s = static_cast<std::size_t>(u >> 4);
        if (s >= v.size())
            return State::Missing;
        return (static_cast<unsigned>(v[s]) >> (15 - (u & 15)) & 1U) != 0 ? State::On : State::Off;
    }

    // Units firstSample, firstSample + step, ... up to lastSample - 1, each
    // with its sixteen units.
    template <typename F>
    void forEachUnit(int firstSample, int step, F f) const
    {
        if (empty())
            return;
        long long s = firstSample;
        if (s < firstSample_)
            s += (firstSample_ - s + step - 1) / step * step;
        for (; s <= lastInterval_; s += step)
            for (int k = 0; k < 16; ++k)
                f(static_cast<int>(16 * s + k));
    }

    ColumnFacts column(int r, int, int u0, int u1) const
    {
        ColumnFacts f;
        const std::span<const int16_t>& v = values_[static_cast<std::size_t>(r)];
        const long long lastPresent =
            std::min<long long>(u1, 16 * static_cast<long long>(v.size()) - 1);
        if (lastPresent < u0)
            return f;
        f.lastPresent = static_cast<int>(lastPresent);
        f.lastOn = state(r, f.lastPresent) == State::On;
        for (int u = u0; u <= f.lastPresent && !f.anyOn; ++u)
            f.anyOn = state(r, u) == State::On;
        return f;
    }

    // The last unit from u0 to u1 that is on; the column's own units only.
    int lastOn(int r, int, int u0, int u1) const
    {
        for (int u = u1; u >= u0; --u)
            if (state(r, u) == State::On)
                return u;
        return -1;
    }

private:
    double at(int sample, int k) const
    {
        return single(static_cast<double>(axis_[static_cast<std::size_t>(sample)]) + k * sub_);
    }

    const record::TimeAxis& axis_;
    double sub_;
    std::array<std::span<const int16_t>, 2> values_{};
    int firstSample_ = 0;
    int lastInterval_ = -1;
};

// One unit per sample interval: unit s is the interval from sample s to s + 1.
class DigitalRows::WordSource
{
public:
    WordSource(const record::RecordState& record, const Row& row, int word, int bit,
               int firstSample, int lastSample)
        : axis_(record.SampleTimeAxis), mask_(static_cast<std::uint16_t>(1U << (bit & 15))),
          bitKnown_(bit >= 0 && bit < 16)
    {
        int present = 0;
        for (int r = 0; r < 2; ++r) {
            if (!row.shown[static_cast<std::size_t>(r)] || !bitKnown_)
                continue;
            const std::span<const int16_t> units = wordIntervals(record, r, word);
            if (units.empty())
                continue;
            values_[static_cast<std::size_t>(r)] = units;
            present = std::max(present, static_cast<int>(units.size()));
        }
        firstSample_ = std::max(firstSample, 0);
        lastInterval_ = static_cast<int>(std::min<long long>(
            {static_cast<long long>(lastSample) - 1, static_cast<long long>(axis_.size()) - 2,
             static_cast<long long>(present) - 1}));
    }

    bool empty() const { return lastInterval_ < firstSample_; }
    int firstUnit() const { return firstSample_; }
    int lastUnit() const { return lastInterval_; }
    std::span<const int16_t> values(int r) const { return values_[static_cast<std::size_t>(r)]; }

    double x1(int u) const { return axis_[static_cast<std::size_t>(u)]; }
    double x2(int u) const { return axis_[static_cast<std::size_t>(u) + 1]; }

    State state(int r, int u) const
    {
        const std::span<const int16_t>& v = values_[static_cast<std::size_t>(r)];
        if (static_cast<std::size_t>(u) >= v.size())
            return State::Missing;
        return (static_cast<std::uint16_t>(v[static_cast<std::size_t>(u)]) & mask_) != 0
                   ? State::On
                   : State::Off;
    }

    template <typename F>
    void forEachUnit(int firstSample, int step, F f) const
    {
        if (empty())
            return;
        long long s = firstSample;
        if (s < firstSample_)
            s += (firstSample_ - s + step - 1) / step * step;
        for (; s <= lastInterval_; s += step)
            f(static_cast<int>(s));
    }

    // The per-column path hands over what the columns hold of each record.
    void setColumns(int r, ColumnsOfWord columns, const DigitalWordSummary* summary)
    {
        columns_[static_cast<std::size_t>(r)] = columns;
        summaries_[static_cast<std::size_t>(r)] = summary;
    }

    ColumnFacts column(int r, int g, int, int) const
    {
        ColumnFacts f;
        const std::vector<ColumnBits>* columns = columns_[static_cast<std::size_t>(r)].columns;
        if (columns == nullptr)
            return f;
        const ColumnBits& c = (*columns)[static_cast<std::size_t>(g)];
        f.lastPresent = c.lastPresent;
        f.lastOn = c.lastPresent >= 0 && (c.lastWord & mask_) != 0;
        f.anyOn = (c.anyBits & mask_) != 0;
        return f;
    }

    // The same, from u0, column g's first unit, to u1, below its last
    // present one: kept with the column, so that drawing the rows again
    // does not search the summary again.
    int lastOn(int r, int g, int u0, int u1) const
    {
        const DigitalWordSummary* summary = summaries_[static_cast<std::size_t>(r)];
        if (summary == nullptr || u1 < u0)
            return -1;
        const ColumnsOfWord& c = columns_[static_cast<std::size_t>(r)];
        int* kept = nullptr;
        if (c.columns != nullptr &&
            (*c.columns)[static_cast<std::size_t>(g)].lastPresent - 1 == u1) {
            if (c.lastOnBefore->empty())
                c.lastOnBefore->assign(16 * c.columns->size(), kNotSought);
            kept = &(*c.lastOnBefore)[16 * static_cast<std::size_t>(g) +
                                      static_cast<std::size_t>(std::countr_zero(mask_))];
            if (*kept != kNotSought)
                return *kept;
        }
        const int found = static_cast<int>(summary->lastWith(
            values(r), mask_, static_cast<std::size_t>(u0), static_cast<std::size_t>(u1)));
        if (kept != nullptr)
            *kept = found;
        return found;
    }

private:
    const record::TimeAxis& axis_;
    std::uint16_t mask_;
    bool bitKnown_;
    std::array<std::span<const int16_t>, 2> values_{};
    std::array<ColumnsOfWord, 2> columns_{};
    std::array<const DigitalWordSummary*, 2> summaries_{};
    int firstSample_ = 0;
    int lastInterval_ = -1;
};

// ---------------------------------------------------------------------------

DigitalRows::DigitalRows(const record::RecordState& record, DisplayState& display,
                         const PlotOptions& options)
    : record_(record), display_(display), options_(options)
{
}

void DigitalRows::forgetStaleSummaries()
{
    if (generationKnown_ && generation_ == record_.SamplesGeneration)
        return;
    axisCache_.invalidate();
    bitSampleGroups_ = {};
    summaries_.clear();
    columns_.clear();
    generation_ = record_.SamplesGeneration;
    generationKnown_ = true;
}

void DigitalRows::drawRows(DrawingSurface& P)
{
    const double top = P.scaleTop();
    const double bottom = P.scaleTop() + P.scaleHeight();
    const double pitch = display_.DigitalRowHeight;
    const SampleRange range = display_.PlotRange;
    const std::vector<DigitalRow> rows = digitalRows(record_);
    const FontAtSize font(P, nameSize(P));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DigitalRow& row = rows[i];
        const std::vector<std::string> lines = nameLines(P, row.name);
        const int pitches = pitchesFor(P, lines.size());
        // A row whose name's last line is in view is drawn too.
        if (display_.PlotTop < bottom && display_.PlotTop + (pitches - 1) * pitch > top) {
            const Shown shown{options_.mnuDisplayOsc1 && row.records[0],
                              options_.mnuDisplayOsc2 && row.records[1]};
            // A row of the secondary's own, or of its trace alone, is named
            // in its colour, as its analog rows are.
            const Color kept = P.foreColor();
            if (row.owner == 1 || (!row.records[0] && row.records[1]))
                P.setForeColor(
                    Color::fromBgr(static_cast<std::uint32_t>(record_.OscFile[1].TraceColor)));
            if (row.bitSamples)
                plotBitSamples(P, row.word, row.bit, display_.PlotTop, range, shown, lines);
            else
                plotWords(P, row.word, row.bit, display_.PlotTop, range, shown, lines);
            P.setForeColor(kept);
        }
        display_.PlotTop += pitches * pitch;
        // After a word's last row: rows further down are not in view.
        const bool wordEnds =
            i + 1 == rows.size() || rows[i + 1].owner != row.owner || rows[i + 1].word != row.word;
        if (wordEnds && display_.PlotTop > bottom)
            break;
    }
}

int DigitalRows::rowPitches(DrawingSurface& P) const
{
    const FontAtSize font(P, nameSize(P));
    int pitches = 0;
    for (const DigitalRow& row : digitalRows(record_, true))
        pitches += pitchesFor(P, nameLines(P, row.name).size());
    return pitches;
}

double DigitalRows::nameSize(DrawingSurface& P) const
{
    const double pitch = display_.DigitalRowHeight;
    return sharedFitSize(P, [&] { return !(pitch > 0) || std::abs(P.textHeight()) <= pitch; });
}

std::vector<std::string> DigitalRows::nameLines(const DrawingSurface& P,
                                                const std::string& name) const
{
    const double room = nameRight(P) - single(display_.NotesColumnX);
    if (!(room > 0) || P.textWidth(name) <= room)
        return {name};
    std::vector<std::string> lines = wrapLabel(P, name, room);
    // A short word wider than the column is not broken between its letters.
    for (std::string& line : lines)
        line = elideToWidth(P, line, room);
    return lines;
}

int DigitalRows::pitchesFor(const DrawingSurface& P, std::size_t lines) const
{
    const double pitch = display_.DigitalRowHeight;
    if (lines <= 1 || !(pitch > 0))
        return 1;
    // A hair's spare: lines that just fill their pitches take no more.
    const double needed = static_cast<double>(lines) * std::abs(P.textHeight()) / pitch;
    return std::max(1, static_cast<int>(std::ceil(needed - 1e-9)));
}

DigitalRows::Row DigitalRows::rowOf(const DrawingSurface& P, double rowTop,
                                    const Shown& shown) const
{
    Row row;
    row.shown = shown;
    for (std::size_t r = 0; r < 2; ++r)
        row.on[r] = Color::fromBgr(static_cast<std::uint32_t>(record_.OscFile[r].TraceColor));
    row.y = {single(rowTop), single(rowTop + 20)};
    row.marks = options_.mnuShowDataPoints;
    row.markRadius = single(P.scaleWidth() / 450);
    return row;
}

std::optional<std::string> DigitalRows::tableName(int word, int bit) const
{
    const record::RecordChannels& table = record::channelsOf(record_, 0);
    if (word < 0 || static_cast<std::size_t>(word) >= table.DigitalTraces.size() || bit < 0 ||
        bit >= kBitSampleBits)
        return std::nullopt;
    return table.DigitalTraces[static_cast<std::size_t>(word)]
        .Bits[static_cast<std::size_t>(bit)]
        .BitName;
}

void DigitalRows::printName(DrawingSurface& P, const std::vector<std::string>& lines,
                            double rowTop) const
{
    // The last line first: a line's background, a pixel taller than its
    // step where the step rounds down, then covers the blank above the next
    // line's letters, not the foot of its own.
    for (std::size_t i = lines.size(); i-- > 0;) {
        P.moveTo(single(display_.NotesColumnX),
                 single(rowTop - 50 + static_cast<double>(i) * P.textHeight()));
        P.print(lines[i]);
    }
}

void DigitalRows::Plot_Digital_Traces(DrawingSurface& P, int word, int bit, double rowTop,
                                      int firstSample, int lastSample, int sampleStep)
{
    const FontAtSize font(P, nameSize(P));
    const std::optional<std::string> name = tableName(word, bit);
    // Without a name table there is nothing to print, and that is no failure.
    plotBitSamples(P, word, bit, rowTop, {firstSample, lastSample, sampleStep},
                   {options_.mnuDisplayOsc1, options_.mnuDisplayOsc2},
                   name ? nameLines(P, *name) : std::vector<std::string>{});
}

void DigitalRows::Plot_Digital_Traces_By_File(DrawingSurface& P, int word, int bit, double rowTop,
                                              int firstSample, int lastSample, int sampleStep)
{
    const FontAtSize font(P, nameSize(P));
    const std::optional<std::string> name = tableName(word, bit);
    plotWords(P, word, bit, rowTop, {firstSample, lastSample, sampleStep},
              {options_.mnuDisplayOsc1, options_.mnuDisplayOsc2},
              name ? nameLines(P, *name) : std::vector<std::string>{});
}

void DigitalRows::plotBitSamples(DrawingSurface& P, int word, int bit, double rowTop,
                                 const SampleRange& range, const Shown& shown,
                                 const std::vector<std::string>& name)
{
    const int firstSample = range.first;
    const int lastSample = range.last;
    forgetStaleSummaries();
    P.setDrawWidth(2);
    const Row row = rowOf(P, rowTop, shown);
    const BitSamplesSource source(record_, row, word, bit, firstSample, lastSample);
    const int step = std::max(1, range.step);
    const bool perColumn = rendering_ == TraceRendering::Auto && step == 1 && !source.empty() &&
                           P.drawMode() == common::DrawMode::CopyPen && P.scaleWidth() > 0;
    const Groups* groups = nullptr;
    if (perColumn) {
        groups = &bitSampleGroups(P, source.firstSample(), source.lastInterval(), source.sub());
        if (!groups->valid)
            groups = nullptr;
    }
    if (groups != nullptr)
        drawPerColumn(P, row, source, groups->starts);
    else
        drawEverySegment(P, row, source, firstSample, step);
    printName(P, name, rowTop);
}

void DigitalRows::plotWords(DrawingSurface& P, int word, int bit, double rowTop,
                            const SampleRange& range, const Shown& shown,
                            const std::vector<std::string>& name)
{
    const int firstSample = range.first;
    const int lastSample = range.last;
    forgetStaleSummaries();
    P.setDrawWidth(2);
    const Row row = rowOf(P, rowTop, shown);
    WordSource source(record_, row, word, bit, firstSample, lastSample);
    const int step = std::max(1, range.step);
    bool perColumn = rendering_ == TraceRendering::Auto && step == 1 && !source.empty() &&
                     P.drawMode() == common::DrawMode::CopyPen && P.scaleWidth() > 0;
    if (perColumn) {
        // Worth it only with more intervals than columns.
        const int first = source.firstUnit();
        const int last = source.lastUnit();
        const double columns =
            pixelColumn(P, source.x1(last)) - pixelColumn(P, source.x1(first)) + 1;
        perColumn = static_cast<double>(last - first + 1) > columns &&
                    axisCache_.isNonDecreasing(record_.SampleTimeAxis, first, last + 1);
    }
    if (perColumn) {
        const SampleSummaryCache::PixelRuns& runs =
            axisCache_.pixelRuns(P, record_.SampleTimeAxis, source.firstUnit(), source.lastUnit());
        for (int r = 0; r < 2; ++r)
            if (!source.values(r).empty())
                source.setColumns(r, columnBits(r, word, runs.starts, runs.id),
                                  &wordSummary(r, word));
        drawPerColumn(P, row, source, runs.starts);
    } else {
        drawEverySegment(P, row, source, firstSample, step);
    }
    printName(P, name, rowTop);
}

// ---------------------------------------------------------------------------
// Drawing

template <typename Source>
void DigitalRows::drawEverySegment(DrawingSurface& P, const Row& row, const Source& source,
                                   int firstSample, int step)
{
    source.forEachUnit(firstSample, step, [&](int u) {
        const double x1 = source.x1(u);
        const double x2 = source.x2(u);
        for (int r = 0; r < 2; ++r) {
            const auto i = static_cast<std::size_t>(r);
            if (!row.shown[i])
                continue;
            const State state = source.state(r, u);
            if (state == State::On) {
                P.line(x1, row.y[i], x2, row.y[i], row.on[i]);
                if (row.marks)
                    P.circle(x1, row.y[i], row.markRadius, kMarkColor);
            } else if (state == State::Off && r == 0) {
                P.line(x1, row.y[i], x2, row.y[i], kOffColor);
            }
        }
    });
}

namespace {

// Draws a row's lines and marks in the order given, joining a line to the one
// before it of the same record where both have one colour and meet in a
// pixel column, so that a run of equal states costs one line. A line held
// back for joining goes out before anything that could overlap it: the
// record's own marks, and the other record's lines and marks when the two
// rows come near each other.
class RowWriter
{
public:
    RowWriter(DrawingSurface& P, const std::array<double, 2>& y, double markRadius, bool apart)
        : P_(P), y_(y), markRadius_(markRadius), apart_(apart)
    {
    }

    void line(int r, double x1, double x2, Color color)
    {
        if (!apart_)
            flush(1 - r);
        Held& h = held_[static_cast<std::size_t>(r)];
        if (h.open && h.color == color && pixelColumn(P_, h.x2) == pixelColumn(P_, x1)) {
            h.x2 = x2;
            return;
        }
        flush(r);
        h = {true, x1, x2, color};
    }

    void mark(int r, double x)
    {
        if (!apart_)
            flush(1 - r);
        flush(r);
        P_.circle(x, y_[static_cast<std::size_t>(r)], markRadius_, kMarkColor);
    }

    void finish()
    {
        flush(0);
        flush(1);
    }

private:
    void flush(int r)
    {
        Held& h = held_[static_cast<std::size_t>(r)];
        if (!h.open)
            return;
        const double y = y_[static_cast<std::size_t>(r)];
        P_.line(h.x1, y, h.x2, y, h.color);
        h.open = false;
    }

    struct Held
    {
        bool open = false;
        double x1 = 0;
        double x2 = 0;
        Color color;
    };
    DrawingSurface& P_;
    const std::array<double, 2>& y_;
    double markRadius_;
    bool apart_;
    std::array<Held, 2> held_{};
};

// True when nothing of one record's row can touch a pixel of the other's:
// lines reach a pixel row either way of theirs, marks their radius and the
// pen beyond it (with a pixel to spare for the rounding of each).
bool rowsApart(const DrawingSurface& P, const std::array<double, 2>& y, bool marks,
               double markRadius)
{
    double reach = 2;
    if (marks)
        reach = std::max(reach, std::ceil(std::abs(P.toDeviceX(markRadius) - P.toDeviceX(0))) + 3);
    const double a = pixelRow(P, y[0]);
    const double b = pixelRow(P, y[1]);
    return std::abs(a - b) > 2 * reach;
}

} // namespace

// Per pixel column g (units u0..u1) each record draws the same as all its
// units' lines and marks in that column:
//   - of its lines only the last one drawn: all start in the column and none
//     ends further right than a later one (by file they end where the next
//     starts; sixteenths are checked), so each lies under the last one,
//     whatever its colour;
//   - of its marks only the last one: they are all the same circle.
// Each goes where the last such primitive went among all the column's
// primitives (by unit, then reference line, reference mark, secondary line,
// secondary mark), so the two records' rows may overlap.
template <typename Source>
void DigitalRows::drawPerColumn(DrawingSurface& P, const Row& row, const Source& source,
                                const std::vector<int>& starts)
{
    struct Item
    {
        int unit;
        int order; // 0 reference line, 1 its mark, 2 secondary line, 3 its mark
        double x1;
        double x2;
        Color color;
    };
    const bool apart =
        !row.shown[0] || !row.shown[1] || rowsApart(P, row.y, row.marks, row.markRadius);
    RowWriter out(P, row.y, row.markRadius, apart);
    auto later = [](const Item& a, const Item& b) {
        return a.unit != b.unit ? a.unit > b.unit : a.order > b.order;
    };
    std::array<Item, 4> items{};
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
        const int u0 = starts[g];
        const int u1 = starts[g + 1] - 1;
        const double x = source.x1(u0);
        std::size_t n = 0;
        if (row.shown[0]) {
            const ColumnFacts f = source.column(0, static_cast<int>(g), u0, u1);
            if (f.lastPresent >= 0) {
                const int d = f.lastPresent;
                items[n++] = {d, 0, x, source.x2(d), f.lastOn ? row.on[0] : kOffColor};
                int m = -1; // the last unit that is on
                if (row.marks && f.anyOn)
                    m = f.lastOn ? d : source.lastOn(0, static_cast<int>(g), u0, d - 1);
                if (m >= 0)
                    items[n++] = {m, 1, source.x1(m), 0, kMarkColor};
            }
        }
        if (row.shown[1]) {
            const ColumnFacts f = source.column(1, static_cast<int>(g), u0, u1);
            int d = -1; // the last unit that is on
            if (f.anyOn)
                d = f.lastOn ? f.lastPresent
                             : source.lastOn(1, static_cast<int>(g), u0, f.lastPresent - 1);
            if (d >= 0) {
                items[n++] = {d, 2, x, source.x2(d), row.on[1]};
                if (row.marks)
                    items[n++] = {d, 3, source.x1(d), 0, kMarkColor};
            }
        }
        // Into drawing order; four at most.
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = i; j > 0 && later(items[j - 1], items[j]); --j)
                std::swap(items[j - 1], items[j]);
        for (std::size_t i = 0; i < n; ++i) {
            const Item& it = items[i];
            const int r = it.order / 2;
            if (it.order % 2 == 0)
                out.line(r, it.x1, it.x2, it.color);
            else
                out.mark(r, it.x1);
        }
    }
    out.finish();
}

// ---------------------------------------------------------------------------
// Summaries

// The sixteenths of samples first..last split into pixel columns. Valid when
// no line ends in a column before its start and, within a column, no line
// ends further right than a later one: then each line of a column lies under
// every later line of that column.
const DigitalRows::Groups& DigitalRows::bitSampleGroups(const DrawingSurface& P, int first,
                                                        int last, double sub)
{
    const BitSampleKey key{first, last, sub, P.scaleLeft(), P.scaleWidth(), P.deviceWidth()};
    if (bitSampleGroups_.id != 0 && bitSampleKey_ == key)
        return bitSampleGroups_;
    Groups g;
    g.id = nextGroupsId_++;
    const int firstUnit = 16 * first;
    const int lastUnit = 16 * last + 15;
    const record::TimeAxis& axis = record_.SampleTimeAxis;
    auto x = [&](int s, int k) {
        return single(static_cast<double>(axis[static_cast<std::size_t>(s)]) + k * sub);
    };
    bool valid = sub > 0 && std::isfinite(sub);
    double column = NAN;
    double end = NAN; // of the line before in the column
    for (int s = first; s <= last && valid; ++s) {
        for (int k = 0; k < 16 && valid; ++k) {
            const double c1 = pixelColumn(P, x(s, k));
            const double c2 = pixelColumn(P, x(s, k + 1));
            if (!(c1 == column)) {
                g.starts.push_back(16 * s + k);
                column = c1;
                end = c1;
            }
            // Not numbers fail every comparison.
            valid = c2 >= end;
            end = c2;
        }
    }
    g.starts.push_back(lastUnit + 1);
    // Worth it only with more units than columns.
    g.valid = valid && static_cast<std::size_t>(lastUnit - firstUnit + 1) > g.starts.size() - 1;
    if (!g.valid)
        g.starts.clear();
    bitSampleKey_ = key;
    bitSampleGroups_ = std::move(g);
    return bitSampleGroups_;
}

const DigitalWordSummary& DigitalRows::wordSummary(int recordIndex, int word)
{
    const std::span<const int16_t> units = wordIntervals(record_, recordIndex, word);
    const int16_t* data = units.data();
    const std::size_t size = units.size();
    Summary& s = summaries_[{recordIndex, word}];
    if (s.data != data || s.size != size || s.summary.size() != size) {
        s.summary = DigitalWordSummary(std::span<const int16_t>(data, size));
        s.data = data;
        s.size = size;
    }
    return s.summary;
}

DigitalRows::ColumnsOfWord DigitalRows::columnBits(int recordIndex, int word,
                                                   const std::vector<int>& starts,
                                                   unsigned startsId)
{
    const std::span<const int16_t> words = wordIntervals(record_, recordIndex, word);
    Columns& kept = columns_[{recordIndex, word}];
    if (kept.startsId == startsId && kept.data == words.data() && kept.size == words.size())
        return {&kept.columns, &kept.lastOnBefore};
    const DigitalWordSummary& summary = wordSummary(recordIndex, word);
    kept.columns.assign(starts.size() - 1, ColumnBits{});
    kept.lastOnBefore.clear();
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
        const auto u0 = static_cast<std::size_t>(starts[g]);
        const std::size_t u1 =
            std::min(static_cast<std::size_t>(starts[g + 1] - 1), words.size() - 1);
        if (u1 < u0)
            continue;
        kept.columns[g] = {static_cast<int>(u1), static_cast<std::uint16_t>(words[u1]),
                           summary.bitsSetIn(words, u0, u1)};
    }
    kept.startsId = startsId;
    kept.data = words.data();
    kept.size = words.size();
    return {&kept.columns, &kept.lastOnBefore};
}

} // namespace quelvor::display
