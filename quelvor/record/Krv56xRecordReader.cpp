/*
 * Reads KRV560, KRV562 and KRV566 text records, which differ here only in their voltage columns
 * and station text. The work has two phases: parseKrv56x collects the whole file in a Krv56xFile,
 * and only when that and checkDimensioned succeed does readKrv56xRecord write to the record state.
 * An error in the first phase therefore leaves the record as it was passed in. Digital channels
 * are stored in the file as columns of four characters, which channelPattern turns into one 16-bit
 * word per channel and sample group.
 */
#include "quelvor/record/Krv56xRecordReader.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"
#include "quelvor/record/AsciiRecordText.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/SettingsHandOff.h"
#include "quelvor/record/TimeStamp.h"

#include <array>
#include <cmath>
#include <vector>

namespace quelvor::record {

namespace {

constexpr const char* kSource = "Quelvor32";
constexpr int kHeaderLines = 5;
// At 12 samples per cycle, 96 rows are 8 cycles.
constexpr int kMaxRows = 96;
constexpr int kMaxGroups = 96;
constexpr int kMaxChannels = 288; // 18 groups of 16
constexpr int kInvalidArgument = 5;
constexpr size_t kFieldWidth = 6;
constexpr size_t kNameIndent = 5; // characters 1 to 5 of a digital line are not read
constexpr int16_t kSamplesPerCycle = 12;

constexpr const char* kFrequencyWarning =
    "The line frequency was not detected.  "
    "It should be indicated in the first line of the data file as either '50 Hz' or '60 Hz'.  "
    "The default line frequency of 60 Hz will be used.  "
    "If this is not correct you may add the text '50 Hz' to the end of the first line of the "
    "data file.  "
    "If this change is made the file should interpreted as a 50 Hz file when it is opened.";
constexpr const char* kNoNamesWarning =
    "No digital parameter names could be detected.  Check that your file has the correct format.";

// Value columns of channels 0, 1, 2, 4, 6, 7 and 8; the KRV562 has its
// voltages one field further right.
constexpr std::array<int, 7> kRowChannels{0, 1, 2, 4, 6, 7, 8};
// Neighbouring fields start 7 characters apart and are 6 wide, which leaves one character between
// them.
constexpr std::array<size_t, 7> kColumns560{6, 13, 20, 27, 34, 41, 48};
constexpr std::array<size_t, 7> kColumns562{6, 13, 20, 27, 41, 48, 55};

using Row = std::array<float, 11>; // channels 0..10

// Everything taken from one file, held apart from the record state until the file is accepted. It
// owns its strings and numbers, so nothing in it refers to the file's bytes once parsing is over.
struct Krv56xFile
{
    std::string dateText;
    std::string timeText;
    std::string triggerTime;
    std::string firstSampleTime;
    int16_t frequency = 60;
    std::vector<ReadMessage> frequencyNote; // shown only when the file is accepted
    std::vector<Row> rows;
    bool hasDigital = false;
    int channels = 0; // L, the status columns
    std::vector<std::string> names;
    int groups = 0;
    // Stored group after group in one flat vector: channel c of group g, counted from 1, is at (g
    // - 1) * channels + c.
    std::vector<int16_t> patterns; // [group - 1][channel]
};

[[noreturn]] void raise(int number)
{
    throw common::RuntimeException(common::runtimeError(number, kSource));
}

bool isBlank(char c)
{
    return c == ' ';
}

// Removes spaces only; tabs and other white space stay part of the text.
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The four name lines: channel c is character 6 + c of each; the fourth
// line's length gives the number of channels.
void Detect_Digital_Names(const std::array<std::string_view, 4>& lines, Krv56xFile& file)
{
    // Shorter lines must be refused first, because the unsigned subtraction below would wrap round
    // to a huge count.
    for (const std::string_view line : lines)
        if (line.size() < kNameIndent)
            raise(kInvalidArgument);
    // A fourth line of 37 characters gives 32 channels. One of exactly 5 gives none, which is
    // accepted here and later leads to the missing names warning.
    const size_t count = lines[3].size() - kNameIndent;
    if (count > static_cast<size_t>(kMaxChannels))
        raise(common::err::SubscriptOutOfRange);
    file.channels = static_cast<int>(count);
    file.names.reserve(count);
    for (size_t c = 0; c < count; ++c) {
        std::array<char, 4> name{};
        size_t length = 0;
        for (const std::string_view line : lines) {
            const int ch = ascii::charAt(line, kNameIndent + 1 + c);
            if (ch >= 0)
                name[length++] = static_cast<char>(ch);
        }
        file.names.push_back(
            common::cp1252ToUtf8(trimBlanks(std::string_view(name.data(), length))));
    }
}

// Fills one sample group: patterns must have room for as many words as there are channels.
void Decode_Digital_Columns(const std::array<std::string_view, 4>& lines, int16_t* patterns,
                            int channels)
{
    for (int c = 0; c < channels; ++c) {
        const size_t column = kNameIndent + 1 + static_cast<size_t>(c);
        patterns[c] =
            channelPattern(ascii::charAt(lines[0], column), ascii::charAt(lines[1], column),
                           ascii::charAt(lines[2], column), ascii::charAt(lines[3], column));
    }
}

// The section begins at the first line after the analog rows that is not
// empty: four name lines, one dropped line, then up to 96 sample groups of
// four lines.
void Read_Digital_Section(ascii::LineCursor& lines, Krv56xFile& file)
{
    // Reaching the end while skipping empty lines leaves hasDigital false, and the record is then
    // marked as having no digital data.
    std::string_view first;
    for (;;) {
        if (lines.atEnd())
            return;
        first = lines.next();
        if (!first.empty())
            break;
    }
    file.hasDigital = true;
    // A braced list is evaluated from left to right, so the calls to next() take the lines in file
    // order. The groups below rely on the same rule.
    std::array<std::string_view, 4> names{first, lines.next(), lines.next(), lines.next()};
    Detect_Digital_Names(names, file);
    lines.next();

    file.patterns.reserve(static_cast<size_t>(file.channels) * kMaxGroups);
    while (!lines.onlyEmptyLinesLeft() && file.groups < kMaxGroups) {
        const std::array<std::string_view, 4> group{lines.next(), lines.next(), lines.next(),
                                                    lines.next()};
        // The vector grows before its data pointer is taken, as growing may move the storage. Each
        // new group starts at the old end.
        file.patterns.resize(file.patterns.size() + static_cast<size_t>(file.channels));
        Decode_Digital_Columns(
            group, file.patterns.data() + static_cast<size_t>(file.groups) * file.channels,
            file.channels);
        ++file.groups;
    }
}

// Follows the order of the file with a single cursor: header, analog rows, then the digital
// section. Each part must consume exactly its own lines, or the next one starts in the wrong
// place. Throws when the file holds no usable record.
Krv56xFile parseKrv56x(Krv56xKind kind, std::span<const uint8_t> bytes, int year)
{
    Krv56xFile file;
    ascii::LineCursor lines(bytes);
    const std::string_view first = lines.next();
    file.dateText = common::cp1252ToUtf8(ascii::field(first, 11, 5));
    file.timeText = common::cp1252ToUtf8(ascii::field(first, 17, 12));
    file.frequency = Detect_Line_Frequency(first, file.frequencyNote);
    for (int i = 2; i <= kHeaderLines; ++i)
        lines.next();

    const auto& columns = kind == Krv56xKind::Krv562 ? kColumns562 : kColumns560;
    file.rows.reserve(kMaxRows);
    while (!lines.onlyEmptyLinesLeft() && file.rows.size() < kMaxRows) {
        const std::string_view line = lines.next();
        // A new row starts as zeros, so channels 3, 5 and 9, which are not filled here, stay 0.
        Row& row = file.rows.emplace_back();
        for (size_t k = 0; k < kRowChannels.size(); ++k)
            row[static_cast<size_t>(kRowChannels[k])] =
                ascii::fieldValue(line, columns[k], kFieldWidth);
        // Channel 10 is not in the file: it is the sum of the three voltages. Three finite values
        // can still add up beyond the float range, hence the test.
        row[10] = row[6] + row[7] + row[8];
        if (!std::isfinite(row[10]))
            raise(common::err::Overflow);
    }
    // Five header lines and nothing after them is no record.
    if (file.rows.empty())
        raise(common::err::InputPastEndOfFile);
    // The line after a full set of rows is dropped, whatever it holds.
    if (file.rows.size() == kMaxRows && !lines.atEnd())
        lines.next();
    Read_Digital_Section(lines, file);

    const float rate = static_cast<float>(file.frequency) * kSamplesPerCycle;
    file.triggerTime = ascii::triggerTimeStamp(file.dateText, file.timeText, year, "00");
    // The trigger is sample 12, so sample 1 lies 11 sample periods before it: at 60 Hz the rate is
    // 720 per second and the shift -11 / 720, about -0.0153 s.
    file.firstSampleTime = Add_Seconds_To_Time_Stamp(
        file.triggerTime, static_cast<float>(1 - kSamplesPerCycle) / rate);
    return file;
}

// What the commit below relies on, so that it cannot stop half-way.
void checkDimensioned(const RecordState& state, int slot, int samples)
{
    // The slot has to be tested before it is used as an index just below.
    if (slot < 0 || slot > 1)
        raise(common::err::SubscriptOutOfRange);
    const OscFileRecord& r = state.OscFile[static_cast<size_t>(slot)];
    // Samples are numbered from 1, so 96 rows need at least 97 columns, and the time axis likewise
    // needs an element 96.
    if (r.AnalogSamples.rows() < 11 || r.AnalogSamples.columns() <= samples ||
        state.SampleTimeAxis.size() <= static_cast<size_t>(samples) ||
        state.DigitalTraces.size() < static_cast<size_t>(kDigitalWords) ||
        state.DigitalBitSamples.size() !=
            static_cast<size_t>(2 * kDigitalWords * 17 * kRelaySamples))
        raise(common::err::SubscriptOutOfRange);
}

const char* stationText(Krv56xKind kind)
{
    switch (kind) {
    case Krv56xKind::Krv560:
        return "KRV560 File";
    case Krv56xKind::Krv562:
        return "KRV562 File";
    case Krv56xKind::Krv566:
        return "KRV566 File";
    }
    return "";
}

// Writes the digital part into the slot: clears old states, sets up names and use flags, then
// stores the patterns and ticks active channels. It relies on checkDimensioned for the array
// sizes.
void commitDigital(RecordState& state, int slot, bool detectActive, const Krv56xFile& file)
{
    // States an earlier record of the slot left must not show with this one.
    const size_t block = static_cast<size_t>(kDigitalWords) * 17 * kRelaySamples;
    // The states of both slots share one vector, each slot taking one block, so only this slot's
    // block is cleared.
    std::fill_n(state.DigitalBitSamples.begin() + static_cast<std::ptrdiff_t>(slot * block), block,
                int16_t{0});
    if (!file.hasDigital) {
        state.NoDigitalData[static_cast<size_t>(slot)] = -1;
        return;
    }
    state.NoDigitalData[static_cast<size_t>(slot)] = 0;
    const int channels = file.channels;
    state.DigitalNameOffset = static_cast<int16_t>(channels);
    if (channels == 0)
        return;
    // Holds the last word's index, not a count: 20 channels give 19 / 16 = 1, that is words 0 and
    // 1.
    state.DigitalWordCount = static_cast<int16_t>((channels - 1) / 16);
    // Runs to the end of the last word, so with 20 channels the entries 20 to 31 lose any name and
    // use flag they had.
    for (int c = 0; c < 16 * (state.DigitalWordCount + 1); ++c) {
        DigitalBitEntry& bit =
            state.DigitalTraces[static_cast<size_t>(c / 16)].Bits[static_cast<size_t>(c % 16)];
        if (c < channels) {
            bit.BitName = file.names[static_cast<size_t>(c)];
            bit.InUse = -1;
        } else {
            bit.BitName.clear();
            bit.InUse = 0;
        }
    }
    for (int n = 1; n <= file.groups; ++n) {
        const int16_t* patterns =
            file.patterns.data() + static_cast<size_t>(n - 1) * static_cast<size_t>(channels);
        for (int c = 0; c < channels; ++c) {
            state.digitalBitSample(slot, c / 16, c % 16, n) = patterns[c];
            // Ticks only channels in use, so the flags set in the loop above must be in place by
            // now.
            Mark_Active_Digital_Bit(patterns[c], state.DigitalTraces[static_cast<size_t>(c / 16)],
                                    c % 16, detectActive);
        }
    }
}

} // namespace

int16_t Detect_Line_Frequency(std::string_view line, std::vector<ReadMessage>& messages)
{
    // Tested first, so a line that holds both texts counts as 50 Hz. The match is exact, with one
    // space and this capitalisation.
    if (line.find("50 Hz") != std::string_view::npos)
        return 50;
    if (line.find("60 Hz") != std::string_view::npos)
        return 60;
    messages.push_back({ReadMessage::Kind::Note, kFrequencyWarning});
    return 60;
}

int32_t Hex_Digit_Value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Any other character counts as 0 and raises no error.
    return 0;
}

int16_t Pattern_To_Integer(int32_t pattern)
{
    // Keeps the low 16 bits and reads them as a signed word: 65535 becomes -1 and 32768 becomes
    // -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(pattern) & 0xFFFFu));
}

// Turns a channel's four characters into a word whose bit 15 is the first of 16 steps in the
// interval and bit 0 the last. A negative argument stands for a character the line does not have,
// and it raises an error only in the forms that need that character.
int16_t channelPattern(int k1, int k2, int k3, int k4)
{
    // 1. On throughout.
    if (k1 == 'X')
        return -1;
    // 2. Off throughout.
    if (k1 == ':' && k2 == '-' && k3 == '-' && k4 == '-')
        return 0;
    // 3. One change within the interval: on from step m, or on until step m.
    if (k3 == '-' && k4 == '-') {
        if (k1 < 0 || k2 < 0)
            raise(kInvalidArgument);
        const int32_t d1 = Hex_Digit_Value(static_cast<char>(k1));
        const int32_t m = Hex_Digit_Value(static_cast<char>(k2));
        // On from step m: for "14--", (1 << 12) - 1 = 0x0FFF, so the first 4 steps are off and the
        // other 12 on.
        if (d1 == 1)
            return Pattern_To_Integer(m == 0 ? -1 : (int32_t{1} << (16 - m)) - 1);
        // On until step m: for "04--", -(1 << 12) = -4096, or 0xF000, so the first 4 steps are on.
        // A first character that is no hexadecimal digit has the value 0 and also comes here.
        if (d1 == 0)
            return Pattern_To_Integer(m == 0 ? 0 : -(int32_t{1} << (16 - m)));
        return 0;
    }
    // 4. The whole pattern in four hexadecimal digits, ":" for "0".
    int32_t pattern = 0;
    for (const int k : {k1, k2, k3, k4}) {
        if (k < 0)
            raise(kInvalidArgument);
        // For example, "F:::" gives 0xF000, returned as -4096, and ":F::" gives 0x0F00, or 3840.
        pattern = pattern * 16 + (k == ':' ? 0 : Hex_Digit_Value(static_cast<char>(k)));
    }
    return Pattern_To_Integer(pattern);
}

RecordRead Read_KRV560_File(const std::string& path, RecordRead read, const ReadContext& ctx)
{
    return readKrv56xRecord(Krv56xKind::Krv560, common::readFileBytes(path, kSource),
                            std::move(read), ctx);
}

RecordRead Read_KRV562_File(const std::string& path, RecordRead read, const ReadContext& ctx)
{
    return readKrv56xRecord(Krv56xKind::Krv562, common::readFileBytes(path, kSource),
                            std::move(read), ctx);
}

RecordRead Read_KRV566_File(const std::string& path, RecordRead read, const ReadContext& ctx)
{
    return readKrv56xRecord(Krv56xKind::Krv566, common::readFileBytes(path, kSource),
                            std::move(read), ctx);
}

// Parses and checks first, then commits. The bytes are needed only during the call.
RecordRead readKrv56xRecord(Krv56xKind kind, std::span<const uint8_t> bytes, RecordRead read,
                            const ReadContext& ctx)
{
    RecordState& state = read.record;
    Krv56xFile file;
    // Both calls that can refuse the file or the arrays stand here, ahead of the first write to
    // the state.
    try {
        file = parseKrv56x(kind, bytes, readYear(ctx));
        checkDimensioned(state, read.slot, static_cast<int>(file.rows.size()));
    } catch (const common::RuntimeException& ex) {
        common::rethrowFrom(ex, kSource);
    }
    // The file is sound: its warnings, then the record.
    read.messages = file.frequencyNote;
    // Happens when the digital section is there but its fourth name line ends at the indent. The
    // analog samples are still kept.
    if (file.hasDigital && file.channels == 0)
        read.messages.push_back({ReadMessage::Kind::Warning, kNoNamesWarning});

    // Factors of 1 leave the values as the file gives them.
    state.SmallCurrentScaleFactor = 1.0;
    state.VoltageScaleFactor = 1.0;
    state.CurrentScaleFactor = 1.0;
    state.CountScaleFactor = 1.0;
    state.RecordDateText = file.dateText;
    state.RecordTimeText = file.timeText;

    OscFileRecord& r = state.OscFile[static_cast<size_t>(read.slot)];
    r.StationName = fixedName16(stationText(kind));
    r.BayName = fixedName16("");
    r.LineName = fixedName16("");

    const int rows = static_cast<int>(file.rows.size());
    // Both peaks are carried through all rows and stored after the loop.
    float peakI = 0, peakV = 0;
    const bool channel3Counts = ctx.ticked[3];
    for (int n = 1; n <= rows; ++n) {
        const Row& row = file.rows[static_cast<size_t>(n - 1)];
        for (int c : {0, 1, 2, 4, 6, 7, 8, 10})
            r.AnalogSamples.at(c, n) = row[static_cast<size_t>(c)];
        // The file has no channel 3: its samples are the zeros the arrays
        // were made with.
        keepRelayPeaks(
            [&](int c) { return c == 3 ? r.AnalogSamples.at(3, n) : row[static_cast<size_t>(c)]; },
            channel3Counts, peakI, peakV);
    }
    r.PeakCurrent = peakI;
    r.PeakVoltage = peakV;
    state.SampleCount = rows;

    commitDigital(state, read.slot, ctx.detectActiveDigitalChannels, file);
    state.NoDigitalDataFound = -1;

    state.SystemFrequency = static_cast<float>(file.frequency);
    state.SamplesPerCycle = kSamplesPerCycle;
    state.RatedCurrent = 5;
    state.SampleRate = state.SystemFrequency * kSamplesPerCycle;
    state.SamplePeriod = 1.0f / state.SampleRate;
    // Sample 12 is time zero, in step with the first-sample stamp, which parseKrv56x set 11
    // periods before the trigger.
    r.TimeZeroSample = kSamplesPerCycle;
    r.TriggerTimeText = file.triggerTime;
    r.FirstSampleTimeText = file.firstSampleTime;
    fillSampleTimeAxis(state, read.slot, rows);
    return read;
}

} // namespace quelvor::record
