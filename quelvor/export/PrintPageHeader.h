#pragma once
// The page header of Quelvor32's printouts: the page number, the shown
// records' file names and the trigger time, station, bay and line names of
// the active record: the reference after every open (whichever slot was
// read), the record a fault computation analysed after one. It writes at the top left
// of the coordinate system its caller has set (x -30 unless the caller gives
// its own text column; the system's left edge where x lies outside it, off
// the printable area; y its top), in 7 points not bold, and neither starts
// nor ends a page; the print position is left at the start of the line
// below the line name.

#include "common/DrawingSurface.h"
#include "quelvor/record/RecordState.h"

#include <cstdint>

namespace quelvor::exporting {

// The record whose trigger time and names head a page: the active one
// (activeSlot), while the page shows it; the secondary's traces hidden
// (mnuDisplayOsc2 clear), the reference, which the page always shows.
int headerRecordSlot(int activeSlot, bool mnuDisplayOsc2);

// mnuDisplayOsc2: the main window's "Display Secondary Oscillographic Data"
// check mark, which the header follows (not whether a secondary is open).
// The trigger time and names are those of headerRecordSlot's record.
void PrintPageHeader(common::DrawingSurface& printer, int16_t PageNo,
                     const record::RecordState& records, int activeSlot, bool mnuDisplayOsc2,
                     double left = -30);

// The records whose figures a page shows, which its header names.
enum class HeaderRecords { Reference, Secondary, Both };

// The same for a page of figures of its own choice of records (the harmonic
// page): Reference and Both as the check mark clear and set; Secondary names
// File 2 alone, with its trigger time and names.
void PrintPageHeader(common::DrawingSurface& printer, int16_t PageNo,
                     const record::RecordState& records, int activeSlot, HeaderRecords shown,
                     double left = -30);

} // namespace quelvor::exporting
