#pragma once
// Small generic routines shared by the three programs: window centring, one
// bit of a 16-bit word (the relays' digital channels travel as 16-bit words),
// and a single-precision value's 32-bit pattern for binary files.

#include "common/PlacementWindow.h"

#include <cstdint>

namespace common {

// Centred across, a quarter of the free height from the top; 0 in a
// direction where the window is larger than the screen. Size unchanged.
void Center_Form(PlacementWindow& window);

// A window's place as restored, brought back onto the screen only where it
// lies wholly off it: to 0 in that direction. A window that overlaps an edge
// stays where it is, but never with its top above the screen's. Size
// unchanged.
void pullBackOntoScreen(PlacementWindow& window);

// Bit 0 is the least significant, bit 15 the sign bit. Bits outside 0..15 are
// never set and test false.
bool Bit_Is_Set_In_Integer(int bit, int16_t word);
void Set_Bit_In_Integer(int bit, int16_t& word);

// The IEEE 754 single-precision pattern; zero of either sign gives 0.
int32_t Single_To_Long_Bits(float value);

} // namespace common
