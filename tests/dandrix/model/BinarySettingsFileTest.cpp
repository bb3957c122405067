// The KRV720 binary settings file against layouts built here from the file's
// own tables: every part's size, every byte in every version and rating,
// round trips, open-and-update, saving in an older version, the prompts, and
// refusals of short or hostile files.

#include "dandrix/model/BinarySettingsFile.h"
#include "common/ByteReader.h"
#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/ScriptedDialogService.h"
#include "dandrix/model/SettingsVersion.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <span>

using namespace dandrix::model;

namespace {

enum class Use { Value, Spare, Filler };

struct Row
{
    const char* name;
    const char* type;
    const char* mask;
    Use use;
};

// The four tables of the file, in file order.
// clang-format off
constexpr Row kSystemRows[] = {
    {"STATION_NAME", "CHAR", "1111111111", Use::Value},
    {"BAY_NAME", "CHAR", "1111111111", Use::Value},
    {"LINE_NAME", "CHAR", "1111111111", Use::Value},
    {"VT_RATIO", "SHORT", "1111111111", Use::Value},
    {"CT_RATIO", "SHORT", "1111111111", Use::Value},
    {"SYS_PHASE_SEQ", "SHORT", "0000000011", Use::Value},
    {"UNITS_PRI/SEC", "SHORT", "1111111111", Use::Value},
    {"GND_DIR_POL", "SHORT", "1111111111", Use::Value},
    {"EXT_SET_SELECT", "SHORT", "1111111111", Use::Value},
    {"FRNT_BIT_RATE", "SHORT", "1111111111", Use::Value},
    {"FRNT_DATA_LGTH", "SHORT", "1111111111", Use::Value},
    {"FRNT_PARITY", "SHORT", "1111111111", Use::Value},
    {"FRNT_STOP_BITS", "SHORT", "1111111111", Use::Value},
    {"FRNT_PROTOCOL", "SHORT", "1111111111", Use::Spare},
    {"REAR_BIT_RATE", "SHORT", "1111111111", Use::Value},
    {"REAR_DATA_LGTH", "SHORT", "1111111111", Use::Value},
    {"REAR_PARITY", "SHORT", "1111111111", Use::Value},
    {"REAR_STOP_BITS", "SHORT", "1111111111", Use::Value},
    {"REAR_PROTOCOL", "SHORT", "1111111111", Use::Spare},
    {"REAR_PORT_SECURITY", "SHORT", "0000000011", Use::Value},
    {"NET_PROTOCOL", "SHORT", "1111111111", Use::Spare},
    {"ACTIVE_GROUP", "SHORT", "1111111111", Use::Value},
    {"ALARM_SEAL_IN", "SHORT", "1111111111", Use::Spare},
    {"DATA_CAPTURE", "SHORT", "1111111111", Use::Value},
    {"MODBUS_ID", "SHORT", "1111111111", Use::Value},
    {"MODBUS_GREG", "SHORT", "0111111111", Use::Value},
    {"DNP Device Address", "USHORT", "0111111111", Use::Value},
    {"DNP Baud Rate", "SHORT", "0111111111", Use::Value},
    {"DNP Frame Type", "SHORT", "0111111111", Use::Value},
    {"DNP Inter-char Gap Timeout", "FLOAT", "0111111111", Use::Value},
    {"DNP Datalink Confirm Timeout", "FLOAT", "0111111111", Use::Value},
    {"DNP Data Link Retries", "SHORT", "0111111111", Use::Value},
    {"DNP Transmit Delay", "SHORT", "0111111111", Use::Value},
    {"DNP Class Zero Mask 1", "USHORT", "0111111111", Use::Value},
    {"DNP Class Zero Mask 2", "USHORT", "0111111111", Use::Value},
    {"DNP Class Zero Mask 3", "USHORT", "0111111111", Use::Value},
    {"DNP Class Zero Mask 4", "USHORT", "0111111111", Use::Value},
    {"DNP Class Zero Mask 5", "USHORT", "0111111111", Use::Value},
    {"DNP App Layer Frag Size", "SHORT", "0111111111", Use::Value},
    {"DNP App Layer Confirm Timeout", "FLOAT", "0111111111", Use::Value},
    {"DNP Unsol Resp Delay", "SHORT", "0111111111", Use::Value},
    {"DNP Unsol Resp Dest Addr", "SHORT", "0111111111", Use::Value},
    {"DNP Class 1 Event Resp", "SHORT", "0111111111", Use::Value},
    {"DNP Class 2 Event Resp", "SHORT", "0111111111", Use::Value},
    {"DNP Class 3 Event Resp", "SHORT", "0111111111", Use::Value},
    {"DNP Write Time Interval", "SHORT", "0111111111", Use::Value},
    {"DNP_Data Link Confirm Mode", "SHORT", "0111111111", Use::Value},
    {"DNP RS-485 Duplex", "SHORT", "0111111111", Use::Value},
    {"DNP App Layer Confirm", "SHORT", "0111111111", Use::Value},
    {"DNP Transceiver", "SHORT", "0111111111", Use::Value},
    {"DNP RS-232 Handshaking", "SHORT", "0111111111", Use::Value},
    {"DNP Local/Remote Input", "SHORT", "0111111111", Use::Value},
    {"DNP Mode Param 6", "SHORT", "0111111111", Use::Value},
    {"DNP Mode Param 7", "SHORT", "0111111111", Use::Value},
    {"DNP Receive LED on with", "SHORT", "0111111111", Use::Value},
    {"DNP Load I Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Load V Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Seq I Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Seq V Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Watts Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Vars Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Power Factor Deadband", "SHORT", "0000111111", Use::Value},
    {"DNP Deadband Mask", "SHORT", "0000111111", Use::Value},
    {"DNP Rollover Flag", "SHORT", "0000111111", Use::Value},
    {"DNP Control Point Paired", "SHORT", "0000111111", Use::Value},
    {"BI DV", "SHORT", "0000111111", Use::Value},
    {"BIC DV", "SHORT", "0000111111", Use::Value},
    {"BO_DV", "SHORT", "0000111111", Use::Value},
    {"CROB DV", "SHORT", "0000111111", Use::Value},
    {"LBA DV", "SHORT", "0000111111", Use::Value},
    {"SBA DV", "SHORT", "0000111111", Use::Value},
    {"LBAC DV", "SHORT", "0000111111", Use::Value},
    {"SBAC DV", "SHORT", "0000111111", Use::Value},
    {"Time Synch Source", "SHORT", "0000111111", Use::Value},
    {"Time Synch Interval", "SHORT", "0000111111", Use::Value},
    {"END_MARKER", "SHORT", "1111111111", Use::Spare},
};
constexpr Row kZoneRows[] = {
    {"LN_LGTH_UNITS", "SHORT", "1111111111", Use::Value},
    {"LN_R_PU", "FLOAT", "1111111111", Use::Value},
    {"LN_X_PU", "FLOAT", "1111111111", Use::Value},
    {"Z1_K0_MAG", "FLOAT", "1111111111", Use::Value},
    {"Z1_K0_ANG", "SHORT", "1111111111", Use::Value},
    {"Z1_LINE_ANG", "SHORT", "1111111111", Use::Value},
    {"Z1_PH_REACH", "FLOAT", "1111111111", Use::Value},
    {"Z1_PH_DLY", "FLOAT", "1111111111", Use::Filler},
    {"Z1_GND_REACH", "FLOAT", "1111111111", Use::Value},
    {"Z1_GND_DLY", "FLOAT", "1111111111", Use::Filler},
    {"Z1_GND_BULLET", "SHORT", "1111111111", Use::Value},
    {"Z1_RESISTANCE", "FLOAT", "1111111111", Use::Value},
    {"Z1_OS_BLOCK", "SHORT", "1111111111", Use::Value},
    {"Z1_RECL_INIT", "SHORT", "1111111111", Use::Value},
    {"Z1_RI_FLT_TYPE", "SHORT", "1111111111", Use::Value},
    {"Z1_PH_TRIP", "SHORT", "1111111111", Use::Value},
    {"Z1_GND_TRIP", "SHORT", "1111111111", Use::Value},
    {"Z2_K0_MAG", "FLOAT", "1111111111", Use::Value},
    {"Z2_K0_ANG", "SHORT", "1111111111", Use::Value},
    {"Z2_LINE_ANG", "SHORT", "1111111111", Use::Value},
    {"Z2_PH_REACH", "FLOAT", "1111111111", Use::Value},
    {"Z2_PH_DLY", "FLOAT", "1111111111", Use::Value},
    {"Z2_GND_REACH", "FLOAT", "1111111111", Use::Value},
    {"Z2_GND_DLY", "FLOAT", "1111111111", Use::Value},
    {"Z2_GND_BULLET", "SHORT", "1111111111", Use::Spare},
    {"Z2_RESISTANCE", "FLOAT", "1111111111", Use::Spare},
    {"Z2_OS_BLOCK", "SHORT", "1111111111", Use::Value},
    {"Z2_RECL_INIT", "SHORT", "1111111111", Use::Value},
    {"Z2_RI_FLT_TYPE", "SHORT", "1111111111", Use::Spare},
    {"Z2_PH_TRIP", "SHORT", "1111111111", Use::Value},
    {"Z2_GND_TRIP", "SHORT", "1111111111", Use::Value},
    {"Z3_K0_MAG", "FLOAT", "1111111111", Use::Value},
    {"Z3_K0_ANG", "SHORT", "1111111111", Use::Value},
    {"Z3_LINE_ANG", "SHORT", "1111111111", Use::Value},
    {"Z3_PH_REACH", "FLOAT", "1111111111", Use::Value},
    {"Z3_PH_DLY", "FLOAT", "1111111111", Use::Value},
    {"Z3_GND_REACH", "FLOAT", "1111111111", Use::Value},
    {"Z3_GND_DLY", "FLOAT", "1111111111", Use::Value},
    {"Z3_GND_BULLET", "SHORT", "1111111111", Use::Spare},
    {"Z3_RESISTANCE", "FLOAT", "1111111111", Use::Spare},
    {"Z3_OS_BLOCK", "SHORT", "1111111111", Use::Value},
    {"Z3_RECL_INIT", "SHORT", "1111111111", Use::Value},
    {"Z3_RI_FLT_TYPE", "SHORT", "1111111111", Use::Spare},
    {"Z3_DIRECTION", "SHORT", "1111111111", Use::Spare},
    {"Z3_PH_TRIP", "SHORT", "1111111111", Use::Value},
    {"Z3_GND_TRIP", "SHORT", "1111111111", Use::Value},
    {"FWP_K0_MAG", "FLOAT", "1111111111", Use::Value},
    {"FWP_K0_ANG", "SHORT", "1111111111", Use::Value},
    {"FWP_LINE_ANG", "SHORT", "1111111111", Use::Value},
    {"FWP_PH_REACH", "FLOAT", "1111111111", Use::Value},
    {"FWP_PH_DLY", "FLOAT", "1111111111", Use::Value},
    {"FWP_GND_REACH", "FLOAT", "1111111111", Use::Value},
    {"FWP_GND_DLY", "FLOAT", "1111111111", Use::Value},
    {"FWP_GND_BULLET", "SHORT", "1111111111", Use::Spare},
    {"FWP_RESISTANCE", "FLOAT", "1111111111", Use::Spare},
    {"FWP_OS_BLOCK", "SHORT", "1111111111", Use::Value},
    {"FWP_PH_TRIP", "SHORT", "1111111111", Use::Value},
    {"FWP_GND_TRIP", "SHORT", "1111111111", Use::Value},
    {"RVP_K0_MAG", "FLOAT", "1111111111", Use::Value},
    {"RVP_K0_ANG", "SHORT", "1111111111", Use::Value},
    {"RVP_LINE_ANG", "SHORT", "1111111111", Use::Value},
    {"RVP_PH_REACH", "FLOAT", "1111111111", Use::Value},
    {"RVP_PH_DLY", "FLOAT", "1111111111", Use::Value},
    {"RVP_GND_REACH", "FLOAT", "1111111111", Use::Value},
    {"RVP_GND_DLY", "FLOAT", "1111111111", Use::Value},
    {"RVP_GND_BULLET", "SHORT", "1111111111", Use::Spare},
    {"RVP_RESISTANCE", "FLOAT", "1111111111", Use::Spare},
    {"RVP_PH_TRIP", "SHORT", "1111111111", Use::Value},
    {"RVP_GND_TRIP", "SHORT", "1111111111", Use::Value},
};
constexpr Row kOvercurrentRows[] = {
    {"BLNDR_INNER_R", "FLOAT", "1111111111", Use::Value},
    {"BLNDR_OUTER_R", "FLOAT", "1111111111", Use::Value},
    {"BLINDER_ANG", "SHORT", "1111111111", Use::Value},
    {"OS_TYPE", "SHORT", "1111111111", Use::Value},
    {"LD_RESTRICTION", "SHORT", "1111111111", Use::Value},
    {"OS_BLK", "SHORT", "1111111111", Use::Spare},
    {"OS_TRIP", "SHORT", "1111111111", Use::Spare},
    {"OS_BLK_TM_1", "FLOAT", "1111111111", Use::Spare},
    {"OS_BLK_TM_2", "FLOAT", "1111111111", Use::Spare},
    {"OS_BLK_RST_TM", "FLOAT", "1111111111", Use::Spare},
    {"OS_OVRD_TM", "FLOAT", "1111111111", Use::Value},
    {"OST_TIME_1", "FLOAT", "1111111111", Use::Value},
    {"OST_TIME_2", "FLOAT", "1111111111", Use::Value},
    {"OST_RESET_TIME", "FLOAT", "1111111111", Use::Value},
    {"OST_WAY_IN/OUT", "SHORT", "1111111111", Use::Value},
    {"OST_OVRD_TM", "FLOAT", "1111111111", Use::Spare},
    {"OST_TM_DLY_RI", "SHORT", "1111111111", Use::Spare},
    {"HS_50P_PU", "FLOAT", "1111111111", Use::Value},
    {"HS_50P_TRP", "SHORT", "1111111111", Use::Value},
    {"HS_50P_DIR", "SHORT", "1111111111", Use::Value},
    {"HS_50N_PU", "FLOAT", "1111111111", Use::Value},
    {"HS_50N_TRP", "SHORT", "1111111111", Use::Value},
    {"HS_50N_DIR", "SHORT", "1111111111", Use::Value},
    {"HS_50Q_PU", "FLOAT", "1111111111", Use::Value},
    {"HS_50Q_TRP", "SHORT", "1111111111", Use::Value},
    {"HS_50Q_DIR", "SHORT", "1111111111", Use::Value},
    {"HS_50_RI", "SHORT", "1111111111", Use::Value},
    {"HS_RI_FLT_TYPE", "SHORT", "1111111111", Use::Value},
    {"MS_50P_PU", "FLOAT", "1111111111", Use::Value},
    {"MS_50N_PU", "FLOAT", "1111111111", Use::Value},
    {"MS_50N_TRP", "SHORT", "1111111111", Use::Value},
    {"MS_50N_DLY", "FLOAT", "1111111111", Use::Value},
    {"MS_50Q_PU", "FLOAT", "1111111111", Use::Value},
    {"MS_50Q_TRP", "SHORT", "1111111111", Use::Value},
    {"MS_50Q_DLY", "FLOAT", "1111111111", Use::Value},
    {"LS_50P_PU", "FLOAT", "1111111111", Use::Value},
    {"LS_50N_PU", "FLOAT", "1111111111", Use::Value},
    {"TD_51P", "SHORT", "1111111111", Use::Value},
    {"TD_51P_PU", "FLOAT", "1111111111", Use::Value},
    {"TD_51P_A_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51P_B_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51P_P_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51P_TR_VAL", "FLOAT", "1111111111", Use::Value},
    {"TD_51P_TM_DIAL", "FLOAT", "1111111111", Use::Value},
    {"TD_51P_CONTROL", "SHORT", "1111111111", Use::Value},
    {"TD_51Q", "SHORT", "1111111111", Use::Value},
    {"TD_51Q_PU", "FLOAT", "1111111111", Use::Value},
    {"TD_51Q_A_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51Q_B_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51Q_P_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51Q_TR_VAL", "FLOAT", "1111111111", Use::Value},
    {"TD_51Q_TM_DIAL", "FLOAT", "1111111111", Use::Value},
    {"TD_51Q_CONTROL", "SHORT", "1111111111", Use::Value},
    {"TD_51N", "SHORT", "1111111111", Use::Value},
    {"TD_51N_PU", "FLOAT", "1111111111", Use::Value},
    {"TD_51N_A_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51N_B_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51N_P_VALUE", "FLOAT", "1111111111", Use::Value},
    {"TD_51N_TR_VAL", "FLOAT", "1111111111", Use::Value},
    {"TD_51N_TM_DIAL", "FLOAT", "1111111111", Use::Value},
    {"TD_51N_CONTROL", "SHORT", "1111111111", Use::Value},
    {"CIFT", "SHORT", "1111111111", Use::Value},
    {"CIFT_TM_DLY", "SHORT", "1111111111", Use::Value},
    {"STUB_BUS_TRIP", "SHORT", "1111111111", Use::Value},
    {"TD_51_RI", "SHORT", "1111111111", Use::Value},
    {"OPEN_BKR_SENSE", "SHORT", "1111111111", Use::Spare},
    {"OPEN_BKR_OC_PU", "FLOAT", "1111111111", Use::Spare},
    {"UV_PH_PU", "FLOAT", "1111111111", Use::Value},
    {"UV_PH_SENSE", "FLOAT", "1111111111", Use::Spare},
    {"OV_GND_PU", "FLOAT", "1111111111", Use::Value},
    {"OV_GND_SENSE", "FLOAT", "1111111111", Use::Spare},
    {"LOP_BLOCK", "SHORT", "1111111111", Use::Value},
    {"SYSTEM_TYPE", "SHORT", "1111111111", Use::Value},
    {"STEP_DISTANCE", "SHORT", "1111111111", Use::Value},
    {"PILOT_SCHEME", "SHORT", "1111111111", Use::Value},
    {"POTT_3_TERM_LN", "SHORT", "1111111111", Use::Value},
    {"POTT_WEAKFEED", "SHORT", "1111111111", Use::Value},
    {"PUTT_3_TERM_LN", "SHORT", "1111111111", Use::Value},
    {"PUTT_WEAKFEED", "SHORT", "1111111111", Use::Spare},
    {"UNBLK_3TERM_LN", "SHORT", "1111111111", Use::Value},
    {"UNBLK_WEAKFEED", "SHORT", "1111111111", Use::Value},
    {"CHAN_COORD_TM", "FLOAT", "1111111111", Use::Value},
    {"RCV_PULSE_STR", "FLOAT", "1111111111", Use::Value},
    {"PS_RECL_INIT", "SHORT", "1111111111", Use::Value},
    {"PS_RI_FLT_TYPE", "SHORT", "1111111111", Use::Value},
    {"PS_SLOW_CLR_RB", "SHORT", "1111111111", Use::Value},
    {"TRIP_TYPE", "SHORT", "1111111111", Use::Value},
    {"SPT_62T_TIMER", "FLOAT", "1111111111", Use::Value},
    {"SPT_OPEN_P_TMR", "FLOAT", "1111111111", Use::Value},
    {"SP_RECL_INIT", "SHORT", "1111111111", Use::Value},
    {"SPT_BRK2_OUT", "SHORT", "1111111111", Use::Value},
    {"BF_PROTECTION", "SHORT", "1111111111", Use::Value},
    {"BF_50P_PU", "FLOAT", "1111111111", Use::Spare},
    {"BF_50N_PU", "FLOAT", "1111111111", Use::Spare},
    {"BF_SHORT_TIMER", "FLOAT", "1111111111", Use::Value},
    {"BF_LONG_TIMER", "FLOAT", "1111111111", Use::Value},
    {"BF_CONTROL_TMR", "FLOAT", "1111111111", Use::Value},
    {"MMI_SCROLL_SPEED", "SHORT", "1111111111", Use::Spare},
    {"ALARM_SEAL_IN", "SHORT", "1111111111", Use::Spare},
};
constexpr Row kReclosingRows[] = {
    {"VOLT_CHECK", "SHORT", "1111111111", Use::Value},
    {"SYNC_PHASE", "SHORT", "1111111111", Use::Value},
    {"SYNC_CHAR", "SHORT", "1111111111", Use::Value},
    {"SYNC_ANGLE", "SHORT", "1111111111", Use::Value},
    {"PHASING_VOLT", "SHORT", "1111111111", Use::Value},
    {"SLIP_FREQ", "FLOAT", "1111111111", Use::Value},
    {"MAX_SYS_V", "SHORT", "1111111111", Use::Value},
    {"DEAD_VOLTAGE", "SHORT", "1111111111", Use::Value},
    {"LIVE_VOLTAGE", "SHORT", "1111111111", Use::Value},
    {"RECLOSING", "SHORT", "1111111111", Use::Value},
    {"NO_OF_RECLOSES", "SHORT", "1111111111", Use::Value},
    {"RESET_TIME_DLY", "SHORT", "1111111111", Use::Value},
    {"MAX_CYCLE_TIME", "SHORT", "1111111111", Use::Value},
    {"FOLLOW_BREAKER", "SHORT", "1111111111", Use::Value},
    {"FAILED_RECLOSE", "SHORT", "1111111111", Use::Value},
    {"FAILED_RECL_TM", "FLOAT", "1111111111", Use::Value},
    {"HOLD_CYCLE", "SHORT", "1111111111", Use::Value},
    {"BREAKER_STATE", "SHORT", "1111111111", Use::Value},
    {"52A_AND_52B_TM", "SHORT", "1111111111", Use::Value},
    {"CLOSE_PULSE", "SHORT", "1111111111", Use::Value},
    {"RC1_RI_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC1_BLOCK", "SHORT", "1111111111", Use::Value},
    {"RC1_DEAD_TM", "FLOAT", "1111111111", Use::Value},
    {"RC1_MAX_WAIT", "SHORT", "1111111111", Use::Value},
    {"RC1_VOLT_CHK", "SHORT", "1111111111", Use::Value},
    {"RC1_V_CHK_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC1_SYNC_CHK", "SHORT", "1111111111", Use::Value},
    {"RC1_EXT_SUPV", "SHORT", "1111111111", Use::Value},
    {"RC2_RI_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC2_BLOCK", "SHORT", "1111111111", Use::Value},
    {"RC2_DEAD_TM", "FLOAT", "1111111111", Use::Value},
    {"RC2_MAX_WAIT", "SHORT", "1111111111", Use::Value},
    {"RC2_VOLT_CHK", "SHORT", "1111111111", Use::Value},
    {"RC2_V_CHK_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC2_SYNC_CHK", "SHORT", "1111111111", Use::Value},
    {"RC2_EXT_SUPV", "SHORT", "1111111111", Use::Value},
    {"RC3_RI_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC3_BLOCK", "SHORT", "1111111111", Use::Value},
    {"RC3_DEAD_TM", "FLOAT", "1111111111", Use::Value},
    {"RC3_MAX_WAIT", "SHORT", "1111111111", Use::Value},
    {"RC3_VOLT_CHK", "SHORT", "1111111111", Use::Value},
    {"RC3_V_CHK_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC3_SYNC_CHK", "SHORT", "1111111111", Use::Value},
    {"RC3_EXT_SUPV", "SHORT", "1111111111", Use::Value},
    {"RC4_RI_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC4_BLOCK", "SHORT", "1111111111", Use::Value},
    {"RC4_DEAD_TM", "FLOAT", "1111111111", Use::Value},
    {"RC4_MAX_WAIT", "SHORT", "1111111111", Use::Value},
    {"RC4_VOLT_CHK", "SHORT", "1111111111", Use::Value},
    {"RC4_V_CHK_TYPE", "SHORT", "1111111111", Use::Value},
    {"RC4_SYNC_CHK", "SHORT", "1111111111", Use::Value},
    {"RC4_EXT_SUPV", "SHORT", "1111111111", Use::Value},
    {"MANUAL_CLOSE", "SHORT", "1111111111", Use::Value},
    {"MC_BLOCK", "SHORT", "1111111111", Use::Value},
    {"MC_MAX_WAIT", "SHORT", "1111111111", Use::Value},
    {"MC_VOLT_CHK", "SHORT", "1111111111", Use::Value},
    {"MC_V_CHK_TYPE", "SHORT", "1111111111", Use::Value},
    {"MC_SYNC_CHK", "SHORT", "1111111111", Use::Value},
    {"MC_EXT_SUPV", "SHORT", "1111111111", Use::Value},
    {"BREAKER_LIMIT", "SHORT", "1111111111", Use::Value},
    {"TIME_LIMIT", "SHORT", "1111111111", Use::Value},
    {"OPER_LIMIT", "SHORT", "1111111111", Use::Value},
    {"RECOVERY_TIME", "SHORT", "1111111111", Use::Value},
    {"CUM_OPER_LIMIT", "SHORT", "1111111111", Use::Value},
    {"NO_OF_CUM_OPER", "SHORT", "1111111111", Use::Value},
    {"VOLTAGE_PHASE", "SHORT", "1111111111", Use::Value},
    {"CURRENT_PHASE", "SHORT", "1111111111", Use::Value},
    {"LINE_LENGTH", "FLOAT", "1111111111", Use::Value},
    {"VOLTAGE_INPUT", "SHORT", "1111111111", Use::Value},
    {"FULL_SCALE_V", "FLOAT", "1111111111", Use::Spare},
    {"FULL_SCALE_I", "FLOAT", "1111111111", Use::Spare},
    {"Z1_TD_FAULTS", "SHORT", "0001111111", Use::Value},
    {"HS_50_TD_FAULTS", "SHORT", "0001111111", Use::Value},
    {"PS_TD_FAULTS", "SHORT", "0001111111", Use::Value},
    {"BINARY_INPUT_INV", "SHORT", "0000001011", Use::Value},
    {"BF_FOR_52A", "SHORT", "0000000011", Use::Value},
    {"BF_FOR_50L", "SHORT", "0000000011", Use::Value},
    {"PILOT_WKFD_TRIP", "SHORT", "0000000011", Use::Value},
    {"OV_59P1_TRIP", "SHORT", "0000000011", Use::Value},
    {"OV_59P1", "FLOAT", "0000000011", Use::Value},
    {"OV_59P2_TRIP", "SHORT", "0000000011", Use::Value},
    {"OV_59P2", "FLOAT", "0000000011", Use::Value},
    {"OV_59P2_DLY", "FLOAT", "0000000011", Use::Value},
    {"PHASE_SELECTION_FACTOR", "FLOAT", "0000000011", Use::Value},
};
// clang-format on

const std::span<const Row> kGroupTables[] = {kZoneRows, kOvercurrentRows, kReclosingRows};

struct VersionCase
{
    float version;
    const char* text;
    std::size_t system, groupSettings, outputMap, inputMap, groupPart, total;
};

const VersionCase kVersions[] = {
    {1.1f, "1.10", 90, 664, 64, 32, 760, 8170},   {1.2f, "1.20", 156, 664, 64, 32, 760, 8236},
    {1.24f, "1.24", 156, 664, 64, 32, 760, 8364}, {1.25f, "1.25", 156, 670, 64, 32, 766, 8412},
    {1.26f, "1.26", 196, 670, 64, 32, 766, 8452}, {1.27f, "1.27", 196, 670, 64, 34, 768, 8468},
    {1.28f, "1.28", 196, 672, 64, 34, 770, 8484}, {1.29f, "1.29", 196, 670, 64, 34, 768, 8468},
    {2.3f, "2.30", 200, 698, 96, 34, 828, 7020},  {2.31f, "2.31", 200, 698, 96, 34, 828, 7020},
};

int versionIndexOf(float version)
{
    for (int k = 0; k < 10; ++k)
        if (kVersions[k].version == version)
            return k;
    return -1;
}

bool present(const Row& row, float version)
{
    return row.mask[versionIndexOf(version)] == '1';
}

std::size_t sizeOf(const Row& row)
{
    const std::string_view t = row.type;
    return t == "CHAR" ? 16 : t == "FLOAT" ? 4 : 2;
}

std::size_t tableBytes(std::span<const Row> rows, float version)
{
    std::size_t n = 0;
    for (const Row& row : rows)
        if (present(row, version))
            n += sizeOf(row);
    return n;
}

void put16(std::vector<uint8_t>& b, int v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, static_cast<int>(v >> 16));
    put16(b, static_cast<int>(v & 0xFFFF));
}
void putText(std::vector<uint8_t>& b, const std::string& text, std::size_t width, char fill)
{
    for (std::size_t i = 0; i < width; ++i)
        b.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : fill));
}

int choicePosition(const std::string& word, const std::string& choices)
{
    std::size_t start = !choices.empty() && choices[0] == ' ' ? 1 : 0;
    for (int p = 0; start < choices.size(); ++p) {
        const std::size_t blank = choices.find(' ', start);
        if (choices.substr(start, blank - start) == word)
            return p;
        start = blank + 1;
    }
    return -1;
}

std::vector<std::string> choiceWords(const std::string& choices)
{
    std::vector<std::string> words;
    std::size_t start = !choices.empty() && choices[0] == ' ' ? 1 : 0;
    while (start < choices.size()) {
        const std::size_t blank = choices.find(' ', start);
        words.push_back(choices.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

const ParamDef* entryNamed(const SettingsSlot& s, const std::string& name)
{
    for (int i = 0; i <= s.slotCount; ++i)
        if (s.table[static_cast<std::size_t>(i)].name == name)
            return &s.table[static_cast<std::size_t>(i)];
    return nullptr;
}

bool sameValue(const ParamValue& a, const ParamValue& b)
{
    if (isNumber(a) && isNumber(b))
        return static_cast<float>(valueNumber(a)) == static_cast<float>(valueNumber(b));
    return valueText(a) == valueText(b);
}

// One settings editor: a model, its dialogs and the file-transfer state.
struct Editor
{
    common::ScriptedDialogService dialogs;
    ParameterModel model{dialogs};
    SettingsFileState state;

    SettingsSlot& slot() { return model.current(); }

    // A new file of the version and rating, every setting at its default.
    void newFile(float version, bool oneAmp)
    {
        SettingsSlot& s = slot();
        s.version = version;
        s.targetVersion = version;
        s.oneAmpFlag = oneAmp ? -1 : 0;
        s.fiftyHzFlag = oneAmp ? -1 : 0; // vary the frequency with the rating
        s.catalogNumber = oneAmp ? "K720H5A1N4NN1N" : "K720H6B1N4NN1N";
        s.modelCode = "DA720";
        model.OutputMapCount = version >= 2.3f ? 23 : 15;
        model.Define_All_Parameters();
        for (int16_t g = 0; g <= 8; ++g) {
            for (int16_t i = 0; i < s.firstOutputSignalIndex; ++i)
                model.Reset_Parameter_To_Default(i, g, 1);
            model.Clear_Groups_IO_Maps(g);
        }
        model.Clear_Group_Logic_Records();
    }

    // A different value for every setting and group, maps and logic records included.
    void distinctValues()
    {
        SettingsSlot& s = slot();
        for (int i = 0; i < s.firstOutputSignalIndex; ++i) {
            ParamDef& e = s.table[static_cast<std::size_t>(i)];
            for (int g = e.groupFlag == 0 ? 0 : 1; g <= (e.groupFlag == 0 ? 0 : 8); ++g) {
                auto& v = e.values[static_cast<std::size_t>(g)];
                if (e.kind == kEnumerated) {
                    const auto words = choiceWords(e.choices);
                    const std::string& w = words[static_cast<std::size_t>(i + g) % words.size()];
                    if (e.choices[0] == ' ')
                        v = common::leadingNumber(w);
                    else
                        v = w;
                } else if (e.kind == kText) {
                    v = "T" + std::to_string(i) + "/" + std::to_string(g);
                } else if (e.kind == kNumeric) {
                    v = static_cast<double>(e.number % 1000 + 10 * g);
                }
            }
        }
        for (int g = 1; g <= 8; ++g) {
            auto& image = s.image.groups[static_cast<std::size_t>(g)];
            image.inputInverter = static_cast<int16_t>(0x0100 * g + 3);
            for (int w = 0; w < 33; ++w)
                image.outputMap[static_cast<std::size_t>(w)] = (g << 24) | (w << 8) | 0x5A;
            for (int w = 0; w < 17; ++w)
                image.inputMap[static_cast<std::size_t>(w)] = static_cast<int16_t>(-(g << 8) - w);
            for (std::size_t b = 0; b < image.logic.bytes.size(); ++b)
                image.logic.bytes[b] = static_cast<uint8_t>(g * 31 + b);
        }
    }

    std::vector<uint8_t> write() { return writeSettingsFile(model, state); }

    // Reads as the open command does: a question is answered from the
    // dialogs' script and the file read again; then the messages are shown.
    SettingsReadStatus read(const std::vector<uint8_t>& bytes)
    {
        lastRead = readSettingsFile(model, state, bytes, model.CurrentSlot);
        if (lastRead.status == SettingsReadStatus::Undecided) {
            SettingsReadAnswers answers;
            answers.takeFileCurrentType = dialogs.message(lastRead.question) == common::Answer::Yes;
            lastRead = readSettingsFile(model, state, bytes, model.CurrentSlot, answers);
        }
        for (const common::MessageRequest& message : lastRead.messages)
            dialogs.message(message);
        if (lastRead.status == SettingsReadStatus::Read)
            slot().targetVersion = slot().version; // as the window title does after an open
        return lastRead.status;
    }
    SettingsReadResult lastRead;
};

// The file the tables give for the slot written in the target version. A
// value whose setting the slot's version does not define is written as zeros.
std::vector<uint8_t> expectedFile(const SettingsSlot& s, float target, const std::string& built)
{
    std::vector<uint8_t> b;
    const VersionCase& vc = kVersions[versionIndexOf(target)];
    if (target >= 1.24f) {
        putText(b, "shr0", 4, 0);
        std::string digits = vc.text;
        digits.erase(1, 1);
        put16(b, std::stoi(digits, nullptr, 16));
        put32(b, 8364);
        put16(b, s.oneAmpFlag != 0 ? 1 : 5);
        put16(b, s.fiftyHzFlag != 0 ? 50 : 60);
        putText(b, s.catalogNumber, 20, ' ');
        putText(b, s.modelCode, 20, ' ');
        b.insert(b.end(), 74, 0);
    }
    put16(b, 0);
    putText(b, "NgnGQoRpG&AI", 12, 0);
    put32(b, 1234567890u);
    put32(b, static_cast<uint32_t>(-1234567890));
    putText(b, "DOVAVA", 8, 0);
    putText(b, "QOR", 8, 0);
    putText(b, "TWELKORN", 8, 0);
    putText(b, built, 8, 0);
    putText(b, s.image.header.spare, 4, 0);
    putText(b, vc.text, 4, 0);
    if (target >= 2.3f)
        putText(b, s.image.header.spare2, 4, 0);
    put16(b, 0xA5);

    const auto putRows = [&](std::span<const Row> rows, int g) {
        for (const Row& row : rows) {
            if (!present(row, target))
                continue;
            const ParamDef* e = row.use == Use::Value ? entryNamed(s, row.name) : nullptr;
            if (e == nullptr) {
                b.insert(b.end(), sizeOf(row), 0);
                continue;
            }
            const ParamValue& v = e->values[static_cast<std::size_t>(g)];
            const std::string_view type = row.type;
            if (e->kind == kInputInverter) {
                put16(b, s.image.groups[static_cast<std::size_t>(g)].inputInverter);
            } else if (type == "CHAR") {
                putText(b, valueText(v), 16, 0);
            } else if (e->kind == kEnumerated) {
                int p = choicePosition(valueText(v), e->choices);
                if (std::string_view(row.name) == "DNP App Layer Frag Size" && s.version >= 1.26f)
                    ++p;
                put16(b, p);
            } else if (type == "FLOAT") {
                put32(b, std::bit_cast<uint32_t>(static_cast<float>(valueNumber(v))));
            } else {
                put16(b, static_cast<int>(valueNumber(v)));
            }
        }
    };
    putRows(kSystemRows, 0);
    for (int g = 1; g <= 8; ++g) {
        for (const auto& table : kGroupTables)
            putRows(table, g);
        const auto& image = s.image.groups[static_cast<std::size_t>(g)];
        const int first = target >= 2.3f ? 0 : s.version >= 2.3f ? 8 : 0;
        const int last = target >= 2.3f ? 23 : first + 15;
        for (int w = first; w <= last; ++w)
            put32(b, static_cast<uint32_t>(image.outputMap[static_cast<std::size_t>(w)]));
        for (int w = 0; w <= (target > 1.26f ? 16 : 15); ++w)
            put16(b, image.inputMap[static_cast<std::size_t>(w)]);
        if (target < 2.3f) {
            put16(b, 0); // PLC_VALID
            b.insert(b.end(), image.logic.bytes.begin(), image.logic.bytes.end());
        }
    }
    return b;
}

// The eight characters the writer builds for the header's last signature member.
std::string builtSignature(const std::vector<uint8_t>& file, float version)
{
    const std::size_t at = (version >= 1.24f ? 128 : 0) + 46;
    return std::string(file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + 8));
}

// Every value the file of the version holds is the same in both slots.
void expectSameFileValues(const SettingsSlot& a, const SettingsSlot& b, float version)
{
    const auto compare = [&](std::span<const Row> rows, int g) {
        for (const Row& row : rows) {
            if (row.use != Use::Value || !present(row, version))
                continue;
            const ParamDef* ea = entryNamed(a, row.name);
            const ParamDef* eb = entryNamed(b, row.name);
            ASSERT_EQ(ea == nullptr, eb == nullptr) << row.name;
            if (ea == nullptr)
                continue;
            const auto gi = static_cast<std::size_t>(g);
            if (ea->kind == kInputInverter)
                EXPECT_EQ(a.image.groups[gi].inputInverter, b.image.groups[gi].inputInverter);
            else
                EXPECT_TRUE(sameValue(ea->values[gi], eb->values[gi]))
                    << row.name << " group " << g << ": " << valueText(ea->values[gi]) << " / "
                    << valueText(eb->values[gi]);
        }
    };
    compare(kSystemRows, 0);
    for (int g = 1; g <= 8; ++g)
        for (const auto& table : kGroupTables)
            compare(table, g);
}

// Everything a refused read must leave as it was.
void expectSameSlot(const SettingsSlot& a, const SettingsSlot& b)
{
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.targetVersion, b.targetVersion);
    EXPECT_EQ(a.versionIndex, b.versionIndex);
    EXPECT_EQ(a.oneAmpFlag, b.oneAmpFlag);
    EXPECT_EQ(a.fiftyHzFlag, b.fiftyHzFlag);
    EXPECT_EQ(a.updateFlag, b.updateFlag);
    EXPECT_EQ(a.catalogNumber, b.catalogNumber);
    EXPECT_EQ(a.slotCount, b.slotCount);
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(a.image.header.versionText, b.image.header.versionText);
    EXPECT_EQ(a.image.prefix.catalogNumber, b.image.prefix.catalogNumber);
    for (std::size_t i = 0; i < a.table.size(); ++i) {
        EXPECT_EQ(a.table[i].name, b.table[i].name);
        EXPECT_EQ(a.table[i].values, b.table[i].values) << a.table[i].name;
        EXPECT_EQ(a.table[i].setCounts, b.table[i].setCounts);
        EXPECT_EQ(a.table[i].lineIndices, b.table[i].lineIndices);
    }
    for (std::size_t g = 0; g < a.image.groups.size(); ++g) {
        EXPECT_EQ(a.image.groups[g].outputMap, b.image.groups[g].outputMap);
        EXPECT_EQ(a.image.groups[g].inputMap, b.image.groups[g].inputMap);
        EXPECT_EQ(a.image.groups[g].inputInverter, b.image.groups[g].inputInverter);
        EXPECT_EQ(a.image.groups[g].logic.bytes, b.image.groups[g].logic.bytes);
    }
}

std::vector<uint8_t> fileOf(float version, bool oneAmp, bool distinct = true)
{
    Editor e;
    e.newFile(version, oneAmp);
    if (distinct)
        e.distinctValues();
    return e.write();
}

} // namespace

TEST(BinarySettingsFile, PartSizesFollowFromTheTables)
{
    for (const VersionCase& v : kVersions) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(tableBytes(kSystemRows, v.version), v.system);
        std::size_t group = 0;
        for (const auto& table : kGroupTables)
            group += tableBytes(table, v.version);
        EXPECT_EQ(group, v.groupSettings);
        EXPECT_EQ(v.groupSettings + v.outputMap + v.inputMap, v.groupPart);
        const std::size_t prefix = v.version >= 1.24f ? 128 : 0;
        const std::size_t header = v.version >= 2.3f ? 68 : 64;
        const std::size_t logic = v.version < 2.3f ? 242 : 0;
        EXPECT_EQ(prefix + header + v.system + 8 * (v.groupPart + logic), v.total);
        EXPECT_EQ(settingsFileLength(v.version), v.total);
    }
    EXPECT_EQ(settingsFileLength(1.0f), 0u);
}

class EveryVersion : public ::testing::TestWithParam<std::tuple<int, bool>>
{
protected:
    const VersionCase& v() const { return kVersions[std::get<0>(GetParam())]; }
    bool oneAmp() const { return std::get<1>(GetParam()); }
};

TEST_P(EveryVersion, WritesTheTablesLayoutByteForByteAndReadsItBack)
{
    Editor a;
    a.newFile(v().version, oneAmp());
    a.distinctValues();
    a.slot().image.header.spare = "SP54";
    a.slot().image.header.spare2 = "SP62";
    const auto bytes = a.write();
    ASSERT_EQ(bytes.size(), v().total);
    const auto expected = expectedFile(a.slot(), v().version, builtSignature(bytes, v().version));
    ASSERT_EQ(bytes.size(), expected.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], expected[i]) << "first difference at byte " << i;
    EXPECT_EQ(a.state.InputMapCount, v().version > 1.26f ? 16 : 15);

    Editor b;
    b.slot().oneAmpFlag = oneAmp() ? -1 : 0;
    // Only files from 2.30 on give the slot their catalog number and model
    // code; the others leave it none, not the one of the file held before.
    b.slot().catalogNumber = "K720V5B2B3DN2D";
    b.slot().modelCode = "EARLIER";
    ASSERT_EQ(b.read(bytes), SettingsReadStatus::Read);
    EXPECT_TRUE(b.dialogs.shown().empty()) << b.dialogs.messageTexts().front();
    const bool ownNumber = v().version >= 2.3f;
    EXPECT_EQ(b.slot().catalogNumber.substr(0, 14), ownNumber ? a.slot().catalogNumber : "");
    EXPECT_EQ(b.slot().modelCode.substr(0, 5), ownNumber ? "DA720" : "");
    EXPECT_EQ(b.slot().version, v().version);
    EXPECT_EQ(b.slot().versionIndex, std::get<0>(GetParam()));
    EXPECT_EQ(b.slot().oneAmpFlag != 0, oneAmp());
    EXPECT_EQ(b.slot().fiftyHzFlag != 0, oneAmp() && v().version >= 1.24f);
    EXPECT_EQ(b.model.OutputMapCount, v().version >= 2.3f ? 23 : 15);
    EXPECT_EQ(b.state.LastOutputRelay, v().version >= 2.3f ? 13 : 9);
    expectSameFileValues(a.slot(), b.slot(), v().version);
    for (int g = 1; g <= 8; ++g) {
        const auto& ia = a.slot().image.groups[static_cast<std::size_t>(g)];
        const auto& ib = b.slot().image.groups[static_cast<std::size_t>(g)];
        const int words = v().version >= 2.3f ? 24 : 16;
        for (int w = 0; w < 33; ++w)
            EXPECT_EQ(ib.outputMap[static_cast<std::size_t>(w)],
                      w < words ? ia.outputMap[static_cast<std::size_t>(w)] : 0);
        const int inputs = v().version > 1.26f ? 17 : 16;
        for (int w = 0; w < 17; ++w)
            EXPECT_EQ(ib.inputMap[static_cast<std::size_t>(w)],
                      w < inputs ? ia.inputMap[static_cast<std::size_t>(w)] : 0);
        if (v().version < 2.3f) {
            EXPECT_EQ(ib.logic.bytes, ia.logic.bytes);
        }
    }
    // A listing line per value read, from line 1.
    EXPECT_EQ(b.model.TextLines[1], "STATION_NAME = T1/0" + std::string(12, '\0') + "        //");
    EXPECT_EQ(b.write(), bytes);
}

TEST_P(EveryVersion, DefaultsRoundTrip)
{
    Editor a;
    a.newFile(v().version, oneAmp());
    const auto bytes = a.write();
    ASSERT_EQ(bytes.size(), v().total);
    EXPECT_EQ(bytes, expectedFile(a.slot(), v().version, builtSignature(bytes, v().version)));

    Editor b;
    b.slot().oneAmpFlag = oneAmp() ? -1 : 0;
    b.slot().catalogNumber = a.slot().catalogNumber;
    b.slot().modelCode = a.slot().modelCode;
    ASSERT_EQ(b.read(bytes), SettingsReadStatus::Read);
    const SettingsSlot& s = b.slot();
    // Every setting of the version, in the file or not, has its default.
    for (int i = 0; i < s.firstOutputSignalIndex; ++i) {
        const ParamDef& e = s.table[static_cast<std::size_t>(i)];
        bool inFile = false;
        for (const auto& table :
             {std::span<const Row>(kSystemRows), kGroupTables[0], kGroupTables[1], kGroupTables[2]})
            for (const Row& row : table)
                inFile = inFile || (row.use == Use::Value && e.name == row.name);
        if (!inFile || e.kind == kInputInverter)
            continue;
        for (int g = e.groupFlag == 0 ? 0 : 1; g <= (e.groupFlag == 0 ? 0 : 8); ++g)
            EXPECT_TRUE(sameValue(e.values[static_cast<std::size_t>(g)], e.defaultValue))
                << e.name << " group " << g;
    }
    EXPECT_EQ(b.write(), bytes);
}

INSTANTIATE_TEST_SUITE_P(BinarySettingsFile, EveryVersion,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Bool()),
                         [](const auto& info) {
                             std::string name = kVersions[std::get<0>(info.param)].text;
                             name.erase(1, 1);
                             return "V" + name + (std::get<1>(info.param) ? "_1A" : "_5A");
                         });

namespace {

// A slot that already holds a file, to see that a refused read leaves it alone.
struct LoadedEditor : Editor
{
    LoadedEditor()
    {
        Editor source;
        source.newFile(2.31f, false);
        source.distinctValues();
        EXPECT_EQ(read(source.write()), SettingsReadStatus::Read);
        dialogs.clear();
        before = slot();
        linesBefore = model.TextLines;
    }
    void expectUnchanged()
    {
        expectSameSlot(slot(), before);
        EXPECT_EQ(model.TextLines, linesBefore);
        EXPECT_EQ(model.OutputMapCount, 23);
        EXPECT_EQ(state.LastOutputRelay, 13);
    }
    SettingsSlot before;
    std::array<std::string, kListingSize> linesBefore;
};

void setVersionText(std::vector<uint8_t>& file, std::size_t headerAt, std::string_view text)
{
    std::memcpy(file.data() + headerAt + 58, text.data(), 4);
}

} // namespace

// A file cut before the end of its version text has none: it is taken as
// version 1.0, whose header is refused without a box of its own. One cut
// later is too short for its version.
TEST(BinarySettingsFile, ShortFilesAreRefusedAndLeaveTheSlotAlone)
{
    for (const VersionCase& v : kVersions) {
        SCOPED_TRACE(v.text);
        const auto file = fileOf(v.version, false);
        const std::size_t versionTextEnd = (v.version >= 1.24f ? 128 : 0) + 62;
        for (const std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{127},
                                      std::size_t{150}, file.size() / 2, file.size() - 1}) {
            SCOPED_TRACE(cut);
            LoadedEditor e;
            const std::vector<uint8_t> part(file.begin(),
                                            file.begin() + static_cast<std::ptrdiff_t>(cut));
            e.read(part);
            const auto& result = e.lastRead;
            if (cut < versionTextEnd) {
                EXPECT_EQ(result.status, SettingsReadStatus::Aborted);
                EXPECT_EQ(result.abortedVersionIndex, -1);
                EXPECT_EQ(e.state.UnknownVersionFlag, -1);
                EXPECT_TRUE(e.dialogs.shown().empty());
            } else {
                EXPECT_EQ(result.status, SettingsReadStatus::Failed);
                EXPECT_EQ(result.error.number, 62);
                ASSERT_EQ(e.dialogs.shown().size(), 1u);
                EXPECT_TRUE(e.dialogs.last().message.text.starts_with(
                    "There was an error trying to open the File.\r\nError number: 62\r\n"))
                    << e.dialogs.last().message.text;
            }
            e.expectUnchanged();
        }
    }
}

TEST(BinarySettingsFile, TooShortForItsVersionSaysSo)
{
    auto file = fileOf(1.29f, false);
    file.resize(8000);
    LoadedEditor e;
    e.read(file);
    const auto& result = e.lastRead;
    EXPECT_EQ(result.status, SettingsReadStatus::Failed);
    EXPECT_EQ(result.error.description,
              "The file is too short for a settings file of version 1.29: 8000 bytes of 8468");
    e.expectUnchanged();
}

TEST(BinarySettingsFile, VersionTextDecidesOrRefuses)
{
    struct Case
    {
        std::string text;
        SettingsReadStatus status;
        int errorNumber;
    };
    const Case cases[] = {
        {"1.2x", SettingsReadStatus::Failed, 13}, // a digit third, then no number
        {"1.50", SettingsReadStatus::Failed, 5},  // a number, none of the ten
        {"0.99", SettingsReadStatus::Failed, 5},
        {"9999", SettingsReadStatus::Aborted, 0}, // newer than 2.31
    };
    const auto file = fileOf(1.29f, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoadedEditor e;
        auto bytes = file;
        setVersionText(bytes, 128, c.text);
        e.read(bytes);
        const auto& result = e.lastRead;
        EXPECT_EQ(result.status, c.status);
        if (c.status == SettingsReadStatus::Failed) {
            EXPECT_EQ(result.error.number, c.errorNumber);
        } else {
            EXPECT_EQ(e.state.FileReadAborted, -1);
        }
        e.expectUnchanged();
    }

    LoadedEditor e;
    auto bytes = file;
    setVersionText(bytes, 128, std::string_view("1.\x01\0", 4));
    EXPECT_EQ(e.read(bytes), SettingsReadStatus::Failed);
    EXPECT_EQ(e.dialogs.last().message.text,
              "There was an error trying to open the File.\r\nError number: 13\r\nError "
              "description: Type mismatch: the settings version \"1.??\" is not a number\r\n"
              "Error Source: Transfer_Settings_File_Header");
}

TEST(BinarySettingsFile, NewerVersionIsRefusedWithItsMessage)
{
    auto file = fileOf(2.31f, false);
    setVersionText(file, 128, "2.40");
    LoadedEditor e;
    EXPECT_EQ(e.read(file), SettingsReadStatus::Aborted);
    EXPECT_EQ(e.state.FileReadAborted, -1);
    ASSERT_EQ(e.dialogs.shown().size(), 1u);
    const auto& box = e.dialogs.last().message;
    EXPECT_EQ(box.text,
              "This file's Relay Software Version is invalid.  The File Open has been aborted.\r\n"
              "The file being loaded was created by a relay running setttings version 2.40.  "
              "This program was created to work with relay settings versions up to and including "
              "version 2.31.  It is recommended that you check QOR's web site to see if there is "
              "an updated version of Dandrix.  If you are connected to the internet, you can go "
              "to QOR's software FTP site by selecting \"QOR on the Web\" | \"Software FTP site\" "
              "from the Help menu.  The recovery proceedure for this error creates a new file "
              "with the latest settings version.");
    EXPECT_EQ(box.title, "ERROR");
    EXPECT_EQ(box.icon, common::Icon::Exclamation);
    e.expectUnchanged();
}

TEST(BinarySettingsFile, FileWithoutVersionTextTakesItsVersionFromItsLength)
{
    auto file = fileOf(1.1f, false);
    setVersionText(file, 0, std::string_view("\0\0\0\0", 4));
    ASSERT_EQ(file.size(), 8170u);

    // 8170 bytes: version 1.10, read completely; a 1 A slot is told and turned to 5 A.
    Editor e;
    e.slot().oneAmpFlag = -1;
    ASSERT_EQ(e.read(file), SettingsReadStatus::Read);
    EXPECT_EQ(e.slot().version, 1.1f);
    EXPECT_EQ(e.slot().oneAmpFlag, 0);
    EXPECT_EQ(e.state.UnknownVersionFlag, 0);
    EXPECT_EQ(e.dialogs.messageTexts(),
              std::vector<std::string>{"The relay's current type was set to 1 Amp.  Relay "
                                       "settings version 1.10 only supports 5 Amp.  The current "
                                       "type will be changed to 5 Amp."});
    EXPECT_EQ(e.dialogs.last().message.title, "Warning");
    Editor source;
    source.newFile(1.1f, false);
    source.distinctValues();
    expectSameFileValues(source.slot(), e.slot(), 1.1f);

    // Any other length is version 1.0, which is not read.
    for (const std::size_t length : {std::size_t{6912}, std::size_t{8171}}) {
        LoadedEditor other;
        auto bytes = file;
        bytes.resize(length);
        EXPECT_EQ(other.read(bytes), SettingsReadStatus::Aborted);
        EXPECT_EQ(other.state.UnknownVersionFlag, -1);
        other.expectUnchanged();
    }
}

TEST(BinarySettingsFile, PrefixCurrentTypeQuestion)
{
    const std::string question =
        "The file's current type (1 Amp) does not match the selected current type (5 Amp).  "
        "The current type affects the values allowed for some settings.  This may cause "
        "setting errors to be detected when the file is opened.  To prevent this possibility "
        "select YES to change the selected current type to match the file's current type.  "
        "Select NO to proceed without changing the selected current type.";
    struct Case
    {
        bool fileOneAmp, slotOneAmp;
        common::Answer answer;
        bool asked, oneAmpAfter;
    };
    const Case cases[] = {
        {true, false, common::Answer::Yes, true, true},
        {true, false, common::Answer::No, true, false},
        {false, true, common::Answer::Yes, true, false},
        {false, true, common::Answer::No, true, true},
        {true, true, common::Answer::No, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileOneAmp << c.slotOneAmp << int(c.answer));
        const auto file = fileOf(1.29f, c.fileOneAmp);
        Editor e;
        e.slot().oneAmpFlag = c.slotOneAmp ? -1 : 0;
        e.dialogs.answer(c.answer);
        ASSERT_EQ(e.read(file), SettingsReadStatus::Read);
        EXPECT_EQ(e.dialogs.shown().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(e.slot().oneAmpFlag != 0, c.oneAmpAfter);
        // The table follows the rating the slot ends with.
        EXPECT_EQ(e.slot().image.prefix.currentType, c.oneAmpAfter ? 1 : 5);
        if (c.asked && c.fileOneAmp) {
            EXPECT_EQ(e.dialogs.last().message.text, question);
            EXPECT_EQ(e.dialogs.last().message.buttons, common::Buttons::YesNo);
            EXPECT_EQ(e.dialogs.last().message.icon, common::Icon::Exclamation);
            EXPECT_EQ(e.dialogs.last().message.title, "Warning");
        }
    }

    // Without a prefix the slot keeps its rating; the file names no
    // frequency, so the slot takes the configuration's, not the one it held.
    for (const int16_t configured : {int16_t{60}, int16_t{50}}) {
        SCOPED_TRACE(configured);
        Editor e;
        e.state.LineFrequency = configured;
        e.slot().oneAmpFlag = -1;
        e.slot().fiftyHzFlag = configured == 50 ? 0 : -1;
        ASSERT_EQ(e.read(fileOf(1.2f, false)), SettingsReadStatus::Read);
        EXPECT_TRUE(e.dialogs.shown().empty());
        EXPECT_EQ(e.slot().oneAmpFlag, -1);
        EXPECT_EQ(e.slot().fiftyHzFlag, configured == 50 ? -1 : 0);
    }
}

TEST(BinarySettingsFile, TheReaderStopsAtItsQuestionAndReadsIntoTheSlotGiven)
{
    // It asks nothing itself: the question comes back, and nothing has changed.
    LoadedEditor e;
    const auto oneAmpFile = fileOf(1.29f, true);
    const auto asking = readSettingsFile(e.model, e.state, oneAmpFile, 1);
    EXPECT_EQ(asking.status, SettingsReadStatus::Undecided);
    EXPECT_TRUE(asking.question.text.starts_with("The file's current type (1 Amp)"));
    EXPECT_TRUE(asking.messages.empty());
    EXPECT_TRUE(e.dialogs.shown().empty());
    e.expectUnchanged();

    // The secondary slot, the primary current: only the secondary takes the file.
    const auto file = fileOf(1.29f, false);
    ASSERT_EQ(readSettingsFile(e.model, e.state, file, 2).status, SettingsReadStatus::Read);
    EXPECT_EQ(e.model.CurrentSlot, 1);
    EXPECT_EQ(e.model.slot(2).version, 1.29f);
    expectSameSlot(e.model.slot(1), e.before);
}

TEST(BinarySettingsFile, OpenAndUpdateReadsTheOldLayoutIntoTheNewVersion)
{
    struct Case
    {
        float from, to;
        int firstWord;
    };
    for (const Case c : {Case{1.29f, 2.31f, 8}, Case{1.26f, 2.31f, 8}, Case{2.3f, 2.31f, 0},
                         Case{1.26f, 1.28f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Editor source;
        source.newFile(c.from, false);
        source.distinctValues();
        source.slot().image.header.spare = "SP54";
        const auto file = source.write();

        Editor e;
        e.slot().catalogNumber = source.slot().catalogNumber;
        e.slot().modelCode = source.slot().modelCode;
        e.state.UpdateTargetVersion = c.to;
        e.slot().updateFlag = -1;
        ASSERT_EQ(e.read(file), SettingsReadStatus::Read);
        e.slot().updateFlag = 0;
        EXPECT_TRUE(e.dialogs.shown().empty());
        const SettingsSlot& s = e.slot();
        EXPECT_EQ(s.version, c.to);
        EXPECT_EQ(s.versionIndex, versionIndexOf(c.to));
        EXPECT_EQ(s.image.header.spare, std::string(4, '\0'));
        const bool grown = c.to >= 2.3f;
        EXPECT_EQ(e.model.OutputMapCount, grown ? 23 : 15);
        EXPECT_EQ(e.state.LastOutputRelay, grown ? 13 : 9);
        for (int g = 1; g <= 8; ++g) {
            const auto& from = source.slot().image.groups[static_cast<std::size_t>(g)];
            const auto& to = s.image.groups[static_cast<std::size_t>(g)];
            const int words = c.from >= 2.3f ? 24 : 16;
            for (int w = 0; w < 33; ++w) {
                const int k = w - c.firstWord;
                EXPECT_EQ(to.outputMap[static_cast<std::size_t>(w)],
                          k >= 0 && k < words ? from.outputMap[static_cast<std::size_t>(k)] : 0)
                    << "group " << g << " word " << w;
            }
            if (c.from < 2.3f) {
                EXPECT_EQ(to.logic.bytes, from.logic.bytes);
            }
        }
        // The values of the old file are kept.
        for (const char* name : {"STATION_NAME", "CT_RATIO", "Z1_PH_REACH", "RC2_DEAD_TM"}) {
            const ParamDef* a = entryNamed(source.slot(), name);
            const ParamDef* b = entryNamed(s, name);
            ASSERT_TRUE(a && b) << name;
            for (int g = 0; g <= 8; ++g)
                if ((g == 0) == (a->groupFlag == 0)) {
                    EXPECT_TRUE(sameValue(a->values[static_cast<std::size_t>(g)],
                                          b->values[static_cast<std::size_t>(g)]))
                        << name << " " << g;
                }
        }
        // Saving writes the new version: from 2.30 on with the catalog number
        // asked for the update, below with that of the file's own prefix.
        const auto saved = e.write();
        EXPECT_EQ(saved.size(), settingsFileLength(c.to));
        SettingsSlot identity = s;
        if (!grown) {
            EXPECT_EQ(s.catalogNumber, "");
            identity.catalogNumber = source.slot().catalogNumber;
            identity.modelCode = source.slot().modelCode;
        }
        EXPECT_EQ(saved, expectedFile(identity, c.to, builtSignature(saved, c.to)));
    }
}

TEST(BinarySettingsFile, UpdateToTheSameOrAnEarlierVersion)
{
    const auto file = fileOf(1.28f, false);
    {
        Editor e;
        e.state.UpdateTargetVersion = 1.28f;
        e.slot().updateFlag = -1;
        ASSERT_EQ(e.read(file), SettingsReadStatus::Read);
        EXPECT_EQ(e.slot().updateFlag, 0);
        EXPECT_EQ(e.slot().version, 1.28f);
        EXPECT_EQ(e.dialogs.messageTexts(),
                  std::vector<std::string>{
                      "No version updated is required.  The file's version is already at the "
                      "specified version.  Select Ok to continue opening the file."});
        EXPECT_EQ(e.dialogs.last().message.title, "Test");
    }
    LoadedEditor e;
    e.slot().displayName = "Line4.bin";
    e.before.displayName = "Line4.bin";
    e.state.UpdateTargetVersion = 1.26f;
    e.slot().updateFlag = -1;
    e.before.updateFlag = -1;
    EXPECT_EQ(e.read(file), SettingsReadStatus::Aborted);
    EXPECT_EQ(e.dialogs.messageTexts(),
              std::vector<std::string>{
                  "ERROR: Attempting to 'Update' to a version that is earlier than the file's "
                  "version.  The File Open has been aborted.\r\nNote: the file Line4.bin has "
                  "version number 1.28.  Attempting to convert to version 1.26.\r\nTo save to an "
                  "earlier version open the file, then use the 'Save as Old Version' option on the "
                  "File menu."});
    EXPECT_EQ(e.dialogs.last().message.icon, common::Icon::None);
    e.expectUnchanged();
}

TEST(BinarySettingsFile, SavingInAnOlderVersion)
{
    Editor e;
    e.newFile(2.31f, false);
    e.distinctValues();
    e.slot().image.header.spare = "SP54";
    EXPECT_EQ(builtSignature(e.write(), 2.31f).size(), 8u);
    const auto ordinary = e.write();
    EXPECT_EQ(std::string(ordinary.begin() + 128 + 54, ordinary.begin() + 128 + 58), "SP54");

    e.state.SaveOldVersionFlag = -1;
    e.slot().targetVersion = 1.29f;
    const auto old = e.write();
    e.state.SaveOldVersionFlag = 0;
    ASSERT_EQ(old.size(), 8468u);
    EXPECT_EQ(std::string(old.begin() + 128 + 54, old.begin() + 128 + 58), std::string(4, '\0'));
    // The last 16 of the 24 output words, in the 1.29 layout.
    EXPECT_EQ(old, expectedFile(e.slot(), 1.29f, builtSignature(old, 1.29f)));

    // Read back as 1.29, the 16 words are words 0-15 again.
    Editor back;
    back.slot().catalogNumber = e.slot().catalogNumber;
    back.slot().modelCode = e.slot().modelCode;
    ASSERT_EQ(back.read(old), SettingsReadStatus::Read);
    EXPECT_EQ(back.slot().version, 1.29f);
    for (int w = 0; w < 16; ++w)
        EXPECT_EQ(back.slot().image.groups[5].outputMap[static_cast<std::size_t>(w)],
                  e.slot().image.groups[5].outputMap[static_cast<std::size_t>(w + 8)]);
}

TEST(BinarySettingsFile, SaveReplacesTheFileOnlyWhenComplete)
{
    testsupport::TempFolder folder;
    const std::string path = folder.file("Line.bin");
    Editor e;
    e.newFile(2.31f, false);
    e.distinctValues();
    ASSERT_TRUE(saveSettingsFile(e.model, e.state, path));
    const auto written = common::readFileBytes(path);
    EXPECT_EQ(written, e.write());

    // A value that cannot be written stops the save; the old file stays whole.
    ParamDef& active = e.model.entry(e.slot().indexOf(Setting::UNITS_PRI_SEC));
    active.values[0] = std::string("BOTH");
    EXPECT_FALSE(saveSettingsFile(e.model, e.state, path));
    EXPECT_TRUE(e.dialogs.last().message.text.starts_with(
        "There was an error trying to save the File.\r\n"));
    EXPECT_EQ(common::readFileBytes(path), written);
    EXPECT_EQ(e.model.FileWriteFlag, 0);

    // A version-1.0 slot is refused instead of giving a file of its header alone.
    active.values[0] = std::string("PRIMARY");
    e.slot().version = 1.0f;
    e.slot().targetVersion = 1.0f;
    EXPECT_FALSE(saveSettingsFile(e.model, e.state, path));
    EXPECT_EQ(e.dialogs.last().message.text,
              "There was an error trying to save the File.\r\nError number: 5\r\nError "
              "description: Settings version 1.00 cannot be saved: a KRV720 settings file is of "
              "version 1.10 to 2.31\r\nError Source: Save_Settings_File");
    EXPECT_EQ(common::readFileBytes(path), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);

    e.slot().version = 2.31f;
    e.slot().targetVersion = 2.31f;
    EXPECT_FALSE(saveSettingsFile(e.model, e.state, folder.file("missing/Line.bin")));
}

TEST(BinarySettingsFile, StaleDataOfAnEarlierFileDoesNotSurviveARead)
{
    // A 1.29 file fills the logic records, the inverter words and input word 16 ...
    Editor e;
    e.newFile(1.29f, false);
    e.distinctValues();
    ASSERT_EQ(e.read(e.write()), SettingsReadStatus::Read);
    ASSERT_NE(e.slot().image.groups[1].logic.bytes[0], 0);
    // ... which a 2.30 file without logic records and a 1.26 file without word 16 clear.
    ASSERT_EQ(e.read(fileOf(2.3f, false, false)), SettingsReadStatus::Read);
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(e.slot().image.groups[static_cast<std::size_t>(g)].logic.bytes,
                  common::PlcGroupRecord{}.bytes);
    e.newFile(1.29f, false);
    e.distinctValues();
    ASSERT_EQ(e.read(e.write()), SettingsReadStatus::Read);
    ASSERT_EQ(e.read(fileOf(1.26f, false, false)), SettingsReadStatus::Read);
    EXPECT_EQ(e.slot().image.groups[3].inputMap[16], 0);
    EXPECT_EQ(e.slot().image.groups[3].outputMap[20], 0);
    e.newFile(1.28f, false);
    e.distinctValues();
    ASSERT_EQ(e.read(e.write()), SettingsReadStatus::Read);
    ASSERT_NE(e.slot().image.groups[2].inputInverter, 0);
    ASSERT_EQ(e.read(fileOf(1.29f, false, false)), SettingsReadStatus::Read);
    EXPECT_EQ(e.slot().image.groups[2].inputInverter, 0);
}

namespace {

// Where a value of the tables lies in a file of the version: group 0 is the system part.
std::size_t valueOffset(float version, int group, std::string_view name)
{
    std::size_t at = (version >= 1.24f ? 128 : 0) + (version >= 2.3f ? 68 : 64);
    const auto find = [&](std::span<const Row> rows) {
        for (const Row& row : rows) {
            if (row.name == name)
                return true;
            if (present(row, version))
                at += sizeOf(row);
        }
        return false;
    };
    if (group == 0) {
        EXPECT_TRUE(find(kSystemRows)) << name;
        return at;
    }
    at += tableBytes(kSystemRows, version);
    const VersionCase& vc = kVersions[versionIndexOf(version)];
    at += static_cast<std::size_t>(group - 1) * (vc.groupPart + (version < 2.3f ? 242 : 0));
    for (const auto& table : kGroupTables)
        if (find(table))
            return at;
    ADD_FAILURE() << name;
    return at;
}

} // namespace

TEST(BinarySettingsFile, AFloatThatIsNoNumberIsRefused)
{
    auto file = fileOf(2.31f, false);
    const std::size_t at = valueOffset(2.31f, 2, "Z1_GND_REACH");
    // The distinct value of setting 1006 in group 2: 6 + 10 * 2.
    common::ByteReader r(file);
    r.seek(at);
    ASSERT_EQ(r.f32be(), 26.0f);
    for (const uint32_t bits : {0x7F800000u, 0xFF800000u, 0x7FC00000u}) {
        file[at] = static_cast<uint8_t>(bits >> 24);
        file[at + 1] = static_cast<uint8_t>(bits >> 16);
        file[at + 2] = 0;
        file[at + 3] = 0;
        LoadedEditor e;
        e.read(file);
        const auto& result = e.lastRead;
        EXPECT_EQ(result.status, SettingsReadStatus::Failed);
        EXPECT_EQ(result.error.description,
                  "Overflow: the value of Z1_GND_REACH in group 2 is not a finite number");
        e.expectUnchanged();
    }
}

TEST(BinarySettingsFile, PrefixTextsOfAFileBelow230AreWrittenBack)
{
    const auto texts = [](const std::vector<uint8_t>& file) {
        return std::string(file.begin() + 14, file.begin() + 54);
    };
    for (const float version : {1.24f, 1.25f, 1.26f, 1.27f, 1.28f, 1.29f}) {
        SCOPED_TRACE(version);
        const auto file = fileOf(version, false);
        ASSERT_EQ(texts(file),
                  common::leftJustify("K720H6B1N4NN1N", 20) + common::leftJustify("DA720", 20));
        // A slot without texts of its own keeps the file's.
        Editor fresh;
        ASSERT_EQ(fresh.read(file), SettingsReadStatus::Read);
        EXPECT_EQ(fresh.slot().catalogNumber, "");
        EXPECT_EQ(texts(fresh.write()), texts(file));
        // Nor are the texts of the file the slot held before written.
        Editor earlier;
        earlier.slot().catalogNumber = "K720H6B1D4NN1N";
        earlier.slot().modelCode = "K7100000";
        ASSERT_EQ(earlier.read(file), SettingsReadStatus::Read);
        EXPECT_EQ(earlier.slot().catalogNumber, "");
        EXPECT_EQ(texts(earlier.write()), texts(file));
    }
}

TEST_P(EveryVersion, OpenAndSaveGivesBackTheFileOpened)
{
    // The file as the tables lay it out, with a value of its own in every field
    // a setting of the version holds, the catalog number and model code in the
    // prefix from 1.24 on, spare header fields and, where the fragment size is
    // a setting, its lowest word 0x8000.
    Editor source;
    source.newFile(v().version, oneAmp());
    source.distinctValues();
    source.slot().image.header.spare = "SP54";
    source.slot().image.header.spare2 = "SP62";
    auto file =
        expectedFile(source.slot(), v().version, builtSignature(source.write(), v().version));
    if (v().version >= 1.26f) {
        const std::size_t at = valueOffset(v().version, 0, "DNP App Layer Frag Size");
        file[at] = 0x80;
        file[at + 1] = 0x00;
    }

    // Opened in a slot without a catalog number or model code of its own.
    Editor e;
    e.slot().oneAmpFlag = oneAmp() ? -1 : 0;
    ASSERT_EQ(e.read(file), SettingsReadStatus::Read);
    EXPECT_TRUE(e.dialogs.shown().empty()) << e.dialogs.messageTexts().front();
    std::vector<uint8_t> saved;
    try {
        saved = e.write();
    } catch (const common::RuntimeException& ex) {
        FAIL() << ex.error().description << " (" << ex.error().source << ")";
    }
    ASSERT_EQ(saved.size(), file.size());
    for (std::size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i], file[i]) << "first difference at byte " << i;
}

TEST(BinarySettingsFile, ASaveThatFailsNamesWhereTheErrorArose)
{
    const struct
    {
        Setting setting;
        ParamValue value;
        std::string text;
    } cases[] = {
        {Setting::CT_RATIO, 40000.0,
         "Error number: 6\r\nError description: Overflow\r\nError Source: Process_Parameter"},
        {Setting::DNP_Device_Address, 140000.0,
         "Error number: 6\r\nError description: Overflow\r\nError Source: Process_Parameter"},
        {Setting::Z2_PH_DLY, 1e39,
         "Error number: 6\r\nError description: Overflow\r\nError Source: Process_Parameter"},
        {Setting::VT_RATIO, std::string("1920 V"),
         "Error number: 13\r\nError description: Type mismatch\r\nError Source: "
         "Process_Parameter"},
    };
    testsupport::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Editor e;
        e.newFile(2.31f, false);
        ParamDef& entry = e.model.entry(e.slot().indexOf(c.setting));
        entry.values[entry.groupFlag == 0 ? 0 : 4] = c.value;
        EXPECT_FALSE(saveSettingsFile(e.model, e.state, folder.file("Line.bin")));
        ASSERT_EQ(e.dialogs.shown().size(), 1u);
        EXPECT_EQ(e.dialogs.last().message.text,
                  "There was an error trying to save the File.\r\n" + c.text);
    }
}
