#pragma once
// A summary of one digital word's samples that answers, for any run of
// samples, which bits are set anywhere in it and where a bit is last set, in
// time that does not grow with the run's length. The digital rows ask it once
// per pixel column of a long record.
//
// Layers of bitwise ORs, sixteen entries of one layer to an entry of the
// next, up to a layer of at most sixteen entries. A run is its whole blocks
// on each layer plus at most fifteen entries at either end of each layer, so
// a query reads a few dozen entries; building it reads every sample once.
//
// It holds only the ORs: every query is given the same words it was built
// from (they are not kept, so that a record's arrays can move). Words
// changed after building make its answers wrong; rebuild it then.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quelvor::display {

class DigitalWordSummary
{
public:
    DigitalWordSummary() = default;
    explicit DigitalWordSummary(std::span<const int16_t> words);

    // Number of words it was built from.
    std::size_t size() const { return size_; }

    // The bits set in any of words[first..last]. Requires
    // 0 <= first <= last < size() and `words` the words it was built from.
    std::uint16_t bitsSetIn(std::span<const int16_t> words, std::size_t first,
                            std::size_t last) const;

    // The last index in first..last whose word has a bit of `mask` set; -1
    // when there is none. Same requirements.
    long long lastWith(std::span<const int16_t> words, std::uint16_t mask, std::size_t first,
                       std::size_t last) const;

private:
    static constexpr int kShift = 4;
    static constexpr std::size_t kFan = std::size_t{1} << kShift;

    // Entry i of layer `layer`: layer 0 the words themselves.
    std::uint16_t entry(std::span<const int16_t> words, std::size_t layer, std::size_t i) const
    {
        return layer == 0 ? static_cast<std::uint16_t>(words[i]) : layers_[layer - 1][i];
    }
    std::size_t layerSize(std::size_t layer) const
    {
        return layer == 0 ? size_ : layers_[layer - 1].size();
    }
    // The last entry below entry i of `layer` (which has a bit of mask set)
    // whose word has one set.
    std::size_t descend(std::span<const int16_t> words, std::uint16_t mask, std::size_t layer,
                        std::size_t i) const;

    std::size_t size_ = 0;
    std::vector<std::vector<std::uint16_t>> layers_; // layers_[k]: layer k + 1
};

} // namespace quelvor::display
