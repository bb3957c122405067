#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"

#include <cmath>
#include <limits>

namespace quelvor::record {

using common::runtimeError;
using common::RuntimeException;

namespace {
int16_t checked16(long long v)
{
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        throw RuntimeException(runtimeError(common::err::Overflow));
    return static_cast<int16_t>(v);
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

void Dimension_Record_Arrays(RecordState& state, int index, const RecordHost& host)
{
    state.DigitalTraces.assign(kDigitalWords, DigitalTraceGroup{});
    state.DigitalTracesAllocated = -1;
    state.SampleTimeAxis.assign(kRelaySamples, 0.0f);
    OscFileRecord& r = state.OscFile.at(static_cast<size_t>(index));
    r.AnalogSamples.resize(kAnalogChannels, kRelaySamples);
    r.RelayPhasorSamples.resize(kRelayPhasorValues, kRelaySamples);
    r.DigitalWords.resize(kDigitalWords, kRelaySamples);
    state.SavedSecondaryAnalog.resize(kAnalogChannels, kRelaySamples);
    state.SavedSecondaryPhasors.resize(kRelayPhasorValues, kRelaySamples);
    state.SavedSecondaryDigital.resize(kDigitalWords, kRelaySamples);
    const size_t previous = state.AnalogPlotList.size();
    state.AnalogPlotList.resize(kAnalogChannels);
    if (previous > static_cast<size_t>(kAnalogChannels)) // a COMTRADE record had lengthened it
        Reset_Analog_Plot_List(state, host);
}

int16_t Time_To_Sample_Index(const RecordState& state, float milliseconds)
{
    const double index =
        static_cast<double>(milliseconds) / (static_cast<double>(state.SamplePeriod) * 1000.0) +
        static_cast<double>(static_cast<float>(state.OscFile[0].TimeZeroSample));
    if (!std::isfinite(index))
        throw RuntimeException(runtimeError(common::err::Overflow));
    return checked16(
        static_cast<long long>(common::roundHalfEven(std::fmax(std::fmin(index, 1e18), -1e18))));
}

float Sample_Index_To_Time(const RecordState& state, int sample)
{
    const int16_t zero =
        state.OscFile.at(static_cast<size_t>(state.ActiveFileIndex)).TimeZeroSample;
    const int16_t difference = checked16(static_cast<long long>(sample) - zero);
    return static_cast<float>(difference) * (state.SamplePeriod * 1000.0f);
}

void Fill_Sample_Time_Axis(RecordState& state, int samples)
{
    if (samples >= 0 && static_cast<size_t>(samples) >= state.SampleTimeAxis.size())
        throw RuntimeException(runtimeError(common::err::SubscriptOutOfRange));
    for (int j = 1; j <= samples; ++j)
        state.SampleTimeAxis[static_cast<size_t>(j)] = Sample_Index_To_Time(state, j);
}

float Sample_Index_To_Cycles(const RecordState& state, int sample)
{
    if (state.SamplesPerCycle == 0)
        throw RuntimeException(runtimeError(common::err::DivisionByZero));
    // Not limited to 16 bits: a long COMTRADE record has millions of samples.
    const long long difference = static_cast<long long>(sample) - state.OscFile[0].TimeZeroSample;
    return static_cast<float>(difference) / static_cast<float>(state.SamplesPerCycle);
}

void Show_Plot_Time_Range(const RecordState& state, RecordHost& host)
{
    const int start = host.plotStartSample();
    const int end = host.plotEndSample();
    switch (host.timeUnitOption()) {
    case TimeUnitOption::Cycles:
        host.setTimeRangeTexts(common::shortestText(Sample_Index_To_Cycles(state, start)),
                               common::shortestText(Sample_Index_To_Cycles(state, end)));
        return;
    case TimeUnitOption::Milliseconds:
        host.setTimeRangeTexts(
            common::shortestText(common::cutToHundredths(sampleAt(state.SampleTimeAxis, start))),
            common::shortestText(common::cutToHundredths(sampleAt(state.SampleTimeAxis, end))));
        return;
    case TimeUnitOption::None:
        return;
    }
}

void Reset_Analog_Plot_List(RecordState& state, const RecordHost& host)
{
    const size_t n = state.AnalogPlotList.size();
    size_t filled = 0;
    for (size_t i = 0; i < n; ++i)
        if (host.analogCheckBoxValue(static_cast<int>(i)) == 1)
            state.AnalogPlotList[filled++] = static_cast<int16_t>(i);
    for (size_t k = filled; k < n; ++k)
        state.AnalogPlotList[k] = static_cast<int16_t>(k);
}

} // namespace quelvor::record
