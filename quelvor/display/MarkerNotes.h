#pragma once
// The numbered marker notes of the Marker task: a tick and number at a point
// of the analog picture and a note line in the text column right of the
// traces. Entries 1 to MarkerCount count; entry 0 and those above
// MarkerCount are not used (a removal leaves old contents behind).
//
// Note n sits on line HeadingLine + n of the column. Every analog pass writes
// HeadingLine (the header above it is one line shorter without the phase
// sequence), so a note placed between passes lands where the next pass
// prints it.

#include <array>
#include <string>

namespace quelvor::display {

struct MarkerNotes
{
    static constexpr int kMaxNotes = 10;

    int MarkerCount = 0;
    std::array<double, 21> MarkerXs{}; // x of note n's tick (time axis, ms)
    std::array<double, 21> MarkerYs{}; // y of note n's tick (analog picture units)
    std::array<std::string, 21> MarkerNoteTexts{};
    // Line of the column where "   Marker Notes" stands, or would stand with
    // no notes; 0 until the first analog pass.
    int HeadingLine = 0;
};

} // namespace quelvor::display
