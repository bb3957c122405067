/*
 * Turns the text of a KRV710 logic file into a LogicState and back. The file is comma-separated:
 * header values, then sections whose rows fill the categories, the labels or one timer or latch
 * unit. Opening works on a copy of the state, completes it from the signal database where the file
 * has no vocabulary, saves that vocabulary, and only then replaces the caller's state. Writing
 * builds each line in memory from the same layout. The header must be checked and applied before
 * any section is read, because its counts size the tables and fix how many fields a row has.
 */
#include "tembrak/logic/Krv710LogicFile.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/PathSplit.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/TextFile.h"
#include "tembrak/logic/Krv710Fields.h"
#include "tembrak/logic/Krv710SignalDatabase.h"
#include "tembrak/logic/LogicFileErrors.h"
#include "tembrak/logic/LogicRecord.h"

#include <algorithm>
#include <cstdlib>

namespace tembrak::logic {

namespace {

using krv710::fail;
using krv710::kSource;
using krv710::numberOf;

// Goes through numberOf, so text that is not a number raises a type mismatch before any conversion
// to the narrower type.
int16_t int16Of(std::string_view field)
{
    return common::toInteger16(numberOf(field));
}

int32_t int32Of(std::string_view field)
{
    return common::toInteger32(numberOf(field));
}

float singleOf(std::string_view field)
{
    return common::toSingle(numberOf(field));
}

// Section headers and the units they fill (the set section of a latch is
// the unit offered as its reset input, as the files have always had it).
struct UnitSection
{
    const char* header;
    int unit;
};

// The unit numbers must agree with the formulas in krv710LogicLines, which place the latches on
// units 7 to 10.
constexpr UnitSection kUnitSections[] = {
    {"<TIMER 1>", 1},     {"<TIMER 2>", 2},        {"<TIMER 3>", 3},     {"<TIMER 4>", 4},
    {"<TIMER 5>", 5},     {"<TIMER 6>", 6},        {"<LATCH 1 SET>", 7}, {"<LATCH 1 RESET>", 8},
    {"<LATCH 2 SET>", 9}, {"<LATCH 2 RESET>", 10},
};

// Compares the whole field exactly, so a header with a trailing space is not recognized. Units
// start at 1, which leaves 0 free to mean that the line is no unit header.
int unitOfHeader(std::string_view field)
{
    for (const auto& s : kUnitSections)
        if (field == s.header)
            return s.unit;
    return 0;
}

std::string fieldCountProblem(const std::string& first, std::size_t have, std::size_t want,
                              int counter)
{
    // Both counts are unsigned, so the smaller is taken from the larger: 9 - 10 would wrap round
    // to a huge number.
    const std::size_t diff = have > want ? have - want : want - have;
    return first + "\r\n" + (have < want ? "Missing " : "Extra ") + std::to_string(diff) +
           "Fields" + "\r\nArray Element = " + std::to_string(counter) + "Should be Have " +
           std::to_string(want) + " Fields.\r\nAborting";
}

} // namespace

// A line with n commas gives n + 1 fields, and empty ones are kept: "a,,b" gives three. An empty
// line gives one empty field, so callers may read element 0 without a check. Quotes have no
// special meaning and spaces are not trimmed.
std::vector<std::string> splitFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Sixteen relays share a word and a part-filled word counts whole: relays 1 to 20 are 20 relays,
// 20 / 16 = 1 with 4 left over, so 2 words. An empty or reversed range needs none.
int16_t relayWordsOf(int first, int last)
{
    const int n = last - first + 1;
    if (n <= 0)
        return 0;
    return static_cast<int16_t>(n / 16 + (n % 16 != 0 ? 1 : 0));
}

// Guards the table sizes and loops that run on these counts, for reading and writing alike. A last
// relay one below the first is accepted as an empty range, and the upper relay limit keeps
// relayWordsOf within kOutputWords.
void checkKrv710Header(const Krv710LogicHeader& h)
{
    const int relays = h.LastRelay - h.FirstRelay + 1;
    const bool fits = h.GroupCount >= 1 && h.GroupCount <= kMaxGroups && h.TimerCount >= 0 &&
                      h.TimerCount <= kTimers && h.LatchCount >= 0 && h.LatchCount <= 2 &&
                      h.LabelCount >= 0 && h.CategoryCount >= 0 && h.SignalCount >= 0 &&
                      relays >= 0 && relays <= 16 * kOutputWords;
    if (!fits)
        fail(common::err::SubscriptOutOfRange);
}

// Flattens the leading lines into one list of values and then takes them by position. A comma
// inside the header text would therefore shift every later value by one place.
Krv710HeaderRead readKrv710Header(const std::vector<std::string>& lines, bool withFalseCode)
{
    // Each value ends at a comma or a line end, so the relay range shares a line.
    const std::size_t wanted = withFalseCode ? 13 : 12;
    std::vector<std::string> values;
    std::size_t line = 0;
    // The loop stops after the line that completes the count, and surplus fields on that line are
    // dropped. With the relay pair on one line, 12 values take 11 lines, and line then points at
    // the first body line.
    for (; line < lines.size() && values.size() < wanted; ++line)
        for (auto& f : splitFields(lines[line]))
            if (values.size() < wanted)
                values.push_back(std::move(f));
    if (values.size() < wanted)
        fail(common::err::InputPastEndOfFile);
    Krv710HeaderRead r;
    Krv710LogicHeader& h = r.header;
    h.HeaderText = values[0];
    h.HeaderNumber = singleOf(values[1]);
    h.DatabaseVersion = singleOf(values[2]);
    h.Options = int16Of(values[3]);
    h.GroupCount = int16Of(values[4]);
    h.TimerCount = int16Of(values[5]);
    h.LatchCount = int16Of(values[6]);
    h.LabelCount = int16Of(values[7]);
    h.CategoryCount = int16Of(values[8]);
    h.SignalCount = int32Of(values[9]);
    h.FirstRelay = int16Of(values[10]);
    h.LastRelay = int16Of(values[11]);
    if (withFalseCode)
        r.falseSignalCode = int16Of(values[12]);
    r.bodyLine = line;
    checkKrv710Header(h);
    return r;
}

// Needs a header that passed checkKrv710Header: a negative count would become an enormous size in
// the casts below. The label and category tables are replaced by default entries, while LogicData
// is not touched.
void applyKrv710Header(const Krv710LogicHeader& h, LogicState& state)
{
    state.Krv710Header = h;
    state.NumberOfGroups = h.GroupCount;
    state.SignalInfoCount = h.LabelCount;
    state.CategoryCount = h.CategoryCount;
    state.SignalCount = h.SignalCount;
    state.FirstRelayOutput = h.FirstRelay;
    state.LastRelayOutput = h.LastRelay;
    state.RelayOutputWords = relayWordsOf(h.FirstRelay, h.LastRelay);
    state.Krv710SelectedVersion = static_cast<double>(h.DatabaseVersion);
    state.SignalInfo.assign(static_cast<std::size_t>(h.LabelCount) + 1, LogicSignalInfo{});
    // The extra element leaves room for the end entry that follows the last category.
    state.Categories.assign(static_cast<std::size_t>(h.CategoryCount) + 1, LogicCategory{});
}

// Must mirror the order in which readKrv710Header takes its values, without the false signal code.
// The two relay numbers share the last line, giving 11 lines for 12 values.
std::vector<std::string> krv710HeaderLines(const Krv710LogicHeader& h)
{
    return {h.HeaderText,
            common::formatNumber(h.HeaderNumber, "0.00"),
            common::formatNumber(h.DatabaseVersion, "0.00"),
            common::printText(h.Options),
            common::printText(h.GroupCount),
            common::printText(h.TimerCount),
            common::printText(h.LatchCount),
            common::printText(h.LabelCount),
            common::printText(h.CategoryCount),
            common::printText(h.SignalCount),
            std::to_string(h.FirstRelay) + "," + std::to_string(h.LastRelay)};
}

// Walks the body line by line, with section deciding how a row is understood; rows before the
// first section header are ignored. A wrong field count comes back in problem, while a bad number
// or index throws. Either way state may already be partly filled, so the caller must pass a copy
// it can discard.
Krv710ReadOutcome readKrv710LogicLines(const std::vector<std::string>& lines, LogicState& state)
{
    const Krv710HeaderRead head = readKrv710Header(lines, false);
    applyKrv710Header(head.header, state);
    state.PlcModel = plcmodel::Krv710;

    const int groups = state.NumberOfGroups;
    const int words = state.RelayOutputWords;
    enum class Section { None, Category, Label, Unit } section = Section::None;
    Krv710ReadOutcome out;
    int counter = 0;
    int unit = 0;
    int dataNumber = 0;
    for (std::size_t n = head.bodyLine; n < lines.size(); ++n) {
        const std::vector<std::string> f = splitFields(lines[n]);
        const std::string& first = f[0];
        if (first == "<CATEGORY INFO>") {
            section = Section::Category;
            out.hasCategoryInfo = true;
            counter = 0;
            continue;
        }
        if (first == "<LABEL INFO>") {
            section = Section::Label;
            out.hasLabelInfo = true;
            counter = 0;
            continue;
        }
        if (const int u = unitOfHeader(first); u != 0) {
            section = Section::Unit;
            unit = u;
            dataNumber = 0;
            continue;
        }
        // This also skips a line that begins with a comma, since only the first field is looked
        // at.
        if (first.empty())
            continue;

        switch (section) {
        case Section::None:
            break;
        case Section::Category: {
            const int32_t number = int32Of(first);
            // The end row is recognized before the field count is checked, so it may have any
            // number of fields. Nothing is stored for it, as the end entry is already in place.
            if (number == -1)
                break;
            if (f.size() != 2) {
                out.problem = fieldCountProblem("KRV710 File Read in Problem (Category Info)",
                                                f.size(), 2, counter);
                return out;
            }
            // Entry counter and the end entry after it must both be in the table.
            if (counter + 1 > state.CategoryCount)
                fail(common::err::SubscriptOutOfRange);
            LogicCategory& c = state.Categories[static_cast<std::size_t>(counter)];
            c.Number = number;
            c.MenuCaption = f[1];
            c.WindowCaption = f[1];
            c.Enabled = kTrue;
            c.Visible = kTrue;
            ++counter;
            // Written after each category and overwritten by the next, so the table is terminated
            // wherever the section stops. With a count of 3, categories take elements 0 to 2 and
            // the end entry element 3.
            LogicCategory& end = state.Categories[static_cast<std::size_t>(counter)];
            end.Number = -1;
            end.MenuCaption = "END";
            end.WindowCaption = "END";
            break;
        }
        case Section::Label: {
            if (f.size() != 3) {
                out.problem = fieldCountProblem("KRV710 File Read in Problem (Label Info)",
                                                f.size(), 3, counter);
                return out;
            }
            // The table has SignalInfoCount + 1 elements, so counter may equal the count but not
            // pass it.
            if (counter > state.SignalInfoCount)
                fail(common::err::SubscriptOutOfRange);
            LogicSignalInfo s;
            s.Category = int16Of(f[0]);
            s.Code = int32Of(f[1]);
            s.Label = f[2];
            s.ButtonCaption = f[2];
            s.Enabled = kTrue;
            s.Visible = kTrue;
            // The header of this file kind is read without a false signal code, so it is taken
            // from the label spelled exactly FALSE. If several rows have that label, the last one
            // counts.
            if (f[2] == "FALSE")
                state.FalseSignalCode = int16Of(f[1]);
            state.SignalInfo[static_cast<std::size_t>(counter)] = std::move(s);
            ++counter;
            break;
        }
        case Section::Unit: {
            const int32_t kind = int32Of(first);
            // Two leading fields, the row kind and a number, come before the data. With 8 groups
            // and 2 words an output map row needs 8 * 2 + 2 = 18 fields, and other rows need 10.
            // The count is checked before the kind, so even a row of an ignored kind must have it
            // right.
            const std::size_t want =
                static_cast<std::size_t>(kind == 2 ? groups * words + 2 : groups + 2);
            if (f.size() != want) {
                out.problem = fieldCountProblem("KRV710 File Read in Problem!\r\n(Unit " +
                                                    std::to_string(unit) + " DATA " +
                                                    std::to_string(dataNumber) + ")",
                                                f.size(), want, 0);
                return out;
            }
            // Kinds 3 and 4 hold timer values and mean nothing in a latch section; there, like
            // unknown kinds anywhere, they are passed over without an error.
            const bool timerRow = (kind == 3 || kind == 4) && isTimerUnit(unit);
            if (kind != 1 && kind != 2 && !timerRow)
                break;
            dataNumber = int32Of(f[1]);
            if (kind == 1) {
                // The input number comes straight from the file and is used as an index, so it is
                // checked first.
                if (dataNumber < 1 || dataNumber > kInputsPerUnit)
                    fail(common::err::SubscriptOutOfRange);
                for (int g = 1; g <= groups; ++g)
                    state.LogicData.group(g).input(dataNumber, unit) =
                        int32Of(f[static_cast<std::size_t>(g + 1)]);
            } else if (kind == 2) {
                // The slot follows from the section's unit, not from the number in the row's
                // second field.
                const int slot = outputSlotOfUnit(unit);
                // Fields run group by group with the words inside: with 2 words, group 1 has
                // fields 2 and 3, group 2 fields 4 and 5. krv710LogicLines writes them in the same
                // nesting.
                std::size_t k = 2;
                for (int g = 1; g <= groups; ++g)
                    for (int w = 1; w <= words; ++w)
                        state.LogicData.group(g).outputMap(slot, w) = int32Of(f[k++]);
            } else {
                // Kind 3 fills timer value 1 and kind 4 value 2; group g is in field g + 1.
                for (int g = 1; g <= groups; ++g)
                    state.LogicData.group(g).timer(kind - 2, unit) =
                        int32Of(f[static_cast<std::size_t>(g + 1)]);
            }
            break;
        }
        }
    }
    return out;
}

namespace {

// Keeps the file's vocabulary in the program folder. Its failure is told as
// what it is, a database that could not be written there, not as a fault of
// the logic file, which was read whole; the open still fails.
bool saveSignalDatabaseOf(const std::string& path, LogicState& state,
                          common::DialogService& dialogs)
{
    // Only the message uses this name; the save works out its target from the state it is given.
    const std::string database = common::programFile(
        Krv710DatabaseFileName(state.Krv710Header.DatabaseVersion, state.Krv710Header.Options));
    return runWithFileErrors("The signal database " + database +
                                 " could not be written into the program folder, so the logic "
                                 "file " +
                                 common::lastPathComponent(path) + " is not opened.",
                             dialogs, [&] { Save_Krv710_Signal_Database(state); });
}

} // namespace

// Returns false when the refusal has already been shown to the user. Other run-time errors, such
// as a bad number, leave as exceptions, which openKrv710LogicFile turns into a message. In each of
// these cases state is unchanged.
bool Read_Krv710_Logic_File(const std::string& path, LogicState& state,
                            common::DialogService& dialogs)
{
    const std::vector<std::string> lines = common::readTextLines(path, kSource);
    // An empty file (one named .ckv, made by hand or cut off) holds no logic:
    // told as such, not as a fault of its end.
    if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); })) {
        dialogs.message("The file " + path + " is empty: it holds no KRV710 programmable logic.",
                        common::Buttons::Ok, common::Icon::Critical, kKrv710ReadProblemTitle);
        return false;
    }
    LogicState next = state;
    const Krv710ReadOutcome outcome = readKrv710LogicLines(lines, next);
    if (!outcome.problem.empty()) {
        // Refused whole: the logic on view stays as it was.
        dialogs.message(outcome.problem, common::Buttons::Ok, common::Icon::Critical,
                        kKrv710ReadProblemTitle);
        return false;
    }
    // One missing section is enough to consult the database of the header's version and options.
    // This must come before the save below, which writes the vocabulary held in next.
    if (!outcome.hasCategoryInfo || !outcome.hasLabelInfo)
        Read_Krv710_Signal_Database(next, next.Krv710Header.DatabaseVersion,
                                    next.Krv710Header.Options);
    if (!saveSignalDatabaseOf(path, next, dialogs))
        return false;
    next.PlcModel = plcmodel::Krv710;
    next.LogicFilePath = path;
    next.LogicFileName = common::lastPathComponent(path);
    next.LogicChanged = 0;
    // The last step, after everything that can fail or be refused, so the caller sees either the
    // old logic or the complete new one.
    state = std::move(next);
    return true;
}

bool openKrv710LogicFile(const std::string& path, LogicState& state, common::DialogService& dialogs)
{
    bool read = false;
    const bool ran = runWithFileErrors(common::FileAction::Open, dialogs, [&] {
        read = Read_Krv710_Logic_File(path, state, dialogs);
    });
    // ran is false when an error was caught, read when the file was refused with its own message;
    // the open succeeded only if both are true.
    return ran && read;
}

// Writes no category or label section, so reading the result back takes the vocabulary from the
// signal database. The header is checked first because its counts drive the loops below.
std::vector<std::string> krv710LogicLines(const LogicState& state)
{
    const Krv710LogicHeader& h = state.Krv710Header;
    checkKrv710Header(h);
    std::vector<std::string> lines = krv710HeaderLines(h);
    const int groups = h.GroupCount;
    const int words = relayWordsOf(h.FirstRelay, h.LastRelay);
    const auto writeUnit = [&](const std::string& header, int unit, int slot) {
        lines.push_back(header);
        for (int i = 1; i <= kInputsPerUnit; ++i) {
            std::string row = "1," + std::to_string(i);
            for (int g = 1; g <= groups; ++g)
                row += "," + std::to_string(state.LogicData.group(g).input(i, unit));
            lines.push_back(std::move(row));
        }
        std::string map = "2," + std::to_string(slot);
        for (int g = 1; g <= groups; ++g)
            for (int w = 1; w <= words; ++w)
                map += "," + std::to_string(state.LogicData.group(g).outputMap(slot, w));
        lines.push_back(std::move(map));
        if (!isTimerUnit(unit))
            return;
        for (int which = 1; which <= 2; ++which) {
            // Timer value 1 becomes row kind 3 and value 2 kind 4, the reverse of the reader's
            // kind - 2.
            std::string row = std::to_string(which + 2) + "," + std::to_string(unit);
            for (int g = 1; g <= groups; ++g)
                row += "," + std::to_string(state.LogicData.group(g).timer(which, unit));
            lines.push_back(std::move(row));
        }
    };
    for (int t = 1; t <= h.TimerCount; ++t)
        writeUnit("<TIMER " + std::to_string(t) + ">", t, t);
    // Latch sections go to the units and slots the reader fills from them, so
    // a file reads back as it was written.
    for (int l = 1; l <= h.LatchCount; ++l) {
        const std::string n = std::to_string(l);
        // Latch 1 gives units 7 and 8, latch 2 units 9 and 10. Both sections of a latch repeat one
        // output slot: 7 for the first latch, 8 for the second.
        writeUnit("<LATCH " + n + " SET>", 5 + 2 * l, 6 + l);
        writeUnit("<LATCH " + n + " RESET>", 6 + 2 * l, 6 + l);
    }
    return lines;
}

void Write_Krv710_Logic_File(const std::string& path, const LogicState& state)
{
    // The lines are complete before the write begins, so a header that fails its check throws
    // without the file being touched.
    common::writeTextLines(path, krv710LogicLines(state), kSource);
}

} // namespace tembrak::logic
