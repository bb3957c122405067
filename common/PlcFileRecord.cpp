#include "common/PlcFileRecord.h"

#include "common/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace common {

namespace {
template <std::size_t N>
void readField(ByteReader& in, std::size_t offset, std::array<char, N>& field)
{
    in.seek(offset);
    const auto b = in.bytes(N);
    std::memcpy(field.data(), b.data(), N);
}

template <std::size_t N>
void writeField(std::vector<uint8_t>& out, std::size_t offset, const std::array<char, N>& field)
{
    std::memcpy(out.data() + offset, field.data(), N);
}
} // namespace

PlcFileRecord PlcFileRecord::fromBytes(std::span<const uint8_t> bytes)
{
    // A short file reads as if padded with zeros.
    std::vector<uint8_t> image(kSize, 0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), image.begin());
    ByteReader in(image);
    PlcFileRecord r;
    readField(in, 0, r.Magic);
    readField(in, kVersionTextOffset, r.VersionText);
    in.seek(kHeaderValueOffset);
    r.HeaderValue = in.i32be();
    readField(in, kText1Offset, r.Text1);
    readField(in, kText2Offset, r.Text2);
    in.seek(kGroupsOffset);
    for (auto& g : r.Groups) {
        const auto b = in.bytes(PlcGroupRecord::kSize);
        std::copy(b.begin(), b.end(), g.bytes.begin());
    }
    return r;
}

std::vector<uint8_t> PlcFileRecord::toBytes() const
{
    std::vector<uint8_t> out(kSize, 0);
    writeField(out, 0, Magic);
    writeField(out, kVersionTextOffset, VersionText);
    const auto v = static_cast<uint32_t>(HeaderValue);
    for (int i = 0; i < 4; ++i)
        out[kHeaderValueOffset + static_cast<std::size_t>(i)] =
            static_cast<uint8_t>(v >> (24 - 8 * i));
    writeField(out, kText1Offset, Text1);
    writeField(out, kText2Offset, Text2);
    for (std::size_t g = 0; g < Groups.size(); ++g)
        std::copy(Groups[g].bytes.begin(), Groups[g].bytes.end(),
                  out.begin() +
                      static_cast<std::ptrdiff_t>(kGroupsOffset + g * PlcGroupRecord::kSize));
    return out;
}

} // namespace common
