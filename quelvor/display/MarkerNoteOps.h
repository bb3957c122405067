#pragma once
// The Marker task's notes on the analog picture: placing one (a tick and its
// number at the pointer, a numbered note line in the text column), removing
// the last, deleting all. Placing draws onto the picture as it stands; the
// other two only change the notes, and the caller redraws.
//
// Units: x on the time axis of the plot pictures (ms of SampleTimeAxis), y in
// the analog picture's units (growing downwards).

#include "quelvor/display/DisplayState.h"
#include "quelvor/display/MarkerNotes.h"
#include "quelvor/record/RecordState.h"

#include "common/DialogService.h"
#include "common/DrawingSurface.h"

#include <string>
#include <string_view>

namespace quelvor::display {

inline constexpr std::string_view kMarkerHeading = "   Marker Notes";

// Line of the text column where the heading stands: the one the last analog
// pass gave (MarkerNotes::HeadingLine), or before any pass 14 with a
// secondary record open and 9 without.
int markerHeadingLine(const MarkerNotes& markers, bool secondaryFileOpen);

// Note line n: n in sign-position form, ". ", text1, ", ", text2
// (" 1. , " with both texts empty).
std::string markerNoteLine(int n, std::string_view text1, std::string_view text2);

// The tick of note n from (x, y - 20) to (x, y + 20) in the fore colour and
// pen width in force, and n printed as the runtime prints a number (" 1 ")
// left of the tick's lower end, 2 % of the visible time span (span, ms) away.
void drawMarkerTick(common::DrawingSurface& P, double x, double y, int n, double span);

// A press of the Marker task at (x, y) of the analog picture P: with no notes
// yet the heading is printed first; then the tick, its number and the note
// line (texts of the cursor boxes Text1 and Text2) are drawn on P in its fore
// colour with pen width 2, the note is stored as number MarkerCount + 1 and
// the pen width goes back to 1. P is not cleared or redrawn.
// An eleventh note is refused: "Only 10 Notes are allowed." (OK, no icon,
// the program's title) and nothing is drawn or stored. Returns whether the
// note was placed.
// Reads NotesColumnX, NotesLineHeight and the visible window that the last
// pass left; throws common::RuntimeException (error 9), with nothing drawn
// or stored, when that window lies outside SampleTimeAxis.
bool placeMarkerNote(common::DrawingSurface& P, const record::RecordState& record,
                     DisplayState& display, bool secondaryFileOpen, double x, double y,
                     std::string_view text1, std::string_view text2,
                     common::DialogService& dialogs);

// The Space key: drops the last note and sets PlotRedrawPending. Returns
// false, changing nothing, when there is no note. The caller presses the Plot
// button afterwards, which draws the notes left.
bool removeLastMarkerNote(DisplayState& display);

// Delete Markers: no notes; the next pass draws the analog picture only
// (ActivePlotPicture 0, PlotRedrawPending false). The caller removes both
// selection bars first and presses the Plot button afterwards.
void deleteAllMarkerNotes(DisplayState& display);

} // namespace quelvor::display
