#pragma once
// One entry of a settings slot's parameter table: a setting's definition
// (name, range, default, choices, kind, show rule) and its values for the
// system part (index 0) and the eight groups (1-8).

#include "dandrix/model/ParamValue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dandrix::model {

inline constexpr int16_t kTableSize = 381;  // entries 0-380
inline constexpr int16_t kSpareIndex = 380; // no definition fills it
inline constexpr int kConditionCount = 11;
inline constexpr int kGroupIndexCount = 9; // 0 system part, 1-8 groups

enum ParamKind : int16_t {
    kNumeric = 0,
    kEnumerated = 2,
    kText = 3,
    kOutputSignal = 4,
    kInputSignal = 5,
    kInputInverter = 6,
};

// The form in which a value was last read from a binary settings file.
enum FileValueType : int16_t {
    kFileInt16 = 0,
    kFileInt32 = 3,
    kFileFloat = 5,
    kFileText = 10,
};

// "----", "Secs", ... as the settings windows show after "Units: "; empty
// for codes without a text.
std::string unitText(int32_t unitCode);

struct ParamDef
{
    std::string name;
    int32_t unit = 0;
    double maximum = 0;
    double minimum = 0;
    double step = 0; // 0: no precision test
    ParamValue defaultValue;
    int16_t fileValueType = 0;
    int16_t kind = kNumeric;
    std::string choices; // "DISABLE ENABLE "; a leading blank marks a number list
    // KRV710 only; filled by the KRV710 loading.
    std::vector<std::string> choiceList;
    int16_t choiceCount = 0; // KRV710: the number of choices, positions 0 to choiceCount - 1
    int16_t krv710Field = 0;
    int16_t groupFlag = 0; // 0 system setting, -1 group setting
    std::array<ParamValue, kGroupIndexCount> values{};
    std::array<int16_t, kGroupIndexCount> setCounts{};
    std::array<int16_t, kGroupIndexCount> lineIndices{};
    std::vector<std::vector<int32_t>> inputMatrix; // KRV710: [group][input]
    int32_t krv710RefField = 0;
    std::vector<std::vector<int32_t>> outputMatrix; // KRV710: [group][output]
    int32_t maxTextLength = 0;
    int32_t number = 0; // parameter number, what show rules refer to
    int32_t ruleMode = 0;
    std::array<int32_t, kConditionCount> conditionCodes{};
    std::array<ParamValue, kConditionCount> conditionOperands{};
    std::array<int32_t, kConditionCount> resolvedCodes{};
    std::array<ParamValue, kConditionCount> resolvedOperands{};
    int16_t showFlag = 0;
    // Per group index 0-8, -1 set / 0 clear: the user's print selection, the
    // show-rule result and the print mark of the settings report.
    std::array<int16_t, kGroupIndexCount> printSelected{};
    std::array<int16_t, kGroupIndexCount> showFlags{};
    std::array<int16_t, kGroupIndexCount> printMarks{};

    bool operator==(const ParamDef&) const = default;
};

} // namespace dandrix::model
