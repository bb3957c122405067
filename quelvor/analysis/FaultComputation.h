#pragma once
// The one-ended fault computation: the phasors of the fault cycle that ends
// at the fault sample and of the prefault cycle, their sequence components,
// the faulted phases, the apparent impedance of the faulted loop and the
// distance to the fault, then the summary report.
//
// It needs no window: the fault calculation window, the impedance plane and
// tests hand it the open records, the fault sample, the window's options and
// the program-wide analysis state, and a dialog service for its two messages.

#include "common/DialogService.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/FaultOptions.h"
#include "quelvor/analysis/FaultReport.h"
#include "quelvor/record/RecordState.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelvor::analysis {

enum class FaultRunOutcome {
    Reported,      // normal mode: results in degrees and cut, report built
    ImpedanceOnly, // impedance mode: ImpedanceR and ImpedanceX written, nothing else after them
    BothFiles,     // "Both Files": the two-ended location takes over now
    Stopped,       // a sample it needs lies outside the record: message shown, nothing changed
};

struct FaultRun
{
    FaultRunOutcome outcome = FaultRunOutcome::Stopped;
    FaultWorkingValues working;
    // The new text of txtLineLength, when the call sets it ("0" for an empty
    // text while "numerical distance based on line length" is ticked).
    std::optional<std::string> txtLineLength;
    // Reported only: what the window draws and, while RecordFaultInfo is
    // set, what goes to the notes page.
    FaultReport report;
};

// The record the fault computation works on: File 2 (slot 1) for
// optOsc2Data, else File 1, which also serves "Both Files". Once a
// computation has run, whatever its outcome, the window makes it the active
// record, and it stays so.
int faultComputationSlot(const FaultOptions& options);

// The fault computation on the record that the options choose
// (faultComputationSlot):
//  - first checks every sample it will read against the record's length
//    (samples 1 to SampleCount that the record holds): a fault cycle, a File 2
//    relay-phasor sample, a prefault cycle or a correction sample outside it
//    stops the call with a message, and the state and report stay as they were;
//  - stops with a message where the loop's current is at noise level (at
//    most 0.2 % of the record's largest phase current, not none at all):
//    no line has the impedance that a converter's few counts give;
//  - in impedance mode (state.ImpedanceMode non-zero) leaves the loop's
//    resistance and reactance in state.ImpedanceR/X and stops there;
//  - with "Both Files" stops after choosing the fault type (FaultTypeName set),
//    for the two-ended location to follow;
//  - otherwise finishes FaultResults (degrees, cut down to hundredths),
//    LineLengthUnitsText and the summary report (FaultReport.h).
// The window clears its drawn summary before every call, whatever the
// outcome (a Stopped call leaves it empty, an impedance-mode call draws
// nothing new), draws a Reported summary with drawFaultReport and enables
// "Record". On BothFiles it goes on with Compute_Two_Ended_Fault_Location
// (TwoEndedLocation.h), whose own outcome says whether a summary is drawn.
// "Use Phasor Correction" with less than a cycle before time zero shows its
// warning on every call, also in impedance mode, and goes on uncorrected.
// FaultSample is the last sample of the fault cycle (the display's sample
// number, at least SamplesPerCycle when it comes from the plot).
FaultRun Compute_Fault_Info(const record::RecordState& records, int FaultSample,
                            const FaultOptions& options, FaultAnalysisState& state,
                            common::DialogService& dialogs);

// The automatic choice of the fault type from the phase-selection quantities
// (an index of FaultTypeList, 0 to 9): one phase standing out by more than
// 1.5 in magnitude over both others is that phase to ground; two over the
// third are those two phases, to ground when |I0| (in the record's current
// unit) is above 0.5; failing that, two changes from the prefault cycle over
// the third are those two phases to ground; else ABC.
int automaticFaultTypeIndex(const FaultWorkingValues& w, double FaultI0Magnitude);
// The same, with |I0| asked of i0Magnitude() only where the choice needs it.
template <std::invocable I0Magnitude>
int automaticFaultTypeIndex(const FaultWorkingValues& w, I0Magnitude i0Magnitude)
{
    constexpr double k = 2.25; // 1.5 squared: the magnitudes differ by half again
    if (w.DA > k * w.DB && w.DA > k * w.DC)
        return 0;
    if (w.DB > k * w.DA && w.DB > k * w.DC)
        return 1;
    if (w.DC > k * w.DA && w.DC > k * w.DB)
        return 2;
    auto ground = [&] { return i0Magnitude() > 0.5; };
    if (w.DA > k * w.DC && w.DB > k * w.DC)
        return ground() ? 6 : 3;
    if (w.DB > k * w.DA && w.DC > k * w.DA)
        return ground() ? 7 : 4;
    if (w.DC > k * w.DB && w.DA > k * w.DB)
        return ground() ? 8 : 5;
    if (w.DA1 > k * w.DC1 && w.DB1 > k * w.DC1)
        return 6;
    if (w.DB1 > k * w.DA1 && w.DC1 > k * w.DA1)
        return 7;
    if (w.DC1 > k * w.DB1 && w.DA1 > k * w.DB1)
        return 8;
    return 9;
}

// The last sample of the prefault cycle: TimeZeroSample + ((FaultSample -
// TimeZeroSample) mod N) - N, the remainder taking the sign of FaultSample -
// TimeZeroSample; a whole number of cycles before FaultSample, so that both
// cycles' phasors are referred alike. TimeZeroSample itself when that lies
// before sample 1.
int prefaultEndSample(int FaultSample, int TimeZeroSample, int SamplesPerCycle);

// The fault-type index that a record's own fault code asks for: 0 (none) and
// codes outside 0 to 16 give 10 (the automatic choice), 1 (AG) to 10 (ABC)
// give 0 to 9, 11 to 16 give 10 to 15 (automatic too).
int16_t faultTypeIndexOfRelayCode(int32_t FaultTypeCode);

// Stores the leading number of a line-parameter text (0 when there is none)
// in field, rounded to 32 bits; a number beyond the 32-bit (or 64-bit) range
// leaves field as it was and gives false.
bool storeLineParameterText(std::string_view text, float& field);

} // namespace quelvor::analysis
