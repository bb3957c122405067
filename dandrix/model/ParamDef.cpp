/*
 * Looks up a unit code's display text in a ten-entry table, testing the range before the index is
 * used.
 */
#include "dandrix/model/ParamDef.h"

namespace dandrix::model {

std::string unitText(int32_t unitCode)
{
    static const char* const kTexts[] = {"----",  "Secs", "MSec", "Amps",    "Ohms",
                                         "Volts", "Bits", "BPS",  "Degrees", "Hertz"};
    if (unitCode < 0 || unitCode > 9)
        return {};
    return kTexts[unitCode];
}

} // namespace dandrix::model
