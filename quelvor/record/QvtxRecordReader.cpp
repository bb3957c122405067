/*
 * Turns the fixed-column text of a relay record into samples, digital words and times in one slot
 * of a record table. Parsing first fills a private list of rows, and the table's dimensions are
 * checked against their number. Only then are the rows copied to samples 1 onwards, with peaks and
 * active digital bits gathered on the way. At the end the rates and time axis for 8 samples per
 * cycle are set here, or the filled slot is handed to the resampling.
 */
#include "quelvor/record/QvtxRecordReader.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"
#include "quelvor/record/AsciiRecordText.h"
#include "quelvor/record/DigitalTraces.h"
#include "quelvor/record/RecordModel.h"
#include "quelvor/record/Resampling.h"
#include "quelvor/record/SettingsHandOff.h"
#include "quelvor/record/TimeStamp.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace quelvor::record {

namespace {

constexpr const char* kSource = "Quelvor32";
constexpr int kHeaderLines = 5;
// Rows become samples 1 to 340, which stays inside the 342 columns (0 to 341) that
// Dimension_Record_Arrays gives a slot.
constexpr int kMaxDataLines = 340;
constexpr int kDigitalWordsWritten = 17; // words 0..16; word 17 is not written
constexpr size_t kFieldWidth = 6;
constexpr size_t kFirstPointColumn = 54;
constexpr int kPoints = 24;
// From this magnitude on (compared at single precision, so "1E+36" counts)
// a value's spline or negative-sequence filter output may leave single
// precision; no relay writes such values.
constexpr float kTooLargeToResample = 1e36f;

// Columns of the seven measured channels, in the order of kMeasuredChannels.
constexpr std::array<size_t, 7> kValueColumns{5, 12, 19, 26, 33, 40, 47};
// Entry k is the table channel for the field at kValueColumns[k]: the fifth field, at column 33,
// goes to channel 6. Channels 4 and 10 are absent because parseQvtx computes them.
constexpr std::array<int, 7> kMeasuredChannels{0, 1, 2, 3, 6, 7, 8};

// Where each status point goes: up to two (word, bit) places; -1 for none.
struct PointPlace
{
    int8_t word1, bit1, word2, bit2;
};
// Entry p belongs to the character at column 54 + p. An X at column 54 sets bit 7 of word 0 and
// bit 0 of word 11; point 19 has no place, so its mark is ignored.
constexpr std::array<PointPlace, kPoints> kPointPlaces{{
    {0, 7, 11, 0},    {0, 8, 11, 7},   {0, 9, -1, -1},   {0, 10, -1, -1},  {0, 11, -1, -1},
    {0, 12, -1, -1},  {0, 13, 12, 0},  {0, 14, 12, 7},   {10, 11, -1, -1}, {10, 12, -1, -1},
    {13, 14, -1, -1}, {15, 3, -1, -1}, {13, 15, -1, -1}, {10, 2, -1, -1},  {9, 1, 9, 0},
    {10, 9, -1, -1},  {0, 15, -1, -1}, {9, 2, -1, -1},   {15, 6, -1, -1},  {-1, -1, -1, -1},
    {9, 5, -1, -1},   {9, 6, -1, -1},  {9, 7, -1, -1},   {9, 9, -1, -1},
}};

// One data line, already indexed by the table's channel and word numbers, so that the commit
// copies like to like.
struct Row
{
    std::array<float, kAnalogChannels> analog{};
    std::array<int16_t, kDigitalWordsWritten> words{};
};

struct QvtxFile
{
    std::string dateText;
    std::string timeText;
    std::string triggerTime;
    std::string firstSampleTime;
    std::vector<Row> rows;
};

[[noreturn]] void raise(int number)
{
    throw common::RuntimeException(common::runtimeError(number, kSource));
}

// A sum of stored values, kept at single precision as the channels are.
float singleSum(float a, float b, float c)
{
    const float s = a + b + c;
    // Three finite values can still add up beyond single precision: 2E+38 three times gives
    // infinity, which is refused here.
    if (!std::isfinite(s))
        raise(common::err::Overflow);
    return s;
}

void setBit(int16_t& word, int bit)
{
    // The work is done unsigned because bit 15 is the sign bit of the stored word: setting it in
    // an empty word gives -32768.
    word = static_cast<int16_t>(static_cast<uint16_t>(word) | (1u << bit));
}

// Words 0, 9, 10, 11, 12, 13 and 15: a point marked "X" sets its bits.
void readPoints(std::string_view line, Row& row)
{
    for (int p = 0; p < kPoints; ++p) {
        if (ascii::charAt(line, kFirstPointColumn + static_cast<size_t>(p)) != 'X')
            continue;
        const PointPlace& place = kPointPlaces[static_cast<size_t>(p)];
        if (place.word1 >= 0)
            setBit(row.words[static_cast<size_t>(place.word1)], place.bit1);
        if (place.word2 >= 0)
            setBit(row.words[static_cast<size_t>(place.word2)], place.bit2);
    }
}

QvtxFile parseQvtx(std::span<const uint8_t> bytes, bool interpolate, int year)
{
    QvtxFile file;
    ascii::LineCursor lines(bytes);
    const std::string_view first = lines.next();
    file.dateText = common::cp1252ToUtf8(ascii::field(first, 11, 5));
    file.timeText = common::cp1252ToUtf8(ascii::field(first, 17, 11));
    // Only the first header line is used; the other four are passed over to reach the data.
    for (int i = 2; i <= kHeaderLines; ++i)
        lines.next();

    file.rows.reserve(kMaxDataLines);
    float largest = 0;
    // Reading stops at the row limit, so later lines neither become samples nor can make the open
    // fail.
    while (!lines.onlyEmptyLinesLeft() && file.rows.size() < kMaxDataLines) {
        const std::string_view line = lines.next();
        Row& row = file.rows.emplace_back();
        for (size_t k = 0; k < kValueColumns.size(); ++k)
            row.analog[static_cast<size_t>(kMeasuredChannels[k])] =
                ascii::fieldValue(line, kValueColumns[k], kFieldWidth);
        auto& a = row.analog;
        a[4] = singleSum(a[0], a[1], a[2]);
        a[10] = singleSum(a[6], a[7], a[8]);
        // The two sums count as well, since they are resampled like the measured channels and can
        // be larger than each of their terms.
        for (int c : {0, 1, 2, 3, 4, 6, 7, 8, 10})
            largest = std::fmax(largest, std::fabs(a[static_cast<size_t>(c)]));
        readPoints(line, row);
    }
    // Five header lines and nothing after them is no record.
    if (file.rows.empty())
        raise(common::err::InputPastEndOfFile);
    if (interpolate && largest >= kTooLargeToResample)
        raise(common::err::Overflow);

    const int16_t timeZero = interpolate ? 40 : 8;
    const float rate = interpolate ? 1200.0f : 480.0f;
    file.triggerTime = ascii::triggerTimeStamp(file.dateText, file.timeText, year, "000");
    // Sample 1 lies timeZero - 1 samples before the trigger: 7/480 s (about 14.6 ms) as read,
    // 39/1200 s (32.5 ms) when resampled.
    file.firstSampleTime =
        Add_Seconds_To_Time_Stamp(file.triggerTime, static_cast<float>(1 - timeZero) / rate);
    return file;
}

// What the commit below relies on, so that it cannot stop half-way.
void checkDimensioned(const RecordState& state, int slot, int samples)
{
    if (slot < 0 || slot > 1)
        raise(common::err::SubscriptOutOfRange);
    const OscFileRecord& r = state.OscFile[static_cast<size_t>(slot)];
    // Samples count from 1, so a size equal to the row count is already too small: 340 rows need
    // 341 columns.
    if (r.AnalogSamples.rows() < kAnalogChannels || r.AnalogSamples.columns() <= samples ||
        r.DigitalWords.rows() < kDigitalWordsWritten || r.DigitalWords.columns() <= samples ||
        state.SampleTimeAxis.size() <= static_cast<size_t>(samples) ||
        state.DigitalTraces.size() < static_cast<size_t>(kDigitalWordsWritten))
        raise(common::err::SubscriptOutOfRange);
}

} // namespace

RecordRead Read_QVTX_File(const std::string& path, RecordRead read, const ReadContext& ctx)
{
    // The bytes are a temporary that lives until the call returns, which is long enough because
    // the parsed rows and texts are held by value.
    return readQvtxRecord(common::readFileBytes(path, kSource), std::move(read), ctx);
}

RecordRead readQvtxRecord(std::span<const uint8_t> bytes, RecordRead read, const ReadContext& ctx)
{
    RecordState& state = read.record;
    const bool interpolate = ctx.interpolate;
    QvtxFile file;
    try {
        // Parsing and the dimension check only read the table, so an exception from either leaves
        // it as it was given.
        file = parseQvtx(bytes, interpolate, readYear(ctx));
        checkDimensioned(state, read.slot, static_cast<int>(file.rows.size()));
    } catch (const common::RuntimeException& ex) {
        common::rethrowFrom(ex, kSource);
    }
    const int rows = static_cast<int>(file.rows.size());

    // Values are stored as they stand in the file, so the scale factors are all 1.
    state.SmallCurrentScaleFactor = 1.0;
    state.VoltageScaleFactor = 1.0;
    state.CurrentScaleFactor = 1.0;
    state.CountScaleFactor = 1.0;
    state.RecordDateText = file.dateText;
    state.RecordTimeText = file.timeText;

    OscFileRecord& r = state.OscFile[static_cast<size_t>(read.slot)];
    // The flag says how the record was read, whatever the other slot holds.
    r.Interpolated = interpolate ? -1 : 0;
    // The name field holds 16 characters, so this longer text is cut after "KRV401/2 ".
    r.StationName = fixedName16("QVTX - KRV401/2 File");
    r.BayName = fixedName16("");
    r.LineName = fixedName16("");
    // The marks are cleared before the row loop, which sets them again from this record's bits.
    // The second bound keeps a word count as large as the table from running past its end.
    for (int g = 0; g <= state.DigitalWordCount && g < static_cast<int>(state.DigitalTraces.size());
         ++g)
        state.DigitalTraces[static_cast<size_t>(g)].AnyBitDisplayed = 0;

    float peakI = 0, peakV = 0;
    const bool channel3Counts = ctx.ticked[3];
    for (int i = 1; i <= rows; ++i) {
        // Row 0 of the list is sample 1, as sample 0 is not used.
        const Row& row = file.rows[static_cast<size_t>(i - 1)];
        for (int c : {0, 1, 2, 3, 4, 6, 7, 8, 10})
            r.AnalogSamples.at(c, i) = row.analog[static_cast<size_t>(c)];
        // Peaks are gathered from the rows as read, before any resampling.
        keepRelayPeaks([&row](int c) { return row.analog[static_cast<size_t>(c)]; }, channel3Counts,
                       peakI, peakV);
        for (int k = 0; k < kDigitalWordsWritten; ++k) {
            r.DigitalWords.at(k, i) = row.words[static_cast<size_t>(k)];
            Mark_Active_Digital_Bits(state, row.words[static_cast<size_t>(k)],
                                     state.DigitalTraces[static_cast<size_t>(k)]);
        }
    }
    r.PeakCurrent = peakI;
    r.PeakVoltage = peakV;
    // commitRecord copies this count into the slot, where lastSampleOfSlot finds it.
    state.SampleCount = rows;
    state.SystemFrequency = 60.0f;
    state.RatedCurrent = 5;
    r.TriggerTimeText = file.triggerTime;
    r.FirstSampleTimeText = file.firstSampleTime;

    if (interpolate) {
        // Rates, time zero 40, the time axis and the longer sample count.
        resampleRecordTo20SamplesPerCycle(state, read.slot, rows);
        return read;
    }
    // 8 samples per cycle at 60 Hz make 480 per second.
    state.SamplesPerCycle = 8;
    state.SampleRate = 480.0f;
    state.SamplePeriod = 1.0f / 480.0f;
    r.TimeZeroSample = 8;
    // The axis is computed from the sample period and the slot's time zero, so both must be set
    // before this call. Sample 8 gets 0 ms and sample 1 about -14.6 ms.
    fillSampleTimeAxis(state, read.slot, rows);
    return read;
}

} // namespace quelvor::record
