/*
 * Fills the group and bit names of a record's digital trace table from two constant tables laid
 * out by word and bit. Each bit entry says where its name comes from: fixed text, text that
 * depends on the phase rotation, text that needs a firmware version or the high-speed logic
 * option, or a user name in the settings. The full fill resolves every entry against the record
 * state, so the rotation, version, option flag and settings have to be in place before it runs.
 * The later refresh rewrites only the user-named bits, so a change of rotation, version or option
 * needs the full fill again.
 */
#include "quelvor/record/TraceNames230.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quelvor::record {

namespace {

constexpr int kNamedWords = 17;
constexpr int kWordBits = 16;
// Both the text given to a bit without a name and the marker by which the fill recognises one: a
// Fixed entry with this text is set to not in use.
constexpr std::string_view kUnused = "--";

// Where a bit's name comes from.
enum class Source : unsigned char {
    Fixed,   // the table's name; a second name for the other phase rotation
    From231, // named only from firmware 2.31
    HsLogic, // named only while the high-speed logic option is set
    Input,   // InputNames(index)
    Output,  // OutputNames(index)
};

// One bit of the name table. It holds no record data; the source decides which of the other
// members are read when the name is resolved.
struct BitEntry
{
    std::string_view name;
    std::string_view otherRotation; // empty: the same name for both rotations
    Source source = Source::Fixed;
    // Read only for Input and Output entries, where it is the element number in the settings' name
    // array.
    int index = 0;
};

constexpr BitEntry n(std::string_view name)
{
    return {name, {}, Source::Fixed, 0};
}
// Used in pairs whose names are crossed. Bits 2 and 3 of word 0 read "Z1 Ground B" and "Z1 Ground
// C" under ABC, and "Z1 Ground C" and "Z1 Ground B" otherwise: the bit keeps its place and only
// its label changes.
constexpr BitEntry r(std::string_view abc, std::string_view other)
{
    return {abc, other, Source::Fixed, 0};
}
constexpr BitEntry v231(std::string_view name)
{
    return {name, {}, Source::From231, 0};
}
constexpr BitEntry hs(std::string_view name)
{
    return {name, {}, Source::HsLogic, 0};
}
// The name stays empty here because it is known only at run time, from the settings of the record.
constexpr BitEntry in(int index)
{
    return {{}, {}, Source::Input, index};
}
constexpr BitEntry out(int index)
{
    return {{}, {}, Source::Output, index};
}
// Unused bits are spelled out in every row. A bit left off the end of a row would still compile,
// but with an empty Fixed name, which differs from the marker and so would count as in use.
constexpr BitEntry u = n(kUnused);

// Indexed by the same word number as the bit table below, so the two must keep the same order. Too
// few names would compile and leave the last groups blank.
constexpr std::array<std::string_view, kNamedWords> kGroupNames = {
    "Zone 1 Units, LOP Block Set",
    "Pilot Forward/Reverse, Phase Selector Units, Block Set",
    "Blinders Right/Left Units",
    "Type 50 Phase A,B,C Current Units",
    "Type 50 Ground and Negative Sequence Current Units",
    "Zone 2/3 Units",
    "Directional Forward/Reverse Units",
    "Voltage and Fault Detector Units",
    "Reserved DSP Word",
    "Combined Logic Outputs",
    "HS Supervisory Logic",
    "Zone 1 and High Set Logic",
    "Pilot Fwd/Rev Logic",
    "Digital Inputs",
    "Quads, CPU Trips",
    "Digital Outputs",
    "Digital Outputs, CPU Supervisory Signals",
};

// [word][bit], bit 0 first.
constexpr std::array<std::array<BitEntry, kWordBits>, kNamedWords> kBitNames = {{
    // 0
    {n("Z1 Phase"), n("Z1 Ground A"), r("Z1 Ground B", "Z1 Ground C"),
     r("Z1 Ground C", "Z1 Ground B"), n("Z1 3 Phase A"), n("Z1 3 Phase B"), n("HS LOP Block Set"),
     u, u, u, u, u, u, u, u, u},
    // 1
    {n("FP Phase"), n("FP Ground A"), r("FP Ground B", "FP Ground C"),
     r("FP Ground C", "FP Ground B"), n("FP 3 Phase A"), n("FP 3 Phase B"), n("RP Phase"),
     n("RP Ground A"), r("RP Ground B", "RP Ground C"), r("RP Ground C", "RP Ground B"),
     n("RP 3 Phase A"), n("RP 3 Phase B"), n("Phase Selection Zone Ground A"),
     r("Phase Selection Zone Ground B", "Phase Selection Zone Ground C"),
     r("Phase Selection Zone Ground C", "Phase Selection Zone Ground B"), n("DSP Blocking Start")},
    // 2
    {n("In Blinder Right A"), n("Out Blinder Right A"), n("In Blinder Right B"),
     n("Out Blinder Right B"), v231("Alarm Channel Bit 0"), v231("Alarm Channel Bit 1"),
     v231("Alarm Channel Bit 2"), v231("Alarm Channel Bit 3"), n("In Blinder Left A"),
     n("Out Blinder Left A"), n("In Blinder Left B"), n("Out Blinder Left B"),
     v231("DC Offset Out of Service"), v231("DC Offset Alarm"), n("Inner Blinder"),
     n("Outer Blinder")},
    // 3
    {n("50 Highset A"), n("50M Supv A"), n("50L Supv A"), u, u, r("50 Highset B", "50 Highset C"),
     r("50M Supv B", "50M Supv C"), r("50L Supv B", "50L Supv C"), u, u,
     r("50 Highset C", "50 Highset B"), r("50M Supv C", "50M Supv B"),
     r("50L Supv C", "50L Supv B"), u, u, v231("DVLOP")},
    // 4
    {n("50N Highset (N-Zero Seq)"), n("50NM Supv"), n("50NL Supv"), n("50NP Breaker Failure"),
     n("50Q Highset (Q-Neg Seq)"), n("50QM Supv"), n("50QL Supv"), n("50 POL"), u, u, u, u, u, u, u,
     u},
    // 5
    {n("Z2 Phase"), n("Z2 Ground A"), r("Z2 Ground B", "Z2 Ground C"),
     r("Z2 Ground C", "Z2 Ground B"), n("Z2 3 Phase A"), n("Z2 3 Phase B"), u, u, n("Z3 Phase"),
     n("Z3 Ground A"), r("Z3 Ground B", "Z3 Ground C"), r("Z3 Ground C", "Z3 Ground B"),
     n("Z3 3 Phase A"), n("Z3 3 Phase B"), n("LOPB Test 1"), n("LOPB Test 2")},
    // 6
    {n("Forward Phase A"), r("Forward Phase B", "Forward Phase C"),
     r("Forward Phase C", "Forward Phase B"), n("Forward 3V0"), n("Forward 3V2"), n("Forward IP"),
     n("Forward 3 Phase"), u, n("Reverse Phase A"), r("Reverse Phase B", "Reverse Phase C"),
     r("Reverse Phase C", "Reverse Phase B"), n("Reverse 3V0"), n("Reverse 3V2"), n("Reverse IP"),
     n("Reverse 3 Phase"), n("Zero Seq GF")},
    // 7: the element number stays, only the phase letter follows the rotation
    {n("27A Undervoltage A"), r("27B Undervoltage B", "27B Undervoltage C"),
     r("27C Undervoltage C", "27C Undervoltage B"), n("59N Overvoltage"), u, u, u, u, n("Diff VA"),
     r("Diff VB", "Diff VC"), r("Diff VC", "Diff VB"), n("Diff 3V0"), n("Diff IA"),
     r("Diff IB", "Diff IC"), r("Diff IC", "Diff IB"), n("Diff 3I0")},
    // 8
    {u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u},
    // 9
    {n("HS TRIP [HST]"), n("Z1 TRIP [HST]"), n("DSP TRIP SEAL [TRL]"), n("PFT"), n("PRT"),
     n("AG TRIP [AG]"), r("BG TRIP [BG]", "CG TRIP [CG]"), r("CG TRIP [CG]", "BG TRIP [BG]"),
     n("SLG FAULT"), n("Discard"), n("DFR KEEP"), n("DFR TRIP"), n("DFR PILOT"), n("DFR TRIGGER"),
     n("DSP TRIP"), n("FLT TRANS BLOCK")},
    // 10
    {n("50M SUPV PHASE"), n("50M SUPV 3PH"), n("UNDERVOLTAGE [LV]"), n("3PH UNDERVOLTAGE"),
     n("OSB"), n("NO RESTRICTION"), n("FAULT IN DETECTOR V"), n("FAULT IN DETECTOR I"),
     n("FAULT INCEPTION"), n("HS LOP BLOCK ALL [LOP]"), n("HS LOP BLOCK DIST"),
     n("FORWARD GF [FDG]"), n("REVERSE GF [RDG]"), n("FORWARD 3PH"), n("REVERSE 3PH"),
     n("2PHG FAULT")},
    // 11
    {n("Z1PT [Z1P]"), n("Z1SPT A"), r("Z1SPT B", "Z1SPT C"), r("Z1SPT C", "Z1SPT B"), n("Z13PHT"),
     n("Z12PHGT"), n("Z12PHT"), n("Z1GT [Z1G]"), n("HS-A"), r("HS-B", "HS-C"), r("HS-C", "HS-B"),
     n("HS-N"), n("HS-Q"), n("HS-P"), u, u},
    // 12
    {n("PFPT [PLP]"), n("PFSPT A"), r("PFSPT B", "PFSPT C"), r("PFSPT C", "PFSPT B"), n("PF3PHT"),
     n("PF2PHGT"), n("PF2PHT"), n("PFGT [PLG]"), n("PRPT"), n("PR SPT A"),
     r("PR SPT B", "PR SPT C"), r("PR SPT C", "PR SPT B"), n("PR3PHT"), n("PR2PHGT"), n("PR2PHT"),
     n("PRGT")},
    // 13: input 12 at bit 0 down to input 1 at bit 11
    {in(12), in(11), in(10), in(9), in(8), in(7), in(6), in(5), in(4), in(3), in(2), in(1), u, u,
     n("[52B]"), n("[RCV]")},
    // 14: the Z1 names have one blank after QUAD at bit 9 in ABC only
    {n("MS NEG SEQ TRIP"), n("MS GROUND TRIP"), n("LOAD LOSS TRIP"), u, u, u,
     r("QUAD C TRIP", "QUAD B TRIP"), r("QUAD B TRIP", "QUAD C TRIP"), n("QUAD A TRIP"),
     r("QUAD Z1 C", "QUAD  Z1 B"), r("QUAD  Z1 B", "QUAD  Z1 C"), n("QUAD  Z1 A"),
     n("CLOSE INTO FAULT TRIP"), n("51Q BACKUP TRIP"), n("51N BACKUP TRIP"), n("51P BACKUP TRIP")},
    // 15: output 18 at bit 0 up to output 3 at bit 15
    {out(18), out(17), out(16), out(15), out(14), out(13), out(12), out(11), out(10), out(9),
     out(8), out(7), out(6), out(5), out(4), out(3)},
    // 16
    {out(2), out(1), u, hs("LS LOGIC 5 START"), hs("LS LOGIC 4 START"), hs("LS LOGIC 3 START"),
     hs("LS LOGIC 2 START"), hs("LS LOGIC 1 START"), hs("HS LOGIC START"), n("PILOT ENABLE"),
     n("PILOT SUPV"), n("GROUND SUPV"), n("PILOT PHASE OR GROUND"), n("PHASE TO PHASE SUPV"),
     n("3 PHASE SUPV"), n("CURRENT REVERSAL BLOCK")},
}};

// Limits every loop to words present in both the record's table and the name tables: a table of 10
// groups gives 10, one of 18 gives 17, and an empty one gives 0, so nothing is written.
size_t namedWords(const RecordState& state)
{
    // A table sized by another record type may hold fewer groups.
    return std::min(state.DigitalTraces.size(), static_cast<size_t>(kNamedWords));
}

// Gives a view into the state's own name arrays, so callers copy it into a string at once. A
// number beyond the end of the array gives an empty name. Any source other than Input is looked up
// among the outputs, so the source must be checked before the call.
std::string_view userName(const RecordState& state, const BitEntry& e)
{
    // The number is used as it stands, without subtracting one: input 1 is element 1, and element
    // 0 is never read. Reaching input 12 therefore takes an array of at least 13 elements, and
    // output 18 one of 19.
    const auto i = static_cast<size_t>(e.index);
    const auto& inputs = state.Settings.InputNames;
    const auto& outputs = state.Settings.OutputNames;
    if (e.source == Source::Input)
        return i < inputs.size() ? std::string_view(inputs[i]) : std::string_view();
    return i < outputs.size() ? std::string_view(outputs[i]) : std::string_view();
}

} // namespace

// Depends on nothing in the state but the size of the table, so it may run before or after the bit
// names are filled.
void Init_Group_Names_230(RecordState& state)
{
    const size_t words = namedWords(state);
    for (size_t w = 0; w < words; ++w)
        state.DigitalTraces[w].GroupName = kGroupNames[w];
}

void Init_Trace_Names_230(RecordState& state)
{
    // Only the exact text "ABC" selects the first names; an empty or differently written rotation
    // gets the other set.
    const bool abc = state.PhaseRotation == "ABC";
    // The limit is a float literal, so a version held as the float 2.31 compares equal and counts
    // as 2.31.
    const bool from231 = state.TraceFirmwareVersion >= 2.31f;
    const bool hsLogic = state.ShowHSLogicTraces != 0;
    const size_t words = namedWords(state);
    for (size_t w = 0; w < words; ++w) {
        for (size_t b = 0; b < static_cast<size_t>(kWordBits); ++b) {
            const BitEntry& e = kBitNames[w][b];
            // Bits is indexed without a size check, so each group must hold at least 16 entries.
            DigitalBitEntry& bit = state.DigitalTraces[w].Bits[b];
            std::string_view name = e.name;
            bool inUse = true;
            switch (e.source) {
            case Source::Fixed:
                // Names without a phase letter have no second text and keep the first under either
                // rotation.
                if (!abc && !e.otherRotation.empty())
                    name = e.otherRotation;
                inUse = name != kUnused;
                break;
            case Source::From231:
                inUse = from231;
                break;
            case Source::HsLogic:
                inUse = hsLogic;
                break;
            case Source::Input:
            case Source::Output:
                name = userName(state, e); // in use even when empty
                break;
            }
            // A bit whose condition fails is overwritten with the marker too, so a repeated fill
            // leaves no stale name. Bit 4 of word 2 becomes "--" with 0 at version 2.30, and
            // "Alarm Channel Bit 0" with -1 at 2.31.
            bit.BitName = inUse ? std::string(name) : std::string(kUnused);
            bit.InUse = inUse ? -1 : 0;
        }
    }
}

// Picks the bits by the constant table alone and does not look at what the record's table holds,
// so names of another set at those positions would be overwritten.
void applyIoNames230(RecordState& state)
{
    const size_t words = namedWords(state);
    for (size_t w = 0; w < words; ++w)
        for (size_t b = 0; b < static_cast<size_t>(kWordBits); ++b) {
            const BitEntry& e = kBitNames[w][b];
            if (e.source == Source::Input || e.source == Source::Output) {
                state.DigitalTraces[w].Bits[b].BitName = std::string(userName(state, e));
                // Set again along with the name, so an input or output bit is in use after the
                // refresh whatever its flag was before, as after the full fill.
                state.DigitalTraces[w].Bits[b].InUse = -1;
            }
        }
}

} // namespace quelvor::record
