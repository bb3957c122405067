#pragma once
// The page printers of the print window: the analog-trace page, the
// digital-trace pages, the notes page, the time axis under the traces, and
// the print run that calls them in their order with a new page between the
// parts. They draw on any drawing surface (the printer, or a recording one in
// tests) in coordinate systems of their own; the font name is the caller's.
//
// Inputs are read at the moment of printing through PrintSources and never
// changed. Large records print in time proportional to the page: traces
// and digital rows are drawn per printer dot from summaries that are built
// on first use and kept while the record's SamplesGeneration stays, and the
// time axes are thinned to what the paper shows apart.

#include "common/DrawingSurface.h"
#include "quelvor/display/AnalogSetupChoices.h"
#include "quelvor/display/ChannelRows.h"
#include "quelvor/display/DigitalWordSummary.h"
#include "quelvor/display/DisplayState.h"
#include "quelvor/display/PlotOptions.h"
#include "quelvor/display/SampleSummaryCache.h"
#include "quelvor/record/RecordState.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quelvor::exporting {

// What the pages print, held by the program's session and its windows; the
// references must stay valid while the pages print.
struct PrintSources
{
    PrintSources(const record::RecordState& r, const display::DisplayState& d,
                 const display::AnalogSetupChoices& s, const display::PlotOptions& o)
        : records(r), display(d), setup(s), options(o)
    {
    }

    const record::RecordState& records;
    const display::DisplayState& display;
    const display::AnalogSetupChoices& setup;
    const display::PlotOptions& options;
    bool SecondaryFileOpen = false;
    // The active record (the session's), whose trigger time and names head
    // the pages while they show it (headerRecordSlot).
    int ActiveFileIndex = 0;
    // The notes window's title and text (lines joined by CR LF or LF) and the
    // flags that say whether the notes part prints.
    std::string notesTitle;
    std::string notesText;
    bool FaultInfoInNotes = false;
    bool NotesLoaded = false;
    bool NotesPageShown = false;
};

// The parts the print window has ticked.
struct PrintParts
{
    bool analog = true;
    bool digital = true;
    bool notes = true;
};

// A new page the printer refused: the print run stops there.
struct PrinterRefused : std::runtime_error
{
    PrinterRefused() : std::runtime_error("The printer refused a new page.") {}
};

class PrintedPages
{
public:
    // Ends the page and starts the next; false when the printer refuses.
    using NewPage = std::function<bool()>;

    // The print run: analog page, digital pages, notes page, each part that
    // follows another on a new page. Color is the window's "Color" box.
    // Throws PrinterRefused when a new page fails; the caller ends or
    // abandons the document.
    void PrintAll(common::DrawingSurface& P, const PrintSources& in, const PrintParts& parts,
                  bool Color, const NewPage& newPage);

    void PrintAnalogTraces(common::DrawingSurface& P, const PrintSources& in, bool Color);
    void PrintDigitalTraces(common::DrawingSurface& P, const PrintSources& in, bool Color,
                            const NewPage& newPage);
    // Continues on new pages where the lines pass the page's bottom and
    // wraps lines at its right edge.
    void PrintNotesInformation(common::DrawingSurface& P, const PrintSources& in,
                               const NewPage& newPage);

    // The millisecond axis and the cycle axis at y = PrintRowY over
    // PlotRange; PrintCycleTicks draws cycle lines from TopY (0: none) and
    // moves PrintRowY down by 600. Where nothing is crowded every tick, mark
    // and number is drawn. Crowded axes are thinned:
    // - a tick per sample only while samples lie 0.5 points (and 1.5 dots)
    //   apart;
    // - cycle marks, and the long ticks of the labelled milliseconds, every
    //   1, 2, 5, 10, 20 ... cycles (tens of milliseconds), counted from 0:
    //   the smallest step that keeps them 3 points (and 4 dots) apart;
    //   half-cycle ticks only while every cycle is marked and they too are;
    // - numbers, and the cycle lines from TopY, on every n-th of those, n of
    //   the same series and a multiple of the mark step: the smallest at
    //   which each number ends a blank's width before the next; a number
    //   that would still come closer than that to the one before is left out.
    void PrintPlotGrid(common::DrawingSurface& P, const PrintSources& in);
    void PrintCycleTicks(common::DrawingSurface& P, const PrintSources& in, float TopY);

    // Form-level values the page printers share.
    double PrintRowY = 0;
    double PrintTextX = 0;
    int16_t BitRowPrinted = 0;
    // The "Color" box as the last analog or digital page found it.
    int16_t PrintInColor = 0;

private:
    void PrintAmplitudeScale(common::DrawingSurface& P, double tFirst, double tLast, double K,
                             double top, double BH);
    // Each record's trace of the channel with its own gain, of the records
    // `drawn` names.
    void PrintAnalogTrace(common::DrawingSurface& P, const PrintSources& in, int channel,
                          const std::array<double, 2>& K, const std::array<bool, 2>& drawn,
                          double top, double BH);
    void drawAnalogRecord(common::DrawingSurface& P, const PrintSources& in, int record,
                          int channel, double K, double Z);
    // A row of the screen's digital rows (none: nothing printed) of a
    // group of `table`.
    void PrintDigitalTrace(common::DrawingSurface& P, const PrintSources& in,
                           const display::DigitalRow* row, const record::RecordChannels& table,
                           double Y);
    // Bit `bit` of word `word`, of the records `drawn`, named `name`.
    void PrintDigitalSectionTrace(common::DrawingSurface& P, const PrintSources& in, int word,
                                  int bit, double Y, const std::array<bool, 2>& drawn,
                                  const std::string& name);
    // The window's samples grouped per printer dot: the first sample of each
    // group, then one past the last. Empty when every sample is drawn alone.
    // Valid until the next call.
    using Runs = display::SampleSummaryCache::PixelRuns;
    const Runs& denseRuns(const common::DrawingSurface& P, const PrintSources& in);
    void forgetStaleSummaries(const record::RecordState& records);
    // Whether the times of samples first..last never fall.
    bool timesRise(const PrintSources& in, int first, int last);
    const display::DigitalWordSummary& wordSummary(const record::RecordState& records, int record,
                                                   int word);

    // What each printer dot holds of a record's word (-1: no samples), for
    // the rows of one group.
    const std::vector<int32_t>& columnWords(const record::RecordState& records, int record,
                                            int word, const Runs& dots, int last);

    // The digital page's size for bit names, which fits their rows.
    double bitNameSize_ = 0;
    display::SampleSummaryCache cache_;
    bool generationKnown_ = false;
    unsigned generation_ = 0;
    std::map<std::pair<int, int>, display::DigitalWordSummary> words_;
    struct ColumnWords
    {
        int word = -1;
        int last = -1;
        unsigned runsId = 0;
        std::vector<int32_t> bits;
    };
    std::array<ColumnWords, 2> columnWords_;
};

} // namespace quelvor::exporting
