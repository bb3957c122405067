#pragma once
// A range of sample indexes as the drawing primitives take it: first and last
// sample (both drawn) and the step between drawn samples.

namespace quelvor::display {

struct SampleRange
{
    int first = 0;
    int last = 0;
    int step = 1;
    bool operator==(const SampleRange&) const = default;
};

} // namespace quelvor::display
