#pragma once
// The editing rules of the main window in plain functions: unit and input
// names, the selected-input caption, connecting and negating gate inputs,
// clearing a unit, timer entry, the relay output map and the file label and
// caption texts. Each works on the program's LogicState; the window only
// shows the result.

#include "tembrak/logic/LogicState.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace tembrak::editor {

using tembrak::logic::LogicState;

// "T1".."T6", "R1", "S1", "R2", "S2" for units 1-10.
std::string unitName(int unit);
// "T1".."T6", "LR1", "LS1", "LR2", "LS2".
std::string unitLabelCaption(int unit);
// "Timer &1".."Timer &6", "Latch 1 &Reset", "Latch 1 &Set", "Latch 2 R&eset", "Latch 2 Se&t".
std::string unitMenuCaption(int unit);
// "Timer:", "Latch Reset:" or "Latch Set:".
std::string unitKindCaption(int unit);

bool isVersion230(float version);
// Gate name of screen row 1-4 ("A3", "A1", "A2", "A4" from 2.30; "A1".."A4" below).
std::string gateName(int row, float version);
// Two-digit name of input 1-16 ("31" for input 1 from 2.30).
std::string inputName(int input, float version);
// Rows 1 and 4 are not on view from 2.30 on.
bool inputOnView(int input, float version);
// The input named "11": 1 below 2.30, 5 from 2.30.
int firstInputOfUnit(float version);

// "Connect Signal to:  G<group> - <unit>:<input name>".
std::string selectedInputCaption(int group, int unit, int input, float version);

// Show_Input_Signal_Text: the text of an input box.
std::string inputSignalText(const LogicState& state, int32_t code, bool negated, bool showNumbers);
// What input i (1-16) of the unit on view shows: its text and NOT mark.
struct InputShown
{
    std::string text;
    bool inverted = false;
};
InputShown inputShown(const LogicState& state, int input, bool showNumbers);

// Connect_Signal_To_Input: stores code in the selected input of the unit on
// view, filling an empty unit with FALSE and an all-FALSE gate with TRUE
// first; sets LogicChanged.
void Connect_Signal_To_Input(LogicState& state, int16_t code);
// txtPlo_DblClick after the input is selected: TRUE and FALSE swap, a signal
// becomes its negation and back; sets LogicChanged.
void negateInput(LogicState& state, int input);
// mnuClearDisplayedUnit_Click after OK: inputs NO CONNECT, times 0 (timers),
// the slot's eight words 0; sets LogicChanged.
void clearDisplayedUnit(LogicState& state);

// Timer entry.
inline constexpr int32_t kTimerLimit = 600000;
struct TimerEntry
{
    enum class Kind { Empty, Valid, OutOfRange } kind = Kind::Empty;
    int32_t value = 0;
    std::string text; // plain decimal form of value
};
// Reads a box's text as a time; any number of digits without overflow. A
// text that is not all digits (only a paste can give one) is out of range.
TimerEntry readTimerText(const std::string& text);
// "Min:1 Sec:1 mSec:500".
std::string timerReadout(int32_t milliseconds);
// "An integer in the range 0 to 600000 must be entered."
std::string timerRangeMessage();
inline constexpr const char* kTimerKeyMessage =
    "An integer number must be entered.  Only number keys 0 to 9 are allowed.";
// What a key does in a timer box.
enum class TimerKey { Pass, Swallow, Refuse };
TimerKey timerKey(int keyAscii);

// Relay output map.
struct RelayBoxPlace
{
    int relay = 0;
    int left = 0, top = 0, width = 600, height = 240;
};
struct RelayMapLayout
{
    std::vector<RelayBoxPlace> boxes;
    int frameHeight = 0;
    int frameWidth = 0;
};
// SetupRelayOutputMapWindow's boxes and frame size for a relay range.
RelayMapLayout layoutRelayMap(int firstRelay, int lastRelay);
// The relays whose boxes the unit display sets (1-18 for the KRV720, the
// range for the KRV710) and whether each is ticked in the unit's slot.
struct RelayBoxState
{
    int relay = 0;
    bool ticked = false;
};
std::vector<RelayBoxState> relayBoxStates(const LogicState& state);
// cbxOutputMap_Click: sets or clears the relay's bit in the slot of the unit
// on view; LogicChanged is set. A relay without a bit changes nothing else.
void setRelayOutput(LogicState& state, int relay, bool ticked);

// Category window slots: left and top (twips on the screen) of slot 0 to
// categoryCount, for a design button width w.
struct CategorySlot
{
    int left = 0, top = 0;
};
std::vector<CategorySlot> categorySlots(const LogicState& state, double screenWidth,
                                        double screenHeight, int buttonWidth = 3920);

// The main window's caption.
std::string mainWindowCaption(const LogicState& state);
// Set_File_Label's text, lines separated by CR LF, date and time of now.
std::string fileLabelText(const LogicState& state, const std::tm& now);
// Get_Path_Of_File: the path up to and including its last "\" or "/"; "" when
// it has none.
std::string Get_Path_Of_File(const std::string& path);
// The name with extension of a path.
std::string fileNameOf(const std::string& path);

} // namespace tembrak::editor
