#include "quelvor/export/ComtradeScaleEntry.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"

namespace quelvor::exporting {

ComtradeScaleEntry checkOtherScale(std::string_view minText, std::string_view maxText)
{
    ComtradeScaleEntry entry;
    const auto refuse = [&](const char* message) {
        entry.message = message;
        return entry;
    };
    // A number beyond any range reads as too large rather than failing.
    const double mn = common::tryLeadingNumber(minText).value_or(-1e300);
    const double mx = common::tryLeadingNumber(maxText).value_or(1e300);
    if (mn == 0 && mx == 0)
        return refuse("One or both of the Max and Min values are not valid.");
    if (!(mx > mn))
        return refuse("The Min value must be less than the Max value.");
    if (!common::isShortestForm(minText)) {
        entry.clearMin = true;
        return refuse("Invalid Minimum value. Try re-entering your Minimum value.");
    }
    if (!common::isShortestForm(maxText)) {
        entry.clearMax = true;
        return refuse("Invalid Maximum value.  Try re-entering your Maximum value.");
    }
    if (mx > 99999)
        return refuse("The largest Max value allowed is 99,999.");
    if (mn < -99999)
        return refuse("The smallest Min value allowed is -99,999.");
    entry.scale.Min = common::toInteger32(mn);
    entry.scale.Max = common::toInteger32(mx);
    // Rounding may close the range (12.2 to 12.4 gives 12 to 12).
    if (entry.scale.Max <= entry.scale.Min)
        return refuse("The Min value must be less than the Max value.");
    entry.accepted = true;
    return entry;
}

} // namespace quelvor::exporting
