// The .krv export: the file the suite's reader gives back as it was written,
// whatever firmware the last record read had, and the bytes of the layout.

#include "quelvor/export/KrvExport.h"

#include "common/RuntimeError.h"
#include "quelvor/record/ComtradeRecordReader.h"
#include "quelvor/record/KrvFormat.h"
#include "quelvor/record/KrvRecordReader.h"
#include "quelvor/record/RecordModel.h"
#include "tools/fixtures/quelvor/ComtradeFixture.h"
#include "tools/fixtures/quelvor/KrvFixture.h"

#include "ExportTestRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quelvor::exporting;
using quelvor::record::RecordState;

namespace {

RecordState readBytes(const std::vector<uint8_t>& bytes)
{
    RecordState empty;
    auto read = quelvor::record::readKrvRecord(
        bytes,
        quelvor::record::RecordRead(quelvor::record::prepareSlotForRead(empty, 0, "/tmp/x.krv"), 0),
        {});
    EXPECT_FALSE(read.refused);
    return std::move(read.record);
}

// A relay record: sines on every carried channel and phasor (negative
// imaginary parts included), 17 digital words, one time stamp.
std::vector<uint8_t> relayRecord(int16_t firmwareCode, int samples)
{
    fixtures::KrvRecordSpec spec;
    spec.firmwareCode = firmwareCode;
    spec.stationName = fixtures::krvName("Station A");
    spec.headerLong1 = 77;
    if (firmwareCode >= 123)
        fixtures::setFiveAmpRelayConverter(spec);
    spec.powerFrequency = firmwareCode ? 50.0f : 60.0f;
    spec.sampleRate = firmwareCode ? 1000.0f : 1200.0f;
    const auto f = fixtures::krvScaleFactors(spec);
    for (int i = 0; i < samples; ++i) {
        fixtures::KrvSampleSpec s;
        fixtures::setTimeStamp(s, {2003, 11, 25, 14, 30, 5, 23});
        const double ph = 0.3 * i;
        for (int c : {0, 1, 2, 3})
            fixtures::setAnalogValue(s, c, 120 * std::sin(ph + c), f);
        for (int c : {6, 7, 8})
            fixtures::setAnalogValue(s, c, 60 * std::cos(ph + c), f);
        for (int c = 12; c < 20; ++c)
            fixtures::setAnalogValue(s, c, c < 16 ? 5 * std::sin(ph) : 1.5, f);
        for (int v = 0; v < 14; ++v)
            fixtures::setPhasorValue(s, v, (v < 8 ? 80 : 40) * std::sin(ph + v), f);
        for (int w = 0; w <= 16; ++w)
            fixtures::setDigitalWord(s, w, static_cast<uint16_t>((i + 1) * (w + 3) * 257));
        spec.samples.push_back(s);
    }
    return fixtures::writeKrvRecord(spec);
}

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const common::RuntimeException& e) {
        // The save error's message names the program.
        EXPECT_EQ(e.error().source, "Quelvor32");
        return e.error().number;
    }
    return 0;
}

} // namespace

TEST(KrvExport, TheReaderGivesBackWhatWasWritten)
{
    for (int16_t code : {0, 120, 130, 231}) {
        SCOPED_TRACE(code);
        const RecordState first = readBytes(relayRecord(code, 60));
        const std::vector<uint8_t> bytes = krvRecordBytes(first, 0);
        const RecordState back = readBytes(bytes);
        EXPECT_EQ(bytes.size(), 128u + (code ? 384u : 0u) + 60u * 126u);
        EXPECT_EQ(back.SampleCount, 60);
        EXPECT_EQ(back.SampleRate, first.SampleRate);
        EXPECT_EQ(back.SystemFrequency, first.SystemFrequency);
        EXPECT_EQ(back.SamplesPerCycle, first.SamplesPerCycle);
        EXPECT_EQ(back.RatedCurrent, first.RatedCurrent);
        EXPECT_EQ(back.RelayFirmwareVersion, first.RelayFirmwareVersion);
        const auto& a = first.OscFile[0];
        const auto& b = back.OscFile[0];
        // The relay's clock to its 1/92 s.
        EXPECT_EQ(b.TriggerTimeText, a.TriggerTimeText);
        EXPECT_EQ(b.TriggerTimeText, "11/25/2003 14:30:05.25000");
        EXPECT_EQ(b.StationName, a.StationName);
        const KrvExportFactors f = krvExportFactors(code);
        const auto within = [](double factor) { return factor / 2 + 1e-4; };
        for (int i = 1; i <= 60; ++i) {
            for (int c : {0, 1, 2, 3})
                EXPECT_NEAR(b.AnalogSamples.at(c, i), a.AnalogSamples.at(c, i), within(f.current));
            for (int c : {6, 7, 8})
                EXPECT_NEAR(b.AnalogSamples.at(c, i), a.AnalogSamples.at(c, i), within(f.voltage));
            for (int c = 12; c < 16; ++c)
                EXPECT_NEAR(b.AnalogSamples.at(c, i), a.AnalogSamples.at(c, i),
                            within(f.smallCurrent));
            for (int c = 16; c < 20; ++c)
                EXPECT_NEAR(b.AnalogSamples.at(c, i), a.AnalogSamples.at(c, i), within(f.count));
            for (int v = 0; v < 14; ++v)
                EXPECT_NEAR(b.RelayPhasorSamples.at(v, i), a.RelayPhasorSamples.at(v, i),
                            within(v < 8 ? f.current : f.voltage) / 1.41)
                    << "phasor " << v << " sample " << i;
            for (int w = 0; w <= 16; ++w)
                EXPECT_EQ(b.DigitalWords.at(w, i), a.DigitalWords.at(w, i)) << w;
        }
    }
}

TEST(KrvExport, ComtradeRecordKeepsItsTriggerTime)
{
    // The configuration's date and time, as the reader keeps them, come back
    // in the records' form to the relay's 1/92 s.
    struct Case
    {
        const char* revision; // "": the 1991 form, month first
        const char* trigger;
        const char* back;
    };
    for (const Case& c : {
             Case{"1999", "25/11/2003,14:30:05.250000", "11/25/2003 14:30:05.25000"},
             Case{"2013", "01/02/2024,23:59:59.750000", "02/01/2024 23:59:59.75000"},
             Case{"", "11/25/2003,14:30:05.500000", "11/25/2003 14:30:05.50000"},
             Case{"", "11/25/03,14:30:05", "11/25/2003 14:30:05.00000"},
             Case{"1999", "01/02/2024,10:00:00.036667", "02/01/2024 10:00:00.03261"}, // 3 ticks
         }) {
        SCOPED_TRACE(c.trigger);
        fixtures::ComtradeRecordSpec spec;
        spec.revision = c.revision;
        spec.firstSampleStamp = c.trigger;
        spec.triggerStamp = c.trigger;
        spec.analogs = {{"IA", "A", "0.01", "0"}};
        // The reader takes the stamp of the sample before its time zero, 40.
        for (int n = 1; n <= 60; ++n)
            spec.samples.push_back({n, {n * 10}, {}});
        testsupport::TempFolder dir;
        dir.write("rec.cfg", fixtures::comtradeConfigText(spec));
        dir.write("rec.dat", fixtures::comtradeDataBytes(spec));
        RecordState empty;
        auto read = quelvor::record::Open_COMTRADE_File(
            dir.file("rec.cfg"),
            quelvor::record::RecordRead(
                quelvor::record::prepareSlotForRead(empty, 0, dir.file("rec.cfg")), 0));
        ASSERT_FALSE(read.refused);
        const RecordState back = readBytes(krvRecordBytes(read.record, 0));
        EXPECT_EQ(back.OscFile[0].TriggerTimeText, c.back);
    }
}

TEST(KrvExport, LayoutOfTheWrittenFile)
{
    RecordState s = readBytes(relayRecord(130, 340));
    std::vector<uint8_t> bytes = krvRecordBytes(s, 0);
    EXPECT_EQ(bytes.size(), 43352u);
    // Firmware 130; the header's own value at 80 and its name kept; no
    // image announced.
    EXPECT_EQ(bytes[78], 0);
    EXPECT_EQ(bytes[79], 130);
    EXPECT_EQ(bytes[83], 77);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 9), "Station A");
    for (size_t i = 84; i < 108; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // Second block: 5 A, 50 Hz, 20 per cycle, 1000 per second, and the
    // factors the counts were taken with.
    EXPECT_EQ(bytes[129], 5);
    EXPECT_EQ(bytes[130], 0x42);
    EXPECT_EQ(bytes[131], 0x48);
    EXPECT_EQ(bytes[135], 20);
    EXPECT_EQ(bytes[136], 0x44);
    EXPECT_EQ(bytes[137], 0x7A);
    EXPECT_EQ(bytes[128 + 20], 'A');
    // Time stamp as packed BCD: day 25 is 0x25.
    const size_t first = 512;
    EXPECT_EQ(bytes[first + 5], 0x25);
    EXPECT_EQ(bytes[first + 6], 0x11);
    EXPECT_EQ(bytes[first + 7], 0x03);
    EXPECT_EQ(bytes[first + 3], 0x14);
    EXPECT_EQ(bytes[first + 15], 23);

    // A count of exactly 2.5 gives 2, of 3.5 gives 4 (halves to even); an
    // imaginary phasor part of one count is stored 00 01, as the reader
    // takes it; a kA sample goes back to amperes first.
    s = testsupport::exportTestRecord(3);
    const KrvExportFactors f = krvExportFactors(0);
    auto& r = s.OscFile[0];
    r.AnalogSamples.at(0, 1) = static_cast<float>(2.5 * f.current);
    r.AnalogSamples.at(0, 2) = static_cast<float>(3.5 * f.current);
    r.RelayPhasorSamples.at(1, 1) =
        static_cast<float>(f.current / quelvor::record::krv::kPhasorDivisor);
    r.DigitalWords.at(13, 1) = 0x1314;
    r.DigitalWords.at(16, 1) = 0x1617;
    bytes = krvRecordBytes(s, 0);
    ASSERT_EQ(bytes.size(), 128u + 3 * 126u);
    const auto word = [&](int sample, int n) {
        const size_t at =
            128 + 126 * static_cast<size_t>(sample - 1) + 26 + 2 * static_cast<size_t>(n);
        return std::pair<int, int>(bytes[at], bytes[at + 1]);
    };
    EXPECT_EQ(word(1, 7), std::pair(0, 2));
    EXPECT_EQ(word(2, 7), std::pair(0, 4));
    EXPECT_EQ(word(1, 30), std::pair(0, 1));
    EXPECT_EQ(bytes[128 + 18], 0x13); // word 13 at 18, word 16 at 20
    EXPECT_EQ(bytes[128 + 21], 0x17);
    r.CurrentsInKilo = -1;
    r.AnalogSamples.at(0, 1) = 2.0f;
    bytes = krvRecordBytes(s, 0);
    EXPECT_EQ(word(1, 7), std::pair(0x44, 0x99)); // 17561 counts
}

TEST(KrvExport, RecordsTheReaderCannotTakeAreRefused)
{
    // More samples than a record holds, a count beyond 16 bits, more
    // digital words than a sample record carries.
    RecordState s = testsupport::exportTestRecord(341);
    EXPECT_EQ(errorOf([&] { krvRecordBytes(s, 0); }), 9);
    s = testsupport::exportTestRecord(2);
    s.OscFile[0].AnalogSamples.at(1, 2) = static_cast<float>(40000 * krvExportFactors(0).current);
    EXPECT_EQ(errorOf([&] { krvRecordBytes(s, 0); }), 6);
    s = testsupport::exportTestRecord(2);
    s.DigitalWordCount = 17;
    EXPECT_EQ(errorOf([&] { krvRecordBytes(s, 0); }), 9);

    // No KRV720 record read, an ASCII record at 50 Hz: the second block is
    // written so that the reader does not take it for 60 Hz.
    s = testsupport::exportTestRecord(2);
    s.SystemFrequency = 50;
    s.SampleRate = 1000;
    EXPECT_EQ(krvExportFirmwareCode(s), 100);
    const RecordState back = readBytes(krvRecordBytes(s, 0));
    EXPECT_EQ(back.SystemFrequency, 50.0f);
    EXPECT_EQ(back.SampleRate, 1000.0f);
    s.SystemFrequency = 60;
    s.SampleRate = 1200;
    EXPECT_EQ(krvExportFirmwareCode(s), 0);
    EXPECT_EQ(krvRecordBytes(s, 0).size(), 128u + 2 * 126u);
}
