/*
 * Reads and edits the logic of the unit on view, and produces the captions, timer checks and
 * layouts shown around it. The editing functions find their data through CurrentGroup and
 * CurrentUnit, and connecting a signal also uses CurrentInput, so these must be set first. Inputs
 * are numbered from 1 to 16, four to a gate; code 0 is an empty input, 1 is TRUE, and
 * FalseSignalCode shuts a gate. Functions that change the logic set LogicChanged to -1.
 */
#include "tembrak/editor/LogicEditing.h"

#include "common/NumberFormat.h"
#include "common/PathSplit.h"
#include "tembrak/logic/LogicRecord.h"
#include "tembrak/logic/SignalLabels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tembrak::editor {

using namespace tembrak::logic;

namespace {

// Returns a reference, so assigning to the result writes straight into LogicData.
int32_t& inputCode(LogicState& state, int input)
{
    return state.LogicData.group(state.CurrentGroup).input(input, state.CurrentUnit);
}

} // namespace

std::string unitName(int unit)
{
    static const std::array<const char*, 10> names{"T1", "T2", "T3", "T4", "T5",
                                                   "T6", "R1", "S1", "R2", "S2"};
    // Units run from 1 to 10. at() throws for anything else, including 0, whose index wraps to a
    // huge value.
    return names.at(static_cast<std::size_t>(unit - 1));
}

std::string unitLabelCaption(int unit)
{
    static const std::array<const char*, 10> names{"T1", "T2",  "T3",  "T4",  "T5",
                                                   "T6", "LR1", "LS1", "LR2", "LS2"};
    return names.at(static_cast<std::size_t>(unit - 1));
}

std::string unitMenuCaption(int unit)
{
    static const std::array<const char*, 4> latches{"Latch 1 &Reset", "Latch 1 &Set",
                                                    "Latch 2 R&eset", "Latch 2 Se&t"};
    // The ampersand marks the access key. The latch entries use R, S, e and t, so the four do not
    // clash.
    if (unit >= 1 && unit <= 6)
        return "Timer &" + std::to_string(unit);
    return latches.at(static_cast<std::size_t>(unit - 7));
}

std::string unitKindCaption(int unit)
{
    if (unit <= 6)
        return "Timer:";
    // Units 7 and 9 are the resets, 8 and 10 the sets.
    return unit % 2 == 1 ? "Latch Reset:" : "Latch Set:";
}

bool isVersion230(float version)
{
    return version >= kVersion230;
}

std::string gateName(int row, float version)
{
    // From version 2.30 the rows are gates A3, A1, A2, A4 from first to last; before that, row and
    // gate number agree.
    static const std::array<int, 4> from230{3, 1, 2, 4};
    const int gate = isVersion230(version) ? from230.at(static_cast<std::size_t>(row - 1)) : row;
    return "A" + std::to_string(gate);
}

std::string inputName(int input, float version)
{
    // Input 6 is the second input of row 2: "12" from version 2.30, where that row is gate A1, and
    // "22" before.
    const int row = (input - 1) / 4 + 1;
    return gateName(row, version).substr(1) + std::to_string((input - 1) % 4 + 1);
}

bool inputOnView(int input, float version)
{
    // From version 2.30 only rows 2 and 3, gates A1 and A2, are on view. firstInputOfUnit must
    // agree with the lower bound.
    return !isVersion230(version) || (input >= 5 && input <= 12);
}

int firstInputOfUnit(float version)
{
    return isVersion230(version) ? 5 : 1;
}

std::string selectedInputCaption(int group, int unit, int input, float version)
{
    return "Connect Signal to:  G" + std::to_string(group) + " - " + unitName(unit) + ":" +
           inputName(input, version);
}

std::string inputSignalText(const LogicState& state, int32_t code, bool negated, bool showNumbers)
{
    const std::string label = Get_Signal_Label(state, static_cast<int16_t>(code));
    if (!showNumbers)
        return label;
    // For a negated input, code is the plain signal, so the number is worked back: with
    // SignalCount 200 and code 5 it is 195, beside the label of signal 5.
    const int32_t number = negated ? state.SignalCount - code : code;
    return common::hexText(number) + " -> " + label;
}

InputShown inputShown(const LogicState& state, int input, bool showNumbers)
{
    const int32_t c = state.LogicData.group(state.CurrentGroup).input(input, state.CurrentUnit);
    if (!isNegatedSignalCode(state, c))
        return {inputSignalText(state, c, false, showNumbers), false};
    // The label comes from the plain signal; the flag returned with it carries the negation.
    return {inputSignalText(state, Get_Inverse_Signal_Code(state, c), true, showNumbers), true};
}

// Puts code on CurrentInput after preparing the gates around it. An empty input first has the
// empty inputs on view filled, then a fully shut gate is opened by setting its four inputs to
// TRUE, so that the new signal alone decides the AND. In an empty unit before version 2.30,
// connecting to input 6 leaves inputs 5, 7 and 8 TRUE and the other three gates shut.
void Connect_Signal_To_Input(LogicState& state, int16_t code)
{
    const int p = state.CurrentInput;
    int32_t c = inputCode(state, p);
    state.LogicChanged = -1;
    if (c == 0) {
        // The first signal in an empty unit: the gates not used stay shut.
        // A unit from another tool may mix NO CONNECT with signals: a gate
        // that holds a signal keeps it and gets TRUE, which leaves its AND
        // as it was, on its other inputs; only gates without any signal are
        // shut.
        for (int s = 0; s < 16; s += 4) {
            // Any non-zero code counts as a signal here, TRUE and FalseSignalCode included.
            bool holdsSignal = false;
            for (int i = s + 1; i <= s + 4; ++i)
                holdsSignal =
                    holdsSignal || (inputOnView(i, state.PlcVersion) && inputCode(state, i) != 0);
            for (int i = s + 1; i <= s + 4; ++i)
                if (inputOnView(i, state.PlcVersion) && inputCode(state, i) == 0)
                    inputCode(state, i) = holdsSignal ? 1 : state.FalseSignalCode;
        }
        // Read again because the loop may just have written FalseSignalCode or TRUE here, and the
        // next test depends on it.
        c = inputCode(state, p);
    }
    if (c == state.FalseSignalCode) {
        // The number before the gate's first input: for p = 6 it is 4, so the gate is inputs 5 to
        // 8.
        const int s = ((p - 1) / 4) * 4;
        bool allFalse = true;
        for (int i = s + 1; i <= s + 4; ++i)
            allFalse = allFalse && inputCode(state, i) == state.FalseSignalCode;
        // If only some inputs are FalseSignalCode, the others are left alone and just the chosen
        // one is replaced.
        if (allFalse)
            for (int i = s + 1; i <= s + 4; ++i)
                inputCode(state, i) = 1;
    }
    inputCode(state, p) = code;
}

void negateInput(LogicState& state, int input)
{
    // Set before anything else because Connect_Signal_To_Input works on CurrentInput.
    state.CurrentInput = static_cast<int16_t>(input);
    state.LogicChanged = -1;
    // TRUE and FalseSignalCode swap through Connect_Signal_To_Input, so negating an input of a
    // fully shut gate turns all four to TRUE. Other signals take their inverse in place, and an
    // empty input stays empty.
    const int32_t c = inputCode(state, input);
    if (c == 1)
        Connect_Signal_To_Input(state, state.FalseSignalCode);
    else if (c == state.FalseSignalCode)
        Connect_Signal_To_Input(state, 1);
    else if (c != 0)
        inputCode(state, input) = Get_Inverse_Signal_Code(state, c);
}

void clearDisplayedUnit(LogicState& state)
{
    state.LogicChanged = -1;
    auto& group = state.LogicData.group(state.CurrentGroup);
    for (int i = 1; i <= 16; ++i)
        group.input(i, state.CurrentUnit) = 0;
    // Times are reset only for timer units; a latch unit skips this.
    if (isTimerUnit(state.CurrentUnit)) {
        group.timer(1, state.CurrentUnit) = 0;
        group.timer(2, state.CurrentUnit) = 0;
    }
    // The output map is indexed by slot, not by unit number.
    const int slot = outputSlotOfUnit(state.CurrentUnit);
    for (int w = 1; w <= kOutputWords; ++w)
        group.outputMap(slot, w) = 0;
}

TimerEntry readTimerText(const std::string& text)
{
    TimerEntry e;
    if (text.empty())
        return e;
    // Only digits pass, so a sign, a space or a decimal point makes the entry out of range.
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        e.kind = TimerEntry::Kind::OutOfRange;
        return e;
    }
    // Leading zeros drop; more than seven digits are out of range, so a long
    // text never overflows.
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
    // "0075" becomes "75". For "000" the search finds nothing, min() turns that into the text's
    // length, and the empty rest counts as 0 below.
    const std::string digits = text.substr(first);
    if (digits.size() > 7) {
        e.kind = TimerEntry::Kind::OutOfRange;
        return e;
    }
    const int32_t v = digits.empty() ? 0 : std::stoi(digits);
    if (v > kTimerLimit) {
        e.kind = TimerEntry::Kind::OutOfRange;
        return e;
    }
    e.kind = TimerEntry::Kind::Valid;
    e.value = v;
    // Rebuilt from the number, so the text carries no leading zeros.
    e.text = std::to_string(v);
    return e;
}

std::string timerReadout(int32_t v)
{
    // 125250 ms gives 2 minutes, then 5 seconds from the remaining 5250, then 250 ms.
    const int32_t m = v / 60000;
    const int32_t s = (v - 60000 * m) / 1000;
    const int32_t ms = v - 60000 * m - 1000 * s;
    return "Min:" + std::to_string(m) + " Sec:" + std::to_string(s) + " mSec:" + std::to_string(ms);
}

std::string timerRangeMessage()
{
    return "An integer in the range 0 to " + std::to_string(kTimerLimit) + " must be entered.";
}

TimerKey timerKey(int keyAscii)
{
    // 8 is Backspace, which must pass so that digits can be deleted; 13 is Enter.
    if (keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9'))
        return TimerKey::Pass;
    if (keyAscii == 13)
        return TimerKey::Swallow;
    return TimerKey::Refuse;
}

RelayMapLayout layoutRelayMap(int firstRelay, int lastRelay)
{
    RelayMapLayout m;
    int count = 0;
    int extraColumns = 0;
    int column = 120;
    for (int n = firstRelay; n <= lastRelay; ++n) {
        ++count;
        // A new column opens after each 16 relays. The n > 1 test keeps relay 1, where the
        // remainder is also 0, in the first column.
        if (n > 1 && (n - 1) % 16 == 0) {
            column += 620;
            ++extraColumns;
        }
        // For relays 1 to 20, relay 17 moves to column position 740 and starts again at height
        // 240.
        m.boxes.push_back({n, column, ((count - 1) % 16 + 1) * 240, 600, 240});
    }
    // No column is taller than 16 rows, so relays 1 to 20 give a frame 4180 high and 1500 wide.
    const int rows = std::min(count, 16);
    m.frameHeight = (rows + 1) * 240 + 100;
    m.frameWidth = 1200 + 300 * extraColumns;
    return m;
}

std::vector<RelayBoxState> relayBoxStates(const LogicState& state)
{
    std::vector<RelayBoxState> boxes;
    const int slot = outputSlotOfUnit(state.CurrentUnit);
    const auto& group = state.LogicData.group(state.CurrentGroup);
    // KRV720 has the fixed relay range 1 to 18; other models take their range from the state.
    const bool krv720 = state.PlcModel == plcmodel::Krv720;
    const int first = krv720 ? 1 : state.FirstRelayOutput;
    const int last = krv720 ? 18 : state.LastRelayOutput;
    for (int n = first; n <= last; ++n) {
        const int word = relayOutputWord(state, n);
        const int32_t bit = relayOutputBit(state, n);
        // A relay without a valid word or bit is listed as unticked, and the map is not read for
        // it.
        const bool ticked = word >= 1 && word <= kOutputWords && bit != 0 &&
                            (group.outputMap(slot, word) & bit) != 0;
        boxes.push_back({n, ticked});
    }
    return boxes;
}

void setRelayOutput(LogicState& state, int relay, bool ticked)
{
    state.LogicChanged = -1;
    const int slot = outputSlotOfUnit(state.CurrentUnit);
    const int word = relayOutputWord(state, relay);
    const int32_t bit = relayOutputBit(state, relay);
    // The same limits as in relayBoxStates, so nothing is written outside the map.
    if (bit == 0 || word < 1 || word > kOutputWords)
        return;
    int32_t& w = state.LogicData.group(state.CurrentGroup).outputMap(slot, word);
    // Changes this relay's bit alone: clearing bit value 4 in a word of 5 leaves 1.
    w = ticked ? (w | bit) : (w & ~bit);
}

std::vector<CategorySlot> categorySlots(const LogicState& state, double screenWidth,
                                        double screenHeight, int buttonWidth)
{
    // One entry more than there are categories; max() keeps a negative count from becoming a huge
    // size.
    std::vector<CategorySlot> slots(static_cast<std::size_t>(std::max(0, state.CategoryCount)) + 1);
    int c = 1;
    int t = 0;
    const long half = std::lround(screenHeight) / 2;
    for (int i = 0; i < state.CategoryCount; ++i) {
        // A category numbered -1 takes no place on screen: its entry keeps the default and the
        // next one moves up. Results still line up with Categories by index.
        if (state.Categories.at(static_cast<std::size_t>(i)).Number == -1)
            continue;
        // Columns grow leftwards from the right edge: with width 15000 and buttons of 1400, the
        // first is at 13500 and the second at 12000.
        slots[static_cast<std::size_t>(i)] = {
            static_cast<int>(std::lround(screenWidth - c * (buttonWidth + 100))), t};
        t += 300;
        // With half = 4500 a column holds tops 0 to 4500, 16 buttons, and the next starts a new
        // column at 0.
        if (t > half) {
            t = 0;
            ++c;
        }
    }
    return slots;
}

std::string mainWindowCaption(const LogicState& state)
{
    // Any model other than KRV720 is captioned KRV710.
    const char* model = state.PlcModel == plcmodel::Krv720 ? "KRV720" : "KRV710";
    return std::string(model) + " Programmable Logic          (File: " + state.LogicFilePath +
           ") Version: " + common::formatNumber(state.PlcVersion, "0.00");
}

std::string fileLabelText(const LogicState& state, const std::tm& now)
{
    char date[32];
    char time[32];
    std::strftime(date, sizeof date, "%m/%d/%Y", &now);
    std::strftime(time, sizeof time, "%H:%M:%S", &now);
    // The KRV720 label ends here; version and options come from Krv710Header and are shown for
    // other models only.
    if (state.PlcModel == plcmodel::Krv720)
        return "File: " + state.LogicFileName + "\r\nDate:" + date + "\r\nTime:" + time;
    return "File: " + state.LogicFileName + "\r\nDate:" + date + "  Time:" + time +
           "\r\nVersion:" + common::formatNumber(state.Krv710Header.DatabaseVersion, "0.00") +
           "  Options:" + common::zeroPadded(state.Krv710Header.Options, 4);
}

std::string Get_Path_Of_File(const std::string& path)
{
    // A path without a folder part gives an empty string.
    return common::splitPath(path).folder.value_or(std::string());
}

std::string fileNameOf(const std::string& path)
{
    return common::lastPathComponent(path);
}

} // namespace tembrak::editor
