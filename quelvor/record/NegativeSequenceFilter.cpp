#include "quelvor/record/NegativeSequenceFilter.h"

namespace quelvor::record {

double NegativeSequenceFilter::Compute_Negative_Sequence_Sample(float a, float b, float c)
{
    // Only the in-phase combination is formed at single precision; the
    // quadrature term and the result are double from the samples up.
    const float x = 2.0f * a - b - c;
    double y = 1.7320508 * (static_cast<double>(b) - static_cast<double>(c));
    const double result =
        (static_cast<double>(x) + static_cast<double>(xPrev_)) / 4.0 - 1.5915495 * (y - yPrev_);
    if (kind_ == Kind::Voltage)
        y = static_cast<float>(y);
    xPrev_ = x;
    yPrev_ = y;
    return result;
}

void NegativeSequenceFilter::reset()
{
    xPrev_ = 0;
    yPrev_ = 0;
}

} // namespace quelvor::record
