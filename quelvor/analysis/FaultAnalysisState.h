#pragma once
// The program-wide values of the fault analysis: what the fault calculation
// window, the impedance plane and the summary report share between calls.
// One instance lives for the whole run (owned by the program's session,
// QuelvorSession); the computation reads and writes it in place.

#include "quelvor/analysis/PhasorMath.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelvor::analysis {

// The fault-type names by index; 10 asks for the automatic choice and never
// becomes a FaultTypeName.
inline constexpr std::array<std::string_view, 11> FaultTypeList{
    "AG", "BG", "CG", "AB", "BC", "CA", "ABG", "BCG", "CAG", "ABC", "Auto"};
inline constexpr int16_t kAutomaticFaultType = 10;

// The results of the last one-ended computation. During a call the angles
// are radians; after a normal-mode call they are degrees 0 to 360 referred to
// FaultVa (whose angle is then 0), except FaultZ's own angle, and every
// magnitude and DistanceToFault is cut down to hundredths. After an
// impedance-mode or "Both Files" call they are radians and uncut.
struct FaultResults
{
    Phasor FaultVa, FaultVb, FaultVc;
    Phasor Fault3V0, Fault3V2; // three times the zero- and negative-sequence voltage
    Phasor FaultIa, FaultIb, FaultIc, FaultIp;
    Phasor Fault3I0, Fault3I2;
    Phasor PrefaultVa, PrefaultVb, PrefaultVc, PrefaultIa, PrefaultIb, PrefaultIc;
    Phasor FaultV1, FaultV2, FaultV0, FaultI1, FaultI2, FaultI0; // V0, I0: not three times
    Phasor FaultZ;                                               // ohms, of the faulted loop
    double DistanceToFault = 0;                                  // units of line length
    bool operator==(const FaultResults&) const = default;
};

// Values of one call that the report prints besides FaultResults.
struct FaultWorkingValues
{
    int EffectiveFaultTypeIndex = 0; // 0 to 9, the fault type used
    double VAAngle = 0;              // FaultVa's own angle in degrees, neither wrapped nor cut
    // The squared magnitudes that choose the faulted phases: DA = |dIa - I0|^2,
    // DA1 = |dIa|^2 and so on, dI being the change from the prefault cycle.
    double DA = 0, DB = 0, DC = 0;
    double DA1 = 0, DB1 = 0, DC1 = 0;
    // The last sample of the prefault cycle as its phasors read it (raised to
    // SamplesPerCycle when below); 0 when the prefault load is not used.
    int PrefaultEndSample = 0;
};

struct FaultAnalysisState
{
    // Set by the impedance plane around its calls: the computation then stops
    // once the loop impedance is known and leaves it in ImpedanceR/X (ohms).
    int16_t ImpedanceMode = 0;
    double ImpedanceR = 0;
    double ImpedanceX = 0;
    // The fault type asked for: 0 to 9 a fixed loop (an index of
    // FaultTypeList), 10 the automatic choice.
    int16_t ImpedanceFaultTypeIndex = kAutomaticFaultType;
    // Non-zero only while "Record" runs the computation: the summary then
    // also goes to the notes page.
    int16_t RecordFaultInfo = 0;

    FaultResults Results;
    std::string FaultTypeName;       // "AG" ... "ABC" of the last call
    std::string LineLengthUnitsText; // " Miles" or " Km" after a one-ended call
    // The fault and prefault cycles in power cycles (" @  .05/ 1 cyc."), as
    // the last report with the "Cycles" time scale left them.
    std::string FaultWindowText;
    std::string PrefaultWindowText;
    bool operator==(const FaultAnalysisState&) const = default;
};

} // namespace quelvor::analysis
