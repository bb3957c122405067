/*
 * Supplies the rows for the trip logic, pilot scheme, single-pole trip, breaker-failure and 59P
 * overvoltage settings, with the rules that decide which are shown. The choices form a tree:
 * SYSTEM_TYPE (1307) opens either STEP_DISTANCE or PILOT_SCHEME (1309), and PILOT_SCHEME in turn
 * opens the rows of the scheme chosen. Rules refer to settings by number and to choices by their
 * exact word, so renaming a word in a row means changing the rules that test it.
 */
#include "dandrix/model/DefinitionRow.h"

namespace dandrix::model {

namespace {

using namespace rows;

// Compares with a word from the SYSTEM_TYPE choices. As STEP_DISTANCE is the default there, a
// table at its defaults shows row 1308 and hides the pilot rows.
constexpr ShowRule kRuleSD = anyOf({when(1307, "STEP_DISTANCE")});
constexpr ShowRule kRulePS = anyOf({when(1307, "PILOT_SYSTEM")});
// Both conditions are needed because PILOT_SCHEME keeps its value while it is hidden. At the
// defaults 1309 is POTT but 1307 is STEP_DISTANCE: a test of 1309 alone would show the POTT rows
// in a step-distance setup.
constexpr ShowRule kRulePOTT = allOf({when(1307, "PILOT_SYSTEM"), when(1309, "POTT")});
constexpr ShowRule kRulePUTT = allOf({when(1307, "PILOT_SYSTEM"), when(1309, "PUTT")});
constexpr ShowRule kRuleUNBLK = allOf({when(1307, "PILOT_SYSTEM"), when(1309, "UNBLOCKING")});
// Covers the two timers 1317 and 1318, which apply to the BLOCKING scheme and no other.
constexpr ShowRule kRuleBLK = allOf({when(1307, "PILOT_SYSTEM"), when(1309, "BLOCKING")});
// The default TRIP_TYPE is 3_POLE_TRIP, so rows 1324 to 1326 stay hidden until SP_TRIP is chosen.
constexpr ShowRule kRuleSPT = anyOf({when(1323, "SP_TRIP")});
// The marker -100 keeps SPT_BRK2_OUT out of the list although it has a table entry from version
// 1.1 on.
constexpr ShowRule kRuleNEVER = anyOf({when(-100, 0)});
// -5 is an option code that resolution leaves as it is, not a setting number. BF_PROTECTION
// depends on it alone, so the setting can be switched on while it stands at DISABLE.
constexpr ShowRule kRuleBFO = anyOf({when(-5, 0)});
// Adds the state of BF_PROTECTION (1328) to the option, so the timers and the 52A and 50L choices
// appear once protection is enabled.
constexpr ShowRule kRuleBF = allOf({when(-5, 0), when(1328, "ENABLE")});

// PILOT_WKFD_TRIP really has the parameter number 0.
constexpr DefinitionRow kRows[] = {
    choice(Setting::CIFT, 1300, "CIFT", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::CIFT_TM_DLY, 1301, "CIFT_TM_DLY", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::STUB_BUS_TRIP, 1302, "STUB_BUS_TRIP", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::TD_51_RI, 1303, "TD_51_RI", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::UV_PH_PU, 1304, "UV_PH_PU", 5, 60, 40, 0.1, I(60)),
    numeric(Setting::OV_GND_PU, 1305, "OV_GND_PU", 5, 120, 1, 0.1, D(5.0)),
    choice(Setting::LOP_BLOCK, 1306, "LOP_BLOCK", 0, T("DISABLE"),
           "DISABLE BLK_DIST_TRIP BLK_ALL_TRIPS "),
    choice(Setting::SYSTEM_TYPE, 1307, "SYSTEM_TYPE", 0, T("STEP_DISTANCE"),
           "STEP_DISTANCE PILOT_SYSTEM "),
    choice(Setting::STEP_DISTANCE, 1308, "STEP_DISTANCE", 0, T("3_ZONE"),
           "3_ZONE LOAD_LOSS_TRIP ZONE1_EXTEND ")
        .shown(kRuleSD),
    choice(Setting::PILOT_SCHEME, 1309, "PILOT_SCHEME", 0, T("POTT"),
           "POTT PUTT BLOCKING UNBLOCKING ")
        .shown(kRulePS),
    choice(Setting::POTT_3_TERM_LN, 1311, "POTT_3_TERM_LN", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRulePOTT),
    choice(Setting::POTT_WEAKFEED, 1312, "POTT_WEAKFEED", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRulePOTT),
    choice(Setting::PUTT_3_TERM_LN, 1314, "PUTT_3_TERM_LN", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRulePUTT),
    choice(Setting::UNBLK_3TERM_LN, 1315, "UNBLK_3TERM_LN", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRuleUNBLK),
    choice(Setting::UNBLK_WEAKFEED, 1316, "UNBLK_WEAKFEED", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRuleUNBLK),
    numeric(Setting::CHAN_COORD_TM, 1317, "CHAN_COORD_TM", 1, 0.3, 0, 0.001, D(0.0))
        .shown(kRuleBLK),
    numeric(Setting::RCV_PULSE_STR, 1318, "RCV_PULSE_STR", 1, 0.01, 0, 0.001, D(0.0))
        .shown(kRuleBLK),
    choice(Setting::PS_RECL_INIT, 1319, "PS_RECL_INIT", 0, T("DISABLE"),
           "DISABLE HIGH_SPEED TIME_DELAY ")
        .shown(kRulePS),
    choice(Setting::PS_RI_FLT_TYPE, 1320, "PS_RI_FLT_TYPE", 0, T("ALL_FAULTS"),
           "PH-GND PH-GND/PH-PH ALL_FAULTS ")
        .shown(kRulePS),
    choice(Setting::PS_TD_FAULTS, 1321, "PS_TD_FAULTS", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.25f)
        .shown(kRulePS),
    choice(Setting::PS_SLOW_CLR_RB, 1322, "PS_SLOW_CLR_RB", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRulePS),
    choice(Setting::TRIP_TYPE, 1323, "TRIP_TYPE", 0, T("3_POLE_TRIP"), "3_POLE_TRIP SP_TRIP "),
    numeric(Setting::SPT_62T_TIMER, 1324, "SPT_62T_TIMER", 1, 5, 0.1, 0.01, D(1.0)).shown(kRuleSPT),
    numeric(Setting::SPT_OPEN_P_TMR, 1325, "SPT_OPEN_P_TMR", 1, 6, 0, 0.1, D(1.0)).shown(kRuleSPT),
    choice(Setting::SP_RECL_INIT, 1326, "SP_RECL_INIT", 0, T("SINGLE_POLE"), "3_POLE SINGLE_POLE ")
        .shown(kRuleSPT),
    choice(Setting::SPT_BRK2_OUT, 1327, "SPT_BRK2_OUT", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleNEVER),
    choice(Setting::BF_PROTECTION, 1328, "BF_PROTECTION", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kRuleBFO),
    numeric(Setting::BF_SHORT_TIMER, 1329, "BF_SHORT_TIMER", 1, 0.4, 0.05, 0.001, D(0.05))
        .shown(kRuleBF),
    numeric(Setting::BF_LONG_TIMER, 1330, "BF_LONG_TIMER", 1, 0.4, 0.05, 0.001, D(0.1))
        .shown(kRuleBF),
    numeric(Setting::BF_CONTROL_TMR, 1331, "BF_CONTROL_TMR", 1, 2, 0.01, 0.001, D(0.2))
        .shown(kRuleBF),
    choice(Setting::BF_FOR_52A, 1332, "BF_FOR_52A", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(2.3f)
        .shown(kRuleBF),
    choice(Setting::BF_FOR_50L, 1333, "BF_FOR_50L", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(2.3f)
        .shown(kRuleBF),
    choice(Setting::PILOT_WKFD_TRIP, 0, "PILOT_WKFD_TRIP", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(2.3f),
    choice(Setting::OV_59P1_TRIP, 3000, "OV_59P1_TRIP", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(2.3f),
    numeric(Setting::OV_59P1, 3001, "OV_59P1", 0, 180, 60, 0.01, I(76)).from(2.3f),
    choice(Setting::OV_59P2_TRIP, 3002, "OV_59P2_TRIP", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(2.3f),
    numeric(Setting::OV_59P2, 3003, "OV_59P2", 0, 180, 60, 0.01, I(76)).from(2.3f),
    numeric(Setting::OV_59P2_DLY, 3004, "OV_59P2_DLY", 0, 10, 0.1, 0.1, D(0.1)).from(2.3f),
};

} // namespace

// The rows have static storage, so the returned span stays valid for the whole run.
std::span<const DefinitionRow> schemeDefinitionRows()
{
    return kRows;
}

} // namespace dandrix::model
