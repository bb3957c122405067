/*
 * Lists the overcurrent settings as constant rows: high set, medium and low set, then the
 * time-overcurrent elements P, Q and N. ParameterModel enters them between the zone and line rows
 * and the scheme rows, inside the block of protection settings. Each row gives a parameter number,
 * limits, step and default, and may add a scaling by the rated current, a version range and a show
 * rule. The rules name other rows by parameter number, so a row's number and the rules that use it
 * must change together.
 */
#include "dandrix/model/DefinitionRow.h"

namespace dandrix::model {

namespace {

using namespace rows;

// High-set settings are shown while one of the three high-set trips is enabled;
// a time-overcurrent element's curve while the element is enabled.
constexpr ShowRule kHighSet =
    anyOf({when(1143, "ENABLE"), when(1145, "ENABLE"), when(1147, "ENABLE")});
// The condition names parameter 1200, the enabling choice TD_51P itself. The rule hangs on 1202 to
// 1207 only: the choice and its pickup 1201 carry no rule, so the element can still be switched on
// while its curve is hidden.
constexpr ShowRule kTd51P = anyOf({when(1200, "ENABLE")});
// Tests TD_51Q, number 1220, for the rows 1222 to 1227.
constexpr ShowRule kTd51Q = anyOf({when(1220, "ENABLE")});
// Tests TD_51N, number 1240, for the rows 1242 to 1247.
constexpr ShowRule kTd51N = anyOf({when(1240, "ENABLE")});

// Limits, step and default scale together, so that the default keeps its place within the range.
// HS_50P_PU with a 5 A rating becomes maximum 20 x 5 = 100, minimum 0.4 x 5 = 2, step 0.02 x 5 =
// 0.1 and default 6 x 5 = 30; with 1 A the row's numbers stand as written. A field left out of the
// mask would keep its unscaled number at 5 A.
constexpr uint8_t kAllScaled = kScaleMax | kScaleMin | kScaleStep | kScaleDefault;

// Currents scale as K x In. The medium-set, low-set and time-overcurrent
// pickups have a range up to 1.29 and another from 2.30: two rows each, of
// which exactly one is entered, in the same place of the order.
constexpr DefinitionRow kRows[] = {
    // high set
    numeric(Setting::HS_50P_PU, 1140, "HS_50P_PU", 3, 20, 0.4, 0.02, I(6)).timesIn(kAllScaled),
    numeric(Setting::HS_50N_PU, 1141, "HS_50N_PU", 3, 20, 0.4, 0.02, I(6)).timesIn(kAllScaled),
    numeric(Setting::HS_50Q_PU, 1142, "HS_50Q_PU", 3, 20, 0.4, 0.02, I(2)).timesIn(kAllScaled),
    choice(Setting::HS_50P_TRP, 1143, "HS_50P_TRP", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::HS_50P_DIR, 1144, "HS_50P_DIR", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kHighSet),
    choice(Setting::HS_50N_TRP, 1145, "HS_50N_TRP", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::HS_50N_DIR, 1146, "HS_50N_DIR", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kHighSet),
    choice(Setting::HS_50Q_TRP, 1147, "HS_50Q_TRP", 0, T("DISABLE"), "DISABLE ENABLE "),
    choice(Setting::HS_50Q_DIR, 1148, "HS_50Q_DIR", 0, T("DISABLE"), "DISABLE ENABLE ")
        .shown(kHighSet),
    choice(Setting::HS_50_RI, 1149, "HS_50_RI", 0, T("DISABLE"), "DISABLE HIGH_SPEED TIME_DELAY ")
        .shown(kHighSet),
    choice(Setting::HS_RI_FLT_TYPE, 1150, "HS_RI_FLT_TYPE", 0, T("ALL_FAULTS"),
           "PH-GND PH-GND/PH-PH ALL_FAULTS ")
        .shown(kHighSet),
    choice(Setting::HS_50_TD_FAULTS, 1151, "HS_50_TD_FAULTS", 0, T("DISABLE"), "DISABLE ENABLE ")
        .from(1.25f)
        .shown(kHighSet),
    // medium and low set
    numeric(Setting::MS_50P_PU, 1160, "MS_50P_PU", 3, 2.4, 0.1, 0.02, D(0.8))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::MS_50P_PU, 1160, "MS_50P_PU", 3, 4, 0.06, 0.02, D(0.8))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    numeric(Setting::MS_50N_PU, 1161, "MS_50N_PU", 3, 2.4, 0.1, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::MS_50N_PU, 1161, "MS_50N_PU", 3, 4, 0.06, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    numeric(Setting::MS_50Q_PU, 1162, "MS_50Q_PU", 3, 2.4, 0.1, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::MS_50Q_PU, 1162, "MS_50Q_PU", 3, 4, 0.06, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    choice(Setting::MS_50N_TRP, 1163, "MS_50N_TRP", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::MS_50N_DLY, 1164, "MS_50N_DLY", 1, 10, 0, 0.01, D(0.5)),
    choice(Setting::MS_50Q_TRP, 1165, "MS_50Q_TRP", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::MS_50Q_DLY, 1166, "MS_50Q_DLY", 1, 10, 0, 0.01, D(0.5)),
    numeric(Setting::LS_50P_PU, 1180, "LS_50P_PU", 3, 2.4, 0.1, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::LS_50P_PU, 1180, "LS_50P_PU", 3, 4, 0.06, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    numeric(Setting::LS_50N_PU, 1181, "LS_50N_PU", 3, 2.4, 0.1, 0.02, D(0.1))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::LS_50N_PU, 1181, "LS_50N_PU", 3, 4, 0.06, 0.02, D(0.1))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    // time overcurrent P
    choice(Setting::TD_51P, 1200, "TD_51P", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::TD_51P_PU, 1201, "TD_51P_PU", 3, 2, 0.1, 0.02, D(1.2))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::TD_51P_PU, 1201, "TD_51P_PU", 3, 4, 0.05, 0.01, D(1.2))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    numeric(Setting::TD_51P_A_VALUE, 1202, "TD_51P_A_VALUE", 1, 150, 0.001, 0.001, D(30.0))
        .shown(kTd51P),
    numeric(Setting::TD_51P_B_VALUE, 1203, "TD_51P_B_VALUE", 1, 50, 0, 0.001, D(0.792))
        .shown(kTd51P),
    numeric(Setting::TD_51P_P_VALUE, 1204, "TD_51P_P_VALUE", 0, 3, 0.01, 0.01, D(2.0))
        .shown(kTd51P),
    numeric(Setting::TD_51P_TR_VAL, 1205, "TD_51P_TR_VAL", 1, 50, 0, 0.01, D(30.0)).shown(kTd51P),
    numeric(Setting::TD_51P_TM_DIAL, 1206, "TD_51P_TM_DIAL", 0, 12, 0.05, 0.01, D(5.0))
        .shown(kTd51P),
    choice(Setting::TD_51P_CONTROL, 1207, "TD_51P_CONTROL", 0, T("DIR_FORWARD"),
           "DIR_FORWARD DIR_REVERSE Z2_CONTROL NONE ")
        .shown(kTd51P),
    // time overcurrent Q
    choice(Setting::TD_51Q, 1220, "TD_51Q", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::TD_51Q_PU, 1221, "TD_51Q_PU", 3, 2, 0.1, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::TD_51Q_PU, 1221, "TD_51Q_PU", 3, 4, 0.05, 0.01, D(0.2))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    numeric(Setting::TD_51Q_A_VALUE, 1222, "TD_51Q_A_VALUE", 1, 150, 0.001, 0.001, D(30.0))
        .shown(kTd51Q),
    numeric(Setting::TD_51Q_B_VALUE, 1223, "TD_51Q_B_VALUE", 1, 50, 0, 0.001, D(0.792))
        .shown(kTd51Q),
    numeric(Setting::TD_51Q_P_VALUE, 1224, "TD_51Q_P_VALUE", 0, 3, 0.01, 0.01, D(2.0))
        .shown(kTd51Q),
    numeric(Setting::TD_51Q_TR_VAL, 1225, "TD_51Q_TR_VAL", 1, 50, 0, 0.01, D(30.0)).shown(kTd51Q),
    numeric(Setting::TD_51Q_TM_DIAL, 1226, "TD_51Q_TM_DIAL", 0, 12, 0.05, 0.01, I(5)).shown(kTd51Q),
    choice(Setting::TD_51Q_CONTROL, 1227, "TD_51Q_CONTROL", 0, T("DIR_FORWARD"),
           "DIR_FORWARD DIR_REVERSE Z2_CONTROL NONE ")
        .shown(kTd51Q),
    // time overcurrent N
    choice(Setting::TD_51N, 1240, "TD_51N", 0, T("DISABLE"), "DISABLE ENABLE "),
    numeric(Setting::TD_51N_PU, 1241, "TD_51N_PU", 3, 2, 0.1, 0.02, D(0.2))
        .timesIn(kAllScaled)
        .versions(2, 2.3f),
    numeric(Setting::TD_51N_PU, 1241, "TD_51N_PU", 3, 4, 0.05, 0.01, D(0.2))
        .timesIn(kAllScaled)
        .from(2.3f)
        .orElse(),
    numeric(Setting::TD_51N_A_VALUE, 1242, "TD_51N_A_VALUE", 1, 150, 0.001, 0.001, D(30.0))
        .shown(kTd51N),
    numeric(Setting::TD_51N_B_VALUE, 1243, "TD_51N_B_VALUE", 1, 50, 0, 0.001, D(0.792))
        .shown(kTd51N),
    numeric(Setting::TD_51N_P_VALUE, 1244, "TD_51N_P_VALUE", 0, 3, 0.01, 0.01, D(2.0))
        .shown(kTd51N),
    numeric(Setting::TD_51N_TR_VAL, 1245, "TD_51N_TR_VAL", 1, 50, 0, 0.01, D(30.0)).shown(kTd51N),
    numeric(Setting::TD_51N_TM_DIAL, 1246, "TD_51N_TM_DIAL", 0, 12, 0.05, 0.01, D(5.0))
        .shown(kTd51N),
    choice(Setting::TD_51N_CONTROL, 1247, "TD_51N_CONTROL", 0, T("DIR_FORWARD"),
           "DIR_FORWARD DIR_REVERSE Z2_CONTROL NONE ")
        .shown(kTd51N),
};

} // namespace

// In a pair of rows for one setting, the row with the version limit below 2.30 comes first and the
// orElse row second, and defineRows depends on that order. For MS_50P_PU at 1.29 the first row is
// entered and the second is skipped, which gives 0.5 to 12 at 5 A. At 2.30 the first row fails and
// leaves kSpareIndex, so the second is entered with 0.3 to 20. Both rows have the same parameter
// number and default, here 0.8 x 5 = 4.
std::span<const DefinitionRow> overcurrentDefinitionRows()
{
    // The span refers to the constant table itself, which lasts as long as the program, so callers
    // may keep it.
    return kRows;
}

} // namespace dandrix::model
