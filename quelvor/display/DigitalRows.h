#pragma once
// The digital picture's rows: the scroll range of VScroll2, the rows pass that
// stacks one row per displayed digital channel, and the two row primitives.
//
// A row shows the reference record at rowTop and the secondary record 20
// units lower, each state over its own interval: on as a line of pen width 2
// in the record's TraceColor (with a blue mark at its start when "Show Data
// Points" is checked), off as a light grey line for the reference and as
// nothing for the secondary. The row's name is printed at
// (NotesColumnX, rowTop - 50).
//
// Names. Every name prints in the picture's font where a line of it is no
// taller than a row's pitch (DigitalRowHeight), else in the largest smaller
// size that is: one size for every row, whichever rows are on show, and never
// smaller for a name's width. A name wider than the text column (to two
// pixels before the picture's edge) goes on lines of its own, broken as the
// analog names are (wrapLabel), and its row takes as many pitches as its lines
// need: the rows below move down.
//
// Records of any length. A record is read only inside its own arrays: a word,
// sample or bit that the record does not have (a secondary record shorter
// than the reference, no record at all, a short DigitalBitSamples table) is
// nothing to draw for that record. The time axis is shared; intervals whose
// ends it lacks are not drawn either. So the primitives never fail on a
// record's contents.
//
// Long rows. A row with more intervals than the pixel columns it covers is
// drawn per column. The lines of the intervals that start in one column all
// end in that column but the last, which reaches on into the next one; so per
// record the column's last line covers the others, and its marks are one
// circle drawn over and over. A column therefore draws, per record, its last
// line and its last mark, in the order these came among all the column's
// primitives; and lines of one colour that meet in a column are joined. On a
// back-end that rounds coordinates to whole pixels (the screen image) that is
// exactly the picture of drawing every interval, given that a level line of
// a wide pen covers what its two parts split at a column cover (the painter
// back-ends' round-capped pens do). Other back-ends (printers) get the same
// rows to within their own rounding. With "Show Data Points" a busy row
// still has a mark in nearly every column, and costs what those circles
// cost. Intervals are drawn one by one where the picture would not be the
// same: a step other than 1, an exclusive-or pen, a picture whose x runs
// right to left, a time axis (or, for sixteenths, a sample period) that
// makes the lines run back.
//
// The by-file primitive asks per-word summaries (DigitalWordSummary) about
// the samples of a column; they are built on first use and kept while the
// record's SamplesGeneration stays the same, as are the split of the visible
// window into columns and what each column holds of each word.

#include "quelvor/display/DigitalWordSummary.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/display/SampleSummaryCache.h"
#include "quelvor/display/TraceRendering.h"
#include "quelvor/record/RecordState.h"

#include "common/DrawingSurface.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quelvor::display {

// What the plot pass sets on VScroll2 after a Standard layout (the window
// applies it, with DigitalScrollUpdating set around the changes).
struct DigitalScrollSetting
{
    // The rows' reach below the picture: may be negative (the window keeps
    // its minimum at 0 and the value at 0 then).
    int maximum = 0;
    int smallChange = 0;
    int largeChange = 0;
    // True: set VScroll2's value and PicturePlot(1)'s logical top to `value`.
    bool setValue = false;
    int value = 0;
    bool operator==(const DigitalScrollSetting&) const = default;
};

// excess = (digitalTraceCount + 3) x rowHeight - pictureLogicalHeight,
// rounded to a 16-bit integer, halves to even; when currentValue > excess the
// value goes to excess (if positive) or 0. Changes of 10 x rowHeight.
// Throws common::RuntimeException (overflow, 6) when a number does not fit
// 16 bits.
DigitalScrollSetting digitalScrollRange(int digitalTraceCount, double rowHeight,
                                        double pictureLogicalHeight, int currentValue);

class DigitalRows
{
public:
    // Keeps references to all three; they must outlive it. The record, the
    // options and the display state are read at every call.
    DigitalRows(const record::RecordState& record, DisplayState& display,
                const PlotOptions& options);

    void setRendering(TraceRendering rendering) { rendering_ = rendering; }
    TraceRendering rendering() const { return rendering_; }

    // The rows pass of a digital pass, on P = PicturePlot(1) with PlotTop at
    // the first row and PlotRange set: the rows of both records
    // (digitalRows: the reference's words 0 to DigitalWordCount whose
    // AnyBitDisplayed is not 0, their bits 0 to 15 with Displayed 1, then
    // the secondary's channels of other names), a row drawn where PlotTop,
    // or the top of a further pitch its name takes, lies strictly inside P's
    // logical band under its own record's name, PlotTop advanced by
    // DigitalRowHeight for every pitch of a row; it stops after the word that
    // takes PlotTop below the band. A row is drawn as Plot_Digital_Traces
    // draws while its record's NoDigitalDataFound is not 0, else as
    // Plot_Digital_Traces_By_File draws.
    void drawRows(common::DrawingSurface& P);

    // The pitches the rows of DigitalTraceCount take on P (every Displayed
    // bit, whatever its word's flag): one a row, more for a name on several
    // lines. The rows' reach for the scroll range. P's font is then as it
    // was.
    int rowPitches(common::DrawingSurface& P) const;

    // One row from DigitalBitSamples(r, word, bit, s): sixteen states per
    // interval, bit 15 first; a record whose NoDigitalData is set is left
    // out. Named as the reference's table names the bit (on as many lines as
    // the name needs; the rows below are the caller's). Pen width 2
    // afterwards.
    void Plot_Digital_Traces(common::DrawingSurface& P, int word, int bit, double rowTop,
                             int firstSample, int lastSample, int sampleStep);
    // One row from OscFile(r).DigitalWords(word, s): one state per interval.
    // Pen width 2 afterwards.
    void Plot_Digital_Traces_By_File(common::DrawingSurface& P, int word, int bit, double rowTop,
                                     int firstSample, int lastSample, int sampleStep);

private:
    struct Row;
    class BitSamplesSource;
    class WordSource;
    // Units split into pixel columns: the first unit of each, then one past
    // the last.
    struct Groups
    {
        bool valid = false; // per-column drawing gives the same picture
        std::vector<int> starts;
        unsigned id = 0;
    };
    // What a column holds of one record's word: the last sample the record
    // has in it (-1: none), that sample's word, and the bits set in any of
    // the column's samples up to it.
    struct ColumnBits
    {
        int lastPresent = -1;
        std::uint16_t lastWord = 0;
        std::uint16_t anyBits = 0;
    };
    // Per column and bit ([16 g + b]), once sought: the last sample before
    // the column's last present one, from its first, with the bit on (-1:
    // none; kNotSought). Apart from ColumnBits, which every row reads.
    static constexpr int kNotSought = -2;
    struct ColumnsOfWord
    {
        std::vector<ColumnBits>* columns;
        std::vector<int>* lastOnBefore;
    };

    // Whose traces a row draws: reference, secondary.
    using Shown = std::array<bool, 2>;

    void forgetStaleSummaries();
    Row rowOf(const common::DrawingSurface& P, double rowTop, const Shown& shown) const;
    // One row of the records `shown`, named by the lines `name` (none: no
    // name printed).
    void plotBitSamples(common::DrawingSurface& P, int word, int bit, double rowTop,
                        const SampleRange& range, const Shown& shown,
                        const std::vector<std::string>& name);
    void plotWords(common::DrawingSurface& P, int word, int bit, double rowTop,
                   const SampleRange& range, const Shown& shown,
                   const std::vector<std::string>& name);
    // The names' size on P, the lines of a name at P's font, and the
    // pitches a name of that many lines takes.
    double nameSize(common::DrawingSurface& P) const;
    std::vector<std::string> nameLines(const common::DrawingSurface& P,
                                       const std::string& name) const;
    int pitchesFor(const common::DrawingSurface& P, std::size_t lines) const;
    // The reference's name of the bit; none without a name table.
    std::optional<std::string> tableName(int word, int bit) const;
    template <typename Source>
    void drawEverySegment(common::DrawingSurface& P, const Row& row, const Source& source,
                          int firstSample, int step);
    template <typename Source>
    void drawPerColumn(common::DrawingSurface& P, const Row& row, const Source& source,
                       const std::vector<int>& starts);
    void printName(common::DrawingSurface& P, const std::vector<std::string>& lines,
                   double rowTop) const;

    const Groups& bitSampleGroups(const common::DrawingSurface& P, int first, int last, double sub);
    const DigitalWordSummary& wordSummary(int recordIndex, int word);
    ColumnsOfWord columnBits(int recordIndex, int word, const std::vector<int>& starts,
                             unsigned startsId);

    const record::RecordState& record_;
    DisplayState& display_;
    const PlotOptions& options_;
    TraceRendering rendering_ = TraceRendering::Auto;

    // All below belongs to one SamplesGeneration.
    unsigned generation_ = 0;
    bool generationKnown_ = false;
    SampleSummaryCache axisCache_;
    unsigned nextGroupsId_ = 1;
    // The sixteen-state split of the last window.
    struct BitSampleKey
    {
        int first = 0;
        int last = 0;
        double sub = 0;
        double left = 0;
        double width = 0;
        int deviceWidth = 0;
        bool operator==(const BitSampleKey&) const = default;
    };
    BitSampleKey bitSampleKey_;
    Groups bitSampleGroups_;
    struct Summary
    {
        const int16_t* data = nullptr;
        std::size_t size = 0;
        DigitalWordSummary summary;
    };
    std::map<std::pair<int, int>, Summary> summaries_;
    struct Columns
    {
        unsigned startsId = 0;
        const int16_t* data = nullptr;
        std::size_t size = 0;
        std::vector<ColumnBits> columns;
        std::vector<int> lastOnBefore; // made on first use
    };
    std::map<std::pair<int, int>, Columns> columns_;
};

} // namespace quelvor::display
