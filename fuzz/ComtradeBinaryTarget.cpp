// COMTRADE Binary data files (16-bit, 32-bit and float analog values): any bytes after
// a configuration of the shape the first four bytes choose are refused with a
// message or give a record that fills its arrays and nothing beyond them. The
// plain path stores exactly what the widest vector path stores.

#include "ComtradeFuzzSetup.h"
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include <cstring>

namespace fuzz {

namespace {
template <typename T>
bool sameBits(const quelvor::record::Matrix<T>& a, const quelvor::record::Matrix<T>& b)
{
    if (a.rows() != b.rows() || a.columns() != b.columns())
        return false;
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.columns(); ++c)
            if (std::memcmp(&a.at(r, c), &b.at(r, c), sizeof(T)) != 0)
                return false;
    return true;
}
} // namespace

int comtradeBinaryTarget(const uint8_t* data, size_t size)
{
    using namespace quelvor::record;
    static const char* const kTypes[] = {"BINARY", "BINARY32", "FLOAT32"};
    // Small chunks and blocks, so that these short records cross several
    // and reach the blocks that start on whole lines.
    struct SmallReads
    {
        ComtradeReadSizes before = setComtradeReadSizes({2048, 1});
        ~SmallReads() { setComtradeReadSizes(before); }
    } smallReads;
    const ComtradeVectorPath widest = comtradeWidestVectorPath();
    const auto wideRead = comtradeDataTarget(data, size, kTypes, Read_COMTRADE_Binary_Data);
    setComtradeVectorPath(ComtradeVectorPath::Scalar);
    const auto plainRead = comtradeDataTarget(data, size, kTypes, Read_COMTRADE_Binary_Data);
    setComtradeVectorPath(widest);
    if (!wideRead || !plainRead)
        return 0;
    const RecordState& wide = wideRead->record;
    const RecordState& plain = plainRead->record;
    const size_t slot = data[0] % 2;
    const OscFileRecord& a = wide.OscFile[slot];
    const OscFileRecord& b = plain.OscFile[slot];
    FUZZ_CHECK(sameBits(a.AnalogSamples, b.AnalogSamples) &&
                   sameBits(a.DigitalWords, b.DigitalWords) &&
                   std::memcmp(&a.PeakCurrent, &b.PeakCurrent, sizeof a.PeakCurrent) == 0 &&
                   std::memcmp(&a.PeakVoltage, &b.PeakVoltage, sizeof a.PeakVoltage) == 0,
               "the plain and the widest vector path store the same record");
    for (size_t w = 0; w < wide.DigitalTraces.size() && w < plain.DigitalTraces.size(); ++w)
        for (size_t bit = 0; bit < wide.DigitalTraces[w].Bits.size(); ++bit)
            FUZZ_CHECK(wide.DigitalTraces[w].Bits[bit].Displayed ==
                           plain.DigitalTraces[w].Bits[bit].Displayed,
                       "both paths tick the same digital channels");
    return 0;
}

} // namespace fuzz

#ifdef SUITE_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::comtradeBinaryTarget(data, size);
}
#endif
