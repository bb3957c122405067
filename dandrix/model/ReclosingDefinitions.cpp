/*
 * Supplies the reclosing part of a slot's parameter table as constant rows, together with the show
 * rules that hide rows which do not apply. Each row gives a setting's number, name, limits or
 * choices, default and version range, and Define_Parameter later enters those that fit the slot's
 * version at the next free entry. The rules name other settings by number, not by table position,
 * and Resolve_Show_Rule_References turns these numbers into entries once the table exists. A
 * setting's number must therefore agree between its row and the rules that use it.
 */
#include "dandrix/model/DefinitionRow.h"

namespace dandrix::model {

namespace {

using namespace rows;

// Everything here follows the recloser option; the reclose steps also need
// reclosing enabled and enough recloses, the manual-close settings a manual close.
constexpr ShowRule kRuleR = anyOf({when(-4, 0)});
// 1409 is RECLOSING, whose own row uses kRuleR instead. If it used this rule, setting it to
// DISABLE would hide the very setting needed to enable it again. The operand must match a word of
// that row's choices exactly. The rows under this rule start at version 1.1 just as RECLOSING
// does, so a table that holds them also holds the setting they depend on.
constexpr ShowRule kRuleA = allOf({when(-4, 0), when(1409, "ENABLE")});
// 401410 names setting 1410, NO_OF_RECLOSES, with a category base of 400000 in front, which makes
// the condition a test for enough recloses instead of an equal value. With the default of 2, the
// operands 1 and 2 are met and those of kRuleC3 and kRuleC4 are not, so steps 1 and 2 are shown
// and steps 3 and 4 are hidden. A plain 1410 here would lose that meaning.
constexpr ShowRule kRuleC1 = allOf({when(-4, 0), when(1409, "ENABLE"), when(401410, 1)});
// Holds from two recloses up, so the RC2 rows (1600 to 1607) are shown with the default
// NO_OF_RECLOSES and disappear when it is lowered to 1.
constexpr ShowRule kRuleC2 = allOf({when(-4, 0), when(1409, "ENABLE"), when(401410, 2)});
// Holds for 3 and 4 recloses. The RC3 rows (1700 to 1707) stay hidden under the default of 2.
constexpr ShowRule kRuleC3 = allOf({when(-4, 0), when(1409, "ENABLE"), when(401410, 3)});
// Holds at 4 recloses, which is also the maximum in the NO_OF_RECLOSES row. Raising that maximum
// would need a further rule and a further block of step rows.
constexpr ShowRule kRuleC4 = allOf({when(-4, 0), when(1409, "ENABLE"), when(401410, 4)});
// 1900 is MANUAL_CLOSE, defined further down in the same table. Its own row uses kRuleA, so it can
// still be switched on while it stands at DISABLE, and the MC rows 1901 to 1906 then follow it.
// The reclose count plays no part here: manual-close settings are shown with one reclose as well
// as with four.
constexpr ShowRule kRuleM = allOf({when(-4, 0), when(1409, "ENABLE"), when(1900, "ENABLE")});
// -100 is a marker code, not a setting number, and reference resolution passes it through as it
// is. It keeps a row out of the list while the row still takes a table entry, so that its value
// can be found and moved to or from a file.
constexpr ShowRule kRuleH = anyOf({when(-100, 0)});

// Numeric rows give number, name, unit, maximum, minimum, step and default, with the maximum
// first: SYNC_ANGLE runs from 0 to 60 in steps of 1 and starts at 20. The order of the words in a
// choice is part of the file format, because a file holds the word's position: 1 in "DISABLE
// ENABLE " is ENABLE. Add new words at the end. The blank that opens the VOLTAGE_INPUT choices is
// not a slip: it makes SettingTransfer store the chosen word as a number, so position 2 becomes
// 125. The quoted name is what a file transfer looks up.
constexpr DefinitionRow kRows[] = {
    choice(Setting::VOLT_CHECK, 1400, "VOLT_CHECK", 0, T("1_PHASE"), "1_PHASE 3_PHASE ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::SYNC_PHASE, 1401, "SYNC_PHASE", 0, T("PHASE_A"), "PHASE_A PHASE_B PHASE_C ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::SYNC_CHAR, 1402, "SYNC_CHAR", 0, T("ANGULAR"), "ANGULAR PHASING_VOLT ")
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::SYNC_ANGLE, 1403, "SYNC_ANGLE", 8, 60, 0, 1, I(20)).from(1.1f).shown(kRuleA),
    numeric(Setting::PHASING_VOLT, 1404, "PHASING_VOLT", 5, 40, 0, 1, I(10))
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::SLIP_FREQ, 1405, "SLIP_FREQ", 9, 1, 0, 0.01, D(0.1)).from(1.1f).shown(kRuleA),
    numeric(Setting::MAX_SYS_V, 1406, "MAX_SYS_V", 5, 132, 60, 1, I(75)).from(1.1f).shown(kRuleA),
    numeric(Setting::DEAD_VOLTAGE, 1407, "DEAD_VOLTAGE", 5, 50, 0, 1, I(10))
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::LIVE_VOLTAGE, 1408, "LIVE_VOLTAGE", 5, 130, 20, 1, I(60))
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::RECLOSING, 1409, "RECLOSING", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleR),
    numeric(Setting::NO_OF_RECLOSES, 1410, "NO_OF_RECLOSES", 0, 4, 1, 1, I(2))
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::RESET_TIME_DLY, 1411, "RESET_TIME_DLY", 1, 250, 1, 1, I(30))
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::MAX_CYCLE_TIME, 1412, "MAX_CYCLE_TIME", 1, 1000, 1, 1, I(200))
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::FOLLOW_BREAKER, 1413, "FOLLOW_BREAKER", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::FAILED_RECLOSE, 1414, "FAILED_RECLOSE", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::FAILED_RECL_TM, 1415, "FAILED_RECL_TM", 1, 2, 0.5, 0.01, D(2.0))
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::HOLD_CYCLE, 1416, "HOLD_CYCLE", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::BREAKER_STATE, 1417, "BREAKER_STATE", 0, T("52B"), "52B 52A/52B ")
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::_52A_AND_52B_TM, 1418, "52A_AND_52B_TM", 2, 100, 10, 1, I(50))
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::CLOSE_PULSE, 1419, "CLOSE_PULSE", 2, 2000, 10, 10, I(100))
        .from(1.1f)
        .shown(kRuleA),
    // reclose step 1
    choice(Setting::RC1_RI_TYPE, 1500, "RC1_RI_TYPE", 0, T("52B_ONLY"),
           "52B_ONLY RI_ONLY 52B_AND_RI 52B_OR_RI ")
        .from(1.1f)
        .shown(kRuleC1),
    choice(Setting::RC1_BLOCK, 1501, "RC1_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC1),
    numeric(Setting::RC1_DEAD_TM, 1502, "RC1_DEAD_TM", 1, 250, 0.1, 0.1, D(0.5))
        .from(1.1f)
        .shown(kRuleC1),
    numeric(Setting::RC1_MAX_WAIT, 1503, "RC1_MAX_WAIT", 1, 1000, 1, 1, I(120))
        .from(1.1f)
        .shown(kRuleC1),
    choice(Setting::RC1_VOLT_CHK, 1504, "RC1_VOLT_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC1),
    choice(Setting::RC1_V_CHK_TYPE, 1505, "RC1_V_CHK_TYPE", 0, T("HBDL"),
           "HBDL HLDB DBDL HBDL/HLDB ")
        .from(1.1f)
        .shown(kRuleC1),
    choice(Setting::RC1_SYNC_CHK, 1506, "RC1_SYNC_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC1),
    choice(Setting::RC1_EXT_SUPV, 1507, "RC1_EXT_SUPV", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC1),
    // reclose step 2
    choice(Setting::RC2_RI_TYPE, 1600, "RC2_RI_TYPE", 0, T("52B_ONLY"),
           "52B_ONLY RI_ONLY 52B_AND_RI 52B_OR_RI ")
        .from(1.1f)
        .shown(kRuleC2),
    choice(Setting::RC2_BLOCK, 1601, "RC2_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC2),
    numeric(Setting::RC2_DEAD_TM, 1602, "RC2_DEAD_TM", 1, 250, 0.1, 0.1, D(0.5))
        .from(1.1f)
        .shown(kRuleC2),
    numeric(Setting::RC2_MAX_WAIT, 1603, "RC2_MAX_WAIT", 1, 1000, 1, 1, I(120))
        .from(1.1f)
        .shown(kRuleC2),
    choice(Setting::RC2_VOLT_CHK, 1604, "RC2_VOLT_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC2),
    choice(Setting::RC2_V_CHK_TYPE, 1605, "RC2_V_CHK_TYPE", 0, T("HBDL"),
           "HBDL HLDB DBDL HBDL/HLDB ")
        .from(1.1f)
        .shown(kRuleC2),
    choice(Setting::RC2_SYNC_CHK, 1606, "RC2_SYNC_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC2),
    choice(Setting::RC2_EXT_SUPV, 1607, "RC2_EXT_SUPV", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC2),
    // reclose step 3
    choice(Setting::RC3_RI_TYPE, 1700, "RC3_RI_TYPE", 0, T("52B_ONLY"),
           "52B_ONLY RI_ONLY 52B_AND_RI 52B_OR_RI ")
        .from(1.1f)
        .shown(kRuleC3),
    choice(Setting::RC3_BLOCK, 1701, "RC3_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC3),
    numeric(Setting::RC3_DEAD_TM, 1702, "RC3_DEAD_TM", 1, 250, 0.1, 0.1, D(0.5))
        .from(1.1f)
        .shown(kRuleC3),
    numeric(Setting::RC3_MAX_WAIT, 1703, "RC3_MAX_WAIT", 1, 1000, 1, 1, I(120))
        .from(1.1f)
        .shown(kRuleC3),
    choice(Setting::RC3_VOLT_CHK, 1704, "RC3_VOLT_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC3),
    choice(Setting::RC3_V_CHK_TYPE, 1705, "RC3_V_CHK_TYPE", 0, T("HBDL"),
           "HBDL HLDB DBDL HBDL/HLDB ")
        .from(1.1f)
        .shown(kRuleC3),
    choice(Setting::RC3_SYNC_CHK, 1706, "RC3_SYNC_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC3),
    choice(Setting::RC3_EXT_SUPV, 1707, "RC3_EXT_SUPV", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC3),
    // reclose step 4
    choice(Setting::RC4_RI_TYPE, 1800, "RC4_RI_TYPE", 0, T("52B_ONLY"),
           "52B_ONLY RI_ONLY 52B_AND_RI 52B_OR_RI ")
        .from(1.1f)
        .shown(kRuleC4),
    choice(Setting::RC4_BLOCK, 1801, "RC4_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC4),
    numeric(Setting::RC4_DEAD_TM, 1802, "RC4_DEAD_TM", 1, 250, 0.1, 0.1, D(0.5))
        .from(1.1f)
        .shown(kRuleC4),
    numeric(Setting::RC4_MAX_WAIT, 1803, "RC4_MAX_WAIT", 1, 1000, 1, 1, I(120))
        .from(1.1f)
        .shown(kRuleC4),
    choice(Setting::RC4_VOLT_CHK, 1804, "RC4_VOLT_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC4),
    choice(Setting::RC4_V_CHK_TYPE, 1805, "RC4_V_CHK_TYPE", 0, T("HBDL"),
           "HBDL HLDB DBDL HBDL/HLDB ")
        .from(1.1f)
        .shown(kRuleC4),
    choice(Setting::RC4_SYNC_CHK, 1806, "RC4_SYNC_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC4),
    choice(Setting::RC4_EXT_SUPV, 1807, "RC4_EXT_SUPV", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleC4),
    choice(Setting::MANUAL_CLOSE, 1900, "MANUAL_CLOSE", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::MC_BLOCK, 1901, "MC_BLOCK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleM),
    numeric(Setting::MC_MAX_WAIT, 1902, "MC_MAX_WAIT", 1, 1000, 1, 1, I(300))
        .from(1.1f)
        .shown(kRuleM),
    choice(Setting::MC_VOLT_CHK, 1903, "MC_VOLT_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleM),
    choice(Setting::MC_V_CHK_TYPE, 1904, "MC_V_CHK_TYPE", 0, T("HBDL"), "HBDL HLDB DBDL HBDL/HLDB ")
        .from(1.1f)
        .shown(kRuleM),
    choice(Setting::MC_SYNC_CHK, 1905, "MC_SYNC_CHK", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleM),
    choice(Setting::MC_EXT_SUPV, 1906, "MC_EXT_SUPV", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleM),
    choice(Setting::BREAKER_LIMIT, 1907, "BREAKER_LIMIT", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::TIME_LIMIT, 1908, "TIME_LIMIT", 1, 250, 1, 1, I(100)).from(1.1f).shown(kRuleA),
    numeric(Setting::OPER_LIMIT, 1909, "OPER_LIMIT", 0, 20, 2, 1, I(12)).from(1.1f).shown(kRuleA),
    numeric(Setting::RECOVERY_TIME, 1910, "RECOVERY_TIME", 1, 4000, 10, 1, I(1000))
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::CUM_OPER_LIMIT, 1911, "CUM_OPER_LIMIT", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::NO_OF_CUM_OPER, 1912, "NO_OF_CUM_OPER", 0, 2000, 1, 1, I(1000))
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::VOLTAGE_INPUT, 1913, "VOLTAGE_INPUT", 0, T("125"), " 24 48 125 250 ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::VOLTAGE_PHASE, 1914, "VOLTAGE_PHASE", 0, T("VA"), "VA VB VC ")
        .from(1.1f)
        .shown(kRuleA),
    choice(Setting::CURRENT_PHASE, 1916, "CURRENT_PHASE", 0, T("IA"), "IA IB IC ")
        .from(1.1f)
        .shown(kRuleA),
    numeric(Setting::LINE_LENGTH, 1918, "LINE_LENGTH", 0, 500, 0.1, 0.1, I(100))
        .from(1.1f)
        .shown(kRuleA),
    // The input-inverter word exists in 1.28, 2.30 and 2.31 only; it is edited
    // in the input-inverter view, never in the list.
    signal(Setting::BINARY_INPUT_INV, kInputInverter, 2000, "BINARY_INPUT_INV", I(0))
        .versions(4, 1.28f)
        .shown(kRuleH),
    signal(Setting::BINARY_INPUT_INV, kInputInverter, 2000, "BINARY_INPUT_INV", I(0))
        .versions(0, 1.29f)
        .shown(kRuleH)
        .orElse(),
};

} // namespace

// Gives a view of the rows, not a copy. The array has static storage, so the span stays valid for
// the whole run and a caller may keep it.
std::span<const DefinitionRow> reclosingDefinitionRows()
{
    // The span takes its length from the array, so a row can be added or removed without a count
    // to update here. The place of a new row still matters, since it shifts the entries of the
    // rows after it.
    return kRows;
}

} // namespace dandrix::model
