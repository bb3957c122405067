#pragma once
// The input and output names window (formIONames): which of the relay's name
// tables an instance edits, its rows and height, and the store of edited names
// into state.Settings.InputNames (positions 1..12) or OutputNames (1..18), the
// tables the KRV720 trace names of firmware 2.30 and later are taken from.

#include "quelvor/record/RecordState.h"

#include <string>
#include <string_view>
#include <vector>

namespace quelvor::display {

inline constexpr int kIoNameRows = 18;

struct IoNamesKind
{
    std::string caption;  // the window's caption
    std::string kindWord; // rows read kindWord, a blank and the row number
    int count = 0;        // rows shown, 1..count
};

// Tag "INPUT": "Input Names", "Input", 12; any other tag: the outputs, 18.
IoNamesKind ioNamesKind(std::string_view tag);

// Twips: the window's height for count rows, the top plus the height of the
// last row's label plus 400 (4735 for 12 rows, 6535 for 18).
int ioNamesWindowHeight(int count);

// Positions 1..count of the tag's table, in order.
std::vector<std::string> storedIoNames(const record::RecordState& record, std::string_view tag);

// "DONE": names[i - 1] into position i of the tag's table, exactly as typed,
// for i = 1..count (missing entries leave their positions); then the bits of
// the open record named after inputs and outputs take the new names. Nothing
// else of the channel table changes: no display choice, no rate, no word
// count.
void storeIoNames(record::RecordState& record, std::string_view tag,
                  const std::vector<std::string>& names);

} // namespace quelvor::display
