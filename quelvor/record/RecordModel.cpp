#include "quelvor/record/RecordModel.h"

#include "common/ModUtilLib.h"
#include "common/NumberFormat.h"
#include "common/TextCodec.h"
#include "quelvor/record/DigitalTraces.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace quelvor::record {

using common::runtimeError;
using common::RuntimeException;

namespace {

// A record's sample arrays, which are all that is large in it.
struct SampleArrays
{
    Matrix<float> analog;
    Matrix<float> phasors;
    Matrix<int16_t> words;
};

SampleArrays takeSamples(OscFileRecord& r)
{
    return {std::exchange(r.AnalogSamples, {}), std::exchange(r.RelayPhasorSamples, {}),
            std::exchange(r.DigitalWords, {})};
}

void putSamples(OscFileRecord& r, SampleArrays&& samples)
{
    r.AnalogSamples = std::move(samples.analog);
    r.RelayPhasorSamples = std::move(samples.phasors);
    r.DigitalWords = std::move(samples.words);
}

} // namespace

RecordState::RecordState()
{
    OscFile[1].TraceColor = 0xFF00FF;
    AnalogPlotList.resize(kAnalogChannels);
    for (int i = 0; i < kAnalogChannels; ++i)
        AnalogPlotList[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    DigitalBitSamples.assign(2 * kDigitalWords * 17 * kRelaySamples, 0);
}

int16_t& RecordState::digitalBitSample(int record, int word, int bit, int sample)
{
    if (record < 0 || record > 1 || word < 0 || word >= kDigitalWords || bit < 0 || bit > 16 ||
        sample < 0 || sample >= kRelaySamples)
        throw RuntimeException(runtimeError(common::err::SubscriptOutOfRange));
    const size_t i =
        ((static_cast<size_t>(record) * kDigitalWords + static_cast<size_t>(word)) * 17 +
         static_cast<size_t>(bit)) *
            kRelaySamples +
        static_cast<size_t>(sample);
    return DigitalBitSamples[i];
}

void Dimension_Record_Arrays(RecordState& state, int index,
                             const std::bitset<kAnalogChannels>& ticked)
{
    state.DigitalTraces.assign(kDigitalWords, DigitalTraceGroup{});
    state.DigitalTracesAllocated = -1;
    state.SampleTimeAxis = zeroedSamples<float>(kRelaySamples);
    OscFileRecord& r = state.OscFile.at(static_cast<size_t>(index));
    r.AnalogSamples.resize(kAnalogChannels, kRelaySamples);
    r.RelayPhasorSamples.resize(kRelayPhasorValues, kRelaySamples);
    r.DigitalWords.resize(kDigitalWords, kRelaySamples);
    r.ComtradeChannels.clear();
    r.ComtradeLaterForm = false;
    r.ComtradeFloatData = false;
    state.SavedSecondaryAnalog.resize(kAnalogChannels, kRelaySamples);
    state.SavedSecondaryPhasors.resize(kRelayPhasorValues, kRelaySamples);
    state.SavedSecondaryDigital.resize(kDigitalWords, kRelaySamples);
    // The copy of the unshifted secondary is gone with the arrays: its flag
    // goes with it, or Default would put back zeros.
    state.SavedSecondaryBitSamples.clear();
    state.UnshiftedSecondarySaved = 0;
    const size_t previous = state.AnalogPlotList.size();
    state.AnalogPlotList.resize(kAnalogChannels);
    if (previous > static_cast<size_t>(kAnalogChannels)) // a COMTRADE record had lengthened it
        Reset_Analog_Plot_List(state, ticked);
}

int16_t fileTypeCodeOf(const std::string& ext)
{
    if (ext == "KRV")
        return filetype::Krv;
    if (ext == "OSC" || ext == "OSK")
        return filetype::Qvtx;
    if (ext == "OSM")
        return filetype::Krv560;
    if (ext == "OPH")
        return filetype::Krv562;
    if (ext == "OSN")
        return filetype::Krv566;
    if (ext == "CFG")
        return filetype::Comtrade;
    return 0;
}

FileStem referenceFileStem(const RecordState& state)
{
    const std::string& path = state.OscFile[0].FilePath;
    if (path.empty())
        return {state.DataFileFolder, state.DataFileBaseName};
    FileStem stem;
    std::string ext;
    common::ModUtilLib::Split_File_Path(path, stem.folder, stem.baseName, ext);
    return stem;
}

namespace {
// What a KRV record brings with it (its relay's firmware version, settings
// report and contact names, phase rotation, header and title line, and the
// reference's rated current) is not shown with a record of another kind, nor
// with a KRV record without a report of its own.
void forgetRelayRecordValues(RecordState& table, int slot, int16_t code)
{
    // A KRV record beside the one read keeps them: they are its relay's.
    if (table.OscFile.at(static_cast<size_t>(1 - slot)).FileType == "KRV")
        return;
    table.RelayFirmwareVersion = 0;
    table.Settings = RelaySettings{};
    Set_Default_IO_Names(table.Settings);
    table.KrvHeaderRecord = {};
    table.RecordTitleLine.clear();
    // A KRV record's own report sets the rotation, or keeps the one in force.
    if (code != filetype::Krv)
        table.PhaseRotation = "ABC";
    // The reference's rated current is its reader's to give; a COMTRADE
    // record gives none, and a KRV secondary beside it keeps its own.
    if (slot == 0)
        table.RatedCurrent = 0;
}
} // namespace

RecordState prepareSlotForRead(RecordState& onShow, int slot, const std::string& path,
                               const std::bitset<kAnalogChannels>& ticked)
{
    RecordState table = [&] {
        // The copy leaves out every slot's samples: the read slot's are made
        // anew, the others' stay on show until the commit takes them over.
        struct SetAside
        {
            RecordState& state;
            std::array<SampleArrays, 2> samples{takeSamples(state.OscFile[0]),
                                                takeSamples(state.OscFile[1])};
            TimeAxis axis = std::exchange(state.SampleTimeAxis, {});
            Matrix<float> savedAnalog = std::exchange(state.SavedSecondaryAnalog, {});
            Matrix<float> savedPhasors = std::exchange(state.SavedSecondaryPhasors, {});
            Matrix<int16_t> savedDigital = std::exchange(state.SavedSecondaryDigital, {});
            std::vector<int16_t> savedBits = std::exchange(state.SavedSecondaryBitSamples, {});
            ~SetAside()
            {
                putSamples(state.OscFile[0], std::move(samples[0]));
                putSamples(state.OscFile[1], std::move(samples[1]));
                state.SampleTimeAxis = std::move(axis);
                state.SavedSecondaryAnalog = std::move(savedAnalog);
                state.SavedSecondaryPhasors = std::move(savedPhasors);
                state.SavedSecondaryDigital = std::move(savedDigital);
                state.SavedSecondaryBitSamples = std::move(savedBits);
            }
        } aside{onShow};
        return onShow;
    }();
    table.SlotBeingRead = slot;

    std::string folder, baseName, ext;
    common::ModUtilLib::Split_File_Path(path, folder, baseName, ext);
    ext = common::toUpperAscii(ext);
    const int16_t code = fileTypeCodeOf(ext);
    table.SelectedFilePath = path;
    table.DataFileFolder = folder;
    table.DataFileBaseName = baseName;

    Reset_Digital_Traces_For_COMTRADE(table);
    // The slot starts as a new record: nothing of the record read before
    // (its line data, fault code, length unit) passes for this one's. Its
    // trace colour is the program's choice for the slot, not the record's.
    {
        OscFileRecord& old = table.OscFile.at(static_cast<size_t>(slot));
        const int32_t color = old.TraceColor;
        old = OscFileRecord{};
        old.TraceColor = color;
    }
    Dimension_Record_Arrays(table, slot, ticked);
    forgetRelayRecordValues(table, slot, code);
    OscFileRecord& r = table.OscFile[static_cast<size_t>(slot)];
    r.TimeZeroSample = 40;
    r.CurrentsInKilo = 0; // the new record's samples come as stored
    r.VoltagesInKilo = 0;
    table.NegSeqCurrent.reset();
    table.NegSeqVoltage.reset();
    r.FilePath = path;
    r.FileName = baseName + "." + ext;
    r.FileType = ext;
    table.OpenAborted = 0;
    table.NoDigitalDataFound = 0;
    table.IsComtradeRecord = code == filetype::Comtrade ? -1 : 0;
    table.FileTypeCode = code;
    return table;
}

void commitRecord(RecordState& state, RecordState&& read)
{
    // The slots that were not read keep the samples on show, unless the
    // read closed them.
    if (read.SlotBeingRead >= 0)
        for (size_t i = 0; i < read.OscFile.size(); ++i)
            if (static_cast<int>(i) != read.SlotBeingRead && !read.OscFile[i].isEmpty())
                putSamples(read.OscFile[i], takeSamples(state.OscFile[i]));
    const int slot = read.SlotBeingRead;
    read.SlotBeingRead = -1;
    const unsigned generation = state.SamplesGeneration + 1;
    state = std::move(read);
    state.SamplesGeneration = generation;
    if (slot >= 0 && static_cast<size_t>(slot) < state.OscFile.size()) {
        state.OscFile[static_cast<size_t>(slot)].OpenGeneration = generation;
        state.OscFile[static_cast<size_t>(slot)].SampleCount = state.SampleCount;
        keepRecordChannels(state, slot);
    }
}

void keepRecordChannels(RecordState& state, int slot)
{
    state.OscFile.at(static_cast<size_t>(slot)).Channels =
        static_cast<const RecordChannels&>(state);
}

void spanOpenRecords(RecordState& state, int slot)
{
    int longest = state.SampleCount;
    for (const OscFileRecord& r : state.OscFile)
        if (!r.isEmpty() && r.SampleCount > longest)
            longest = r.SampleCount;
    if (longest <= state.SampleCount)
        return;
    const auto needed = static_cast<size_t>(longest) + 1;
    if (state.SampleTimeAxis.size() < needed)
        state.SampleTimeAxis.resize(needed);
    for (int j = state.SampleCount + 1; j <= longest; ++j)
        state.SampleTimeAxis[static_cast<size_t>(j)] = Sample_Index_To_Time(state, slot, j);
    state.SampleCount = longest;
}

void releaseSecondarySamples(RecordState& state)
{
    OscFileRecord& r = state.OscFile[1];
    r.AnalogSamples = {};
    r.RelayPhasorSamples = {};
    r.DigitalWords = {};
    std::vector<ComtradeAnalogChannel>().swap(r.ComtradeChannels);
    r.Channels = RecordChannels{};
    // The program-wide values describe the reference again, its digital
    // ticks as its own table keeps them.
    const OscFileRecord& reference = state.OscFile[0];
    if (reference.OpenGeneration != 0 && !reference.isEmpty()) {
        static_cast<RecordChannels&>(state) = reference.Channels;
        state.FileTypeCode = fileTypeCodeOf(reference.FileType);
        state.TraceFileType = state.FileTypeCode;
        state.TraceFirmwareVersion = state.RelayFirmwareVersion;
    }
    ++state.SamplesGeneration;
}

int Time_To_Sample_Index(const RecordState& state, float milliseconds)
{
    const double index =
        static_cast<double>(milliseconds) / (static_cast<double>(state.SamplePeriod) * 1000.0) +
        static_cast<double>(static_cast<float>(state.OscFile[0].TimeZeroSample));
    // Records of millions of samples: the index is an int, not 16 bits.
    if (!std::isfinite(index) || std::fabs(index) > 2147483647.0)
        throw RuntimeException(runtimeError(common::err::Overflow));
    return static_cast<int>(common::roundHalfEven(index));
}

float Sample_Index_To_Time(const RecordState& state, int slot, int sample)
{
    const int16_t zero = state.OscFile.at(static_cast<size_t>(slot)).TimeZeroSample;
    const long long difference = static_cast<long long>(sample) - zero;
    return static_cast<float>(difference) * (state.SamplePeriod * 1000.0f);
}

void resetPlotListToChannelOrder(RecordState& state)
{
    for (size_t i = 0; i < state.AnalogPlotList.size(); ++i)
        state.AnalogPlotList[i] = static_cast<int16_t>(i);
}

void fillSampleTimeAxis(RecordState& state, int slot, int samples)
{
    if (samples >= 0 && static_cast<size_t>(samples) >= state.SampleTimeAxis.size())
        throw RuntimeException(runtimeError(common::err::SubscriptOutOfRange));
    for (int j = 1; j <= samples; ++j)
        state.SampleTimeAxis[static_cast<size_t>(j)] = Sample_Index_To_Time(state, slot, j);
}

float Sample_Index_To_Cycles(const RecordState& state, int sample)
{
    if (state.SamplesPerCycle == 0)
        throw RuntimeException(runtimeError(common::err::DivisionByZero));
    // Not limited to 16 bits: a long COMTRADE record has millions of samples.
    const long long difference = static_cast<long long>(sample) - state.OscFile[0].TimeZeroSample;
    return static_cast<float>(difference) / static_cast<float>(state.SamplesPerCycle);
}

std::optional<std::pair<std::string, std::string>>
plotTimeRangeTexts(const RecordState& state, int start, int end, TimeUnitOption unit)
{
    switch (unit) {
    case TimeUnitOption::Cycles:
        return std::pair{common::shortestText(Sample_Index_To_Cycles(state, start)),
                         common::shortestText(Sample_Index_To_Cycles(state, end))};
    case TimeUnitOption::Milliseconds:
        return std::pair{
            common::shortestText(common::cutToHundredths(sampleAt(state.SampleTimeAxis, start))),
            common::shortestText(common::cutToHundredths(sampleAt(state.SampleTimeAxis, end)))};
    case TimeUnitOption::None:
        break;
    }
    return std::nullopt;
}

void Reset_Analog_Plot_List(RecordState& state, const std::bitset<kAnalogChannels>& ticked)
{
    const size_t n = state.AnalogPlotList.size();
    size_t filled = 0;
    for (size_t i = 0; i < n; ++i)
        if (i < ticked.size() && ticked[i])
            state.AnalogPlotList[filled++] = static_cast<int16_t>(i);
    for (size_t k = filled; k < n; ++k)
        state.AnalogPlotList[k] = static_cast<int16_t>(k);
}

} // namespace quelvor::record
