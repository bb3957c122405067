#pragma once
// The signal table and its two lookups. For the KRV720 the table is built
// from fixed data in one of two forms, below version 2.30 and from 2.30 on;
// the KRV710 readers fill the same table from their files.

#include "tembrak/logic/LogicState.h"

#include <cstdint>
#include <string>

namespace tembrak::logic {

// `Init_Logic_Signal_Labels`: the KRV720 table for state.PlcVersion: 256
// codes, positions 0 to 140 (104 "FALSE" with code 255, 105 the end entry,
// the rest blank), FALSE code 255. Replaces whatever table was there.
void Init_Logic_Signal_Labels(LogicState& state);

// `Get_Inverse_Signal_Code`: SignalCount - code (wrapping in 32 bits).
int32_t Get_Inverse_Signal_Code(const LogicState& state, int32_t code);

// True when the code stands for NOT of another signal: at least half the
// signal count and not the FALSE code.
bool isNegatedSignalCode(const LogicState& state, int32_t code);

// `Get_Signal_Label`: the label of the signal the code stands for, negated or
// not, without a mark of negation; the first entry of positions 0 to
// SignalInfoCount with that code gives it; "" when none has it.
std::string Get_Signal_Label(const LogicState& state, int16_t code);

} // namespace tembrak::logic
