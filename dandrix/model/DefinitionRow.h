#pragma once
// The constant form of one setting definition. Each block of settings is a
// table of these rows; one loop hands every row to Define_Parameter, which
// computes the rating- and version-dependent values when the table is built.

#include "dandrix/model/ParamDef.h"
#include "dandrix/model/Setting.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace dandrix::model {

// One show-rule condition: a code and its operand, a text or a 16-bit integer.
struct RuleCondition
{
    int32_t code = -1;
    const char* text = nullptr;
    int16_t number = -1;
};

constexpr RuleCondition when(int32_t code, const char* text)
{
    return {code, text, 0};
}
constexpr RuleCondition when(int32_t code, int number)
{
    return {code, nullptr, static_cast<int16_t>(number)};
}

struct ShowRule
{
    int32_t mode = 0; // 0 none, 1 all conditions, 2 any condition
    std::array<RuleCondition, kConditionCount> conditions{};
};

constexpr ShowRule makeRule(int32_t mode, std::initializer_list<RuleCondition> conditions)
{
    ShowRule rule;
    rule.mode = mode;
    std::size_t i = 0;
    for (const auto& c : conditions)
        rule.conditions[i++] = c;
    return rule;
}
constexpr ShowRule allOf(std::initializer_list<RuleCondition> conditions)
{
    return makeRule(1, conditions);
}
constexpr ShowRule anyOf(std::initializer_list<RuleCondition> conditions)
{
    return makeRule(2, conditions);
}
inline constexpr ShowRule kNoRule{};

struct DefaultValue
{
    enum class Type : uint8_t { Int16, Double, Text };
    Type type = Type::Int16;
    double number = 0;
    const char* text = "";
};

// How a range follows the nominal current In (1 or 5 A).
enum class InScaling : uint8_t { None, Divide, Multiply };
enum ScaledField : uint8_t { kScaleMax = 1, kScaleMin = 2, kScaleStep = 4, kScaleDefault = 8 };

struct DefinitionRow
{
    Setting id{};
    int32_t versionCode = 1; // Define_Parameter's version condition
    float boundA = 0;
    float boundB = 0;
    int32_t number = 0;
    int32_t unit = 0;
    const char* name = "";
    double maximum = 0;
    double minimum = 0;
    double step = 0;
    DefaultValue defaultValue{};
    const char* choices = "";
    int16_t kind = kNumeric;
    int16_t groupFlag = -1;
    ShowRule rule{};
    InScaling scaling = InScaling::None;
    uint8_t scaledFields = 0;
    bool hasMinimumBefore124 = false; // versions 1.10 and 1.20 had a narrower minimum
    double minimumBefore124 = 0;
    const char* defaultFor1A = nullptr; // a text default of 1 A relays
    // Tried only when the previous definition of the same setting was not
    // entered: the two rows are the alternative definitions of one setting.
    bool alternative = false;

    constexpr DefinitionRow from(float version) const
    {
        auto r = *this;
        r.versionCode = 1;
        r.boundA = version;
        return r;
    }
    constexpr DefinitionRow versions(int32_t code, float a, float b = 0) const
    {
        auto r = *this;
        r.versionCode = code;
        r.boundA = a;
        r.boundB = b;
        return r;
    }
    constexpr DefinitionRow system() const
    {
        auto r = *this;
        r.groupFlag = 0;
        return r;
    }
    constexpr DefinitionRow shown(const ShowRule& showRule) const
    {
        auto r = *this;
        r.rule = showRule;
        return r;
    }
    constexpr DefinitionRow perIn(uint8_t fields) const
    {
        auto r = *this;
        r.scaling = InScaling::Divide;
        r.scaledFields = fields;
        return r;
    }
    constexpr DefinitionRow timesIn(uint8_t fields) const
    {
        auto r = *this;
        r.scaling = InScaling::Multiply;
        r.scaledFields = fields;
        return r;
    }
    constexpr DefinitionRow minimumBefore(double oldMinimum) const
    {
        auto r = *this;
        r.hasMinimumBefore124 = true;
        r.minimumBefore124 = oldMinimum;
        return r;
    }
    constexpr DefinitionRow oneAmpDefault(const char* text) const
    {
        auto r = *this;
        r.defaultFor1A = text;
        return r;
    }
    constexpr DefinitionRow orElse() const
    {
        auto r = *this;
        r.alternative = true;
        return r;
    }
};

namespace rows {

constexpr DefaultValue I(int n)
{
    return {DefaultValue::Type::Int16, static_cast<double>(n), ""};
}
constexpr DefaultValue D(double x)
{
    return {DefaultValue::Type::Double, x, ""};
}
constexpr DefaultValue T(const char* text)
{
    return {DefaultValue::Type::Text, 0, text};
}

constexpr DefinitionRow numeric(Setting id, int32_t number, const char* name, int32_t unit,
                                double maximum, double minimum, double step, DefaultValue def)
{
    DefinitionRow r;
    r.id = id;
    r.number = number;
    r.name = name;
    r.unit = unit;
    r.maximum = maximum;
    r.minimum = minimum;
    r.step = step;
    r.defaultValue = def;
    r.kind = kNumeric;
    return r;
}

constexpr DefinitionRow choice(Setting id, int32_t number, const char* name, int32_t unit,
                               DefaultValue def, const char* choices)
{
    DefinitionRow r;
    r.id = id;
    r.number = number;
    r.name = name;
    r.unit = unit;
    r.defaultValue = def;
    r.choices = choices;
    r.kind = kEnumerated;
    return r;
}

constexpr DefinitionRow text(Setting id, int32_t number, const char* name, DefaultValue def)
{
    DefinitionRow r;
    r.id = id;
    r.number = number;
    r.name = name;
    r.defaultValue = def;
    r.kind = kText;
    return r;
}

constexpr DefinitionRow signal(Setting id, int16_t kind, int32_t number, const char* name,
                               DefaultValue def)
{
    DefinitionRow r;
    r.id = id;
    r.number = number;
    r.name = name;
    r.defaultValue = def;
    r.kind = kind;
    return r;
}

} // namespace rows

// The blocks of the table, in building order.
std::span<const DefinitionRow> systemDefinitionRows();
std::span<const DefinitionRow> zoneLineDefinitionRows();    // first protection block
std::span<const DefinitionRow> overcurrentDefinitionRows(); // second protection block
std::span<const DefinitionRow> schemeDefinitionRows();      // third protection block
std::span<const DefinitionRow> reclosingDefinitionRows();
std::span<const DefinitionRow> outputSignalDefinitionRows();
std::span<const DefinitionRow> inputSignalDefinitionRows();

} // namespace dandrix::model
