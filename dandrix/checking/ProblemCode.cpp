/*
 * Looks up the message of a problem code in a fixed table whose index is the code itself.
 */
#include "dandrix/checking/ProblemCode.h"

#include <array>

namespace dandrix::checking {

std::string problemText(int code)
{
    // The null entries hold the places of codes without a message; without them 15 would no longer
    // land on "Incomplete parameter definition.".
    static constexpr std::array<const char*, 18> kTexts = {
        "Unrecognized parameter name.",
        "GROUP Parameter def. before group is specified.",
        nullptr,
        "No active group was defined.",
        "More than one active group was defined.",
        "Invalid Precision (Round to allowable precision)",
        "Parameter value out of Range.",
        "Text parameter not recognized. Select from text options.",
        "A Numeric value is required for this parameter.",
        "A numeric value was detected.  Select a text option.",
        "Repeated GROUP parameter definition.",
        "Repeated SYSTEM parameter definition.",
        "Value must equal the Max or Min value.",
        "The string must be 14 characters or less.",
        nullptr,
        "Incomplete parameter definition.",
        nullptr,
        "The name must be incased quotation marks.",
    };
    // The range tests must come before the table is read, and the null test before the return,
    // since a std::string cannot be built from a null pointer.
    if (code < 0 || code >= static_cast<int>(kTexts.size()) ||
        kTexts[static_cast<std::size_t>(code)] == nullptr)
        return "Unknown Error";
    return kTexts[static_cast<std::size_t>(code)];
}

} // namespace dandrix::checking
