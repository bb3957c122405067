/*
 * Splits the bytes of a binary fault record into header fields, images and a run of fixed-size
 * sample records. Parsing finds where the samples start: after the 128-byte header when
 * FirmwareCode is 0, else after the second header at 512 or further on when images are present.
 * Samples are only counted there; each is decoded on request from the kept view of the bytes,
 * using the offset and count that parsing has set.
 */
#include "quelvor/record/KrvRecordFile.h"

#include "common/ByteReader.h"
#include "quelvor/record/KrvFormat.h"

#include <algorithm>
#include <cmath>

namespace quelvor::record {

using common::runtimeError;
using common::RuntimeException;

namespace {
[[noreturn]] void refuse(int number)
{
    throw RuntimeException(runtimeError(number));
}

// A float that must be a number.
float numberAt(common::ByteReader& r)
{
    const float v = Bits_To_Single(r.i32be());
    if (!std::isfinite(v))
        refuse(common::err::Overflow);
    return v;
}

void append(std::vector<uint8_t>& to, std::span<const uint8_t> from)
{
    to.insert(to.end(), from.begin(), from.end());
}
} // namespace

KrvRecordFile parseKrvRecordFile(std::span<const uint8_t> bytes)
{
    KrvRecordFile f;
    f.file = bytes;
    common::ByteReader r(bytes);

    KrvHeader& h = f.header;
    if (bytes.size() < krv::kHeaderSize)
        refuse(common::err::InputPastEndOfFile);
    std::copy_n(bytes.begin(), krv::kHeaderSize, h.bytes.begin());
    h.stationField = r.raw(16);
    h.bayField = r.raw(16);
    h.lineField = r.raw(16);
    // The fields are read in file order and the cursor alone fixes their offsets: after the three
    // names come bytes 48 to 79, up to FirmwareCode, which leaves the cursor at 80 for Longs.
    // Adding, dropping or reordering a read shifts those after it.
    h.K0Magnitude = numberAt(r);
    h.K0Angle = numberAt(r);
    h.LineLengthInKm = r.i16be();
    h.LineR1PerUnit = numberAt(r);
    h.LineX1PerUnit = numberAt(r);
    h.FaultTypeCode = r.i32be();
    h.FaultDistance = numberAt(r);
    h.TargetBits = r.i32be();
    h.FirmwareCode = r.i16be();
    for (auto& v : h.Longs)
        v = r.i32be();

    size_t samplesAt = krv::kHeaderSize;
    if (h.FirmwareCode != 0) {
        f.hasExtraHeader = true;
        r.seek(krv::kHeaderSize);
        common::ByteReader x = r.record(krv::kExtraHeaderSize);
        KrvExtraHeader& e = f.extra;
        e.RatedCurrent = x.i16be();
        e.PowerFrequency = numberAt(x);
        e.SamplesPerCycle = x.i16be();
        e.SampleRate = numberAt(x);
        e.CurrentRatioPrimary = x.i16be();
        e.CurrentRatioSecondary = x.i16be();
        e.VoltageRatioPrimary = x.i16be();
        e.VoltageRatioSecondary = x.i16be();
        e.HeaderCodeChar = x.u8();
        x.skip(1);
        // The factor patterns are taken raw, not through numberAt, because a bad one must not
        // refuse a record whose firmware does not use them.
        const int32_t voltageBits = x.i32be();
        const int32_t currentBits = x.i32be();
        const int32_t smallBits = x.i32be();
        x.skip(4);
        const int32_t countBits = x.i32be();
        // Starts true and can only be cleared: one bad factor makes the set unusable, and the bad
        // one itself becomes 0.
        e.scaleFactorsUsable = true;
        // Far beyond any relay's factor, a factor would make samples overflow
        // single precision.
        auto factor = [&](int32_t bits) {
            try {
                const float v = Bits_To_Single(bits);
                if (std::isfinite(v) && std::fabs(v) <= krv::kMaxScaleFactor)
                    return v;
            } catch (const RuntimeException&) {
            }
            e.scaleFactorsUsable = false;
            return 0.0f;
        };
        e.VoltageScaleFactor = factor(voltageBits);
        e.CurrentScaleFactor = factor(currentBits);
        e.SmallCurrentScaleFactor = factor(smallBits);
        e.CountScaleFactor = factor(countBits);
        samplesAt = krv::kImagesOffset;

        if (h.imagesPresent() != 0) {
            f.hasImages = true;
            const int32_t lengths[] = {h.sharedImageLength(), h.settingsImageLength1(),
                                       h.settingsImageLength2(), h.logicImageLength()};
            // Checked before the casts to size_t, where a negative length would become a huge one.
            for (int32_t len : lengths)
                if (len < 0 || len > krv::kMaxImageBlock)
                    refuse(common::err::InputPastEndOfFile);
            r.seek(krv::kImagesOffset);
            // The blocks follow each other in the order of lengths. Lengths 100, 200, 50 and 30
            // give a settings image of 350 bytes, a logic image of 130 and a cursor at 512 + 380 =
            // 892.
            const auto shared = r.bytes(static_cast<size_t>(lengths[0]));
            append(f.settingsImage, shared);
            append(f.settingsImage, r.bytes(static_cast<size_t>(lengths[1])));
            append(f.settingsImage, r.bytes(static_cast<size_t>(lengths[2])));
            append(f.logicImage, shared);
            append(f.logicImage, r.bytes(static_cast<size_t>(lengths[3])));
            // Samples start at FirstSampleOffset, or right after the images
            // when that offset lies inside them.
            samplesAt = r.position();
            // With images ending at 892, an offset of 1000 is taken, while 600 or 0 leaves the
            // samples at 892.
            if (h.firstSampleOffset() > 0 && static_cast<size_t>(h.firstSampleOffset()) > samplesAt)
                samplesAt = static_cast<size_t>(h.firstSampleOffset());
        }
    }
    // Keeps the unsigned subtraction below from wrapping round.
    if (samplesAt > bytes.size())
        refuse(common::err::InputPastEndOfFile);
    const size_t rest = bytes.size() - samplesAt;
    // A record without samples, or one that ends inside a sample record, is
    // a truncated file.
    if (rest == 0 || rest % krv::kSampleRecordSize != 0)
        refuse(common::err::InputPastEndOfFile);
    f.firstSampleOffset = samplesAt;
    // A file of 43352 bytes with samples from 512 has 42840 left, which is 340 records of 126.
    f.sampleRecordCount = rest / krv::kSampleRecordSize;
    return f;
}

KrvSampleRecord KrvRecordFile::sample(size_t index) const
{
    if (index >= sampleRecordCount)
        throw RuntimeException(runtimeError(common::err::InputPastEndOfFile));
    common::ByteReader r(
        file.subspan(firstSampleOffset + index * krv::kSampleRecordSize, krv::kSampleRecordSize));
    KrvSampleRecord s;
    r.skip(1);
    s.Seconds = r.u8();
    s.Minutes = r.u8();
    s.Hours = r.u8();
    r.skip(1);
    s.Day = r.u8();
    s.Month = r.u8();
    s.Year = r.u8();
    r.skip(4);
    s.TickCount = r.u32be();
    // These four words lie in the file with each pair swapped: 14 before 13, then 16 before 15.
    s.DigitalWords[14] = r.i16be();
    s.DigitalWords[13] = r.i16be();
    s.DigitalWords[16] = r.i16be();
    s.DigitalWords[15] = r.i16be();
    r.skip(2);
    for (auto& w : s.SampleWords)
        w = r.i16be();
    // Digital words 0 to 12 are the last 13 sample words, 37 to 49; they stay in SampleWords as
    // well.
    for (int w = 0; w <= 12; ++w)
        s.DigitalWords[static_cast<size_t>(w)] = s.SampleWords[static_cast<size_t>(37 + w)];
    return s;
}

} // namespace quelvor::record
