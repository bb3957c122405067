#pragma once
// What a KRV720 record says of its own fault: the target lamps of its target
// bits, the fault type's text, the fault distance with its unit, and the
// printed relay target page.

#include "common/DrawingSurface.h"
#include "quelvor/record/OscFileRecord.h"

#include <array>
#include <cstdint>
#include <string>

namespace quelvor::analysis {

// Bit n (0 to 31) of the two's-complement value: 0 or 1. Bit 31 is the sign.
int16_t BitValueLong(int16_t n, int32_t value);
bool IsBitSet(int16_t n, int32_t value);

// The relay's fault type code as text: "NONE", "AG" ... "Manual Open";
// "UNKNOWN" outside 0 to 16.
std::string FaultTypeText(int32_t code);

// "12.5  KM" or "12.5  Miles": the distance's shortest form, two blanks, the
// unit of the record's line length.
std::string faultDistanceText(const record::OscFileRecord& record);

struct TargetLamp
{
    const char* caption;  // in the window
    const char* pageName; // on the printed page, 7 characters
    int16_t bit;          // of TargetBits
};

// Top to bottom: lamp k shows bit 20 - 2k.
const std::array<TargetLamp, 11>& targetLamps();

// The relay target page of record on the current page (its scale set here):
// the notes page's title, the record's names, fault type and distance, and
// ON or OFF for each lamp at print column 13. Lines without a position of
// their own start at the scale's left edge.
void drawRelayTargetPage(common::DrawingSurface& page, const std::string& notesTitle,
                         const record::OscFileRecord& record);

} // namespace quelvor::analysis
