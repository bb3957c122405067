/*
 * Writes a record as a fixed-width text table: first a block of analog rows, then a block of
 * digital rows, each row labelled with cycle and sample. Write_Osc_File opens the output, hands it
 * to Write_Osc_Table and commits last, so an exception on the way leaves without the commit. The
 * table takes its date line from slot 0 and its samples from the slot asked for. The trigger time
 * and the array lengths are checked before the first line goes out, but a value too wide for its
 * field is found only while the rows are being written.
 */
#include "quelvor/export/OscExport.h"
#include "quelvor/record/RecordLength.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/DigitalRowText.h"
#include "quelvor/record/TimeStamp.h"

#include <cmath>
#include <span>
#include <vector>

namespace quelvor::exporting {

using quelvor::record::RecordState;

namespace {
constexpr const char* kSource = "Quelvor32";

std::string headerLine4()
{
    static const std::pair<size_t, const char*> kFirst[] = {
        {1, "y"},   {4, "m"},    {10, "Ia"},  {18, "Ib"},  {26, "Ic"},
        {34, "Ip"}, {41, "Vag"}, {49, "Vbg"}, {57, "Vcg"}, {66, "V4"}};
    std::vector<std::string> rest;
    for (int i = 0; i <= 6; ++i)
        rest.push_back("Aux" + std::to_string(i));
    for (int i = 0; i <= 3; ++i)
        rest.push_back("Ref" + std::to_string(i));
    for (int i = 0; i <= 11; ++i) {
        rest.push_back("RV" + std::to_string(i));
        rest.push_back("IV" + std::to_string(i));
    }
    std::string line;
    const auto put = [&](size_t column, const std::string& text) {
        line.append(column - 1 - line.size(), ' ');
        line += text;
    };
    for (const auto& [column, text] : kFirst)
        put(column, text);
    for (size_t i = 0; i < rest.size(); ++i)
        put(73 + 8 * i, rest[i]);
    return line;
}

std::string analogField(float value, int channel, int sample)
{
    const std::string text = common::formatNumber(value, "###0.00");
    // Cut to 8 characters, a text whose point stands past the 8th would
    // read ten times (or more) too small.
    const size_t point = text.find('.');
    // 99999999.00 has its point at index 8 and passes with all its digits; 100000000.00 has it at
    // index 9 and is refused.
    if (point != std::string::npos && point > 8) {
        common::RuntimeError e = common::runtimeError(common::err::Overflow, kSource);
        e.description = "The value " + text + " of channel " + std::to_string(channel) +
                        " at sample " + std::to_string(sample) +
                        " does not fit the 8 characters of its field.";
        throw common::RuntimeException(std::move(e));
    }
    return quelvor::record::Format_Value_Width_8(value);
}
} // namespace

int oscFaultDay(const std::string& triggerTimeText)
{
    // Checked as the date and time it must be (type mismatch 13 otherwise).
    const std::string s = quelvor::record::Add_Seconds_To_Time_Stamp(
        triggerTimeText.substr(0, std::min<size_t>(19, triggerTimeText.size())) + ".00000", 0.0f);
    int m = std::stoi(s.substr(0, 2));
    const int d = std::stoi(s.substr(3, 2));
    int y = std::stoi(s.substr(6, 4));
    static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day falls at that year's
    // end. 01/01/2024 takes y = 2023: 2023 + 505 - 20 + 5 + 0 + 1 = 2514, which leaves 1 when
    // divided by 7, and the result is 2, Monday.
    if (m < 3)
        y -= 1;
    const int sunday0 = (y + y / 4 - y / 100 + y / 400 + kMonthOffset[m - 1] + d) % 7;
    return sunday0 + 1;
}

std::string oscRowLabel(const RecordState& state, int sample, int slot)
{
    const quelvor::record::RecordChannels& own = quelvor::record::channelsOf(state, slot);
    const auto s = static_cast<size_t>(sample);
    double cycle = 0;
    int inCycle = 0;
    // A stored cycle number of 0 counts as no entry, just like tables too short for the sample.
    if (s < own.RowCycleNumbers.size() && s < own.RowSampleNumbers.size() &&
        own.RowCycleNumbers[s] != 0) {
        cycle = own.RowCycleNumbers[s];
        inCycle = own.RowSampleNumbers[s];
    } else {
        const int perCycle = state.SamplesPerCycle > 0 ? state.SamplesPerCycle : 20;
        // Samples count from 1, hence the shift before and after the integer division: with 20 per
        // cycle, sample 45 gives cycle 44 / 20 + 1 = 3 and place 44 % 20 + 1 = 5, printed as
        // 03:05.
        cycle = (sample - 1) / perCycle + 1;
        inCycle = (sample - 1) % 20 + 1;
    }
    return common::formatNumber(cycle, "00:") + common::formatNumber(inCycle, "00");
}

void Write_Osc_Table(common::AtomicFileWriter& out, const RecordState& state, int slot)
{
    const std::string& trigger = state.OscFile[0].TriggerTimeText;
    const int day = oscFaultDay(trigger);
    const auto& r = state.OscFile.at(static_cast<size_t>(slot));
    // The record's own samples: the count of the record read last may be the other's.
    const int samples = quelvor::record::lastSampleOfSlot(state, slot);

    static constexpr int kChannels[15] = {0, 1, 2, 3, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18, 19};
    // The spans look into the record's own arrays, so state must not change until the last row is
    // written.
    std::vector<std::span<const float>> rows;
    for (int c : kChannels) {
        const std::span<const float> row = r.AnalogSamples.row(c);
        // Samples run from 1 to samples, so a row needs one element more: 340 samples need 341. A
        // record without samples skips the check and yields the heading alone.
        if (samples > 0 && row.size() <= static_cast<size_t>(samples))
            throw common::RuntimeException(
                common::runtimeError(common::err::SubscriptOutOfRange, kSource));
        rows.push_back(row);
    }
    std::vector<std::span<const int16_t>> words;
    // DigitalWordCount serves as the highest word index: 2 gives three words, -1 none.
    for (int j = 0; j <= quelvor::record::channelsOf(state, slot).DigitalWordCount; ++j) {
        const std::span<const int16_t> row = r.DigitalWords.row(j);
        if (samples > 0 && row.size() <= static_cast<size_t>(samples))
            throw common::RuntimeException(
                common::runtimeError(common::err::SubscriptOutOfRange, kSource));
        words.push_back(row);
    }

    const std::string crlf = "\r\n";
    std::string head = "Fault Day: " + common::printText(day) + "  Date: " + trigger.substr(0, 10) +
                       "  Time: " + (trigger.size() > 11 ? trigger.substr(11, 14) : "") + crlf;
    head += "KRV720 Fault Data Record  (20 Samples/Cyc)" + crlf;
    head += "C  S" + crlf;
    head += headerLine4() + crlf;
    head += "-- --";
    for (int i = 0; i < 43; ++i)
        head += " -------";
    head += crlf;
    out.append(head);

    // These 24 fields bring the 15 taken from kChannels to 39 per row.
    static const std::string kZeros = [] {
        std::string z;
        for (int i = 0; i < 24; ++i)
            z += "    0.00";
        return z;
    }();
    std::string line;
    for (int s = 1; s <= samples; ++s) {
        line = oscRowLabel(state, s, slot);
        // An overflow error names the channel's index in the record, not its column in the table.
        for (size_t k = 0; k < rows.size(); ++k)
            line += analogField(rows[k][static_cast<size_t>(s)], kChannels[k], s);
        line += kZeros;
        line += crlf;
        out.append(line);
    }
    for (int s = 1; s <= samples; ++s) {
        line = oscRowLabel(state, s, slot);
        for (const auto& w : words) {
            line += ' ';
            line += quelvor::record::Word_To_Bit_String(w[static_cast<size_t>(s)]);
        }
        line += crlf;
        out.append(line);
    }
}

void Write_Osc_File(const std::string& path, const RecordState& state, int slot)
{
    common::AtomicFileWriter out(path, kSource);
    Write_Osc_Table(out, state, slot);
    out.commit();
}

} // namespace quelvor::exporting
