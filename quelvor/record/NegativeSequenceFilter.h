#pragma once
// Three times the instantaneous negative-sequence quantity referred to phase
// A, one sample at a time, from the three phase samples: the in-phase part
// averaged over two samples and the 90-degree advance taken as the
// sample-to-sample difference scaled for 20 samples per cycle (so the output
// lags half a sample). The constants do not follow the record's rate.

namespace quelvor::record {

class NegativeSequenceFilter
{
public:
    // The current filter keeps its previous y in double precision, the
    // voltage filter rounds it to single precision, as the records were made.
    enum class Kind { Current, Voltage };

    explicit NegativeSequenceFilter(Kind kind) : kind_(kind) {}

    double Compute_Negative_Sequence_Sample(float a, float b, float c);
    // Back to the start: both previous values 0.
    void reset();

private:
    Kind kind_;
    float xPrev_ = 0;
    double yPrev_ = 0;
};

} // namespace quelvor::record
