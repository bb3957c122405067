#include "common/PlcFileRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace common;

namespace {
std::string textOf(const auto& field)
{
    return std::string(field.begin(), field.end());
}
} // namespace

TEST(PlcFileRecord, GroupFieldsAtTheirOffsets)
{
    // Group 1: input 5 of unit 1 is signal 2, timer 1 picks up after 200 ms,
    // output-map slot 7 holds relay 3; group 2: timer 6 drops out after 600 s.
    std::vector<uint8_t> b(2048, 0);
    b[128 + 4] = 2;
    b[128 + 163] = 0xC8;
    b[128 + 234] = 0x80;
    const uint8_t dropOut[] = {0x00, 0x09, 0x27, 0xC0};
    std::copy(std::begin(dropOut), std::end(dropOut), b.begin() + 128 + 240 + 204);

    const PlcFileRecord file = PlcFileRecord::fromBytes(b);
    EXPECT_EQ(file.Groups[0].input(5, 1), 2);
    EXPECT_EQ(file.Groups[0].pickUp(1), 200);
    EXPECT_EQ(file.Groups[0].outputMap(7), 32768);
    EXPECT_EQ(file.Groups[1].dropOut(6), 600000);
    EXPECT_EQ(PlcGroupRecord::inputOffset(16, 10), 159u);
    EXPECT_EQ(PlcGroupRecord::timerOffset(2, 6), 204u);
    EXPECT_EQ(PlcGroupRecord::outputMapOffset(8), 236u);
    EXPECT_EQ(file.toBytes(), b);
}

TEST(PlcFileRecord, HeaderFieldsReadAndWrittenBackWithSparesZero)
{
    std::vector<uint8_t> original(2048, 0);
    for (size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<uint8_t>('a' + i % 26);
    const std::string header("plcdSPAR2.30  \x80\x00\x00\x01", 18);
    std::copy(header.begin(), header.end(), original.begin());
    const PlcFileRecord file = PlcFileRecord::fromBytes(original);
    EXPECT_EQ(textOf(file.Magic), "plcd");
    EXPECT_EQ(textOf(file.VersionText), "2.30  ");
    EXPECT_EQ(file.HeaderValue, static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(textOf(file.Text1), "stuvwxyzabcdefghijkl");
    EXPECT_EQ(textOf(file.Text2), "mnopqrstuvwxyzabcdef");

    std::vector<uint8_t> expected = original;
    std::fill(expected.begin() + 4, expected.begin() + 8, 0);
    std::fill(expected.begin() + 58, expected.begin() + 128, 0);
    EXPECT_EQ(file.toBytes(), expected);
}

TEST(PlcFileRecord, ShortFilesReadAsZeroPaddedAndBytesPast2048AreIgnored)
{
    for (const size_t size : {0, 5, 133, 2048, 3000}) {
        const std::vector<uint8_t> bytes(size, 0xAB);
        std::vector<uint8_t> expected(2048, 0);
        std::fill_n(expected.begin(), std::min<size_t>(size, 2048), 0xAB);
        std::fill(expected.begin() + 4, expected.begin() + 8, 0);
        std::fill(expected.begin() + 58, expected.begin() + 128, 0);
        EXPECT_EQ(PlcFileRecord::fromBytes(bytes).toBytes(), expected) << size;
    }
}
