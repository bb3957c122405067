/*
 * Builds a pyramid of bitwise ORs over 16-bit words and answers range queries from it. The
 * constructor fills each layer from the one beneath, and entry() hides whether a layer is the
 * caller's words or a stored vector. Both queries climb the same way: they trim the run to whole
 * blocks, then continue on the next layer. bitsSetIn merges what it reads in whatever order, while
 * lastWith must look from right to left and uses descend to turn a hit on an upper layer into a
 * word index.
 */
#include "quelvor/display/DigitalWordSummary.h"

#include <algorithm>
#include <array>

namespace quelvor::display {

DigitalWordSummary::DigitalWordSummary(std::span<const int16_t> words) : size_(words.size())
{
    std::size_t below = size_;
    for (std::size_t layer = 0; below > kFan; ++layer) {
        const std::size_t count = (below + kFan - 1) >> kShift;
        std::vector<std::uint16_t> next(count, 0);
        const std::size_t whole = below >> kShift;
        if (layer == 0) {
            // The bulk of the work: a plain loop the compiler can widen.
            for (std::size_t j = 0; j < whole; ++j) {
                std::uint16_t bits = 0;
                for (std::size_t t = 0; t < kFan; ++t)
                    bits |= static_cast<std::uint16_t>(words[(j << kShift) + t]);
                next[j] = bits;
            }
        } else {
            const std::vector<std::uint16_t>& from = layers_[layer - 1];
            for (std::size_t j = 0; j < whole; ++j) {
                std::uint16_t bits = 0;
                for (std::size_t t = 0; t < kFan; ++t)
                    bits |= from[(j << kShift) + t];
                next[j] = bits;
            }
        }
        // A short last block gets its own entry: with 35 entries below, count is 3, whole is 2,
        // and entries 32..34 go into next[2]. When below is a multiple of 16 the loop does not
        // run, so next[whole] is never touched past the end.
        for (std::size_t i = whole << kShift; i < below; ++i)
            next[whole] |= entry(words, layer, i);
        layers_.push_back(std::move(next));
        below = count;
    }
}

std::uint16_t DigitalWordSummary::bitsSetIn(std::span<const int16_t> words, std::size_t first,
                                            std::size_t last) const
{
    std::uint16_t bits = 0;
    std::size_t lo = first;
    std::size_t hi = last;
    for (std::size_t layer = 0;; ++layer) {
        if (hi - lo < kFan || layer == layers_.size()) {
            for (std::size_t i = lo; i <= hi; ++i)
                bits |= entry(words, layer, i);
            return bits;
        }
        // At least 17 entries remain here, so the run holds a block boundary and the two trims
        // cannot pass each other. For 5..70 they leave 16..63, which becomes entries 1..3 of the
        // next layer.
        for (; (lo & (kFan - 1)) != 0; ++lo)
            bits |= entry(words, layer, lo);
        for (; ((hi + 1) & (kFan - 1)) != 0; --hi)
            bits |= entry(words, layer, hi);
        // lo..hi are whole blocks now (maybe none).
        if (hi + 1 == lo)
            return bits;
        lo >>= kShift;
        hi = ((hi + 1) >> kShift) - 1;
    }
}

std::size_t DigitalWordSummary::descend(std::span<const int16_t> words, std::uint16_t mask,
                                        std::size_t layer, std::size_t i) const
{
    for (; layer > 0; --layer) {
        const std::size_t from = i << kShift;
        // The last block may be short, so the start is capped at the layer's last entry.
        std::size_t c = std::min(from + kFan, layerSize(layer - 1)) - 1;
        while ((entry(words, layer - 1, c) & mask) == 0)
            --c; // an entry of the block has the bit: the loop stops by `from`
        i = c;
    }
    return i;
}

long long DigitalWordSummary::lastWith(std::span<const int16_t> words, std::uint16_t mask,
                                       std::size_t first, std::size_t last) const
{
    // The run's right ends are looked at from the bottom layer up, then its
    // middle on the top layer reached, then its left ends from that layer
    // down: right to left throughout.
    struct Part
    {
        std::size_t layer, lo, hi;
    };
    // Each layer adds at most one part, and a 64-bit size needs no more than 15 summary layers.
    std::array<Part, 24> leftParts{};
    std::size_t leftCount = 0;
    auto scan = [&](std::size_t layer, std::size_t lo, std::size_t hi) -> long long {
        for (std::size_t i = hi + 1; i-- > lo;)
            if ((entry(words, layer, i) & mask) != 0)
                return static_cast<long long>(descend(words, mask, layer, i));
        return -1;
    };
    std::size_t lo = first;
    std::size_t hi = last;
    for (std::size_t layer = 0;; ++layer) {
        if (hi - lo < kFan || layer == layers_.size()) {
            if (const long long found = scan(layer, lo, hi); found >= 0)
                return found;
            break;
        }
        for (; ((hi + 1) & (kFan - 1)) != 0; --hi)
            if ((entry(words, layer, hi) & mask) != 0)
                return static_cast<long long>(descend(words, mask, layer, hi));
        // The left end is only noted here, because everything still to be searched lies to its
        // right.
        const std::size_t leftFrom = lo;
        while ((lo & (kFan - 1)) != 0)
            ++lo;
        if (lo > leftFrom)
            leftParts[leftCount++] = {layer, leftFrom, lo - 1};
        if (hi + 1 == lo)
            break;
        lo >>= kShift;
        hi = ((hi + 1) >> kShift) - 1;
    }
    // Parts noted later come from higher layers and lie further right, so they are taken last in,
    // first out.
    while (leftCount > 0) {
        const Part& p = leftParts[--leftCount];
        if (const long long found = scan(p.layer, p.lo, p.hi); found >= 0)
            return found;
    }
    return -1;
}

} // namespace quelvor::display
