#include "quelvor/record/ComtradeConfigReader.h"
#include "quelvor/record/ChannelUnits.h"
#include "quelvor/record/ComtradeTrigger.h"

#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/TextCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace quelvor::record {

using namespace comtrade_text;

ComtradeDataKind ComtradeConfig::dataKind() const
{
    if (DataFileType == "ASCII")
        return ComtradeDataKind::Ascii;
    const std::string type = common::trimBlanks(DataFileType);
    if (common::equalsIgnoreCase(type, "BINARY32"))
        return ComtradeDataKind::Binary32;
    if (common::equalsIgnoreCase(type, "FLOAT32"))
        return ComtradeDataKind::Float32;
    return ComtradeDataKind::Binary16;
}

namespace {
constexpr const char* kSource = "Quelvor32";

using Fields = std::vector<std::string_view>;

// A field as a message shows it, cut short.
std::string quoted(std::string_view field)
{
    constexpr size_t kShown = 40;
    const std::string shown = common::utf8Left(field, kShown);
    return shown.size() < field.size() ? shown + "..." : shown;
}

// Fields at each ","; blanks stay part of a field; an empty line has none.
Fields splitFields(std::string_view line)
{
    Fields fields;
    if (line.empty())
        return fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// One configuration read: the lines, the place reached and the refusal.
class ConfigReader
{
public:
    ConfigReader(RecordRead& read, const std::vector<std::string>& lines)
        : state_(read.record), slot_(read.slot), messages_(read.messages), lines_(lines)
    {
    }

    bool read();

private:
    bool refuse(const std::string& text)
    {
        messages_.push_back({ReadMessage::Kind::Error, text});
        return false;
    }
    bool formatError() { return refuse(kConfigFormat); }
    bool formatError(const std::string& detail)
    {
        return refuse(std::string(kConfigFormat) + "\r\n" + detail);
    }
    std::string lineLabel() const { return "Line " + std::to_string(lineNumber_) + ": "; }

    // The next line's fields; false (refused) when the file has ended.
    bool nextLine(Fields& fields)
    {
        if (lineNumber_ >= lines_.size())
            return formatError("The file ends before line " + std::to_string(lineNumber_ + 1) +
                               ".");
        fields = splitFields(lines_[lineNumber_++]);
        return true;
    }

    // A decimal number rounded to an integer (halves to even) that T holds.
    // With mayBeEmpty an empty field reads 0: writers leave the fields that
    // nothing here scales by (skew, limits, ratios, normal state) empty.
    template <typename T>
    bool integer(std::string_view field, T& out, bool mayBeEmpty = false)
    {
        double value = 0;
        if (!roundedNumber(field, value, mayBeEmpty))
            return false;
        if (!fits<T>(value))
            return formatError(outOfRange(field));
        out = static_cast<T>(value);
        return true;
    }
    bool roundedNumber(std::string_view field, double& out, bool mayBeEmpty)
    {
        if (mayBeEmpty && common::trimBlanks(field).empty()) {
            out = 0;
            return true;
        }
        const auto value = common::parseNumber(field);
        if (!value)
            return notANumber(field);
        out = common::roundHalfEven(*value);
        return true;
    }
    template <typename T>
    static bool fits(double value)
    {
        return value >= static_cast<double>(std::numeric_limits<T>::min()) &&
               value <= static_cast<double>(std::numeric_limits<T>::max());
    }
    std::string outOfRange(std::string_view field) const
    {
        return lineLabel() + "the number \"" + quoted(field) + "\" is out of range.";
    }
    bool single(std::string_view field, float& out, bool mayBeEmpty = false)
    {
        if (mayBeEmpty && common::trimBlanks(field).empty()) {
            out = 0;
            return true;
        }
        const auto value = common::parseSingle(field);
        if (!value)
            return notANumber(field);
        out = *value;
        return true;
    }
    // A channel's min or max field. Writers of floating-point data put the
    // single range there (-3.402823E+38), which no integer holds: the data
    // file type, read later, decides whether that refuses the record.
    bool limit(std::string_view field, int32_t& out)
    {
        double value = 0;
        if (!roundedNumber(field, value, true))
            return false;
        if (!fits<int32_t>(value) && limitOutOfRange_.empty())
            limitOutOfRange_ = outOfRange(field);
        out = static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
        return true;
    }
    // A transformer ratio's side, as written (0.115 stays 0.115); empty reads 0.
    bool ratio(std::string_view field, double& out)
    {
        if (common::trimBlanks(field).empty()) {
            out = 0;
            return true;
        }
        const auto value = common::parseNumber(field);
        if (!value)
            return notANumber(field);
        out = *value;
        return true;
    }
    bool notANumber(std::string_view field)
    {
        return formatError(lineLabel() + "\"" + quoted(field) + "\" is not a number.");
    }

    bool readCounts();
    bool readAnalogChannel(int i);
    bool readDigitalChannel(int k, int16_t& previousState);
    bool deriveRates();

    RecordState& state_;
    int slot_;
    std::vector<ReadMessage>& messages_;
    const std::vector<std::string>& lines_;
    size_t lineNumber_ = 0;       // lines read so far
    std::string limitOutOfRange_; // the first min or max field no integer holds
};

bool ConfigReader::readCounts()
{
    ComtradeConfig& cfg = state_.Comtrade;
    Fields f;
    if (!nextLine(f))
        return false;
    if (f.size() < 3)
        return formatError();
    if (!integer(f[0], cfg.TotalChannels))
        return false;
    for (size_t k = 1; k <= 2; ++k) {
        const std::string_view field = f[k];
        if (field.empty())
            continue;
        const char kind = field.back();
        if (kind != 'A' && kind != 'D')
            continue; // lower case included: sets nothing
        int16_t count = 0;
        if (!integer(field.substr(0, field.size() - 1), count))
            return false;
        if (count < 0)
            return formatError(lineLabel() + "the channel count \"" + quoted(field) +
                               "\" is negative.");
        (kind == 'A' ? cfg.AnalogCount : cfg.DigitalCount) = count;
    }
    if (cfg.AnalogCount > kComtradeMaxAnalogChannels)
        return refuse("Aborted reading of COMTRADE file.  Quelvor can show at most 21 analog "
                      "channels; this record has " +
                      std::to_string(cfg.AnalogCount) + ".");
    return true;
}

bool ConfigReader::readAnalogChannel(int i)
{
    Fields f;
    if (!nextLine(f))
        return false;
    if (f.size() < 10)
        return formatError();
    ComtradeAnalogChannel ch;
    if (!integer(f[0], ch.ChannelNumber, true))
        return false;
    ch.ChannelId = std::string(f[1]);
    ch.Phase = std::string(f[2]);
    ch.CircuitComponent = std::string(f[3]);
    ch.Units = std::string(f[4]);
    if (!single(f[5], ch.Multiplier) || !single(f[6], ch.Offset) || !single(f[7], ch.Skew, true) ||
        !limit(f[8], ch.MinValue) || !limit(f[9], ch.MaxValue))
        return false;
    if (f.size() >= 11 && !ratio(f[10], ch.PrimaryRatio))
        return false;
    if (f.size() >= 12 && !ratio(f[11], ch.SecondaryRatio))
        return false;
    if (f.size() >= 13)
        ch.PrimarySecondary = std::string(f[12]);

    const size_t c = static_cast<size_t>(i - 1);
    state_.AnalogChannelNames[c] = ch.ChannelId;
    const std::string units = common::trimBlanks(ch.Units);
    // A current by its base unit: "kA" starts with the K of "kV".
    const std::string letter = comtradeUnitOf(units).base == "A"
                                   ? "A"
                                   : common::toUpperWindows1252(common::utf8Left(units, 1));
    state_.AnalogChannelUnits[c] = letter;
    // The open command picks the channels it shows in kA or kV by these.
    state_.RelayChannelUnits[c] = letter == "A" ? "A" : "V";
    state_.ComtradeAnalogChannels[static_cast<size_t>(i)] = std::move(ch);
    return true;
}

bool ConfigReader::readDigitalChannel(int k, int16_t& previousState)
{
    Fields f;
    if (!nextLine(f))
        return false;
    if (f.size() < 3)
        return formatError();
    int16_t number = 0;
    if (!integer(f[0], number, true))
        return false;
    int16_t y = previousState;
    if (f.size() == 3 && !integer(f[2], y, true))
        return false;
    if (f.size() >= 5 && !integer(f[4], y, true))
        return false;
    previousState = y;

    const size_t w = static_cast<size_t>((k - 1) / 16);
    const size_t b = static_cast<size_t>((k - 1) % 16);
    if (b == 0) {
        state_.DigitalTraces.resize(w + 1);
        state_.DigitalTracesAllocated = -1;
        state_.DigitalTraces[w].GroupName = "Digital Group " + std::to_string(w);
        state_.DigitalTraces[w].AnyBitDisplayed = -1;
    }
    const std::string name(f[1]);
    DigitalBitEntry& bit = state_.DigitalTraces[w].Bits[b];
    bit.BitName = y == 0 ? name : "~" + name;
    bit.InUse = -1;
    state_.ComtradeNormalState[static_cast<size_t>(k - 1)] = y == 1 ? -1 : 0;
    return true;
}

// Samples per cycle, rates and time zero from the configuration's values.
bool ConfigReader::deriveRates()
{
    const ComtradeConfig& cfg = state_.Comtrade;
    const float x = cfg.SamplingRate / cfg.NominalFrequency;
    // Also a zero or negative rate or frequency: no cycle to cut the record into.
    if (!std::isfinite(x) || x != std::floor(x) || x < 1 ||
        x > static_cast<float>(std::numeric_limits<int16_t>::max()))
        return refuse(kWholeRatio);
    state_.SystemFrequency = cfg.NominalFrequency;
    state_.SampleCount = cfg.LastSample;
    state_.SamplesPerCycle = static_cast<int16_t>(x);
    state_.SampleRate = static_cast<float>(state_.SamplesPerCycle) * state_.SystemFrequency;
    state_.SamplePeriod = 1.0f / state_.SampleRate;
    // Time zero is the trigger, where the record says where it is; a record
    // whose stamps cannot tell takes the relays' 37.5 ms of prefault.
    const std::optional<int> trigger =
        comtradeTriggerSample(cfg, static_cast<double>(state_.SampleRate));
    const double zero =
        trigger ? *trigger : common::roundHalfEven(static_cast<double>(state_.SampleRate) * 0.0375);
    if (zero > std::numeric_limits<int16_t>::max())
        throw common::RuntimeException(common::runtimeError(common::err::Overflow, kSource));
    state_.OscFile.at(static_cast<size_t>(slot_)).TimeZeroSample = static_cast<int16_t>(zero);
    return true;
}

bool ConfigReader::read()
{
    ComtradeConfig& cfg = state_.Comtrade;
    Fields f;

    if (!nextLine(f))
        return false;
    if (f.size() < 2)
        return formatError();
    cfg.Station = std::string(f[0]);
    cfg.DeviceId = std::string(f[1]);
    cfg.RevisionYear = f.size() >= 3 ? std::string(f[2]) : "1991";

    if (!readCounts())
        return false;
    state_.ComtradeAnalogChannels.assign(static_cast<size_t>(cfg.AnalogCount) + 1, {});
    state_.ComtradeNormalState.assign(static_cast<size_t>(cfg.DigitalCount) + 1, 0);

    for (int i = 1; i <= cfg.AnalogCount; ++i)
        if (!readAnalogChannel(i))
            return false;
    for (int p = cfg.AnalogCount; p <= 11; ++p)
        state_.AnalogChannelNames[static_cast<size_t>(p)].clear();

    int16_t previousState = 0;
    for (int k = 1; k <= cfg.DigitalCount; ++k)
        if (!readDigitalChannel(k, previousState))
            return false;
    {
        // The bits after the last channel of the last word carry nothing.
        const int last = cfg.DigitalCount > 0 ? cfg.DigitalCount - 1 : 0;
        DigitalTraceGroup& group = state_.DigitalTraces.at(static_cast<size_t>(last / 16));
        for (int b = last % 16 + 1; b <= 15; ++b) {
            group.Bits[static_cast<size_t>(b)].BitName.clear();
            group.Bits[static_cast<size_t>(b)].InUse = 0;
        }
    }

    if (!nextLine(f))
        return false;
    if (f.size() != 1)
        return formatError();
    if (!single(f[0], cfg.NominalFrequency))
        return false;

    if (!nextLine(f))
        return false;
    if (f.size() != 1)
        return formatError();
    if (!integer(f[0], cfg.RateCount))
        return false;
    if (cfg.RateCount != 1)
        return refuse(kOneRate);

    if (!nextLine(f))
        return false;
    if (f.size() < 2)
        return formatError();
    if (!single(f[0], cfg.SamplingRate) || !integer(f[1], cfg.LastSample))
        return false;
    // The sample arrays run to LastSample; a record needs one sample at least.
    if (cfg.LastSample < 1 || cfg.LastSample == std::numeric_limits<int32_t>::max())
        return formatError(lineLabel() + "the last sample number \"" + quoted(f[1]) +
                           "\" gives no samples to read.");

    if (!nextLine(f))
        return false;
    if (f.size() < 2)
        return formatError();
    cfg.FirstSampleDate = std::string(f[0]);
    cfg.FirstSampleTime = std::string(f[1]);

    if (!nextLine(f))
        return false;
    if (f.size() < 2)
        return formatError();
    cfg.TriggerDate = std::string(f[0]);
    cfg.TriggerTime = std::string(f[1]);

    if (!nextLine(f))
        return false;
    if (f.size() != 1)
        return formatError();
    cfg.DataFileType = std::string(f[0]);
    // The limits of floating-point data are not used.
    if (!limitOutOfRange_.empty() && cfg.dataKind() != ComtradeDataKind::Float32)
        return formatError(limitOutOfRange_);

    if (cfg.laterForm()) {
        if (!nextLine(f))
            return false;
        if (f.size() != 1)
            return formatError();
        if (!single(f[0], cfg.TimeMultiplier, true))
            return false;
    }

    const int words = cfg.digitalWords();
    state_.DigitalWordCount = static_cast<int16_t>(words - 1);
    return deriveRates();
}
} // namespace

bool readComtradeConfigLines(RecordRead& read, const std::vector<std::string>& lines)
{
    return ConfigReader(read, lines).read();
}

std::vector<std::string> comtradeConfigLines(std::string_view bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !common::isValidUtf8(bytes))
        return common::splitLines(common::cp1252ToUtf8(bytes));
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return common::splitLines(common::utf8ToCp1252Repertoire(bytes));
}

bool Read_COMTRADE_Config(RecordRead& read, const std::string& path)
{
    return readComtradeConfigLines(read, comtradeConfigLines(common::readFileText(path, kSource)));
}

} // namespace quelvor::record
