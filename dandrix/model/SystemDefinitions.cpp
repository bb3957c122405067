/*
 * Defines the settings of the system part as one constant table, in which a row gives a setting's
 * identity, number, name, range or choice words, default and, where needed, its first version and
 * show rule. The rules are shared constants built from numeric codes.
 * ParameterModel::Resolve_Show_Rule_References later turns these codes into option flags or table
 * entries, so the table has to be filled before the rules are resolved: a code naming a setting is
 * looked up by number among the entries present. The rows leave through systemDefinitionRows, and
 * their order carries meaning beyond the listing.
 */
#include "dandrix/model/DefinitionRow.h"

namespace dandrix::model {

namespace {

using namespace rows;

// MODBUS settings follow the MODBUS Plus option; MODBUS_GREG also needs an
// address (MODBUS_ID not 0). DNP settings follow the DNP option.
constexpr ShowRule kModbus = anyOf({when(-2, 0)});
// Both conditions are needed, hence allOf: with anyOf, the register setting would show for an
// address of 0 as soon as the option is set, or for a stored address while the option is clear.
// The code 500050 is the category base 500000 plus parameter number 50, MODBUS_ID. Resolution
// splits off the base, searches the table for number 50 and adds the base back: if that entry
// stands at 18, the resolved code is 500018. Renumbering MODBUS_ID therefore means changing this
// code too, or the search no longer finds it and falls back to ParameterCount.
constexpr ShowRule kModbusRegisters = allOf({when(-2, 0), when(500050, 0)});
// The code -3 lies in the range -5 to -2, which resolution passes through unchanged with operand
// 0, without searching the table. Unlike the MODBUS register rule, this one does not look at the
// device address, so an address of 0, which the range allows, hides nothing. The rule also covers
// rows whose names do not mention DNP, such as Time Synch Source and BI DV. It is separate from
// the version limit: the rows numbered 100 to 106 start at 1.2f and the others under this rule at
// 1.26f, so setting the option in a 1.25 slot does not bring in the later ones.
constexpr ShowRule kDnp = anyOf({when(-3, 0)});
// The marker -100 names neither an option nor a setting, and resolution copies it through as it
// is. A row under this rule is still a full definition with its own number, range and default; it
// is hidden, not left out of the table. Another unused negative number would not serve as a
// marker: -50, for example, is neither in the option range nor at least 0, so resolution would
// skip the condition and leave it at the -1 set by Reset_Show_Rule_Conditions.
constexpr ShowRule kNever = anyOf({when(-100, 0)});

// Row order is slot order; the parameter numbers are not ascending.
constexpr DefinitionRow kRows[] = {
    numeric(Setting::ACTIVE_GROUP, 1, "ACTIVE_GROUP", 0, 8, 1, 1, I(1)).system(),
    text(Setting::STATION_NAME, 2, "STATION_NAME", T("STATION NAME")).system(),
    text(Setting::BAY_NAME, 3, "BAY_NAME", T("BAY NAME")).system(),
    text(Setting::LINE_NAME, 4, "LINE_NAME", T("LINE NAME")).system(),
    choice(Setting::GND_DIR_POL, 7, "GND_DIR_POL", 0, T("3V0"), "3V0 3V2 3V0/IP ").system(),
    choice(Setting::EXT_SET_SELECT, 8, "EXT_SET_SELECT", 0, T("DISABLE"), "DISABLE ENABLE ")
        .system(),
    choice(Setting::FRNT_BIT_RATE, 20, "FRNT_BIT_RATE", 7, T("9600"), " 2400 9600 19200 115200 ")
        .system(),
    choice(Setting::FRNT_DATA_LGTH, 21, "FRNT_DATA_LGTH", 6, I(8), " 7 8 ").system(),
    choice(Setting::FRNT_PARITY, 22, "FRNT_PARITY", 0, T("NONE"), "NONE ODD EVEN ").system(),
    choice(Setting::FRNT_STOP_BITS, 23, "FRNT_STOP_BITS", 6, T("2"), " 1 2 ").system(),
    choice(Setting::REAR_BIT_RATE, 30, "REAR_BIT_RATE", 7, T("9600"), " 2400 9600 19200 115200 ")
        .system(),
    choice(Setting::REAR_DATA_LGTH, 31, "REAR_DATA_LGTH", 6, I(8), " 7 8 ").system(),
    choice(Setting::REAR_PARITY, 32, "REAR_PARITY", 0, T("NONE"), "NONE ODD EVEN ").system(),
    choice(Setting::REAR_STOP_BITS, 33, "REAR_STOP_BITS", 6, T("2"), " 1 2 ").system(),
    choice(Setting::REAR_PORT_SECURITY, 34, "REAR_PORT_SECURITY", 0, T("PORT_UNLOCKED"),
           "PORT_UNLOCKED PORT_LOCKED ")
        .from(2.3f)
        .system(),
    numeric(Setting::VT_RATIO, 40, "VT_RATIO", 0, 10000, 100, 1, I(1920)).system(),
    numeric(Setting::CT_RATIO, 41, "CT_RATIO", 0, 5000, 20, 1, I(400)).system(),
    choice(Setting::SYS_PHASE_SEQ, 52, "SYS_PHASE_SEQ", 0, T("ABC"), "ABC ACB ")
        .from(2.3f)
        .system(),
    choice(Setting::UNITS_PRI_SEC, 42, "UNITS_PRI/SEC", 0, T("SECONDARY"), "SECONDARY PRIMARY ")
        .system(),
    choice(Setting::DATA_CAPTURE, 43, "DATA_CAPTURE", 0, T("PILOT"), "DVDI PILOT TRIP ").system(),
    // MODBUS
    numeric(Setting::MODBUS_ID, 50, "MODBUS_ID", 0, 64, 0, 1, I(0)).system().shown(kModbus),
    numeric(Setting::MODBUS_GREG, 51, "MODBUS_GREG", 0, 32, 0, 1, I(0))
        .from(1.2f)
        .system()
        .shown(kModbusRegisters),
    // DNP
    numeric(Setting::DNP_Device_Address, 100, "DNP Device Address", 0, 65534, 0, 1, I(5))
        .from(1.2f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_Baud_Rate, 101, "DNP Baud Rate", 7, T("9600"),
           " 300 1200 2400 4800 9600 19200 38400 ")
        .from(1.2f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_Frame_Type, 102, "DNP Frame Type", 6, T("(N,8,1)"),
           "(N,8,1) (E,8,1) (O,8,1) (N,8,2) (E,7,1) (O,7,1) (N,7,2) ")
        .from(1.2f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Inter_char_Gap_Timeout, 103, "DNP Inter-char Gap Timeout", 2, 2.55, 0,
            0.01, D(0.05))
        .from(1.2f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Datalink_Confirm_Timeout, 104, "DNP Datalink Confirm Timeout", 1, 25.5,
            0.1, 0.1, D(3.0))
        .from(1.2f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Data_Link_Retries, 105, "DNP Data Link Retries", 0, 255, 0, 1, I(2))
        .from(1.2f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Transmit_Delay, 106, "DNP Transmit Delay", 2, 255, 0, 1, I(0))
        .from(1.2f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_Zero_Mask_1, 107, "DNP Class Zero Mask 1", 0, 65535, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_Zero_Mask_2, 108, "DNP Class Zero Mask 2", 0, 65535, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_Zero_Mask_3, 109, "DNP Class Zero Mask 3", 0, 65535, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_Zero_Mask_4, 110, "DNP Class Zero Mask 4", 0, 65535, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_Zero_Mask_5, 111, "DNP Class Zero Mask 5", 0, 65535, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_App_Layer_Frag_Size, 112, "DNP App Layer Frag Size", 0, T("2048"),
           " 256 512 768 1024 1280 1536 1792 2048 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_App_Layer_Confirm_Timeout, 113, "DNP App Layer Confirm Timeout", 1, 25.5,
            0.1, 0.1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Unsol_Resp_Delay, 114, "DNP Unsol Resp Delay", 2, 255, 0, 1, I(15))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Unsol_Resp_Dest_Addr, 115, "DNP Unsol Resp Dest Addr", 0, 255, 0, 1, I(3))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_1_Event_Resp, 116, "DNP Class 1 Event Resp", 0, 255, 0, 1, I(10))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_2_Event_Resp, 117, "DNP Class 2 Event Resp", 0, 255, 0, 1, I(25))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Class_3_Event_Resp, 118, "DNP Class 3 Event Resp", 0, 255, 0, 1, I(50))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Data_Link_Confirm_Mode, 120, "DNP_Data Link Confirm Mode", 0, 2, 0, 1,
            I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_RS_485_Duplex, 121, "DNP RS-485 Duplex", 0, T("FULL"), "FULL HALF ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_App_Layer_Confirm, 122, "DNP App Layer Confirm", 0, T("DISABLE"),
           "DISABLE ENABLE ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_Transceiver, 123, "DNP Transceiver", 0, T("RS-232"), "RS-232 RS-485 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_RS_232_Handshaking, 124, "DNP RS-232 Handshaking", 0, T("None"),
           "None RTS/CTS ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_Local_Remote_Input, 124, "DNP Local/Remote Input", 0, T("DISABLED"),
           "DISABLED INPUT_1 INPUT_2 INPUT_3 INPUT_4 INPUT_5 INPUT_6 INPUT_7 INPUT_8 INPUT_9 "
           "INPUT_10 INPUT_11 INPUT_12 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::DNP_Receive_LED_on_with, 128, "DNP Receive LED on with", 0, T("ANY_CHAR"),
           "ANY_CHAR ADDRESSED ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Load_I_Deadband, 129, "DNP Load I Deadband", 0, 1000, 0, 1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Load_V_Deadband, 130, "DNP Load V Deadband", 0, 1000, 0, 1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Seq_I_Deadband, 131, "DNP Seq I Deadband", 0, 1000, 0, 1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Seq_V_Deadband, 132, "DNP Seq V Deadband", 0, 1000, 0, 1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Watts_Deadband, 133, "DNP Watts Deadband", 0, 1000, 0, 1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Vars_Deadband, 134, "DNP Vars Deadband", 0, 1000, 0, 1, I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Power_Factor_Deadband, 135, "DNP Power Factor Deadband", 0, 1000, 0, 1,
            I(5))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Deadband_Mask, 136, "DNP Deadband Mask", 0, 127, 0, 1, I(127))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Rollover_Flag, 137, "DNP Rollover Flag", 0, 1, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::DNP_Control_Point_Paired, 138, "DNP Control Point Paired", 0, 8191, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::BI_DV, 139, "BI DV", 0, T("VAR2"), "VAR1 VAR2 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::BIC_DV, 140, "BIC DV", 0, T("VAR2"), "VAR1 VAR2 VAR3 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::BO_DV, 141, "BO_DV", 0, T("VAR2"), "VAR1 VAR2 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::CROB_DV, 142, "CROB DV", 0, T("VAR1"), "VAR1 VAR2 VAR3 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::LBA_DV, 143, "LBA DV", 0, T("VAR3"), "VAR1 VAR2 VAR3 VAR4 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::LBAC_DV, 145, "LBAC DV", 0, T("VAR3"), "VAR1 VAR2 VAR3 VAR4 ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    choice(Setting::Time_Synch_Source, 147, "Time Synch Source", 0, T("None"), "None IRIG-B DNP ")
        .from(1.26f)
        .system()
        .shown(kDnp),
    numeric(Setting::Time_Synch_Interval, 148, "Time Synch Interval", 0, 300, 0, 1, I(60))
        .from(1.26f)
        .system()
        .shown(kDnp),
    // DNP, never shown
    numeric(Setting::DNP_Write_Time_Interval, 119, "DNP Write Time Interval", 2, 255, 0, 1, I(30))
        .from(1.26f)
        .system()
        .shown(kNever),
    numeric(Setting::DNP_Mode_Param_6, 126, "DNP Mode Param 6", 0, 255, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kNever),
    numeric(Setting::DNP_Mode_Param_7, 127, "DNP Mode Param 7", 0, 255, 0, 1, I(0))
        .from(1.26f)
        .system()
        .shown(kNever),
    choice(Setting::SBA_DV, 144, "SBA DV", 0, T("VAR1"), "VAR1 VAR2 VAR3 VAR4 ")
        .from(1.26f)
        .system()
        .shown(kNever),
    choice(Setting::SBAC_DV, 146, "SBAC DV", 0, T("VAR1"), "VAR1 VAR2 VAR3 VAR4 ")
        .from(1.26f)
        .system()
        .shown(kNever),
};

} // namespace

// Callers have to keep the rows in the order given. Sorting by number would move settings:
// SYS_PHASE_SEQ (52) stands before UNITS_PRI/SEC (42), and 119 comes after 148. A row inserted in
// the middle shifts the entries behind it, so other code should find a setting through
// SettingsSlot::indexOf and not by a fixed position. The order inside a choice list matters as
// well, because a choice is identified by its 0-based position: in "NONE ODD EVEN " ODD is 1, and
// a word put before it would make it 2. Blanks separate the words, so a choice is written without
// one, as in PORT_UNLOCKED.
std::span<const DefinitionRow> systemDefinitionRows()
{
    // The span points straight at the constant array, which has static storage, so nothing is
    // copied and a caller may keep the span for the life of the program. Its length is taken from
    // the array type, so an added or removed row needs no count changed here. The elements are
    // const: whatever a slot changes, such as a current value or a resolved condition, has to live
    // in the slot's own ParamDef entries, and slots of different versions can be built from the
    // same rows.
    return kRows;
}

} // namespace dandrix::model
