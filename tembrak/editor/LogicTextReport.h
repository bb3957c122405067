#pragma once
// The logic text report: one block of lines per unit (header, the inputs of
// the AND gates the diagram shows, timer settings, relay output mapping),
// the units of the print range, the printed pages and the file name the
// report offers. The same blocks go to the printer and to a text file.

#include "tembrak/logic/LogicState.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace tembrak::editor {

using tembrak::logic::LogicState;

// The range chosen in the print dialog.
struct PrintRange
{
    enum class Kind { CurrentForm, SelectedGroups, AllGroups };
    Kind kind = Kind::CurrentForm;
    std::array<bool, 9> groupTicked{}; // [1..8]: the group boxes
};

struct UnitRef
{
    int group = 1;
    int unit = 1;
    bool operator==(const UnitRef&) const = default;
};

// The units of a range in printing order: the unit on view; or units 1 to 10
// of each ticked group 1 to NumberOfGroups; or of every group.
std::vector<UnitRef> unitsOfRange(const LogicState& state, const PrintRange& range);

// The report text of an input's code: "(NOT) " for a negated code (not the
// FALSE code), then the label, with Show Numbers the hex code and " -> " first.
std::string reportInputText(const LogicState& state, int32_t code, bool showNumbers);
// "Rly2, Rly5" for the relays set in the unit's output-map slot; "None".
std::string reportRelayList(const LogicState& state, int group, int unit);
// The system's short date and time forms: "12/13/2026 3:45:00 PM".
std::string reportDateTime(const std::tm& now);

// `Print_Group_Logic_Text`: the lines of one unit's block, the four closing
// empty lines included.
std::vector<std::string> Print_Group_Logic_Text(const LogicState& state, int group, int unit,
                                                bool showNumbers, const std::string& dateTime);

// The blocks of every unit of the range, in order.
std::vector<std::vector<std::string>> logicReportBlocks(const LogicState& state,
                                                        const PrintRange& range, bool showNumbers,
                                                        const std::string& dateTime);

// The printed pages, each at most linesPerPage lines: two blocks a page, a new
// page after every second block. Where two blocks do not fit, each starts a
// page of its own; a block longer than a page goes on over the next pages,
// and its last page holds at least six lines with text where the page size
// allows. Empty lines at the foot or head of a page are left out, so every
// page holds text.
std::vector<std::vector<std::string>>
reportPages(const std::vector<std::vector<std::string>>& blocks, int linesPerPage);

// The name the save dialog offers: the logic file's root name and ".txt";
// "New_File.txt" for an empty path.
std::string reportFileName(const std::string& logicFilePath);

} // namespace tembrak::editor
