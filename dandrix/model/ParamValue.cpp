/*
 * Reads a settings value as text or as a number, whichever form it is held in. The two text
 * functions share textOf and differ only in how they write numbers. The 16-bit, 32-bit and single
 * conversions all go through valueToNumber, so they treat texts and empty values alike and add
 * only their own range limit.
 */
#include "dandrix/model/ParamValue.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "common/RuntimeError.h"

#include <cmath>
#include <limits>

namespace dandrix::model {

namespace {

// A value's text, its numbers written by `number`.
template <typename Number>
std::string textOf(const ParamValue& value, Number number)
{
    // `number` receives the stored type itself, so a float is not widened to double before it is
    // written.
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return number(v);
        },
        value);
}

} // namespace

std::string valueText(const ParamValue& value)
{
    return textOf(value, [](const auto& v) { return common::shortestText(v); });
}

std::string valuePrintText(const ParamValue& value)
{
    return textOf(value, [](const auto& v) { return common::printText(v); });
}

bool isNumber(const ParamValue& value)
{
    // Goes by the stored type, so the text "12" is not a number here.
    return !std::holds_alternative<std::monostate>(value) &&
           !std::holds_alternative<std::string>(value);
}

double valueNumber(const ParamValue& value)
{
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0.0;
            else if constexpr (std::is_same_v<T, std::string>)
                return common::leadingNumber(v);
            else
                return static_cast<double>(v);
        },
        value);
}

double valueToNumber(const ParamValue& value)
{
    // "12 A" throws here, while valueNumber reads it as 12.
    if (const auto* text = std::get_if<std::string>(&value)) {
        const auto number = common::parseNumber(*text);
        if (!number)
            throw common::RuntimeException(common::runtimeError(common::err::TypeMismatch));
        return *number;
    }
    return valueNumber(value);
}

int16_t valueToInt16(const ParamValue& value)
{
    return common::toInteger16(valueToNumber(value));
}

int32_t valueToInt32(const ParamValue& value)
{
    return common::toInteger32(valueToNumber(value));
}

float valueToSingle(const ParamValue& value)
{
    // The test below is negated because a comparison with NaN is false, so NaN fails it just as
    // 1e39 does.
    const double number = valueToNumber(value);
    // Infinity or NaN has no place in a settings file.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max()))
        throw common::RuntimeException(common::runtimeError(common::err::Overflow));
    return static_cast<float>(number);
}

} // namespace dandrix::model
