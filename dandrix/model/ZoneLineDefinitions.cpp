/*
 * Describes the distance zones, line data and out-of-step settings as one compile-time table and
 * hands it out as a read-only view. Each row starts as a number with its maximum, minimum, step
 * and default, or as a choice with its default and its list of words, and chained calls then add
 * what is special to it: a show rule, scaling by In, a first version or an earlier minimum. The
 * show rules stand before the table because the rows use them, and they point back at rows by
 * number. Nothing is evaluated here: conditions and scaling travel with the rows as data.
 */
#include "dandrix/model/DefinitionRow.h"

namespace dandrix::model {

namespace {

using namespace rows;

// A stepped zone's settings are shown while one of its trips is enabled.
constexpr ShowRule kZ1Trips = anyOf({when(1005, "ENABLE"), when(1007, "ENABLE")});
// Numbers 1025 and 1028 are the Z2_PH_TRIP and Z2_GND_TRIP rows below. Those two rows carry no
// show rule themselves, so with both set to DISABLE they stay available to turn the zone on again,
// while the nine other Z2 rows are hidden. The rule is shared by phase and ground settings alike:
// with 1025 at DISABLE and 1028 at ENABLE, Z2_PH_REACH is still shown.
constexpr ShowRule kZ2Trips = anyOf({when(1025, "ENABLE"), when(1028, "ENABLE")});
// The same pattern for Z3_PH_TRIP (1045) and Z3_GND_TRIP (1048). A rule names its row by number
// and its value by text, so renumbering a trip row or rewording its choices means changing the
// rule too; the compiler does not connect them. The FWP and RVP rows have trip choices as well but
// no such rule, so their settings do not depend on them.
constexpr ShowRule kZ3Trips = anyOf({when(1045, "ENABLE"), when(1048, "ENABLE")});
// Out-of-step: while OS_TYPE is not DISABLE (A), and with load restriction (B).
constexpr ShowRule kOutOfStep = anyOf({when(501120, "DISABLE")});
// Both conditions must hold; 1103 is LD_RESTRICTION in the line group. With OS_TYPE at OS_BLOCK
// and LD_RESTRICTION at DISABLE, the timers and BLNDR_OUTER_R are shown, since they use the rule
// above, while BLINDER_ANG and BLNDR_INNER_R stay hidden.
constexpr ShowRule kOutOfStepBlinder = allOf({when(501120, "DISABLE"), when(1103, "ENABLE")});

// For the reach and resistance rows, where limits, step and default all divide by In. The table
// holds the values for an In of 1: a reach of 0.15 to 180 in steps of 0.05 with default 20
// becomes, at an In of 5, 0.03 to 36 in steps of 0.01 with default 4. The blinder rows spell out
// their flags without kScaleStep instead, so there 5 to 180 becomes 1 to 36 while the step stays
// 0.01.
constexpr uint8_t kAllScaled = kScaleMax | kScaleMin | kScaleStep | kScaleDefault;

// Impedances scale as K / In; K0 angles and line impedances had narrower
// minimums before 1.24.
constexpr DefinitionRow kRows[] = {
    // zone Z1
    numeric(Setting::Z1_K0_MAG, 1000, "Z1_K0_MAG", 0, 10, 0, 0.01, D(2.0)).shown(kZ1Trips),
    numeric(Setting::Z1_K0_ANG, 1002, "Z1_K0_ANG", 8, 40, -120, 1, I(0))
        .minimumBefore(-40)
        .shown(kZ1Trips),
    numeric(Setting::Z1_LINE_ANG, 1003, "Z1_LINE_ANG", 8, 90, 10, 1, I(75)).shown(kZ1Trips),
    numeric(Setting::Z1_PH_REACH, 1004, "Z1_PH_REACH", 4, 180, 0.15, 0.05, D(20))
        .perIn(kAllScaled)
        .shown(kZ1Trips),
    choice(Setting::Z1_PH_TRIP, 1005, "Z1_PH_TRIP", 0, T("ENABLE"), "DISABLE ENABLE "),
    numeric(Setting::Z1_GND_REACH, 1006, "Z1_GND_REACH", 4, 180, 0.15, 0.05, D(20))
        .perIn(kAllScaled)
        .shown(kZ1Trips),
    choice(Setting::Z1_GND_TRIP, 1007, "Z1_GND_TRIP", 0, T("ENABLE"), "DISABLE ENABLE "),
    choice(Setting::Z1_GND_BULLET, 1008, "Z1_GND_BULLET", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.2f)
        .shown(kZ1Trips),
    numeric(Setting::Z1_RESISTANCE, 1009, "Z1_RESISTANCE", 4, 180, 0.15, 0.05, D(40))
        .perIn(kAllScaled)
        .shown(kZ1Trips),
    choice(Setting::Z1_OS_BLOCK, 1010, "Z1_OS_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kZ1Trips),
    choice(Setting::Z1_RECL_INIT, 1011, "Z1_RECL_INIT", 0, T("HIGH_SPEED"),
           "DISABLE HIGH_SPEED TIME_DELAY ")
        .shown(kZ1Trips),
    choice(Setting::Z1_RI_FLT_TYPE, 1012, "Z1_RI_FLT_TYPE", 0, T("ALL_FAULTS"),
           "PH-GND PH-GND/PH-PH ALL_FAULTS ")
        .shown(kZ1Trips),
    choice(Setting::Z1_TD_FAULTS, 1013, "Z1_TD_FAULTS", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.25f)
        .shown(kZ1Trips),
    // zone Z2
    numeric(Setting::Z2_K0_MAG, 1020, "Z2_K0_MAG", 0, 10, 0, 0.01, D(2.0)).shown(kZ2Trips),
    numeric(Setting::Z2_K0_ANG, 1021, "Z2_K0_ANG", 8, 40, -120, 1, I(0))
        .minimumBefore(-40)
        .shown(kZ2Trips),
    numeric(Setting::Z2_LINE_ANG, 1022, "Z2_LINE_ANG", 8, 90, 10, 1, I(75)).shown(kZ2Trips),
    numeric(Setting::Z2_PH_REACH, 1023, "Z2_PH_REACH", 4, 180, 0.15, 0.05, D(30))
        .perIn(kAllScaled)
        .shown(kZ2Trips),
    numeric(Setting::Z2_PH_DLY, 1024, "Z2_PH_DLY", 1, 10, 0, 0.01, D(0.5)).shown(kZ2Trips),
    choice(Setting::Z2_PH_TRIP, 1025, "Z2_PH_TRIP", 0, T("ENABLE"), "DISABLE ENABLE "),
    numeric(Setting::Z2_GND_REACH, 1026, "Z2_GND_REACH", 4, 180, 0.15, 0.05, D(30))
        .perIn(kAllScaled)
        .shown(kZ2Trips),
    numeric(Setting::Z2_GND_DLY, 1027, "Z2_GND_DLY", 1, 10, 0, 0.01, D(0.5)).shown(kZ2Trips),
    choice(Setting::Z2_GND_TRIP, 1028, "Z2_GND_TRIP", 0, T("ENABLE"), "DISABLE ENABLE "),
    choice(Setting::Z2_OS_BLOCK, 1029, "Z2_OS_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kZ2Trips),
    choice(Setting::Z2_RECL_INIT, 1030, "Z2_RECL_INIT", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kZ2Trips),
    // zone Z3
    numeric(Setting::Z3_K0_MAG, 1040, "Z3_K0_MAG", 0, 10, 0, 0.01, D(2.0)).shown(kZ3Trips),
    numeric(Setting::Z3_K0_ANG, 1041, "Z3_K0_ANG", 8, 40, -120, 1, I(0))
        .minimumBefore(-40)
        .shown(kZ3Trips),
    numeric(Setting::Z3_LINE_ANG, 1042, "Z3_LINE_ANG", 8, 90, 10, 1, I(75)).shown(kZ3Trips),
    numeric(Setting::Z3_PH_REACH, 1043, "Z3_PH_REACH", 4, 180, 0.15, 0.05, D(45))
        .perIn(kAllScaled)
        .shown(kZ3Trips),
    numeric(Setting::Z3_PH_DLY, 1044, "Z3_PH_DLY", 1, 10, 0, 0.01, D(1.0)).shown(kZ3Trips),
    choice(Setting::Z3_PH_TRIP, 1045, "Z3_PH_TRIP", 0, T("ENABLE"), "DISABLE ENABLE "),
    numeric(Setting::Z3_GND_REACH, 1046, "Z3_GND_REACH", 4, 180, 0.15, 0.05, D(45))
        .perIn(kAllScaled)
        .shown(kZ3Trips),
    numeric(Setting::Z3_GND_DLY, 1047, "Z3_GND_DLY", 1, 10, 0, 0.01, D(1.0)).shown(kZ3Trips),
    choice(Setting::Z3_GND_TRIP, 1048, "Z3_GND_TRIP", 0, T("ENABLE"), "DISABLE ENABLE "),
    choice(Setting::Z3_OS_BLOCK, 1049, "Z3_OS_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kZ3Trips),
    choice(Setting::Z3_RECL_INIT, 1050, "Z3_RECL_INIT", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kZ3Trips),
    // zone FWP
    numeric(Setting::FWP_K0_MAG, 1060, "FWP_K0_MAG", 0, 10, 0, 0.01, D(2.0)),
    numeric(Setting::FWP_K0_ANG, 1061, "FWP_K0_ANG", 8, 40, -120, 1, I(0)).minimumBefore(-40),
    numeric(Setting::FWP_LINE_ANG, 1062, "FWP_LINE_ANG", 8, 90, 10, 1, I(75)),
    numeric(Setting::FWP_PH_REACH, 1063, "FWP_PH_REACH", 4, 180, 0.15, 0.05, D(30))
        .perIn(kAllScaled),
    numeric(Setting::FWP_PH_DLY, 1064, "FWP_PH_DLY", 1, 10, 0, 0.01, D(0.7)),
    choice(Setting::FWP_PH_TRIP, 1065, "FWP_PH_TRIP", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::FWP_GND_REACH, 1066, "FWP_GND_REACH", 4, 180, 0.15, 0.05, D(30))
        .perIn(kAllScaled),
    numeric(Setting::FWP_GND_DLY, 1067, "FWP_GND_DLY", 1, 10, 0, 0.01, D(0.7)),
    choice(Setting::FWP_GND_TRIP, 1068, "FWP_GND_TRIP", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::FWP_OS_BLOCK, 1069, "FWP_OS_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::PHASE_SELECTION_FACTOR, 1070, "PHASE_SELECTION_FACTOR", 0, 100, 1, 0.1, I(1))
        .from(2.3f),
    // zone RVP
    numeric(Setting::RVP_K0_MAG, 1080, "RVP_K0_MAG", 0, 10, 0, 0.01, D(2.0)),
    numeric(Setting::RVP_K0_ANG, 1081, "RVP_K0_ANG", 8, 40, -120, 1, I(0)).minimumBefore(-40),
    numeric(Setting::RVP_LINE_ANG, 1082, "RVP_LINE_ANG", 8, 90, 10, 1, I(75)),
    numeric(Setting::RVP_PH_REACH, 1083, "RVP_PH_REACH", 4, 180, 0.15, 0.05, D(20))
        .perIn(kAllScaled),
    numeric(Setting::RVP_PH_DLY, 1084, "RVP_PH_DLY", 1, 10, 0, 0.01, D(0.5)),
    choice(Setting::RVP_PH_TRIP, 1085, "RVP_PH_TRIP", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::RVP_GND_REACH, 1086, "RVP_GND_REACH", 4, 180, 0.15, 0.05, D(20))
        .perIn(kAllScaled),
    numeric(Setting::RVP_GND_DLY, 1087, "RVP_GND_DLY", 1, 10, 0, 0.01, D(0.5)),
    choice(Setting::RVP_GND_TRIP, 1088, "RVP_GND_TRIP", 0, T("DISABLE"), "DISABLE ENABLE "),
    // line
    choice(Setting::LN_LGTH_UNITS, 1100, "LN_LGTH_UNITS", 0, T("MILES"), "MILES KILOMETERS ")
        .oneAmpDefault("KILOMETERS"),
    numeric(Setting::LN_R_PU, 1101, "LN_R_PU", 4, 15, 0.0001, 0.0001, D(0.2588))
        .minimumBefore(0.01),
    numeric(Setting::LN_X_PU, 1102, "LN_X_PU", 4, 15, 0.0001, 0.0001, D(0.9659))
        .minimumBefore(0.01),
    choice(Setting::LD_RESTRICTION, 1103, "LD_RESTRICTION", 0, T("DISABLE"), "DISABLE ENABLE "),
    // out of step
    choice(Setting::OS_TYPE, 1120, "OS_TYPE", 0, T("DISABLE"), "DISABLE OS_BLOCK OS_TRIP "),
    numeric(Setting::OST_TIME_1, 1121, "OST_TIME_1", 1, 0.1, 0, 0.01, D(0.1)).shown(kOutOfStep),
    numeric(Setting::OST_TIME_2, 1122, "OST_TIME_2", 1, 0.1, 0, 0.01, D(0.1)).shown(kOutOfStep),
    numeric(Setting::OST_RESET_TIME, 1123, "OST_RESET_TIME", 1, 0.12, 0, 0.01, D(0.12))
        .shown(kOutOfStep),
    choice(Setting::OST_WAY_IN_OUT, 1124, "OST_WAY_IN/OUT", 0, T("WAY_OUT"), "WAY_IN WAY_OUT ")
        .shown(kOutOfStep),
    numeric(Setting::OS_OVRD_TM, 1125, "OS_OVRD_TM", 1, 4, 0.4, 0.01, D(4.0)).shown(kOutOfStep),
    numeric(Setting::BLINDER_ANG, 1126, "BLINDER_ANG", 8, 90, 0, 1, I(75)).shown(kOutOfStepBlinder),
    // The blinders keep the step 0.01 for both ratings.
    numeric(Setting::BLNDR_INNER_R, 1127, "BLNDR_INNER_R", 4, 180, 5, 0.01, D(30))
        .perIn(kScaleMax | kScaleMin | kScaleDefault)
        .shown(kOutOfStepBlinder),
    numeric(Setting::BLNDR_OUTER_R, 1128, "BLNDR_OUTER_R", 4, 180, 5, 0.01, D(35))
        .perIn(kScaleMax | kScaleMin | kScaleDefault)
        .shown(kOutOfStep),
};

} // namespace

// Gives the whole table in its written order, unfiltered: Z1_GND_BULLET is in it whatever the
// version, and hidden settings are too, so the user of the rows has to apply their version, show
// and scaling data.
std::span<const DefinitionRow> zoneLineDefinitionRows()
{
    // The span takes its length from the array, so a row added above is included without a change
    // here. It copies nothing and stays valid for the whole run, because the array has static
    // storage; being constexpr, the rows are also ready for code that runs during static
    // initialization.
    return kRows;
}

} // namespace dandrix::model
