#pragma once
// The run-time error of an index out of range (subscript out of range), shared
// by the model and the checking and editing sides so that every one reads alike.

#include "common/RuntimeError.h"
#include "dandrix/model/ParamDef.h"

namespace dandrix::model {

[[noreturn]] inline void outOfRange(const char* source)
{
    throw common::RuntimeException(common::runtimeError(common::err::SubscriptOutOfRange, source));
}

// Group indices: 0 the system part, 1-8 the groups.
inline void checkGroupIndex(int group, const char* source)
{
    if (group < 0 || group >= kGroupIndexCount)
        outOfRange(source);
}

} // namespace dandrix::model
