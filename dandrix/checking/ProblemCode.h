#pragma once
// The problem codes of a settings listing and their fixed message texts, as
// the problem list window and the value entry of the editing window show them.

#include <cstdint>
#include <string>

namespace dandrix::checking {

enum ProblemCode : int16_t {
    kUnrecognizedName = 0,
    kGroupParamBeforeGroup = 1,
    kNoActiveGroup = 3,
    kRepeatedActiveGroup = 4,
    kInvalidPrecision = 5,
    kOutOfRange = 6,
    kTextNotRecognized = 7,
    kNumericRequired = 8,
    kNumericForText = 9,
    kRepeatedGroupParam = 10,
    kRepeatedSystemParam = 11,
    kMustEqualMaxOrMin = 12,
    kStringTooLong = 13,
    kIncompleteDefinition = 15,
    kNameNeedsQuotes = 17,
};

// The message of a code; "Unknown Error" for 2, 14, 16 and every code outside 0-17.
std::string problemText(int code);

} // namespace dandrix::checking
