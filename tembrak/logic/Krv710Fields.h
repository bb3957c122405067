#pragma once
// Field reading shared by the KRV710 logic file and signal database readers,
// so both report a bad file with the same run-time errors.

#include "common/NumberParse.h"
#include "common/RuntimeError.h"

#include <string_view>

namespace tembrak::logic::krv710 {

inline constexpr const char* kSource = "Tembrak32";

[[noreturn]] inline void fail(int number)
{
    throw common::RuntimeException(common::runtimeError(number, kSource));
}

// A field that is not a number is a type mismatch.
inline double numberOf(std::string_view field)
{
    const auto v = common::parseNumber(field);
    if (!v)
        fail(common::err::TypeMismatch);
    return *v;
}

} // namespace tembrak::logic::krv710
