// The text table and the .osc file: their lines, number forms, row labels
// and the values that cannot be written.

#include "quelvor/export/OscExport.h"
#include "quelvor/export/TextExport.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"

#include "ExportTestRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

using namespace quelvor::exporting;
using quelvor::record::RecordState;
using testsupport::TempFolder;

namespace {

std::vector<std::string> textLines(const RecordState& s)
{
    TempFolder dir;
    Write_Text_File(dir.file("t.txt"), s);
    const std::string bytes = dir.read("t.txt");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    return common::splitLines(bytes);
}

std::vector<std::string> oscLines(const RecordState& s)
{
    TempFolder dir;
    Write_Osc_File(dir.file("t.osc"), s, 0);
    return common::splitLines(dir.read("t.osc"));
}

} // namespace

TEST(TextExport, TwentyChannelTable)
{
    RecordState s = testsupport::exportTestRecord(2);
    s.OscFile[0].FileType = "OSM";
    auto& a = s.OscFile[0].AnalogSamples;
    a.at(0, 1) = 0.5f;
    a.at(1, 1) = -0.25f;
    a.at(2, 1) = 12345678.0f;
    a.at(19, 2) = 0.00005f;
    a.at(20, 1) = 99; // never written
    std::vector<std::string> lines = textLines(s);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 300u);
    EXPECT_EQ(lines[0].substr(0, 34), "Ia            Ib             Ic   ");
    EXPECT_EQ(lines[0].substr(284), "Aux3            ");
    EXPECT_EQ(lines[1].substr(0, 45), " .5           -.25            1.234568E+07   ");
    EXPECT_EQ(lines[1].substr(44, 4), " 0  ");
    EXPECT_EQ(lines[1].size(), 300u);
    EXPECT_EQ(lines[2].substr(284), " 5E-05          ");

    // A name running past its stop sends the next one to a new line; one of
    // exactly 15 characters after the first is followed directly.
    s.AnalogChannelNames[0] = "Phase A current";
    s.AnalogChannelNames[1] = "Phase B current";
    lines = textLines(s);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Phase A current");
    EXPECT_EQ(lines[1].substr(0, 32), std::string(14, ' ') + "Phase B currentIc ");
}

TEST(TextExport, KrvTableWithPhasors)
{
    RecordState s = testsupport::exportTestRecord(1);
    auto& r = s.OscFile[0];
    r.AnalogSamples.at(6, 1) = 61.5f;
    r.AnalogSamples.at(3, 1) = -2;
    r.RelayPhasorSamples.at(8, 1) = 1.25f;
    r.RelayPhasorSamples.at(7, 1) = -0.75f;
    s.OscFile[1].FileType = "OSC"; // a secondary record of another type is not written
    const std::vector<std::string> lines = textLines(s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 20), "Va            Vb    ");
    EXPECT_EQ(lines[0].substr(89, 5), "Ip   ");
    EXPECT_EQ(lines[0].substr(104, 5), "Va_re");
    EXPECT_EQ(lines[0].substr(299), "Ip_im");
    EXPECT_EQ(lines[1].substr(0, 6), " 61.5 ");
    EXPECT_EQ(lines[1].substr(89, 3), "-2 ");
    EXPECT_EQ(lines[1].substr(104, 6), " 1.25 ");
    EXPECT_EQ(lines[1].substr(299), "-.75 ");
}

TEST(TextExport, EveryFieldIsThePrintFormOfItsValue)
{
    // The sample lines are formatted apart from common::printText, and must
    // still give its text to the byte: ties of the eighth digit going to
    // the even neighbour, roundings that carry into another form, zero of
    // either sign, the ends of the singles' range, the non-numbers, then
    // random singles, half of them of any exponent and half between about
    // 1E-05 and 1E+07.
    static const std::pair<float, const char*> kPinned[] = {
        {1048576.5f, " 1048576 "},
        {1048577.5f, " 1048578 "},
        {123456.25f, " 123456.2 "},
        {12345665.0f, " 1.234566E+07 "},
        {-0.000123456789f, "-.0001234568 "},
        {0.0001f, " .0001 "},
        {0.00001f, " 1E-05 "},
        {-0.0f, " 0 "},
        {3.04f, " 3.04 "},
        {9999999.0f, " 9999999 "},
        {10000000.0f, " 1E+07 "},
        {1e-40f, " 9.999946E-41 "},
    };
    std::vector<float> values;
    for (const auto& [v, text] : kPinned)
        values.push_back(v);
    using Limits = std::numeric_limits<float>;
    for (float v :
         {Limits::min(), Limits::denorm_min(), Limits::max(), -Limits::max(), 1e-11f, 9e-12f, 1e24f,
          1e25f, Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()})
        values.push_back(v);
    uint32_t seed = 2024;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    while (values.size() < 20 * 400) {
        uint32_t bits = next();
        if (values.size() % 2 == 0)
            bits = (bits & 0x807FFFFFu) | (110u + next() % 48u) << 23;
        values.push_back(std::bit_cast<float>(bits));
    }
    const auto field = [](float v, size_t width) {
        std::string text = common::printText(v);
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };

    // Twenty channels: twenty values a line, every field padded. Long
    // enough to be formatted in parts on several cores: they must come out
    // whole and in order.
    constexpr size_t kLines = 3 * 8192 + 77;
    RecordState s = testsupport::exportTestRecord(static_cast<int>(kLines));
    s.OscFile[0].FileType = "OSM";
    const auto valueAt = [&](size_t i) { return values[(i * 7) % values.size()]; };
    for (size_t i = 0; i < 20 * kLines; ++i)
        s.OscFile[0].AnalogSamples.at(static_cast<int>(i % 20), static_cast<int>(i / 20) + 1) =
            valueAt(i);
    std::vector<std::string> lines = textLines(s);
    ASSERT_EQ(lines.size(), kLines + 1);
    for (size_t line = 1; line <= kLines; ++line) {
        std::string expected;
        for (size_t k = 0; k < 20; ++k)
            expected += field(valueAt((line - 1) * 20 + k), k == 0 ? 14 : 15);
        ASSERT_EQ(lines[line], expected + " ") << "line " << line;
    }
    for (size_t i = 0; i < std::size(kPinned); ++i) // the pinned values, in their own lines
        for (size_t k = 0; k < 20; ++k)
            s.OscFile[0].AnalogSamples.at(static_cast<int>(k), static_cast<int>(i / 20) + 1) =
                values[(i / 20) * 20 + k];
    lines = textLines(s);
    for (size_t i = 0; i < std::size(kPinned); ++i) {
        const size_t at = i % 20 == 0 ? 0 : 15 * (i % 20) - 1;
        EXPECT_EQ(lines[i / 20 + 1].substr(at, std::strlen(kPinned[i].second)), kPinned[i].second);
    }

    // A relay record: one value in all 21 fields of a line, the last one
    // ending the line as it is.
    s = testsupport::exportTestRecord(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        for (int c = 0; c < 9; ++c)
            s.OscFile[0].AnalogSamples.at(c, static_cast<int>(i) + 1) = values[i];
        for (int v = 0; v < 14; ++v)
            s.OscFile[0].RelayPhasorSamples.at(v, static_cast<int>(i) + 1) = values[i];
    }
    lines = textLines(s);
    ASSERT_EQ(lines.size(), values.size() + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        std::string expected = field(values[i], 14);
        for (int k = 1; k < 20; ++k)
            expected += field(values[i], 15);
        ASSERT_EQ(lines[i + 1], expected + common::printText(values[i])) << "line " << i + 1;
    }
}

TEST(OscExport, ThreeCycleRelayRecord)
{
    RecordState s = testsupport::exportTestRecord(60);
    for (int i = 1; i <= 60; ++i) {
        s.RowCycleNumbers[static_cast<size_t>(i)] = (i - 1) / 20 + 1;
        s.RowSampleNumbers[static_cast<size_t>(i)] = static_cast<int16_t>((i - 1) % 20 + 1);
    }
    auto& r = s.OscFile[0];
    r.AnalogSamples.at(0, 1) = -1.5f;
    r.AnalogSamples.at(6, 1) = 12345.678f;
    r.AnalogSamples.at(19, 1) = 7;
    r.DigitalWords.at(0, 1) = -1;
    r.DigitalWords.at(16, 1) = 1;
    const std::vector<std::string> lines = oscLines(s);
    ASSERT_EQ(lines.size(), 5u + 60 + 60);
    // 05/06/2003 was a Tuesday.
    EXPECT_EQ(lines[0], "Fault Day:  3   Date: 05/06/2003  Time: 10:20:30.25000");
    EXPECT_EQ(lines[1], "KRV720 Fault Data Record  (20 Samples/Cyc)");
    EXPECT_EQ(lines[2], "C  S");
    EXPECT_EQ(lines[3].size(), 348u);
    EXPECT_EQ(lines[3].substr(0, 40), "y  m     Ia      Ib      Ic      Ip     ");
    EXPECT_EQ(lines[3].substr(65, 12), "V4     Aux0 ");
    EXPECT_EQ(lines[3].substr(344), "IV11");
    EXPECT_EQ(lines[4].size(), 349u);
    EXPECT_EQ(lines[4].substr(0, 13), "-- -- -------");
    const std::string& row1 = lines[5];
    EXPECT_EQ(row1.size(), 317u);
    EXPECT_EQ(row1.substr(0, 21), "01:01   -1.50    0.00");
    EXPECT_EQ(row1.substr(5 + 4 * 8, 8), "12345.68");
    EXPECT_EQ(row1.substr(5 + 14 * 8, 8), "    7.00");
    EXPECT_EQ(lines[64].substr(0, 5), "03:20");
    const std::string& digital1 = lines[65];
    EXPECT_EQ(digital1.size(), 294u);
    EXPECT_EQ(digital1.substr(0, 23), "01:01 XXXXXXXXXXXXXXXX ");
    EXPECT_EQ(digital1.substr(277), " :::::::::::::::X");
    EXPECT_EQ(lines.back().substr(0, 5), "03:20");
}

TEST(OscExport, RowLabelsAndRefusals)
{
    // Past the row tables (and where they hold nothing) the labels follow
    // the reader's rule.
    RecordState s = testsupport::exportTestRecord(2);
    s.RowCycleNumbers.clear();
    s.RowSampleNumbers.clear();
    s.SamplesPerCycle = 16;
    EXPECT_EQ(oscRowLabel(s, 1), "01:01");
    EXPECT_EQ(oscRowLabel(s, 17), "02:17");
    EXPECT_EQ(oscRowLabel(s, 400), "25:20");

    // A value whose field would read ten times too small stops the export,
    // naming the channel and the sample; the last that fit are written.
    struct Case
    {
        float value;
        bool fits;
    };
    for (Case c : {Case{99999992.0f, true}, Case{100000000.0f, false}, Case{-9999999.0f, true},
                   Case{-10000000.0f, false}}) {
        s = testsupport::exportTestRecord(2);
        s.OscFile[0].AnalogSamples.at(13, 2) = c.value;
        TempFolder dir;
        try {
            Write_Osc_File(dir.file("v.osc"), s, 0);
            EXPECT_TRUE(c.fits) << c.value;
        } catch (const common::RuntimeException& e) {
            EXPECT_FALSE(c.fits) << c.value;
            EXPECT_EQ(e.error().number, 6);
            EXPECT_NE(e.error().description.find("channel 13 at sample 2"), std::string::npos)
                << e.error().description;
            EXPECT_FALSE(dir.exists("v.osc"));
        }
    }

    // A trigger time that is no date and time; the save error names the
    // program, as the message's "Error Source:" shows it.
    s = testsupport::exportTestRecord(2);
    s.OscFile[0].TriggerTimeText = "13/45/2003 10:20:30.25000";
    TempFolder dir;
    try {
        Write_Osc_File(dir.file("v.osc"), s, 0);
        ADD_FAILURE() << "no refusal";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, 13);
        EXPECT_EQ(e.error().source, "Quelvor32");
    }
}

// A disk that fills while a long table is written in parts: the save fails
// as a full disk, the file there before stays as it was, no temporary file
// is left, and the parts still being formatted are waited for.
TEST(TextExport, LongTableOnAFullDiskLeavesTheOldFile)
{
    RecordState s = testsupport::exportTestRecord(5 * 8192);
    s.OscFile[0].FileType = "OSM";
    TempFolder dir;
    dir.write("t.txt", "old table");
    for (const size_t budget : {size_t{0}, size_t{1} << 20, size_t{10} << 20}) {
        SCOPED_TRACE(budget);
        const common::AtomicWriteBudgetForTests full(budget);
        try {
            Write_Text_File(dir.file("t.txt"), s);
            ADD_FAILURE() << "the save succeeded";
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, common::err::DiskFull);
        }
        EXPECT_EQ(dir.read("t.txt"), "old table");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}
