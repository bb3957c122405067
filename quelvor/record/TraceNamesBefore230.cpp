/*
 * Labels the digital trace groups and bits of a record from two constant tables indexed by word
 * and bit. Each bit's entry pairs a text with a kind, and the kind decides whether the bit counts
 * as in use, in one case by comparing the record's firmware version with a fixed window. The two
 * init functions share only the tables and can run in either order. Both write only to entries
 * that DigitalTraces already holds, and the bit names also need TraceFirmwareVersion set first.
 */
#include "quelvor/record/TraceNamesBefore230.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace quelvor::record {

namespace {

// Sizes both tables and caps both loops, so a further word means raising this and adding a row to
// each table. A bit left out of a row still compiles: it becomes an empty name of kind Named,
// which Init_Trace_Names_000 would mark as in use.
constexpr int kNamedWords = 17;
// The inner loop runs to this count without looking at the size of Bits, so each word's Bits must
// have at least 16 entries.
constexpr int kWordBits = 16;
// This set marks a bit without a signal with three hyphens.
constexpr std::string_view kUnused = "---";

// Tells Init_Trace_Names_000 how to work out InUse and whether the table's text is kept. Only
// Window depends on the record; the other two give the same result for every record.
enum class Kind : unsigned char {
    Named,    // in use unless it is kUnused
    NotInUse, // named or empty, but never in use
    Window,   // named only for firmware 1.61 to 2.29
};

// The name is a view of a string literal, which lives as long as the program, so the table can be
// built at compile time and the view stays valid.
struct BitEntry
{
    std::string_view name;
    Kind kind = Kind::Named;
};

// This and the next two helpers differ only in the kind they attach to the text.
constexpr BitEntry n(std::string_view name)
{
    return {name, Kind::Named};
}
// The text still reaches BitName while InUse stays 0: word 0 bit 6 is labelled "[SRI]" but is not
// in use.
constexpr BitEntry x(std::string_view name)
{
    return {name, Kind::NotInUse};
}
// The text given here is used only inside the firmware window; outside it the bit gets kUnused
// instead.
constexpr BitEntry fw(std::string_view name)
{
    return {name, Kind::Window};
}
// An ordinary Named entry whose text equals kUnused. The Named case compares the text, so these
// bits come out as not in use without a kind of their own.
constexpr BitEntry u = n(kUnused);

// The position is the word number, so the order must match the rows of kBitNames. Words 13 and 14
// share one text, as do 15 and 16, so a group name does not identify a word.
constexpr std::array<std::string_view, kNamedWords> kGroupNames = {
    "Zone 1 Units",
    "Pilot Forward/Reverse Units",
    "Blinders Right/Left Units",
    "Type 50 Phase A,B,C Current Units",
    "Type 50 Ground and Negative Sequence Current Units",
    "Zone 2/3 Units",
    "Directional Forward/Reverse Units",
    "Voltage and Fault Detector Units",
    "Undefined Word",
    "Combined Logic Outputs",
    "HS Supervisory Logic",
    "Zone 1 and High Set Logic",
    "Pilot Fwd/Rev Logic",
    "Digital Inputs",
    "Digital Inputs",
    "Digital Outputs",
    "Digital Outputs",
};

// [word][bit], bit 0 first.
constexpr std::array<std::array<BitEntry, kWordBits>, kNamedWords> kBitNames = {{
    // 0
    {n("Z1 Phase"), n("Z1 Ground A"), n("Z1 Ground B"), n("Z1 Ground C"), n("Z1 3 Phase A"),
     n("Z1 3 Phase B"), x("[SRI]"), n("[Z1P]"), n("[Z1G]"), n("[Z2P]"), n("[Z2G]"), n("[Z3P]"),
     n("[Z3G]"), n("PFPT [PLP]"), n("PFGT [PLG]"), n("[CIF]")},
    // 1
    {n("FP Phase"), n("FP Ground A"), n("FP Ground B"), n("FP Ground C"), n("FP 3 Phase A"),
     n("FP 3 Phase B"), u, u, n("RP Phase"), n("RP Ground A"), n("RP Ground B"), n("RP Ground C"),
     n("RP 3 Phase A"), n("RP 3 Phase B"), u, u},
    // 2
    {n("In Blinder Right A"), n("Out Blinder Right A"), n("In Blinder Right B"),
     n("Out Blinder Right B"), fw("Alarm Channel Bit 0"), fw("Alarm Channel Bit 1"),
     fw("Alarm Channel Bit 2"), fw("Alarm Channel Bit 3"), n("In Blinder Left A"),
     n("Out Blinder Left A"), n("In Blinder Left B"), n("Out Blinder Left B"),
     fw("DC Offset Out of Service"), fw("DC Offset Alarm"), n("Inner Blinder"), n("Outer Blinder")},
    // 3
    {n("50 Highset A"), n("50M Supv A"), n("50L Supv A"), u, u, n("50 Highset B"), n("50M Supv B"),
     n("50L Supv B"), u, u, n("50 Highset C"), n("50M Supv C"), n("50L Supv C"), u, u, fw("DVLOP")},
    // 4
    {n("50N Highset (N-Zero Seq)"), n("50NM Supv"), n("50NL Supv"), n("50NP Breaker Failure"),
     n("50Q Highset (Q-Neg Seq)"), n("50QM Supv"), n("50QL Supv"), n("50 POL"), u, u, u, u, u, u, u,
     u},
    // 5
    {n("Z2 Phase"), n("Z2 Ground A"), n("Z2 Ground B"), n("Z2 Ground C"), n("Z2 3 Phase A"),
     n("Z2 3 Phase B"), u, u, n("Z3 Phase"), n("Z3 Ground A"), n("Z3 Ground B"), n("Z3 Ground C"),
     n("Z3 3 Phase A"), n("Z3 3 Phase B"), u, u},
    // 6
    {n("Forward Phase A"), n("Forward Phase B"), n("Forward Phase C"), n("Forward 3V0"),
     n("Forward 3V2"), n("Forward IP"), n("Forward 3 Phase"), u, n("Reverse Phase A"),
     n("Reverse Phase B"), n("Reverse Phase C"), n("Reverse 3V0"), n("Reverse 3V2"),
     n("Reverse IP"), n("Reverse 3 Phase"), n("Zero Seq GF")},
    // 7
    {n("27A Undervoltage A"), n("27B Undervoltage B"), n("27C Undervoltage C"),
     n("59N Overvoltage"), u, u, u, u, n("Diff VA"), n("Diff VB"), n("Diff VC"), n("Diff 3V0"),
     n("Diff IA"), n("Diff IB"), n("Diff IC"), n("Diff 3I0")},
    // 8: named and in use although the group is called undefined
    {n("QUAD Z1A"), n("QUAD Z1B"), n("QUAD Z1C"), n("QUAD Z2A"), n("QUAD Z2B"), n("QUAD Z2C"),
     n("QUAD Z3A"), n("QUAD Z3B"), n("QUAD Z3C"), n("QUAD FWD PIL A"), n("QUAD FWD PIL B"),
     n("QUAD FWD PIL C"), n("QUAD REV PIL A"), n("QUAD REV PIL B"), n("QUAD REV PIL C"), x("")},
    // 9
    {n("HS TRIP [HST]"), n("Z1 TRIP [HST]"), n("DSP TRIP SEAL [TRL]"), n("PFT"), n("PRT"),
     n("AG TRIP [AG]"), n("BG TRIP [BG]"), n("CG TRIP [CG]"), n("SLG FAULT"), n("[MP]"),
     n("DFR KEEP"), n("DFR TRIP"), n("DFR PILOT"), n("DFR TRIGGER"), n("DSP TRIP"),
     n("FLT TRANS BLOCK")},
    // 10
    {n("50M SUPV PHASE"), n("50M SUPV 3PH"), n("UNDERVOLTAGE [LV]"), n("3PH UNDERVOLTAGE"),
     n("OSB"), n("NO RESTRICTION"), n("FAULT IN DETECTOR V"), n("FAULT IN DETECTOR I"),
     n("FAULT IN DETECTOR"), n("HS LOP BLOCK ALL [LOP]"), n("HS LOP BLOCK DIST"),
     n("FORWARD GF [FDG]"), n("REVERSE GF [RDG]"), n("FORWARD 3PH"), n("REVERSE 3PH"),
     n("2PHG FAULT")},
    // 11
    {n("Z1PT [Z1P]"), n("Z1SPT A"), n("Z1SPT B"), n("Z1SPT C"), n("Z13PHT"), n("Z12PHGT"),
     n("Z12PHT"), n("Z1GT [Z1G]"), n("HS-A TRIP"), n("HS-B TRIP"), n("HS-C TRIP"), n("HS-N TRIP"),
     n("HS-Q TRIP"), n("HS-P TRIP"), x(""), x("")},
    // 12
    {n("PFPT [PLP]"), n("PFSPT A"), n("PFSPT B"), n("PFSPT C"), n("PF3PHT"), n("PF2PHGT"),
     n("PF2PHT"), n("PFGT [PLG]"), n("PRPT"), n("PR SPT A"), n("PR SPT B"), n("PR SPT C"),
     n("PR3PHT"), n("PR2PHGT"), n("PR2PHT"), n("PRGT")},
    // 13: fixed input names, whatever the relay's own names are
    {n("Input 12"), n("Input 11"), n("Input 10"), n("Input 9"), n("Input 8"), n("Input 7"),
     n("Input 6"), n("Input 5"), n("Input 4"), n("Input 3"), n("Input 2"), n("Input 1"), u, u,
     n("[52B]"), n("[RCV]")},
    // 14
    {u, u, u, u, u, u, u, u, u, u, u, u, u, u, u, u},
    // 15
    {n("Trip (C)"), n("Trip (B)"), n("Trip (A)"), n("Start (Pilot)[SND]"), n("Stop (Pilot)"),
     n("Fault Inception"), n("HSRI [3RI]"), n("TDRI"), n("BFI"), n("Program 9"), n("Program 8"),
     n("Program 7"), n("Program 6"), n("Program 5"), n("Program 4"), n("Program 3")},
    // 16
    {n("Program 2"), n("In Service"), u, u, u, u, u, u, u, u, u, u, u, u, u, u},
}};

} // namespace

void Init_Group_Names_000(RecordState& state)
{
    // The smaller size bounds the loop, so a shorter DigitalTraces is not overrun and an empty one
    // is left alone. The cast gives std::min two arguments of one type.
    const size_t words = std::min(state.DigitalTraces.size(), static_cast<size_t>(kNamedWords));
    for (size_t w = 0; w < words; ++w)
        state.DigitalTraces[w].GroupName = kGroupNames[w];
}

// Overwrites the name and flag of each bit it visits and reads neither back, so a second call
// after the firmware version changes gives a fresh result.
void Init_Trace_Names_000(RecordState& state)
{
    // Both ends of the window included, compared in single precision.
    const float v = state.TraceFirmwareVersion;
    // The f suffixes matter: a version held as the float nearest 2.29 equals 2.29f, but need not
    // equal the double 2.29 and could fall outside the window. 1.60 and 2.30 are outside.
    const bool inWindow = v >= 1.61f && v <= 2.29f;
    const size_t words = std::min(state.DigitalTraces.size(), static_cast<size_t>(kNamedWords));
    for (size_t w = 0; w < words; ++w) {
        for (size_t b = 0; b < static_cast<size_t>(kWordBits); ++b) {
            const BitEntry& e = kBitNames[w][b];
            DigitalBitEntry& bit = state.DigitalTraces[w].Bits[b];
            bool inUse = false;
            // A local view, so the Window case can swap the text without touching the constant
            // table.
            std::string_view name = e.name;
            switch (e.kind) {
            case Kind::Named:
                // Compares contents, so only exactly three hyphens count as unused: word 1 bit 6,
                // entered as u, ends with InUse 0.
                inUse = name != kUnused;
                break;
            case Kind::NotInUse:
                inUse = false;
                break;
            case Kind::Window:
                // Word 2 bit 4 is "Alarm Channel Bit 0" and in use at version 2.00, but "---" and
                // not in use at 1.50.
                inUse = inWindow;
                if (!inWindow)
                    name = kUnused;
                break;
            }
            bit.BitName = std::string(name);
            // In use is stored as -1, so readers should test for non-zero rather than compare with
            // 1.
            bit.InUse = inUse ? -1 : 0;
        }
    }
}

} // namespace quelvor::record
