/*
 * Compares DigitalWordSummary's two range queries, the bits set in a..b and the last sample with a
 * bit of a mask, against plain loops that read every word. The ranges are inclusive at both ends,
 * and the words go into each query again beside the summary built from them.
 */
#include "quelvor/display/DigitalWordSummary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using quelvor::display::DigitalWordSummary;

namespace {

std::uint16_t bitsByHand(const std::vector<int16_t>& w, std::size_t a, std::size_t b)
{
    // Words are cast to unsigned before they are combined, so 0x8000, negative as int16_t, counts
    // as bit 15 alone.
    std::uint16_t bits = 0;
    for (std::size_t i = a; i <= b; ++i)
        bits |= static_cast<std::uint16_t>(w[i]);
    return bits;
}

long long lastByHand(const std::vector<int16_t>& w, std::uint16_t mask, std::size_t a,
                     std::size_t b)
{
    // The decrement sits in the condition, so the body sees b down to a and the unsigned index
    // still stops when a is 0.
    for (std::size_t i = b + 1; i-- > a;)
        if ((static_cast<std::uint16_t>(w[i]) & mask) != 0)
            return static_cast<long long>(i);
    return -1;
}

} // namespace

// Sizes either side of the layers' block edges; words with few bits set, so
// that runs without a bit are common; runs of every length, and every run of
// the small sizes.
TEST(DigitalWordSummary, AnswersAsReadingEveryWord)
{
    // A fixed seed gives the same words and ranges on every run.
    std::mt19937 random(5);
    for (const std::size_t size : {1u, 2u, 15u, 16u, 17u, 255u, 256u, 257u, 4097u, 70001u}) {
        SCOPED_TRACE("size " + std::to_string(size));
        std::vector<int16_t> w(size);
        for (auto& v : w) {
            const unsigned bit = random() % 16;
            v = random() % 61 == 0 ? static_cast<int16_t>(1U << bit) : int16_t{0};
        }
        w[size / 2] = static_cast<int16_t>(0x8000); // the sign bit
        const DigitalWordSummary summary(w);
        ASSERT_EQ(summary.size(), size);
        auto check = [&](std::size_t a, std::size_t b) {
            ASSERT_EQ(summary.bitsSetIn(w, a, b), bitsByHand(w, a, b)) << a << ".." << b;
            for (const std::uint16_t mask : {0x0001, 0x0010, 0x8000, 0xFFFF})
                ASSERT_EQ(summary.lastWith(w, mask, a, b), lastByHand(w, mask, a, b))
                    << a << ".." << b << " mask " << mask;
        };
        if (size <= 300) {
            for (std::size_t a = 0; a < size; ++a)
                for (std::size_t b = a; b < size; ++b)
                    check(a, b);
        } else {
            // Size 4097 alone has over eight million ranges, so large sizes are sampled.
            for (int n = 0; n < 3000; ++n) {
                std::size_t a = random() % size;
                std::size_t b = random() % size;
                if (a > b)
                    std::swap(a, b);
                check(a, b);
            }
            check(0, size - 1);
        }
    }
}
