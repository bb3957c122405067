#pragma once
// The fault location from both ends of the line ("Both Files"): the
// reference record is the local end (L), the secondary record the remote end
// (R) of the same line. The negative-sequence voltages and currents of both
// ends place the fault as a percentage of the line from the local end; the
// sequence voltages at that point and the negative-sequence currents of both
// ends give the fault resistance. Each end's quantities are referred to its
// own Va, so the two records need no common time reference.
//
// Its quantities are held in 32 bits, each formed in 64 bits and rounded once
// when stored, so the printed figures are those engineers know.
//
// The line is `txtLineLength` units long (R1 and X1 of the reference record
// are per unit): the whole line is L (R1 + jX1) and the drop to the fault
// (d / 100) L (R1 + jX1), (d / 100) L Z0 for the zero sequence. "100" gives
// the figures of a line taken as 100 units.

#include "common/DialogService.h"
#include "quelvor/analysis/FaultAnalysisState.h"
#include "quelvor/analysis/FaultOptions.h"
#include "quelvor/analysis/FaultReport.h"
#include "quelvor/record/RecordState.h"

namespace quelvor::analysis {

enum class TwoEndedOutcome {
    Reported, // report built: the window replaces its drawn text with it
    Stopped,  // message shown; the notes stay as they were and the window shows no summary
};

struct TwoEndedLocation
{
    float Distance = 0;        // percent of the line from the Ref. end
    float DistanceInUnits = 0; // line length x Distance / 100
    float FaultResistance = 0; // ohms
    // Below zero by more than the method's own error: the line data or the
    // chosen cycle do not fit the records, which the report says in a line
    // of its own after the resistance (window and notes alike).
    bool ResistanceBelowZero = false;
    // Below zero beyond the computation's rounding, yet within the method's
    // own error (load, sources at other angles than the line's): no fault
    // has it, which the report says in lines of their own after the
    // resistance.
    bool ResistanceNegative = false;
};

struct TwoEndedRun
{
    TwoEndedOutcome outcome = TwoEndedOutcome::Stopped;
    TwoEndedLocation location;
    // Reported only. The window's lines all stand at firstColumn (53 while the
    // controls are shown, else 1; drawn with drawFaultReport); while
    // state.RecordFaultInfo is set, notesText is the text that "Record"
    // appends to the notes page with appendToNotes.
    FaultReport report;
};

// The location for fault sample FaultSample (the last sample of the fault
// cycle), after Compute_Fault_Info has stored state.FaultTypeName:
//  - the phase voltages and currents of each end come from the relay's own
//    phasors when cbxUseRelayPhasors is 1 and that record is a "KRV" record
//    (the secondary record's at FaultSample shifted by the difference of the
//    two time-zero samples, as they are never moved with its alignment),
//    else from the one-cycle transform of the cycle ending at FaultSample
//    (raised to SamplesPerCycle), both records read alike;
//  - every sample it will read is first checked against its record: one
//    outside stops the call with a message;
//  - a line length text that is empty, not a number, or not above 0 stops the
//    call with a message (it is never changed), and so does line data of
//    zero (R1 = X1 = 0, as a record without settings carries);
//  - the Sec. File's voltages and currents are brought to the Ref. File's
//    base, primary or secondary values as each record says (a COMTRADE
//    record's channels, a KRV record's header), by the records' own
//    transformer ratios: the line data are typed and the resistance given
//    on the Ref. File's base, as for a one-ended computation on it. Two
//    bases without the ratio to cross stop the call with a message naming
//    them; a record that does not say is taken as it stands;
//  - currents that do not change from a window a whole number of cycles
//    before (one that ends half a cycle before time zero or earlier), at
//    both ends, beyond the records' noise there, stop the call with a
//    message that says so (a cycle before the fault, or two ends of a line
//    without one, whatever standing unbalance the line carries), unless
//    their negative sequence flows into the line from both ends, as a fault
//    older than the records' first cycles feeds it. A record that holds no
//    such window goes on;
//  - balanced currents (negative and zero sequence within a twentieth of
//    the positive sequence) in a cycle that neither end can set against a
//    whole cycle before it (one near the records' start) stop the call with
//    a message that says so: nothing there tells a balanced fault from load;
//  - negative-sequence currents no more than a balanced fault shows as well
//    (the records' noise before the fault, the converter's rounding, or a
//    small share of the change in positive-sequence current from before the
//    fault), or too small to divide by (|Z (I2L + I2R)| squared not above
//    1e-06), stop the call with a message, whatever type is named: there is
//    no figure to give. Only currents that are balanced are called a
//    balanced three-phase fault;
//  - the resistance of a ground fault ("AG", "BG", "CG", and "ABC") is that
//    of the faulted phase to ground (phase A for "ABC"); of a fault between
//    two phases ("AB", "BC", "CA" and their ground forms) the resistance
//    between them, worked from the sequence networks referred to the sound
//    phase and from the zero-sequence currents of both ends;
//  - a resistance below zero by more than the method's own error is
//    reported with a line saying that the line data or the chosen cycle do
//    not fit the records (location.ResistanceBelowZero).
// It reads state.FaultTypeName, LineLengthUnitsText and RecordFaultInfo.
// Once it has run, the window makes File 1 the active record.
TwoEndedRun Compute_Two_Ended_Fault_Location(const record::RecordState& records, int FaultSample,
                                             const FaultOptions& options,
                                             const FaultAnalysisState& state,
                                             common::DialogService& dialogs);

} // namespace quelvor::analysis
