#pragma once
// Emptying the logic record, and the numbering the whole logic relies on:
// units to output-map slots, relay outputs to words and bits.

#include "tembrak/logic/LogicState.h"

#include <cstdint>
#include <string>

namespace tembrak::logic {

// `Clear_Logic_Data`: groups 1 to NumberOfGroups emptied (inputs "NO CONNECT",
// times 0, all 64 output words 0), Magic "plcd", VersionText the version with
// "#0.00" padded with blanks. Groups above NumberOfGroups, HeaderValue, Text1,
// Text2 and LogicChanged stay as they are.
void Clear_Logic_Data(LogicState& state);

// The version as VersionText holds it: "#0.00" left-justified in 6 ("2.30  ").
std::string versionFieldText(float version);

// Output-map slot of unit 1 to 10 (1-6, 7, 7, 8, 8); 0 for another number.
int outputSlotOfUnit(int unit);
// Units 1 to 6 have times; latch units have none.
bool isTimerUnit(int unit);

// Word (1-based) and bit of relay output r in an output-map slot: the KRV720
// uses word 1, bit 2^(18 - r); the KRV710 16 relays per word from
// FirstRelayOutput, the first in bit 15. Bit 0 when the relay has no bit.
int relayOutputWord(const LogicState& state, int relay);
int32_t relayOutputBit(const LogicState& state, int relay);

} // namespace tembrak::logic
