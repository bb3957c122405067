/*
 * Compares the pyramid's summaries of sample runs with a plain scan over the same samples. A
 * pyramid is built either at once from the array or in parts, which takes a start, the building of
 * all blocks and a finish, in that order. The array is handed in again with each query, and both
 * ends of a run are inclusive.
 */
#include "quelvor/display/MinMaxPyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace quelvor::display;

namespace {

// The reference result. Beside the extremes it looks at neighbouring pairs: for 3, 1, 4 the larger
// values of the pairs are 3 and 4, so minPairMax is 3, and the smaller ones are 1 and 1, so
// maxPairMin is 1. A run of one sample has no pair and keeps the infinities.
RunSummary bruteForce(const std::vector<float>& v, int first, int last)
{
    RunSummary s;
    s.minValue = s.minPairMax = std::numeric_limits<float>::infinity();
    s.maxValue = s.maxPairMin = -std::numeric_limits<float>::infinity();
    for (int i = first; i <= last; ++i) {
        s.finite = s.finite && std::isfinite(v[i]);
        s.minValue = std::min(s.minValue, v[i]);
        s.maxValue = std::max(s.maxValue, v[i]);
        // The pair reaching past the last sample is not part of the run.
        if (i < last) {
            s.minPairMax = std::min(s.minPairMax, std::max(v[i], v[i + 1]));
            s.maxPairMin = std::max(s.maxPairMin, std::min(v[i], v[i + 1]));
        }
    }
    return s;
}

} // namespace

TEST(MinMaxPyramid, RunsAgreeWithScanningEverySample)
{
    // A fixed seed, so that a failing run can be repeated.
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0, 100);
    for (const int size : {1, 2, 17, 1000, 70001}) {
        std::vector<float> v(static_cast<std::size_t>(size));
        for (float& x : v)
            x = noise(random);
        const MinMaxPyramid whole(v);
        // Built in parts, as several cores build a long channel: parts of
        // odd lengths, taken out of order.
        MinMaxPyramid inParts;
        inParts.startBuild(v.size());
        // Asked for after the start, which is what gives the pyramid its size.
        const std::size_t blocks = inParts.blockCount();
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        // Half-open ranges of up to 7 blocks; with 17 blocks they would be 0 to 7, 7 to 14 and 14
        // to 17.
        for (std::size_t k = 0; k < blocks; k += 7)
            parts.emplace_back(k, std::min(blocks, k + 7));
        std::shuffle(parts.begin(), parts.end(), random);
        for (const auto& [from, to] : parts)
            inParts.buildBlocks(v, from, to);
        // Comes after the last part, when every block has been built.
        inParts.finishBuild();
        std::uniform_int_distribution<int> index(0, size - 1);
        for (const MinMaxPyramid* built :
             std::initializer_list<const MinMaxPyramid*>{&whole, &inParts})
            for (int k = 0; k < 300; ++k) {
                const MinMaxPyramid& pyramid = *built;
                int a = index(random), b = index(random);
                if (a > b)
                    std::swap(a, b);
                const RunSummary got = pyramid.summarize(v, a, b);
                const RunSummary want = bruteForce(v, a, b);
                // Exact comparison is right here, as minimum and maximum pick existing samples and
                // round nothing.
                ASSERT_EQ(got.minValue, want.minValue) << size << " " << a << ".." << b;
                ASSERT_EQ(got.maxValue, want.maxValue);
                ASSERT_EQ(got.minPairMax, want.minPairMax);
                ASSERT_EQ(got.maxPairMin, want.maxPairMin);
                ASSERT_TRUE(got.finite);
            }
    }
}

// Runs of every kind of length: within a block, over a few blocks, within a
// span, over one span boundary, over whole spans, to the array's ends.
TEST(MinMaxPyramid, RunsOfEveryLengthAgreeWithScanning)
{
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0, 100);
    std::vector<float> v(20000);
    for (float& x : v)
        x = noise(random);
    const MinMaxPyramid pyramid(v);
    const int last = static_cast<int>(v.size()) - 1;
    // The distance from first to last sample, so a run holds one sample more: 0 is a single sample
    // and 19999 the whole array.
    for (const int length : {0, 1, 31, 63, 64, 65, 300, 511, 512, 513, 1000, 8191, 8193, 19999}) {
        std::uniform_int_distribution<int> start(0, last - length);
        for (int k = 0; k < 60; ++k) {
            // The first two rounds pin the run to the start and to the end of the array, which
            // random starts could miss.
            const int a = k == 0 ? 0 : k == 1 ? last - length : start(random);
            const RunSummary got = pyramid.summarize(v, a, a + length);
            const RunSummary want = bruteForce(v, a, a + length);
            ASSERT_EQ(got.minValue, want.minValue) << a << " + " << length;
            ASSERT_EQ(got.maxValue, want.maxValue) << a << " + " << length;
            ASSERT_EQ(got.minPairMax, want.minPairMax) << a << " + " << length;
            ASSERT_EQ(got.maxPairMin, want.maxPairMin) << a << " + " << length;
        }
    }
}

TEST(MinMaxPyramid, NotFiniteValuesAreReportedForTheRunsHoldingThem)
{
    std::vector<float> v(5000, 1.0f);
    v[1234] = std::numeric_limits<float>::quiet_NaN();
    v[4000] = std::numeric_limits<float>::infinity();
    const MinMaxPyramid pyramid(v);
    EXPECT_FALSE(pyramid.summarize(v, 0, 4999).finite);
    EXPECT_FALSE(pyramid.summarize(v, 1234, 1234).finite);
    EXPECT_FALSE(pyramid.summarize(v, 1233, 1234).finite);
    EXPECT_TRUE(pyramid.summarize(v, 1200, 1233).finite); // up to the sample before it
    // Lies exactly between the two bad samples, so neither neighbour may leak into the result.
    EXPECT_TRUE(pyramid.summarize(v, 1235, 3999).finite);
    EXPECT_FALSE(pyramid.summarize(v, 3000, 4000).finite);
}
