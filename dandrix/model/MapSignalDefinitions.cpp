/*
 * Lists the contact output signals and the relay input signals as constant rows, from which
 * ParameterModel builds the last two blocks of a slot's table. Its defineRows walks each list from
 * top to bottom and gives every row that fits the slot's version the next free entry, so the row
 * order here becomes the entry order. A row outside its version range takes no entry, and the
 * signals after it move up by one. settingDefinedIn searches the same rows to tell whether a
 * version has a signal.
 */
#include "dandrix/model/DefinitionRow.h"

namespace dandrix::model {

namespace {

using namespace rows;

// The default of an output signal is its bit in the contact's two map words;
// bits 34 and 35 carry the trip-coil monitors before 2.30 and the overvoltage
// levels from 2.30.
constexpr DefinitionRow kOutputRows[] = {
    signal(Setting::_50M_SUPV_PHASE, kOutputSignal, 72005, "50M_SUPV_PHASE", I(0)),
    signal(Setting::_50M_SUPV_3PH, kOutputSignal, 72006, "50M_SUPV_3PH", I(1)),
    signal(Setting::UNDERVOLTAGE, kOutputSignal, 72007, "UNDERVOLTAGE", I(2)),
    signal(Setting::_3PH_UNDERVOLTAGE, kOutputSignal, 72008, "3PH_UNDERVOLTAGE", I(3)),
    signal(Setting::OSB, kOutputSignal, 72014, "OSB", I(4)),
    signal(Setting::FORWARD_GF, kOutputSignal, 72009, "FORWARD_GF", I(11)),
    signal(Setting::REVERSE_GF, kOutputSignal, 72010, "REVERSE_GF", I(12)),
    signal(Setting::FORWARD_3PH, kOutputSignal, 72011, "FORWARD_3PH", I(13)),
    signal(Setting::REVERSE_3PH, kOutputSignal, 72012, "REVERSE_3PH", I(14)),
    signal(Setting::_59N_OVERVOLTAGE, kOutputSignal, 72013, "59N_OVERVOLTAGE", I(15)),
    signal(Setting::HS_TRIP, kOutputSignal, 72000, "HS_TRIP", I(16)),
    signal(Setting::Z1_TRIP, kOutputSignal, 72001, "Z1_TRIP", I(17)),
    signal(Setting::DSP_TRIP, kOutputSignal, 72002, "DSP_TRIP", I(18)),
    signal(Setting::PFT, kOutputSignal, 72003, "PFT", I(19)),
    signal(Setting::PRT, kOutputSignal, 72004, "PRT", I(20)),
    signal(Setting::TCM_52_ALARM_2, kOutputSignal, 72033, "TCM/52_ALARM_2", I(32)),
    signal(Setting::TCM_52_ALARM_1, kOutputSignal, 72031, "TCM/52_ALARM_1", I(33)),
    signal(Setting::TRIP_COIL2_MONITOR_OUT, kOutputSignal, 72034, "TRIP_COIL2_MONITOR", I(34))
        .versions(2, 2.3f),
    signal(Setting::OVERVOLTAGE_LEVEL_1, kOutputSignal, 72043, "OVERVOLTAGE LEVEL 1", I(34))
        .from(2.3f),
    signal(Setting::TRIP_COIL1_MONITOR_OUT, kOutputSignal, 72032, "TRIP_COIL1_MONITOR", I(35))
        .versions(2, 2.3f),
    signal(Setting::OVERVOLTAGE_LEVEL_2, kOutputSignal, 72044, "OVERVOLTAGE LEVEL 2", I(35))
        .from(2.3f),
    signal(Setting::BREAKER_FAILURE_INITIATE, kOutputSignal, 72030, "BREAKER_FAILURE_INITIATE",
           I(36)),
    signal(Setting::TDRI, kOutputSignal, 72029, "TDRI", I(37)),
    signal(Setting::HSRI, kOutputSignal, 72028, "HSRI", I(38)),
    signal(Setting::BKR_FAIL_RB, kOutputSignal, 72027, "BKR_FAIL_RB", I(39)),
    signal(Setting::RECLOSE_BLOCK, kOutputSignal, 72026, "RECLOSE_BLOCK", I(40)),
    signal(Setting::ZONE_3_TRIP, kOutputSignal, 72025, "ZONE_3_TRIP", I(41)),
    signal(Setting::ZONE_2_TRIP, kOutputSignal, 72024, "ZONE_2_TRIP", I(42)),
    signal(Setting::PILOT_CHANNEL_STOP, kOutputSignal, 72023, "PILOT_CHANNEL_STOP", I(43)),
    signal(Setting::PILOT_CHANNEL_START, kOutputSignal, 72022, "PILOT_CHANNEL_START", I(44)),
    signal(Setting::HS_LOP_BLOCK_SET, kOutputSignal, 72021, "HS_LOP_BLOCK_SET", I(45)),
    signal(Setting::LOSS_OF_CURRENT_ALARM, kOutputSignal, 72020, "LOSS_OF_CURRENT_ALARM", I(46)),
    signal(Setting::OUTER_BLINDER, kOutputSignal, 72019, "OUTER_BLINDER", I(47)),
    signal(Setting::INNER_BLINDER, kOutputSignal, 72018, "INNER_BLINDER", I(48)),
    signal(Setting::BREAKER_FAILURE_RETRIP, kOutputSignal, 72017, "BREAKER_FAILURE_RETRIP", I(49)),
    signal(Setting::BREAKER_FAILURE_TRIP, kOutputSignal, 72016, "BREAKER_FAILURE_TRIP", I(50)),
    signal(Setting::NETWORK_52_CLOSE, kOutputSignal, 72015, "NETWORK_52_CLOSE", I(51)),
    signal(Setting::FAULT_INCEPTION, kOutputSignal, 72035, "FAULT INCEPTION", I(52)).from(2.3f),
    signal(Setting::TRIP_SEAL_A, kOutputSignal, 72036, "TRIP SEAL A", I(53)).from(2.3f),
    signal(Setting::TRIP_SEAL_B, kOutputSignal, 72037, "TRIP SEAL B", I(54)).from(2.3f),
    signal(Setting::TRIP_SEAL_C, kOutputSignal, 72038, "TRIP SEAL C", I(55)).from(2.3f),
    signal(Setting::TRIP_A_WEAKFEED, kOutputSignal, 72039, "TRIP A WEAKFEED", I(56)).from(2.3f),
    signal(Setting::TRIP_B_WEAKFEED, kOutputSignal, 72040, "TRIP B WEAKFEED", I(57)).from(2.3f),
    signal(Setting::TRIP_C_WEAKFEED, kOutputSignal, 72041, "TRIP C WEAKFEED", I(58)).from(2.3f),
    signal(Setting::LOW_I_TRIP, kOutputSignal, 72042, "LOW I TRIP", I(59)).from(2.3f),
    signal(Setting::PASSWORD_ACCESSED, kOutputSignal, 72045, "PASSWORD ACCESSED", I(60)).from(2.3f),
    // In 1.29 and 2.31, not in 2.30.
    signal(Setting::DC_OFFSET_ALARM, kOutputSignal, 72046, "DC OFFSET ALARM", I(61))
        .versions(7, 1.29f, 2.3f),
    signal(Setting::DC_OFFSET_ALARM, kOutputSignal, 72046, "DC OFFSET ALARM", I(61))
        .from(2.31f)
        .orElse(),
};

// The order is the position in the group's input map: a signal a version
// lacks is always at the end.
constexpr DefinitionRow kInputRows[] = {
    signal(Setting::_85CO, kInputSignal, 72100, "85CO", T("  ")),
    signal(Setting::_89B_CLOSED, kInputSignal, 72101, "89B_CLOSED", T("  ")),
    signal(Setting::BREAKER_1_CLOSED_52A, kInputSignal, 72102, "BREAKER_1_CLOSED_52A", T("  ")),
    signal(Setting::BREAKER_1_OPEN_52B, kInputSignal, 72103, "BREAKER_1_OPEN_52B", T("  ")),
    signal(Setting::BREAKER_2_CLOSED_52A, kInputSignal, 72104, "BREAKER_2_CLOSED_52A", T("  ")),
    signal(Setting::BREAKER_2_OPEN_52B, kInputSignal, 72105, "BREAKER_2_OPEN_52B", T("  ")),
    signal(Setting::CHANNEL_BLOCK_1, kInputSignal, 72106, "CHANNEL_BLOCK_1", T("  ")),
    signal(Setting::CHANNEL_BLOCK_2, kInputSignal, 72107, "CHANNEL_BLOCK_2", T("  ")),
    signal(Setting::CHANNEL_RECEIVE_1, kInputSignal, 72108, "CHANNEL_RECEIVE_1", T("  ")),
    signal(Setting::CHANNEL_RECEIVE_2, kInputSignal, 72109, "CHANNEL_RECEIVE_2", T("  ")),
    signal(Setting::TRIP_COIL1_MONITOR_IN, kInputSignal, 72110, "TRIP_COIL1_MONITOR", T("  ")),
    signal(Setting::TRIP_COIL2_MONITOR_IN, kInputSignal, 72111, "TRIP_COIL2_MONITOR", T("  ")),
    signal(Setting::XBFI, kInputSignal, 72112, "XBFI", T("  ")),
    signal(Setting::_86T, kInputSignal, 72113, "86T", T("  ")),
    signal(Setting::XLED_RESET, kInputSignal, 72114, "XLED_RESET", T("  ")),
    signal(Setting::XDFR, kInputSignal, 72115, "XDFR", T("  ")).from(1.24f),
    signal(Setting::TRIP_BLOCK, kInputSignal, 72116, "TRIP_BLOCK", T("  ")).from(1.28f),
};

} // namespace

std::span<const DefinitionRow> outputSignalDefinitionRows()
{
    return kOutputRows;
}

std::span<const DefinitionRow> inputSignalDefinitionRows()
{
    return kInputRows;
}

} // namespace dandrix::model
