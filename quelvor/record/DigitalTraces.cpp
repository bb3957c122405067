/*
 * Builds the digital channel table once for a record and ticks the channels that carry a signal as
 * samples are read. TracesInitialized guards the build: the reset clears it, and the first
 * Init_Digital_Traces for a type other than COMTRADE sets it. The file type and firmware version
 * copied at that point choose between two name sets, and the later renaming functions use the same
 * copies to decide whether the open record's table concerns them.
 */
#include "quelvor/record/DigitalTraces.h"

#include "common/GlobalProc.h"
#include "common/RuntimeError.h"
#include "quelvor/record/TraceNames230.h"
#include "quelvor/record/TraceNamesBefore230.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quelvor::record {

namespace {

constexpr std::array<std::string_view, 8> kChannelNames12To19 = {
    "Rev 0", "Ref 1", "Ref 2", "Ref 3", "Aux 0", "Aux 1", "Aux 2", "Aux 3"};

// Reads the Trace copies, not FileTypeCode and RelayFirmwareVersion, so the answer is current only
// after Init_Digital_Traces has refreshed them.
bool usesNameSet230(const RecordState& state)
{
    // 2.30 itself takes this set: single-precision comparison.
    return state.TraceFileType == filetype::Krv && state.TraceFirmwareVersion >= 2.3f;
}

} // namespace

void Reset_Digital_Traces_For_COMTRADE(RecordState& state)
{
    state.TracesInitialized = 0;
    state.TraceFileType = filetype::Comtrade;
    state.FileTypeCode = filetype::Comtrade;
}

int16_t Digital_Traces_Initialized(const RecordState& state)
{
    return state.TracesInitialized;
}

void Init_Digital_Traces(RecordState& state)
{
    state.TraceFirmwareVersion = state.RelayFirmwareVersion;
    state.TraceFileType = state.FileTypeCode;
    // The copies above are made before this test, so they are refreshed even when the table
    // already stands.
    if (state.TraceFileType == filetype::Comtrade || state.TracesInitialized != 0)
        return;
    state.TracesInitialized = -1;

    for (size_t c = 12; c <= 19; ++c)
        state.AnalogChannelNames[c] = kChannelNames12To19[c - 12];
    // Channels 0 to 5 are currents in A, and 6 to 19 are voltages in V.
    for (size_t c = 0; c <= 19; ++c)
        state.RelayChannelUnits[c] = c <= 5 ? "A" : "V";

    // These readers found their rates and channel names in the file.
    if (state.TraceFileType == filetype::Krv560 || state.TraceFileType == filetype::Krv562 ||
        state.TraceFileType == filetype::Krv566)
        return;

    state.SamplesPerCycle = 20;
    state.DigitalWordCount = 16;
    if (state.DigitalTracesAllocated == 0)
        return;

    if (usesNameSet230(state)) {
        Init_Group_Names_230(state);
        Init_Trace_Names_230(state);
    } else {
        Init_Group_Names_000(state);
        Init_Trace_Names_000(state);
    }
}

void Mark_Active_Digital_Bits(RecordState& state, int16_t word, DigitalTraceGroup& group)
{
    if (Digital_Traces_Initialized(state) == 0)
        Init_Digital_Traces(state);
    if (word == 0)
        return;
    // Entry 16 of the group has no bit in a 16-bit word, so it is not touched here.
    for (int b = 0; b <= 15; ++b) {
        DigitalBitEntry& bit = group.Bits[static_cast<size_t>(b)];
        if (common::Bit_Is_Set_In_Integer(b, word) && bit.InUse != 0) {
            bit.Displayed = 1;
            group.AnyBitDisplayed = -1;
        }
    }
}

void Mark_Active_Digital_Bit(int16_t value, DigitalTraceGroup& group, int bit, bool detectActive)
{
    // Bits has 17 entries, so bit 16 is accepted here although a word ends at bit 15.
    if (bit < 0 || static_cast<size_t>(bit) >= group.Bits.size())
        throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange));
    DigitalBitEntry& entry = group.Bits[static_cast<size_t>(bit)];
    if (entry.InUse != 0 && value != 0) {
        entry.Displayed = 1;
        group.AnyBitDisplayed = -1;
    } else if (detectActive) {
        entry.Displayed = 0;
    }
}

void renameTracesForSettings(RecordState& state, int slot)
{
    if (state.TracesInitialized == 0 || state.DigitalTracesAllocated == 0 || !usesNameSet230(state))
        return;
    // The names come first because Mark_Active_Digital_Bits ticks by InUse. The old ticks are then
    // cleared, since marking only adds ticks and a channel no longer in use would keep its own.
    Init_Trace_Names_230(state);
    // The marks follow the names: a channel counts only while in use.
    for (DigitalTraceGroup& group : state.DigitalTraces) {
        group.AnyBitDisplayed = 0;
        for (DigitalBitEntry& bit : group.Bits)
            bit.Displayed = 0;
    }
    const Matrix<int16_t>& words = state.OscFile.at(static_cast<size_t>(slot)).DigitalWords;
    // Takes the smallest of the stored word rows, 17 words (0 to 16) and the table size, so that
    // neither index leaves its array.
    const int groups = std::min({words.rows(), 17, static_cast<int>(state.DigitalTraces.size())});
    // Samples count from 1 and column 0 is not read, so a matrix with 101 columns gives at most
    // sample 100.
    const int last = std::min(state.SampleCount, words.columns() - 1);
    for (int n = 1; n <= last; ++n)
        for (int w = 0; w < groups; ++w)
            Mark_Active_Digital_Bits(state, words.at(w, n),
                                     state.DigitalTraces[static_cast<size_t>(w)]);
}

void refreshIoTraceNames(RecordState& state)
{
    if (state.TracesInitialized != 0 && state.DigitalTracesAllocated != 0 && usesNameSet230(state))
        applyIoNames230(state);
    // Each open record's own table of that set takes them too.
    for (OscFileRecord& r : state.OscFile) {
        if (r.OpenGeneration == 0 || r.FileType != "KRV" ||
            !(r.Channels.RelayFirmwareVersion >= 2.3f) || r.Channels.DigitalTraces.empty())
            continue;
        // applyIoNames230 works on a RecordState, so the record's channels take the place of the
        // open ones for the call. The second swap puts both back, the record's now with the new
        // names.
        RecordChannels& shown = state;
        std::swap(shown, r.Channels);
        applyIoNames230(state);
        std::swap(shown, r.Channels);
    }
}

} // namespace quelvor::record
