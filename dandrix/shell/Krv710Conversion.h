#pragma once
// Conversion between a slot's KRV710 table and its settings table, the one
// model the checks, the editing window and the reports work on.
//
// The settings table holds four blocks, each from one run of the KRV710
// table: system, group, output map, input map (this order, whatever the
// order of the runs); the slot records where the last three begin. Numeric
// values are the stored integers divided by their ScaleDivisor; choices are
// positions; map parameters carry their map words per group (contact n at bit
// 15 - ((n - 1) mod 16) of word (n - 1) div 16) in inputMatrix/outputMatrix.

#include "dandrix/model/ParameterModel.h"
#include "dandrix/shell/Krv710Tables.h"

#include <string>

namespace dandrix::shell {

// Builds the current slot's settings table from a KRV710 table; entries are
// made anew and the KRV720 index variables point at the spare entry, so
// nothing of the slot's earlier file stays. Sets RelayModelFlag
// 2, GroupCount 6, the 1 A flag, catalog number, model code, slot count, block
// starts, map word counts and ParameterCount. A record of no known type is
// reported in a "KRV710 ERROR!" box through the model's dialogs; its entry
// keeps only the common part and the next record takes the next entry. Help
// texts and comments are the caller's to load afterwards.
void FillDandrixStructure(model::ParameterModel& model, const Krv710Table& table);

// Copies the values the user can change (per-group values, texts and map
// words) from the current slot's settings table back into table, which must
// be the one the slot was built from. Gives an empty text, or why a value
// cannot be saved: a number past 32 bits once scaled, a numeric or choice
// value that is no number, a text with a comma or a line break. On a refusal
// table may hold part of the values: callers pass a copy.
std::string FillKrv710Structure(const model::ParameterModel& model, Krv710Table& table);

// The occurrence counts of every entry up to the slot count back to 0.
void Clear_Parameter_Group_Flags(model::ParameterModel& model);

// The values of `from` carried into the parameters of `to` that have the same
// identifier and type, for a change of settings version: numbers rescaled
// when the divisors differ, choices by their text, texts and map words as
// they are. A value that does not fit keeps the one `to` has.
void carryKrv710ValuesById(const Krv710Table& from, Krv710Table& to);

} // namespace dandrix::shell
