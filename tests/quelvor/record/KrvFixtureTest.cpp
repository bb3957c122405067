#include "tools/fixtures/quelvor/KrvFixture.h"

#include "common/ByteReader.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace fixtures;

namespace {

KrvRecordSpec recordWithImages()
{
    KrvRecordSpec r;
    r.stationName = krvName("STATION");
    r.k0Magnitude = 2.0f;
    r.firmwareCode = 231;
    r.powerFrequency = 60.0f;
    r.sampleRate = 1200.0f;
    r.currentScaleFactor = 0.5f;
    r.images =
        KrvImageBlocks{std::vector<std::uint8_t>(3, 0x11), std::vector<std::uint8_t>(5, 0x22),
                       std::vector<std::uint8_t>(7, 0x33), std::vector<std::uint8_t>(2, 0x44)};
    r.imagePadding = 4;
    KrvSampleSpec s;
    setTimeStamp(s, {2002, 11, 7, 14, 30, 5, 46});
    setDigitalWord(s, 0, 0x0102);
    for (int w = 13; w <= 16; ++w)
        setDigitalWord(s, w, static_cast<std::uint16_t>(0x1300 + w));
    setDigitalWord(s, 12, 0x8001);
    s.words[0] = 0x0A0B;
    r.samples = {s, KrvSampleSpec{}};
    return r;
}

} // namespace

TEST(KrvFixture, LaysOutHeaderImagesAndSamplesBigEndian)
{
    const KrvRecordSpec spec = recordWithImages();
    const std::vector<std::uint8_t> bytes = writeKrvRecord(spec);
    const std::size_t first = 512 + 3 + 5 + 7 + 2 + 4;
    ASSERT_EQ(krvFirstSampleOffset(spec), first);
    ASSERT_EQ(bytes.size(), first + 2 * kKrvSampleSize);

    common::ByteReader in(bytes);
    EXPECT_EQ(in.raw(8), std::string("STATION\0", 8));
    in.seek(48);
    EXPECT_EQ(in.f32be(), 2.0f);
    in.seek(78);
    EXPECT_EQ(in.i16be(), 231);
    in.seek(84);
    for (const std::int32_t expected : {3, 5, 7, 2, 1, static_cast<std::int32_t>(first)})
        EXPECT_EQ(in.i32be(), expected);
    in.seek(128 + 2);
    EXPECT_EQ(in.u32be(), 0x42700000u); // 60.0
    in.seek(128 + 8);
    EXPECT_EQ(in.u32be(), 0x44960000u); // 1200.0
    in.seek(128 + 26);
    EXPECT_EQ(in.f32be(), 0.5f);
    EXPECT_EQ(bytes[512], 0x11);
    EXPECT_EQ(bytes[512 + 3 + 5 + 7 + 2 - 1], 0x44);
    EXPECT_EQ(bytes[first - 1], 0x00); // padding

    // Sample record: BCD time, tick count, the late digital words pairwise
    // swapped (14, 13, 16, 15), then the 50 words.
    const std::vector<std::uint8_t> time(bytes.begin() + first, bytes.begin() + first + 8);
    EXPECT_EQ(time, (std::vector<std::uint8_t>{0, 0x05, 0x30, 0x14, 0, 0x07, 0x11, 0x02}));
    in.seek(first + 12);
    EXPECT_EQ(in.u32be(), 46u);
    for (const std::uint16_t expected : {0x130E, 0x130D, 0x1310, 0x130F})
        EXPECT_EQ(in.u16be(), expected);
    in.seek(first + 26);
    EXPECT_EQ(in.i16be(), 0x0A0B);
    in.seek(first + 26 + 2 * 37);
    EXPECT_EQ(in.u16be(), 0x0102);
    in.seek(first + 26 + 2 * 49);
    EXPECT_EQ(in.u16be(), 0x8001);
}

TEST(KrvFixture, FirmwareZeroHasNoSecondBlockAndNoImages)
{
    KrvRecordSpec spec;
    spec.samples.resize(1);
    EXPECT_EQ(writeKrvRecord(spec).size(), 128 + kKrvSampleSize);
    spec.images = KrvImageBlocks{};
    EXPECT_THROW(writeKrvRecord(spec), std::invalid_argument);
    // Without images a later firmware starts the samples at 512 and writes
    // ImagesPresent 0.
    spec.images.reset();
    spec.firmwareCode = 230;
    const std::vector<std::uint8_t> bytes = writeKrvRecord(spec);
    EXPECT_EQ(bytes.size(), 512 + kKrvSampleSize);
    EXPECT_EQ(bytes[103], 0);
}

TEST(KrvFixture, PhysicalValuesBecomeCountsAsTheReaderScalesThem)
{
    KrvRecordSpec fixed; // firmware 0: the fixed factors
    const KrvScaleFactors f = krvScaleFactors(fixed);
    EXPECT_EQ(f.current, 0.1138916015625);
    KrvSampleSpec s;
    setAnalogValue(s, 0, 0.7972412109375, f); // Ia, 7 counts
    EXPECT_EQ(s.words[7], 7);
    setAnalogValue(s, 7, -0.1228515625 * 3, f); // Vb
    EXPECT_EQ(s.words[5], -3);
    setAnalogValue(s, 19, 2.5 / 2048 * 100, f);
    EXPECT_EQ(s.words[14], 100);
    setPhasorValue(s, 9, -0.1228515625 * 10 / 1.4142135f, f); // Va imaginary part
    EXPECT_EQ(s.words[24], -10);
    setPhasorValue(s, 7, 0.1138916015625 * 5 / 1.4142135f, f); // Ip imaginary part
    EXPECT_EQ(s.words[36], 5);
    EXPECT_THROW(setAnalogValue(s, 4, 1.0, f), std::invalid_argument); // 3I0 is computed
    EXPECT_THROW(setAnalogValue(s, 0, 32768 * f.current, f), std::out_of_range);
    EXPECT_NO_THROW(setAnalogValue(s, 0, -32768 * f.current, f));

    KrvRecordSpec late;
    late.firmwareCode = 123;
    late.currentScaleFactor = 0.01f;
    EXPECT_EQ(krvScaleFactors(late).current, static_cast<double>(0.01f));
    late.firmwareCode = 122;
    EXPECT_EQ(krvScaleFactors(late).current, 0.1138916015625);
}
